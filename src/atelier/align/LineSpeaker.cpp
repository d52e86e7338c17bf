// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/align/LineSpeaker.h"

#ifdef VELLACOR_HAVE_ESPEAK
#include <espeak-ng/speak_lib.h>
#endif

#include <mutex>

namespace atelier {

#ifdef VELLACOR_HAVE_ESPEAK
namespace {

// espeak-ng keeps one global state: one synthesis at a time, for the whole
// process, in memory (no sound device).
class EspeakSpeaker final : public LineSpeaker {
public:
    bool start() {
        rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate_ <= 0) return false;
        espeak_SetSynthCallback(&EspeakSpeaker::collect);
        // Both voices must be there; a speaker that says only one language
        // would mislead the aligner on the other.
        return espeak_SetVoiceByName("fr") == EE_OK && espeak_SetVoiceByName("en") == EE_OK;
    }

    std::vector<float> say(const QString& text, bool french, int& rate) override {
        const std::lock_guard lock(mutex_);
        std::vector<float> out;
        if (french != french_) {
            if (espeak_SetVoiceByName(french ? "fr" : "en") != EE_OK) return {};
            french_ = french;
        }
        const QByteArray utf8 = text.toUtf8();
        if (espeak_Synth(utf8.constData(), std::size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                         espeakCHARS_UTF8, nullptr, &out) != EE_OK)
            return {};
        rate = rate_;
        return out;
    }

private:
    static int collect(short* wave, int count, espeak_EVENT* events) {
        if (!wave || count <= 0 || !events) return 0;
        auto* out = static_cast<std::vector<float>*>(events->user_data);
        for (int i = 0; i < count; ++i)
            out->push_back(float(wave[i]) / 32768.0f);
        return 0;
    }

    std::mutex mutex_;
    int rate_ = 0;
    bool french_ = false;
};

} // namespace

LineSpeaker* espeakSpeaker() {
    static EspeakSpeaker* speaker = [] {
        auto* s = new EspeakSpeaker; // kept for the process: espeak-ng's state is global
        if (s->start()) return s;
        delete s;
        return static_cast<EspeakSpeaker*>(nullptr);
    }();
    return speaker;
}
#else
LineSpeaker* espeakSpeaker() {
    return nullptr;
}
#endif

} // namespace atelier
