// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How far the position the player reports is from what is heard: plays a
// file of short bursts (one every 0.5 s) through the
// player on the system's output, records the sound server's monitor in 2 ms
// steps on a thread of its own, dates each burst's onset as heard, and
// compares it with the position reported then (interpolated between the
// position events). Prints each error and their median and largest.
// Usage: bench_position <bursts.mp3> [monitor source]
#include "audio/ByteSource.h"
#include "audio/Mp3Decoder.h"
#include "audio/Mp3Player.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <pulse/simple.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;

double secondsSince(Clock::time_point origin, Clock::time_point t) {
    return std::chrono::duration<double>(t - origin).count();
}

struct Sample {
    double at;    // seconds since the origin
    double value; // seconds of the recording
};

// Onsets heard in the monitor, dated on the steady clock.
class Listener {
public:
    Listener(const char* source, Clock::time_point origin) : origin_(origin) {
        pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, kRate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.fragsize = kRate / 500 * 2; // 2 ms
        int error = 0;
        pa_ = pa_simple_new(nullptr, "bench_position", PA_STREAM_RECORD, source, "monitor",
                            &sampleFormat, nullptr, &attr, &error);
        if (pa_) thread_ = std::thread([this] { run(); });
    }
    ~Listener() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (pa_) pa_simple_free(pa_);
    }
    bool ok() const { return pa_ != nullptr; }
    std::vector<double> onsets() {
        std::lock_guard lock(mutex_);
        return onsets_;
    }

private:
    void run() {
        std::vector<std::int16_t> block(kRate / 500);
        long quiet = 0;
        while (!stop_) {
            int error = 0;
            if (pa_simple_read(pa_, block.data(), block.size() * 2, &error) < 0) return;
            const Clock::time_point now = Clock::now();
            const double latency = double(pa_simple_get_latency(pa_, &error)) / 1e6;
            for (std::size_t i = 0; i < block.size(); ++i) {
                if (std::abs(int(block[i])) < 3000) {
                    ++quiet;
                    continue;
                }
                if (quiet > kRate / 10) {
                    const double heard =
                        secondsSince(origin_, now) - latency - double(block.size() - i) / kRate;
                    std::lock_guard lock(mutex_);
                    onsets_.push_back(heard);
                }
                quiet = 0;
            }
        }
    }

    Clock::time_point origin_;
    pa_simple* pa_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<double> onsets_;
};

// Onsets in the file itself, in seconds of the recording, by the same rule.
std::vector<double> onsetsInFile(const char* path) {
    std::vector<double> found;
    audio::Mp3Decoder decoder;
    auto src = audio::openFileSource(QString::fromLocal8Bit(path));
    if (!src.source || decoder.open(std::move(src.source)) != audio::NoError) return found;
    const int channels = decoder.format().channels;
    std::vector<float> buf(4096 * std::size_t(channels));
    long quiet = 0, at = 0;
    for (;;) {
        std::size_t n = 0;
        const auto status = decoder.read(buf.data(), 4096, n);
        for (std::size_t i = 0; i < n; ++i, ++at) {
            if (std::abs(buf[i * std::size_t(channels)]) < 3000.0f / 32768) {
                ++quiet;
                continue;
            }
            if (quiet > kRate / 10) found.push_back(double(at) / kRate);
            quiet = 0;
        }
        if (status != audio::Mp3Decoder::Status::Ok) break;
    }
    return found;
}

// The reported position at `t`, between the events around it.
double reportedAt(const std::vector<Sample>& reports, double t) {
    auto after = std::lower_bound(reports.begin(), reports.end(), t,
                                  [](const Sample& s, double v) { return s.at < v; });
    if (after == reports.begin() || after == reports.end()) return NAN;
    const Sample& b = *after;
    const Sample& a = *(after - 1);
    return a.value + (b.value - a.value) * (t - a.at) / (b.at - a.at);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s bursts.mp3 [monitor source]\n", argv[0]);
        return 1;
    }
    const Clock::time_point origin = Clock::now();
    Listener listener(argc > 2 ? argv[2] : "@DEFAULT_MONITOR@", origin);
    if (!listener.ok()) {
        std::fprintf(stderr, "cannot record the monitor\n");
        return 1;
    }
    std::vector<Sample> reports;
    audio::Mp3Player player;
    QObject::connect(&player, &audio::AudioPlayer::NotifyInputState, &player,
                     [&](audio::InputState s) {
                         if (s == audio::InputState::Open) player.Play();
                     });
    QObject::connect(
        &player, &audio::AudioPlayer::NotifyInputPosition, &app, [&](quint32 offset, quint32) {
            reports.push_back({secondsSince(origin, Clock::now()), double(offset) / kRate});
        });
    QObject::connect(&player, &audio::AudioPlayer::NotifyPlayerState, &app,
                     [](audio::PlayerState s) {
                         if (s == audio::PlayerState::EndOfStream) QCoreApplication::exit(0);
                     });
    QTimer::singleShot(120000, &app, [] { QCoreApplication::exit(2); });
    player.Init();
    // The recording settles first: its own latency figure is unsure at its start.
    QTimer::singleShot(1500, &app, [&] { player.InputOpen(QString::fromLocal8Bit(argv[1])); });
    const int status = app.exec();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // The position events are dated when the UI thread gets them, a little
    // after the engine took them: the error includes that delivery.
    const std::vector<double> bursts = onsetsInFile(argv[1]);
    if (bursts.empty()) {
        std::printf("no burst in the file\n");
        return 1;
    }
    std::vector<double> errors;
    for (double heard : listener.onsets()) {
        const double reported = reportedAt(reports, heard);
        if (std::isnan(reported)) continue;
        // The burst of the file nearest to the place reported.
        const double burst =
            *std::min_element(bursts.begin(), bursts.end(), [&](double a, double b) {
                return std::abs(a - reported) < std::abs(b - reported);
            });
        const double error = (reported - burst) * 1000;
        std::printf("burst at %6.2f s heard at %7.3f s: position reported %7.3f s, %+6.1f ms\n",
                    burst, heard, reported, error);
        errors.push_back(error);
    }
    if (errors.empty()) {
        std::printf("no burst heard\n");
        return 1;
    }
    std::vector<double> sorted = errors;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> sizes;
    for (double e : errors)
        sizes.push_back(std::abs(e));
    std::sort(sizes.begin(), sizes.end());
    std::printf("position error: median %+.1f ms, 95 %% within %.1f ms, largest %.1f ms, %zu "
                "bursts\n",
                sorted[sorted.size() / 2], sizes[sizes.size() * 95 / 100], sizes.back(),
                errors.size());
    return status;
}
