// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers of the audio suites: a recorder of every event in order, a player
// built on a null output that taps what it is handed, and straight decodes.

#include "audio/ByteSource.h"
#include "audio/Mp3Decoder.h"
#include "audio/Mp3Player.h"
#include "audio/NullOutput.h"

#include <QDir>
#include <QString>
#include <QTest>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace audiotest {

inline QString fixture(const QString& name) {
    return QDir(QString::fromLocal8Bit(qgetenv("VELLACOR_FIXTURES"))).filePath(name);
}

struct Event {
    QString name;
    std::vector<qint64> args;
    bool is(const char* n) const { return name == QLatin1String(n); }
};

// Records every signal of a player, in the order they were emitted.
class Recorder {
public:
    explicit Recorder(audio::AudioPlayer* player);

    std::vector<Event> events;

    int count(const char* name) const;
    // Index of the first event named `name` at or after `from` whose leading
    // arguments are `args`, or -1.
    int find(const char* name, std::vector<qint64> args = {}, int from = 0) const;
    const Event* last(const char* name) const;
    // Waits (bounded) until such an event is recorded at or after `from`.
    bool waitFor(const char* name, std::vector<qint64> args = {}, int timeoutMs = 5000,
                 int from = 0);
    QString dump() const;
};

// Frames the null output was handed, in order.
class Tap {
public:
    void append(const float* samples, std::size_t frames, int channels);
    std::vector<float> samples() const;
    std::size_t frames() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<float> samples_;
};

// A player on a null output with the given clock speed (0: flat out).
struct NullRig {
    explicit NullRig(double speed = 0, std::size_t latencyFrames = 0,
                     audio::SourceOpener source = {});
    std::shared_ptr<audio::NullDevice> device = std::make_shared<audio::NullDevice>();
    std::shared_ptr<Tap> tap = std::make_shared<Tap>();
    std::unique_ptr<audio::Mp3Player> player;
    std::unique_ptr<Recorder> rec;
};

// Every sample of a file, decoded straight from its start.
std::vector<float> decodeAll(const QString& path, int* rate = nullptr);

// A source that reads a real file until `failNow` is set, then fails.
class SwitchedSource final : public audio::ByteSource {
public:
    SwitchedSource(std::unique_ptr<audio::ByteSource> inner,
                   std::shared_ptr<std::atomic<bool>> failNow)
        : inner_(std::move(inner)), failNow_(std::move(failNow)) {}
    std::int64_t read(void* b, std::size_t n) override {
        if (failNow_->load()) failed_ = true;
        return failed_ ? -1 : inner_->read(b, n);
    }
    std::int64_t seek(std::int64_t o, int w) override { return inner_->seek(o, w); }
    bool failed() const override { return failed_; }
    std::unique_ptr<audio::ByteSource> clone() const override {
        auto c = inner_->clone();
        return c ? std::make_unique<SwitchedSource>(std::move(c), failNow_) : nullptr;
    }

private:
    std::unique_ptr<audio::ByteSource> inner_;
    std::shared_ptr<std::atomic<bool>> failNow_;
    bool failed_ = false;
};

} // namespace audiotest
