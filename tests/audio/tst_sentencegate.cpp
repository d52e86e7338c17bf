// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sentence gate: per-frame levels in, sentence points out. Once on level
// sequences written by hand (each rule at its edge), once on synthetic speech
// (noise bursts with a syllable rhythm) with pauses, noise floors and lead-ins.

#include "audio/sentences/SentenceGate.h"

#include <QTest>
#include <cmath>
#include <cstdint>

using namespace sentences;

namespace {

using Points = QList<qint64>;
using Steps = QList<QPair<int, int>>; // (duration ms, level dBFS)

constexpr int kRate = 16000;
constexpr int kFrame = 160; // 10 ms

// Level sequence from (duration ms, level dBFS) steps; below -150 is digital silence.
std::vector<float> levels(const Steps& steps) {
    std::vector<float> out;
    for (const auto& [ms, db] : steps) {
        const float level = db < -150 ? 0.0f : float(std::pow(10.0, db / 10.0));
        out.insert(out.end(), std::size_t(ms / 10), level);
    }
    return out;
}

Points toMs(const std::vector<qint64>& samples, int rate) {
    Points out;
    for (const qint64 s : samples)
        out << s * 1000 / rate;
    return out;
}

// Deterministic white noise in [-1, 1].
class Noise {
public:
    float next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return float(std::int64_t(state_ >> 11) - (std::int64_t(1) << 52)) / float(1LL << 52);
    }

private:
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

// Mono speech-like sound: noise bursts at about -12 dBFS whose loudness moves
// at a syllable rate (down to -20 dB between syllables), 10 ms fades, over a
// noise floor of `floorDb` dBFS (none below -150).
struct Speech {
    int rate = 22050;
    double floorDb = -200;
    std::vector<float> samples;
    Noise noise;

    void silence(int ms) { add(ms, false); }
    void burst(int ms) { add(ms, true); }

    void add(int ms, bool loud) {
        const qint64 n = qint64(ms) * rate / 1000;
        const qint64 fade = rate / 100;
        const double floorAmp = floorDb < -150 ? 0 : std::pow(10.0, floorDb / 20) * std::sqrt(3.0);
        for (qint64 i = 0; i < n; ++i) {
            double s = floorAmp * noise.next();
            if (loud) {
                const double t = double(i) / rate;
                const double syllable = 0.55 + 0.45 * std::sin(2 * M_PI * 4 * t);
                const double edge = std::min({1.0, double(i) / fade, double(n - 1 - i) / fade});
                s += 0.25 * std::sqrt(3.0) * syllable * edge * noise.next();
            }
            samples.push_back(float(s));
        }
    }
};

} // namespace

class SentenceGateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void levelsIn_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<int>("minPauseMs");
        QTest::addColumn<int>("leadMs");
        QTest::addColumn<Points>("expected");
        using S = Steps;
        const int quiet = -200;
        QTest::newRow("no frame") << S{} << 350 << 100 << Points{};
        QTest::newRow("digital silence only") << S{{3000, quiet}} << 350 << 100 << Points{0};
        QTest::newRow("noise floor only") << S{{3000, -45}} << 350 << 100 << Points{0};
        QTest::newRow("speech, no pause") << S{{5000, -12}} << 350 << 100 << Points{0};
        QTest::newRow("pause 250 ms")
            << S{{1000, -12}, {250, quiet}, {1000, -12}} << 350 << 100 << Points{0};
        QTest::newRow("pause 300 ms, default")
            << S{{1000, -12}, {300, quiet}, {1000, -12}} << 350 << 100 << Points{0};
        QTest::newRow("pause 300 ms, 300 ms rule")
            << S{{1000, -12}, {300, quiet}, {1000, -12}} << 300 << 100 << Points{0, 1200};
        QTest::newRow("pause 250 ms, 300 ms rule")
            << S{{1000, -12}, {250, quiet}, {1000, -12}} << 300 << 100 << Points{0};
        QTest::newRow("pause 350 ms")
            << S{{1000, -12}, {350, quiet}, {1000, -12}} << 350 << 100 << Points{0, 1250};
        QTest::newRow("pause 600 ms")
            << S{{1000, -12}, {600, quiet}, {1000, -12}} << 350 << 100 << Points{0, 1500};
        QTest::newRow("pause 1200 ms")
            << S{{1000, -12}, {1200, -60}, {1000, -12}} << 350 << 100 << Points{0, 2100};
        // 30 dB under the speech level, the noise floor being lower still.
        QTest::newRow("29 dB down is speech")
            << S{{1000, -12}, {1200, -41}, {1000, -12}, {2000, quiet}} << 350 << 100 << Points{0};
        QTest::newRow("31 dB down is a pause")
            << S{{1000, -12}, {1200, -43}, {1000, -12}, {2000, quiet}} << 350 << 100
            << Points{0, 2100};
        // A noise floor 26 dB under speech: quiet is 6 dB above the floor.
        QTest::newRow("gate follows a high floor")
            << S{{1000, -12}, {1200, -38}, {1000, -12}, {1200, -38}, {1000, -12}} << 350 << 100
            << Points{0, 2100, 4300};
        QTest::newRow("a softer passage is no pause")
            << S{{1000, -12}, {600, -29}, {1000, -12}} << 350 << 100 << Points{0};
        QTest::newRow("10 dB dips stay speech")
            << S{{1000, -12}, {1200, -20}, {1000, -12}, {1200, -20}, {1000, -12}} << 350 << 100
            << Points{0};
        QTest::newRow("lead-in of silence")
            << S{{800, quiet}, {1000, -12}, {600, quiet}, {1000, -12}} << 350 << 100
            << Points{700, 2300};
        QTest::newRow("short lead-in") << S{{200, quiet}, {1000, -12}} << 350 << 100 << Points{0};
        QTest::newRow("pause at the end starts nothing")
            << S{{1000, -12}, {2000, quiet}} << 350 << 100 << Points{0};
        QTest::newRow("point never before the pause")
            << S{{1000, -12}, {400, quiet}, {1000, -12}} << 350 << 600 << Points{0, 1000};
        // A 50 ms click between two pauses joins the sentence before it.
        QTest::newRow("short sentence joins the one before")
            << S{{1000, -12}, {600, quiet}, {50, -12}, {400, quiet}, {1000, -12}} << 350 << 100
            << Points{0, 1950};
        QTest::newRow("short first sentence joins the next")
            << S{{100, -12}, {400, quiet}, {1000, -12}} << 350 << 100 << Points{0};
        QTest::newRow("short last sentence joins the one before")
            << S{{1000, -12}, {600, quiet}, {200, -12}} << 350 << 100 << Points{0};
        // Speech level from the loud frames: a long quiet stretch does not pull it down.
        QTest::newRow("mostly silence")
            << S{{10000, quiet}, {700, -12}, {600, quiet}, {700, -12}, {10000, quiet}} << 350 << 100
            << Points{9900, 11200};
    }
    void levelsIn() {
        QFETCH(Steps, steps);
        QFETCH(int, minPauseMs);
        QFETCH(int, leadMs);
        GateSettings settings;
        settings.minPauseMs = minPauseMs;
        settings.leadMs = leadMs;
        const auto points = sentenceStarts(levels(steps), kFrame, kRate, settings);
        QTEST(toMs(points, kRate), "expected");
    }

    // The incremental form gives what the whole sequence gives.
    void incremental() {
        const auto seq = levels({{800, -200}, {1000, -12}, {600, -200}, {1000, -12}});
        SentenceGate gate(kRate, kFrame);
        for (const float l : seq)
            gate.addLevel(l);
        QCOMPARE(gate.samplesFed(), qint64(seq.size()) * kFrame);
        QCOMPARE(gate.finish(), sentenceStarts(seq, kFrame, kRate));
    }

    void frameLength() {
        QCOMPARE(frameLengthFor(22050), 220);
        QCOMPARE(frameLengthFor(44100, 20), 882);
        QCOMPARE(frameLengthFor(8000), 80);
        QCOMPARE(frameLengthFor(0), 1);
    }

    // Bursts of 1.2 s around two pauses of the given length, over a noise floor.
    void speech_data() {
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<double>("floorDb");
        QTest::addColumn<int>("leadInMs");
        QTest::addColumn<int>("frameMs");
        QTest::addColumn<int>("sentences");
        for (const double floor : {-200.0, -55.0, -45.0}) {
            const QByteArray f =
                floor < -150 ? QByteArray("no floor") : QByteArray::number(floor) + " dBFS floor";
            for (const int pause : {250, 300, 600, 1200}) {
                const int expected = pause >= 350 ? 3 : 1;
                QTest::addRow("pause %d, %s", pause, f.constData())
                    << pause << floor << 0 << 10 << expected;
            }
            QTest::addRow("lead-in 1 s, %s", f.constData()) << 600 << floor << 1000 << 10 << 3;
            QTest::addRow("20 ms frames, %s", f.constData()) << 600 << floor << 0 << 20 << 3;
        }
    }
    void speech() {
        QFETCH(int, pauseMs);
        QFETCH(double, floorDb);
        QFETCH(int, leadInMs);
        QFETCH(int, frameMs);
        QFETCH(int, sentences);
        Speech speech;
        speech.floorDb = floorDb;
        speech.silence(leadInMs);
        QList<int> starts; // ms where each burst begins
        for (int k = 0; k < 3; ++k) {
            if (k > 0) speech.silence(pauseMs);
            starts << int(qint64(speech.samples.size()) * 1000 / speech.rate);
            speech.burst(1200);
        }
        speech.silence(500);

        SentenceGate gate(speech.rate, frameLengthFor(speech.rate, frameMs));
        // Fed in uneven slices, as a decoder hands them over.
        for (std::size_t at = 0; at < speech.samples.size(); at += 1153)
            gate.addSamples(speech.samples.data() + at,
                            std::min<std::size_t>(1153, speech.samples.size() - at), 1);
        const Points got = toMs(gate.finish(), speech.rate);
        QCOMPARE(got.size(), sentences);
        for (int k = 0; k < got.size(); ++k) {
            const int want = k == 0 && leadInMs == 0 ? 0 : starts[k] - 100;
            QVERIFY2(std::abs(got[k] - want) <= frameMs + 5,
                     qPrintable(QStringLiteral("point %1 at %2 ms, wanted %3 ms")
                                    .arg(k)
                                    .arg(got[k])
                                    .arg(want)));
        }
    }

    // Stereo frames average their channels: one silent channel halves the level
    // but leaves the pauses where they are.
    void stereo() {
        Speech speech;
        speech.burst(1000);
        speech.silence(600);
        speech.burst(1000);
        std::vector<float> stereo;
        for (const float s : speech.samples)
            stereo.insert(stereo.end(), {s, 0.0f});
        SentenceGate gate(speech.rate, frameLengthFor(speech.rate));
        gate.addSamples(stereo.data(), speech.samples.size(), 2);
        QCOMPARE(toMs(gate.finish(), speech.rate).size(), 2);
    }

    void silenceAndNoiseOnly_data() {
        QTest::addColumn<double>("floorDb");
        QTest::newRow("digital silence") << -200.0;
        QTest::newRow("-55 dBFS noise") << -55.0;
        QTest::newRow("-45 dBFS noise") << -45.0;
    }
    void silenceAndNoiseOnly() {
        QFETCH(double, floorDb);
        Speech speech;
        speech.floorDb = floorDb;
        speech.silence(3000);
        SentenceGate gate(speech.rate, frameLengthFor(speech.rate));
        gate.addSamples(speech.samples.data(), speech.samples.size(), 1);
        QCOMPARE(gate.finish(), std::vector<qint64>{0});
    }

    // A scan that skips what is surely speech: frames of 576 samples well
    // inside the bursts are not fed (addLoud) but one in 8 of them, fed as a
    // sample of the speech. The points are those of the full feed, and the
    // samples are loud. Skipping into the pauses too (a misled scan) gives
    // quiet samples, which tell it.
    void skippedSpeech_data() {
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<double>("floorDb");
        QTest::addColumn<bool>("intoPauses");
        for (const double floor : {-200.0, -55.0, -45.0})
            for (const int pause : {300, 600, 1200}) {
                QTest::addRow("pause %d, floor %g", pause, floor) << pause << floor << false;
                QTest::addRow("pause %d, floor %g, misled", pause, floor) << pause << floor << true;
            }
    }
    void skippedSpeech() {
        QFETCH(int, pauseMs);
        QFETCH(double, floorDb);
        QFETCH(bool, intoPauses);
        constexpr std::size_t kMp3Frame = 576;
        Speech speech;
        speech.floorDb = floorDb;
        speech.silence(400);
        std::vector<char> loud; // per sample
        auto mark = [&](bool isLoud) { loud.resize(speech.samples.size(), isLoud ? 1 : 0); };
        mark(false);
        for (int k = 0; k < 4; ++k) {
            if (k > 0) speech.silence(pauseMs);
            mark(false);
            speech.burst(1500 + 300 * k);
            mark(true);
        }
        speech.silence(500);
        mark(false);

        SentenceGate full(speech.rate, frameLengthFor(speech.rate));
        full.addSamples(speech.samples.data(), speech.samples.size(), 1);
        const std::vector<qint64> want = full.finish();

        SentenceGate sparse(speech.rate, frameLengthFor(speech.rate));
        const std::size_t frames = speech.samples.size() / kMp3Frame;
        int skipped = 0;
        for (std::size_t f = 0; f < frames; ++f) {
            // Surely loud: this frame and two on either side are in a burst.
            bool surely = f >= 2 && f + 2 < frames;
            for (std::size_t g = f - std::min<std::size_t>(f, 2); surely && g <= f + 2; ++g)
                surely = intoPauses || (loud[g * kMp3Frame] && loud[g * kMp3Frame + kMp3Frame - 1]);
            const float* at = speech.samples.data() + f * kMp3Frame;
            if (!surely)
                sparse.addSamples(at, kMp3Frame, 1);
            else if (++skipped % 8 == 4)
                sparse.addSpeechSample(at, kMp3Frame, 1);
            else
                sparse.addLoud(qint64(kMp3Frame));
        }
        const std::size_t rest = speech.samples.size() - frames * kMp3Frame;
        sparse.addSamples(speech.samples.data() + frames * kMp3Frame, rest, 1);
        QCOMPARE(sparse.samplesFed(), full.samplesFed());
        const std::vector<qint64> got = sparse.finish();
        QVERIFY(skipped > 100);
        if (intoPauses) {
            QVERIFY(!sparse.speechSamplesLoud());
            return;
        }
        QVERIFY(sparse.speechSamplesLoud());
        QCOMPARE(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            QVERIFY2(
                std::abs(got[i] - want[i]) <= qint64(kMp3Frame),
                qPrintable(
                    QStringLiteral("point %1 at %2, wanted %3").arg(i).arg(got[i]).arg(want[i])));
    }

    // Skipped samples make loud frames, the partial ones at their edges too,
    // and count for the speech level as the samples of speech do.
    void loudFrames() {
        SentenceGate gate(kRate, kFrame);
        const std::vector<float> speech(kFrame, 0.5f);
        const std::vector<float> quiet(kFrame * 100, 0.0f);
        gate.addSpeechSample(speech.data(), kFrame, 1);     // frame 0
        gate.addSamples(quiet.data(), 50, 1);               // a part frame, then skipped sound:
        gate.addLoud(kFrame * 3);                           // frames 1 to 4 loud
        gate.addSamples(quiet.data(), kFrame * 60 - 50, 1); // 5 to 63 quiet: a pause
        gate.addLoud(40);                                   // 64 loud
        gate.addSamples(quiet.data(), kFrame * 40, 1);      // 65 to 104 quiet
        QCOMPARE(gate.samplesFed(), qint64(kFrame) * 104 + 40);
        const Points got = toMs(gate.finish(), kRate);
        QCOMPARE(got, (Points{0, 640 - 100}));
        QVERIFY(gate.speechSamplesLoud(29)); // 30 dB over the quiet level
        QVERIFY(!gate.speechSamplesLoud(31));
    }

    void nothingFed() {
        SentenceGate gate(22050, 220);
        QVERIFY(gate.finish().empty());
        gate.addSamples(nullptr, 10, 1);
        QVERIFY(gate.finish().empty());
    }
};

QTEST_APPLESS_MAIN(SentenceGateTest)
#include "tst_sentencegate.moc"
