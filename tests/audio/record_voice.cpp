// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Records the default microphone through the capture the station chooses
// (VELLACOR_TEST_CAPTURE=sdl: SDL2's), then plays the recording through the
// player's output.
//   record_voice play <ms>  record <ms>, check it, play it; 0 when all went well
//   record_voice soak <ms>  record <ms> of a steady tone and say what was lost:
//                           the length kept against the time recorded, and the
//                           breaks in the tone (a lost block jumps its phase)
//   record_voice lose       record until the microphone is taken away; 0 when
//                           what came before was kept and no microphone is left
//   record_voice none <ms>  no microphone: Record refused, then one plugged in
//                           recorded and played as above
// Prints the time from Record to the first block the device delivers, and to
// the first sample kept (that block's arrival less its own length).

#include "audio/Mp3Player.h"
#include "audio/SdlCapture.h"
#include "audio/SystemDevices.h"
#include "audio/VoiceRecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// The program's capture, with the time of its first block taken.
class TimedCapture final : public audio::CaptureSource {
public:
    TimedCapture(std::atomic<qint64>* first, std::atomic<std::size_t>* firstCount)
        : inner_(qgetenv("VELLACOR_TEST_CAPTURE") == "sdl" ? std::make_unique<audio::SdlCapture>()
                                                           : audio::makeSystemCapture()),
          first_(first), firstCount_(firstCount) {}
    bool available() override {
        const qint64 t = clock().nsecsElapsed();
        const bool on = inner_->available();
        std::fprintf(stderr, "  available %.1f ms\n", double(clock().nsecsElapsed() - t) / 1e6);
        return on;
    }
    int open(Sink sink) override {
        const qint64 t = clock().nsecsElapsed();
        const int rate =
            inner_->open([this, sink = std::move(sink)](const float* s, std::size_t n) {
                qint64 none = 0;
                if (first_->compare_exchange_strong(none, clock().nsecsElapsed()))
                    firstCount_->store(n);
                sink(s, n);
            });
        std::fprintf(stderr, "  open %.1f ms\n", double(clock().nsecsElapsed() - t) / 1e6);
        return rate;
    }
    void start() override {
        std::fprintf(stderr, "  start at %.1f ms\n", double(clock().nsecsElapsed()) / 1e6);
        inner_->start();
    }
    void close() override { inner_->close(); }
    bool lost() const override { return inner_->lost(); }
    static QElapsedTimer& clock() {
        static QElapsedTimer c;
        return c;
    }

private:
    std::unique_ptr<audio::CaptureSource> inner_;
    std::atomic<qint64>* first_;
    std::atomic<std::size_t>* firstCount_;
};

// Samples in runs of exact zeros (a device that starved), which a tone never has.
std::size_t silent(const std::vector<float>& s) {
    std::size_t total = 0, run = 0;
    for (float v : s) {
        run = v == 0 ? run + 1 : 0;
        if (run == 8) total += 8;
        if (run > 8) ++total;
    }
    return total;
}

// Breaks in a steady tone of `hz`: samples that the sine's own recurrence
// (x[n+1] = 2 cos(w) x[n] - x[n-1]) does not predict, as where a block was
// lost or repeated. Neighbouring misses count as one break.
std::size_t breaks(const std::vector<float>& s, int rate, double hz) {
    const double k = 2 * std::cos(2 * M_PI * hz / rate);
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    std::size_t count = 0, last = 0;
    for (std::size_t i = 2; i < s.size(); ++i) {
        const double guess = k * s[i - 1] - s[i - 2];
        if (std::abs(guess - s[i]) <= 0.02 * peak) continue;
        if (last == 0 || i - last > 4) ++count;
        last = i;
    }
    return count;
}

double pitch(const std::vector<float>& s, int rate) {
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    return crossings / 2.0 / (double(s.size()) / rate);
}

int fail(const char* what) {
    std::fprintf(stderr, "FAIL: %s\n", what);
    QCoreApplication::exit(1);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int ms = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 2000;
    TimedCapture::clock().start();
    std::atomic<qint64> first{0};
    std::atomic<std::size_t> firstCount{0};
    qint64 asked = 0, started = 0, stopped = 0;
    audio::RecorderOptions options;
    options.capture = [&first, &firstCount] {
        return std::make_unique<TimedCapture>(&first, &firstCount);
    };
    options.probePeriod = std::chrono::milliseconds(500);
    audio::VoiceRecorder recorder(options);
    audio::Mp3Player player; // holds SDL's audio subsystem, as in the station
    bool recorded = false;

    QObject::connect(&recorder, &audio::AudioRecorder::NotifyMicrophone, &app, [&](bool on) {
        std::fprintf(stderr, "microphone %d\n", on ? 1 : 0);
        if (mode == QLatin1String("none") && !on && !recorded) {
            static int answers = 0;
            if (++answers == 1) return recorder.Record(); // the first report, then the refusal
            if (recorder.IsRecording()) return void(fail("not refused"));
            std::printf("refused\n");
            std::fflush(stdout);
            return; // then a microphone plugged in: recorded and played as below
        }
        if (mode == QLatin1String("lose") && recorded && !on) return QCoreApplication::exit(0);
        if (on && !recorded && !recorder.IsRecording()) {
            asked = TimedCapture::clock().nsecsElapsed();
            std::fprintf(stderr, "  Record at %.1f ms\n", double(asked) / 1e6);
            recorder.Record();
        }
    });
    QObject::connect(&recorder, &audio::AudioRecorder::NotifyRecordingStarted, &app, [&](int rate) {
        started = TimedCapture::clock().nsecsElapsed();
        std::printf("recording at %d Hz\n", rate);
        std::fflush(stdout);
        if (mode == QLatin1String("soak")) std::fprintf(stderr, "  soaking %d ms\n", ms);
        if (mode != QLatin1String("lose"))
            QTimer::singleShot(ms, Qt::PreciseTimer, &app, [&] {
                stopped = TimedCapture::clock().nsecsElapsed();
                recorder.StopRecording();
            });
    });
    QObject::connect(
        &recorder, &audio::AudioRecorder::NotifyRecordingStopped, &app,
        [&](audio::RecordingEnd why, double seconds) {
            recorded = true;
            const audio::VoiceClip clip = recorder.Recording();
            const double hz = clip.empty() ? 0 : pitch(*clip.samples, clip.rate);
            const double firstMs = double(first.load() - asked) / 1e6;
            const double blockMs = clip.empty() ? 0 : 1e3 * double(firstCount.load()) / clip.rate;
            std::printf("stopped (%d) after %.3f s of %.1f Hz (%zu samples in silent runs); "
                        "first block %.1f ms after Record, first sample kept %.1f ms after "
                        "Record\n",
                        int(why), seconds, hz, clip.empty() ? 0 : silent(*clip.samples), firstMs,
                        firstMs - blockMs);
            std::fflush(stdout);
            if (mode == QLatin1String("lose")) {
                if (why != audio::RecordingEnd::MicrophoneLost || seconds < 0.5)
                    return void(fail("not lost, or nothing kept"));
                return; // then no microphone
            }
            // The recording runs from the device's start, after Record and
            // before NotifyRecordingStarted. PulseAudio's test tone comes in
            // bursts of up to 2 s: a stop waits a tenth of a second for the
            // samples of its time, not for the next burst (a microphone's
            // come within 20 ms).
            const double most = double(stopped - asked) / 1e9;
            const double least = double(stopped - started) / 1e9 - 0.15;
            std::printf("%.3f s from Record to StopRecording\n", most);
            if (mode == QLatin1String("soak")) {
                std::printf("soak: %.3f s kept of %.3f s recorded, %zu breaks in "
                            "the tone\n",
                            seconds, double(stopped - started) / 1e9,
                            clip.empty() ? 0 : breaks(*clip.samples, clip.rate, 440));
                std::fflush(stdout);
                return QCoreApplication::exit(0);
            }
            if (why != audio::RecordingEnd::Asked || seconds > most || seconds < least ||
                std::abs(hz - 440) > 4.4)
                return void(fail("not what was heard"));
            player.PlayClip(clip.samples, clip.rate);
        });
    QObject::connect(&player, &audio::AudioPlayer::NotifyClip, &app, [](audio::ClipState s) {
        std::fprintf(stderr, "clip %d\n", int(s));
        if (s == audio::ClipState::Ended) QCoreApplication::exit(0);
        if (s == audio::ClipState::Stopped) fail("the clip stopped");
    });
    QObject::connect(&player, &audio::AudioPlayer::NotifyNack, &app,
                     [](audio::Command, qint16) { fail("the clip was refused"); });
    QTimer::singleShot(ms + 20000, &app, [] { fail("timed out"); });
    try {
        player.Init();
        player.SetOutputVolume(50, 100, 100);
        recorder.Init();
    } catch (const audio::AudioError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return app.exec();
}
