// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lock-free ring between the player thread and the sound device's
// callback: what comes out, the limit, flushes, and the two threads at once.

#include "audio/FrameRing.h"

#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

using audio::FrameRing;

namespace {
// Stereo frames whose two samples are the frame's number.
std::vector<float> frames(int from, int count) {
    std::vector<float> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(float(from + i));
        v.push_back(float(from + i));
    }
    return v;
}
} // namespace

class FrameRingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inOrderAcrossTheWrap() {
        FrameRing ring;
        ring.reset(8, 2); // 16 slots
        std::vector<float> out(64);
        int next = 0;
        for (int round = 0; round < 10; ++round) {
            const auto in = frames(next, 5);
            QCOMPARE(ring.write(in.data(), 5), std::size_t(5));
            QCOMPARE(ring.queued(), std::size_t(5));
            QCOMPARE(ring.read(out.data(), 7), std::size_t(5));
            for (int i = 0; i < 5; ++i) {
                QCOMPARE(out[std::size_t(2 * i)], float(next + i));
                QCOMPARE(out[std::size_t(2 * i + 1)], float(next + i));
            }
            next += 5;
        }
        QCOMPARE(ring.read(out.data(), 4), std::size_t(0));
    }

    void takesUpToItsLimit() {
        FrameRing ring;
        ring.reset(8, 2);
        const auto in = frames(0, 20);
        QCOMPARE(ring.space(), std::size_t(8));
        QCOMPARE(ring.write(in.data(), 20), std::size_t(8));
        QCOMPARE(ring.space(), std::size_t(0));
        std::vector<float> out(6);
        QCOMPARE(ring.read(out.data(), 3), std::size_t(3));
        QCOMPARE(ring.space(), std::size_t(3));
    }

    // After a flush nothing queued before it comes out, and the producer can
    // queue a full limit at once although the consumer has not run.
    void flushDropsWhatWasQueued() {
        FrameRing ring;
        ring.reset(8, 2);
        const auto old = frames(0, 8);
        ring.write(old.data(), 8);
        ring.flush();
        QCOMPARE(ring.queued(), std::size_t(0));
        QCOMPARE(ring.space(), std::size_t(8));
        const auto fresh = frames(100, 8);
        QCOMPARE(ring.write(fresh.data(), 8), std::size_t(8));
        std::vector<float> out(32);
        QCOMPARE(ring.read(out.data(), 16), std::size_t(8));
        QCOMPARE(out[0], 100.0f);
        QCOMPARE(out[14], 107.0f);
        // Two flushes before the consumer runs: still nothing old comes out.
        ring.write(old.data(), 8);
        ring.flush();
        ring.write(fresh.data(), 4);
        ring.flush();
        QCOMPARE(ring.read(out.data(), 16), std::size_t(0));
    }

    // The two threads at once (and under the thread sanitizer): frames come
    // out in order, with gaps only where the producer flushed, and the last
    // frame written comes out last.
    void twoThreads() {
        FrameRing ring;
        ring.reset(512, 2);
        constexpr int kTotal = 400000;
        std::atomic<bool> done{false};
        std::atomic<int> disorder{0};
        std::atomic<int> lastSeen{-1};
        std::thread consumer([&] {
            std::vector<float> out(2 * 300);
            float last = -1;
            while (true) {
                const bool finished = done.load();
                const std::size_t n = ring.read(out.data(), 300);
                for (std::size_t i = 0; i < n; ++i) {
                    if (out[2 * i] <= last || out[2 * i] != out[2 * i + 1]) ++disorder;
                    last = out[2 * i];
                }
                if (finished && n == 0) break;
                if (n == 0) std::this_thread::yield();
            }
            lastSeen = int(last);
        });
        int next = 0;
        while (next < kTotal) {
            const int count = std::min(97, kTotal - next);
            const auto in = frames(next, count);
            const std::size_t n = ring.write(in.data(), std::size_t(count));
            next += int(n);
            if (next % 7919 < 97 && next < kTotal - 1000) ring.flush();
            if (n == 0) std::this_thread::yield();
        }
        done = true;
        consumer.join();
        QCOMPARE(disorder.load(), 0);
        QCOMPARE(lastSeen.load(), kTotal - 1);
    }
};

QTEST_GUILESS_MAIN(FrameRingTest)
#include "tst_framering.moc"
