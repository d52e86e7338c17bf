// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoder and the length scan on the fixtures: format, exact length,
// sample-accurate seeks, and a source whose reads start failing.

#include "Harness.h"
#include "audio/LengthScanner.h"

#include <QElapsedTimer>
#include <QTest>
#include <cmath>
#include <cstring>

using namespace audio;
using audiotest::decodeAll;
using audiotest::fixture;

namespace {

// Wraps a real file source; every read fails once `budget` bytes were read.
class FailingSource final : public ByteSource {
public:
    // Takes over the inner source. The budget counts bytes delivered rather than calls, so the
    // failure comes at the same place in the stream however the reader splits its reads.
    FailingSource(std::unique_ptr<ByteSource> inner, std::int64_t budget)
        : inner_(std::move(inner)), budget_(budget) {}
    std::int64_t read(void* b, std::size_t n) override {
        // The failure sticks: once set, every later read returns -1 without touching the inner
        // source. A budget of 0 makes the very first read fail, which readErrorAtOpen relies on.
        if (failed_ || budget_ <= 0) {
            failed_ = true;
            return -1;
        }
        // The last good read is cut short rather than refused. With 12000 bytes left and requests
        // of 4096, the reads could give 4096, 4096 and 3808, and the next one fails. The check
        // above guarantees a positive budget, so the cast cannot wrap.
        const std::int64_t r = inner_->read(b, std::min<std::size_t>(n, std::size_t(budget_)));
        // Only delivered bytes are charged; subtracting a negative result would raise the budget.
        if (r > 0) budget_ -= r;
        return r;
    }
    // Seeking costs nothing and still reaches the inner source after a failure, so a successful
    // seek does not mean that reads work again.
    std::int64_t seek(std::int64_t o, int w) override { return inner_->seek(o, w); }
    bool failed() const override { return failed_; }
    std::unique_ptr<ByteSource> clone() const override { return nullptr; }

private:
    std::unique_ptr<ByteSource> inner_;
    std::int64_t budget_;
    bool failed_ = false;
};

// Returns null both when the file cannot be opened and when the decoder refuses it, so callers
// check the pointer first. On success the decoder owns the source.
std::unique_ptr<Mp3Decoder> openDecoder(const QString& path) {
    auto d = std::make_unique<Mp3Decoder>();
    auto src = openFileSource(path);
    if (!src.source || d->open(std::move(src.source)) != NoError) return nullptr;
    return d;
}

} // namespace

class DecoderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatAndLength_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rate");
        // Nominal length, compared with a tolerance of 2304 samples: for 2.0 s at 44100 Hz,
        // anything from 85897 to 90503 passes.
        QTest::addColumn<double>("seconds");
        QTest::newRow("cbr") << "cbr.mp3" << 44100 << 2.0;
        QTest::newRow("vbr-xing") << "vbr-xing.mp3" << 44100 << 2.0;
        QTest::newRow("vbr-noheader") << "vbr-noheader.mp3" << 44100 << 2.0;
        QTest::newRow("mono") << "mono.mp3" << 44100 << 1.0;
        QTest::newRow("22.05 kHz") << "rate22050.mp3" << 22050 << 2.0;
        QTest::newRow("tone") << "tone-440-880.mp3" << 44100 << 3.0;
    }
    // Counts the frames by decoding the whole file, then checks that a second, freshly opened
    // decoder states the same number, directly or through a scan.
    void formatAndLength() {
        QFETCH(QString, file);
        QFETCH(int, rate);
        QFETCH(double, seconds);
        const auto all = decodeAll(fixture(file));
        const auto frames = qint64(all.size() / 2);
        QVERIFY(frames > 0);
        // The source's length, give or take the encoder's delay and padding.
        QVERIFY2(qAbs(frames - qint64(seconds * rate)) < 2 * 1152,
                 qPrintable(QString::number(frames)));

        auto d = openDecoder(fixture(file));
        QVERIFY(d);
        QCOMPARE(d->format().rate, rate);
        // Holds for mono.mp3 too: output has two samples per frame, which is why the frame count
        // above is half the sample count.
        QCOMPARE(d->format().channels, 2);
        if (d->lengthExact()) {
            QCOMPARE(d->length(), frames);
        } else {
            // No header: the scan finds the exact length.
            LengthScanner scan;
            QVERIFY(scan.start(d->cloneSource()));
            // The cap turns a scan that never finishes into a failed comparison instead of a hang.
            for (int i = 0; i < 100000 && !scan.step(std::chrono::microseconds(500)); ++i) {
            }
            QCOMPARE(scan.samples(), frames);
        }
    }

    // Pins which file takes which branch in formatAndLength. That test alone would also pass if
    // the Xing file were reported as inexact, because it would then fall back to the scan.
    void headerless_is_not_exact() {
        auto d = openDecoder(fixture(QStringLiteral("vbr-noheader.mp3")));
        QVERIFY(d);
        QVERIFY(!d->lengthExact());
        auto x = openDecoder(fixture(QStringLiteral("vbr-xing.mp3")));
        QVERIFY(x && x->lengthExact());
    }

    void seekIsSampleAccurate_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("scanFirst");
        const char* files[] = {"cbr.mp3", "vbr-xing.mp3", "vbr-noheader.mp3", "mono.mp3",
                               "rate22050.mp3"};
        for (const char* f : files) {
            QTest::addRow("%s", f) << QString::fromLatin1(f) << false;
        }
        // The headerless file runs twice, without and with the scanned index, so both ways of
        // finding a seek target are covered.
        QTest::newRow("vbr-noheader with scanned index")
            << QStringLiteral("vbr-noheader.mp3") << true;
    }
    // One decoder serves all targets in turn, so each seek starts from the state the previous read
    // left behind. The full decode is the reference.
    void seekIsSampleAccurate() {
        QFETCH(QString, file);
        QFETCH(bool, scanFirst);
        const auto all = decodeAll(fixture(file));
        const auto frames = qint64(all.size() / 2);
        auto d = openDecoder(fixture(file));
        QVERIFY(d);
        if (scanFirst) {
            LengthScanner scan;
            QVERIFY(scan.start(d->cloneSource()));
            QElapsedTimer clock;
            clock.start();
            bool scanned = false;
            while (!scanned && clock.elapsed() < 10000)
                scanned = scan.step(std::chrono::microseconds(500));
            QVERIFY2(scanned, "the length scan did not finish within 10 s");
            // Must come before the seeks below, or this row would test the same thing as the one
            // without a scan.
            scan.shareIndex(*d);
        }
        // Forward and backward, on and off frame boundaries, then a sweep.
        std::vector<qint64> targets = {frames / 2,   1, 1151,      1152, 12345, frames * 3 / 4,
                                       frames - 100, 0, frames / 3};
        // The step is not a multiple of 1152, so the targets fall at varying offsets within a
        // 1152-sample block: 577, 3576 and 6575 lie 577, 120 and 815 samples in.
        for (qint64 t = 577; t < frames; t += 2999)
            targets.push_back(t);
        std::vector<float> buf(2048 * 2);
        for (qint64 t : targets) {
            QVERIFY(d->seek(t));
            QCOMPARE(d->position(), t);
            std::size_t n = 0;
            d->read(buf.data(), 2048, n);
            // An upper bound only: a shorter read passes as long as it gives something. At frames
            // - 100 no more than 100 frames may come.
            const auto expect = std::size_t(std::min<qint64>(2048, frames - t));
            QVERIFY2(n > 0 && n <= expect, qPrintable(QStringLiteral("at %1").arg(t)));
            // Equal to a straight decode, give or take the float rounding of the
            // synthesis filter (far below one step of 16-bit output).
            float worst = 0;
            for (std::size_t i = 0; i < n * 2; ++i)
                worst = std::max(worst, std::abs(buf[i] - all[std::size_t(t) * 2 + i]));
            QVERIFY2(
                worst < 1e-6f,
                qPrintable(
                    QStringLiteral("samples differ by %1 after a seek to %2").arg(worst).arg(t)));
        }
    }

    void readErrorEndsTheStream() {
        auto src = openFileSource(fixture(QStringLiteral("cbr.mp3")));
        QVERIFY(src.source);
        Mp3Decoder d;
        QCOMPARE(d.open(std::make_unique<FailingSource>(std::move(src.source), 12000)), NoError);
        std::vector<float> buf(4096 * 2);
        auto status = Mp3Decoder::Status::Ok;
        int reads = 0;
        // Stops at the first status other than Ok; the cap keeps a decoder that goes on answering
        // Ok from hanging the test. The failing read is counted as well.
        for (; reads < 10000 && status == Mp3Decoder::Status::Ok; ++reads) {
            std::size_t n = 0;
            status = d.read(buf.data(), 4096, n);
        }
        QCOMPARE(status, Mp3Decoder::Status::Error);
        QVERIFY(reads < 100);
        QVERIFY(d.readFailed());
        // The input stays dead: no way back into a loop of reads.
        std::size_t n = 0;
        // Either outcome is accepted: the seek is refused, or it succeeds and the read after it
        // does not answer Ok.
        QVERIFY(!d.seek(0) || d.read(buf.data(), 4096, n) != Mp3Decoder::Status::Ok);
    }

    void readErrorAtOpen() {
        auto src = openFileSource(fixture(QStringLiteral("cbr.mp3")));
        Mp3Decoder d;
        QCOMPARE(d.open(std::make_unique<FailingSource>(std::move(src.source), 0)), ReadError);
    }
};

QTEST_GUILESS_MAIN(DecoderTest)
#include "tst_decoder.moc"
