// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Harness.h"

#include "TappedOutput.h"
#include "audio/PulseOutput.h"

#include <QStringList>

namespace audiotest {

// Ties a player to things a test can inspect: its signals become named events with integer
// arguments in one list, and the blocks handed to the output are collected in a Tap. NullRig
// builds both around an Mp3Player, giving it an output factory and an optional source. Tests then
// search the list by name and leading arguments, or run the event loop until a match turns up.
// decodeAll() bypasses the player and takes a file's samples straight from the decoder.
Recorder::Recorder(audio::AudioPlayer* p) {
    using P = audio::AudioPlayer;
    auto add = [this](const char* n, std::vector<qint64> a) {
        events.push_back({QString::fromLatin1(n), std::move(a)});
    };
    QObject::connect(p, &P::NotifyReady, p, [add] { add("Ready", {}); });
    QObject::connect(p, &P::NotifyNack, p, [add](audio::Command c, qint16 code) {
        add("Nack", {qint64(c), code});
    });
    QObject::connect(p, &P::NotifyPlayerState, p,
                     [add](audio::PlayerState s) { add("PlayerState", {qint64(s)}); });
    QObject::connect(p, &P::NotifyInputState, p,
                     [add](audio::InputState s) { add("InputState", {qint64(s)}); });
    QObject::connect(p, &P::NotifyInputPosition, p, [add](quint32 o, quint32 r) {
        add("Position", {o, r});
    });
    QObject::connect(p, &P::NotifyInputTimecode, p, [add](quint8 h, quint8 m, quint8 s, quint8 f) {
        add("Timecode", {h, m, s, f});
    });
    QObject::connect(p, &P::NotifyStreamDuration, p, [add](quint32 d) { add("Duration", {d}); });
    QObject::connect(p, &P::NotifyOutputState, p,
                     [add](audio::OutputState s) { add("OutputState", {qint64(s)}); });
    QObject::connect(p, &P::NotifyOutputVolume, p, [add](quint8 m, quint8 pcm, quint8 b) {
        add("Volume", {m, pcm, b});
    });
    QObject::connect(p, &P::NotifyOutputMasterLevel, p,
                     [add](quint8 m) { add("MasterLevel", {m}); });
    QObject::connect(p, &P::NotifyClip, p, [add](audio::ClipState s) { add("Clip", {qint64(s)}); });
    // Sentences: the rate, then the starts.
    QObject::connect(p, &P::NotifySentences, p, [add](const std::vector<qint64>& starts, int rate) {
        // A rate of 44100 with starts 0 and 500 is stored as {44100, 0, 500}.
        std::vector<qint64> args{rate};
        args.insert(args.end(), starts.begin(), starts.end());
        add("Sentences", std::move(args));
    });
}

int Recorder::count(const char* name) const {
    int n = 0;
    for (const Event& e : events)
        n += e.is(name) ? 1 : 0;
    return n;
}

int Recorder::find(const char* name, std::vector<qint64> args, int from) const {
    for (int i = std::max(0, from); i < int(events.size()); ++i) {
        const Event& e = events[std::size_t(i)];
        // The size check must come first, as std::equal reads args.size() values from e.args.
        // Asking for {1} matches an event with (1, 7), and empty args match on the name alone.
        if (!e.is(name) || e.args.size() < args.size()) continue;
        if (std::equal(args.begin(), args.end(), e.args.begin())) return i;
    }
    return -1;
}

// The pointer leads into events, so it holds only until the next event is recorded, which may move
// the storage.
const Event* Recorder::last(const char* name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->is(name)) return &*it;
    return nullptr;
}

bool Recorder::waitFor(const char* name, std::vector<qint64> args, int timeoutMs, int from) {
    // qWaitFor runs the event loop, so signals queued to this thread can be recorded meanwhile. An
    // event already in the list at or after from ends the wait at once; to wait for a new one,
    // pass the current size of events.
    return QTest::qWaitFor([&] { return find(name, args, from) >= 0; }, timeoutMs);
}

QString Recorder::dump() const {
    QStringList lines;
    for (const Event& e : events) {
        QStringList a;
        for (qint64 v : e.args)
            a << QString::number(v);
        lines << e.name + QLatin1Char('(') + a.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return lines.join(QLatin1Char(' '));
}

void Tap::append(const float* samples, std::size_t frames, int channels) {
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), samples, samples + frames * std::size_t(channels));
}

std::vector<float> Tap::samples() const {
    // Copies under the lock, so the caller's samples stay fixed while append() goes on.
    std::lock_guard lock(mutex_);
    return samples_;
}

std::size_t Tap::frames() const {
    std::lock_guard lock(mutex_);
    // Counts two floats to a frame: 960 stored floats are 480 frames.
    return samples_.size() / 2;
}

void Tap::clear() {
    std::lock_guard lock(mutex_);
    samples_.clear();
}

NullRig::NullRig(double speed, std::size_t latencyFrames, audio::SourceOpener source) {
    // Holds the tap by shared pointer rather than through the rig, so the tap lives as long as the
    // device's callback.
    device->onWrite = [t = tap](const float* s, std::size_t n, const audio::OutputFormat& f) {
        t->append(s, n, f.channels);
    };
    audio::EngineOptions options;
    // The choice of output is made when this factory is called, not when the rig is built.
    options.output = [d = device, speed, latencyFrames]() -> std::unique_ptr<audio::AudioOutput> {
        // Real-time rigs may run on the real output; a flat-out or faster
        // clock, or a simulated device latency, has no device to stand for.
        if (speed == 1.0 && latencyFrames == 0 && testsOnPulse())
            return std::make_unique<TappedOutput>(std::make_unique<audio::PulseOutput>(), d);
        return std::make_unique<audio::NullOutput>(
            audio::NullOutputOptions{speed, latencyFrames, 0.25}, d);
    };
    options.source = std::move(source);
    player = std::make_unique<audio::Mp3Player>(options);
    rec = std::make_unique<Recorder>(player.get());
}

std::vector<float> decodeAll(const QString& path, int* rate) {
    audio::Mp3Decoder d;
    auto src = audio::openFileSource(path);
    std::vector<float> all;
    // A file that can't be opened gives an empty vector and leaves *rate untouched.
    if (!src.source || d.open(std::move(src.source)) != audio::NoError) return all;
    if (rate) *rate = d.format().rate;
    std::vector<float> buf(4096 * 2);
    // The guard bounds the loop should the decoder keep answering Ok without end.
    for (int guard = 0; guard < 1000000; ++guard) {
        std::size_t n = 0;
        const auto st = d.read(buf.data(), 4096, n);
        // Appended before the status is looked at, so frames that come with the final status are
        // kept.
        all.insert(all.end(), buf.begin(), buf.begin() + std::ptrdiff_t(n * 2));
        if (st != audio::Mp3Decoder::Status::Ok) break;
    }
    return all;
}

} // namespace audiotest
