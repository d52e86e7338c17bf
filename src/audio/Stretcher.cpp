// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Stretcher.h"

#include <soundtouch/SoundTouch.h>
#include <vector>

namespace audio {
namespace {
// Settings for speech: short sequences keep syllables crisp at low tempos.
constexpr int kSequenceMs = 40;
constexpr int kSeekWindowMs = 15;
constexpr int kOverlapMs = 8;
} // namespace

Stretcher::Stretcher() : touch_(std::make_unique<soundtouch::SoundTouch>()) {}

Stretcher::~Stretcher() = default;

void Stretcher::warmUp() {
    // A tempo other than 1.0, so that there is real stretching to do.
    configure(44100, 2, 0.7);
    // A tenth of a second of stereo. The output overwrites the same buffer, so later rounds may
    // feed stretched silence back in.
    std::vector<float> silence(4410 * 2, 0.0f);
    for (int i = 0; i < 3; ++i) {
        put(silence.data(), 4410);
        while (receive(silence.data(), 4410) > 0) {
        }
    }
    configure(44100, 2, 1.0);
}

void Stretcher::configure(int rate, int channels, double tempo) {
    tempo_ = tempo;
    // Sound still held belongs to the old format and tempo, so it goes before they change.
    touch_->clear();
    touch_->setSampleRate(unsigned(rate));
    touch_->setChannels(unsigned(channels));
    touch_->setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
    touch_->setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
    touch_->setSetting(SETTING_OVERLAP_MS, kOverlapMs);
    touch_->setTempo(tempo);
}

void Stretcher::put(const float* frames, std::size_t count) {
    touch_->putSamples(frames, unsigned(count));
}

std::size_t Stretcher::receive(float* out, std::size_t max) {
    // Gives 0 when nothing is ready, which ends the inner loop of warmUp().
    return touch_->receiveSamples(out, unsigned(max));
}

void Stretcher::finish() {
    touch_->flush();
}

void Stretcher::clear() {
    touch_->clear();
}

double Stretcher::pendingSource() const {
    // A stretched frame stands for `tempo_` frames of the recording. With 1000 unprocessed and 400
    // ready at tempo 0.5: 1000 + 400 * 0.5 = 1200.
    return double(touch_->numUnprocessedSamples()) + double(touch_->numSamples()) * tempo_;
}

std::size_t Stretcher::ready() const {
    return touch_->numSamples();
}

} // namespace audio
