// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sentence scan: points of small MP3 fixtures made by
// tools/make-sentence-fixtures.sh (noise bursts, pauses of 250, 600 and
// 1200 ms, noise floors), of the demo's spoken albums (one point per written
// sentence), of files with no pause, and of broken and failing inputs, which
// end the scan with no point, never a crash or a hang.

#include "Harness.h"
#include "audio/MemorySource.h"
#include "audio/SentenceScanner.h"
#include "audio/sentences/SentenceGate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>

using namespace audio;
using namespace audiotest;
using namespace std::chrono_literals;

namespace {

using Points = QList<qint64>;

constexpr int kScanLimitMs = 20000;

// Scans to the end in slices of `budget`; false when it did not end in time.
bool scan(SentenceScanner& s, std::chrono::microseconds budget = 2ms, int* slices = nullptr) {
    QElapsedTimer clock;
    clock.start();
    int n = 0;
    while (!s.step(budget)) {
        ++n;
        if (clock.elapsed() > kScanLimitMs) return false;
    }
    if (slices) *slices = n + 1;
    return true;
}

Points pointsMs(const SentenceScanner& s) {
    Points out;
    for (const qint64 p : s.points())
        out << (s.rate() > 0 ? p * 1000 / s.rate() : -1);
    return out;
}

// Where the player's own decoder first hears sound (stereo frames), in ms.
qint64 onsetMs(const QString& path) {
    int rate = 0;
    const std::vector<float> all = decodeAll(path, &rate);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (std::abs(all[i]) > 0.02f) return qint64(i / 2) * 1000 / rate;
    return -1;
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

QString demoSound(const QString& folder) {
    const QDir dir(QStringLiteral(VELLACOR_DEMO_DIR "/") + folder);
    const QStringList mp3 = dir.entryList({QStringLiteral("*.mp3")}, QDir::Files);
    return mp3.size() == 1 ? dir.filePath(mp3[0]) : QString();
}

// Makes the speech-like files of the comparison with a full decode: noise
// bursts with a syllable rhythm and pauses of 250 to 900 ms (digital silence,
// a loud noise floor or a quiet tone), encoded by lame as each case says.
// Arguments: dir, then name:rate:channels:pause:lame options (comma separated).
constexpr const char* kMakeSpeech = R"(set -eu
dir=$1; shift
for recipe in "$@"; do
    IFS=: read -r name rate ch pause opts <<<"$recipe"
    parts=()
    n=0
    for pair in 1.5:0.6 2.0:0.25 1.2:0.9 1.8:0.45 0.9:0.3 2.2:0.7 1.1:0.5; do
        n=$((n + 1))
        sox -R -V1 -n -r "$rate" -c "$ch" -b 16 "$dir/b$n.wav" synth "${pair%:*}" whitenoise \
            gain -8 tremolo 4 80 fade t 0.01 "${pair%:*}" 0.01
        case $pause in
        silence) sox -R -V1 -n -r "$rate" -c "$ch" -b 16 "$dir/p$n.wav" trim 0 "${pair#*:}" ;;
        noise) sox -R -V1 -n -r "$rate" -c "$ch" -b 16 "$dir/p$n.wav" synth "${pair#*:}" \
            whitenoise gain -40 ;;
        loudnoise) sox -R -V1 -n -r "$rate" -c "$ch" -b 16 "$dir/p$n.wav" synth "${pair#*:}" \
            whitenoise gain -35 ;;
        tone) sox -R -V1 -n -r "$rate" -c "$ch" -b 16 "$dir/p$n.wav" synth "${pair#*:}" \
            sine 1000 gain -42 ;;
        esac
        parts+=("$dir/b$n.wav" "$dir/p$n.wav")
    done
    sox -R -V1 "$dir/p1.wav" "${parts[@]}" "$dir/speech.wav"
    lame --quiet --noreplaygain ${opts//,/ } "$dir/speech.wav" "$dir/$name.mp3"
done
)";

// Samples per MPEG frame at this rate.
qint64 frameSamples(int rate) {
    return rate >= 32000 ? 1152 : 576;
}

} // namespace

class SentenceScannerTest : public QObject {
    Q_OBJECT

    QTemporaryDir made_;
    QString makeError_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(made_.isValid());
        const QStringList recipes{
            u"m22-cbr:22050:1:silence:-m,m,-b,32"_qs,
            u"m22-cbr-notag:22050:1:silence:-m,m,-b,32,-t"_qs,
            u"s22-vbr:22050:2:silence:-m,s,-V,5"_qs,
            u"s44-cbr:44100:2:silence:-m,s,-b,128"_qs,
            u"j44-vbr:44100:2:silence:-m,j,-V,4"_qs,
            u"j44-vbr-notag:44100:2:silence:-m,j,-V,4,-t"_qs,
            u"j44-crc:44100:2:silence:-m,j,-b,112,-p"_qs,
            u"m48-vbr:48000:1:silence:-m,m,-V,6"_qs,
            u"j48-cbr-notag:48000:2:silence:-m,j,-b,160,-t"_qs,
            u"noise-floor-320:44100:2:noise:-m,s,-b,320"_qs,
            u"noise-floor-m22:22050:1:noise:-m,m,-b,64"_qs,
            u"loud-floor:44100:2:loudnoise:-m,j,-b,256"_qs,
            u"quiet-tone:44100:2:tone:-m,j,-V,2"_qs,
        };
        QProcess make;
        make.start(u"bash"_qs, QStringList{u"-c"_qs, QString::fromLatin1(kMakeSpeech), u"make"_qs,
                                           made_.path()} +
                                   recipes);
        QVERIFY(make.waitForFinished(60000));
        makeError_ = QString::fromLocal8Bit(make.readAllStandardError());
        QVERIFY2(make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0,
                 qPrintable(makeError_));
    }

    // The sparse scan gives the points of a full decode, within an MPEG frame,
    // on every kind of stream. Where the side info misleads, the decoded
    // margins keep it right (a quiet tone or a noise floor in the pauses) or
    // its samples of the skipped frames turn out quiet and it decodes
    // everything (a floor of noise 27 dB under the bursts: quiet by the gate,
    // loud by the quantizer step). `how`: whether it must skip frames, must
    // decode them all, or either.
    void sameAsFullDecode_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("how");
        const QString skips = u"skips"_qs;
        const QString all = u"decodes all"_qs;
        const QString either;
        auto made = [this](const char* name) {
            return made_.filePath(QString::fromLatin1(name) + u".mp3"_qs);
        };
        for (const char* name : {"m22-cbr", "m22-cbr-notag", "s22-vbr", "s44-cbr", "j44-vbr",
                                 "j44-vbr-notag", "j44-crc", "m48-vbr", "j48-cbr-notag",
                                 "noise-floor-320", "noise-floor-m22", "quiet-tone"})
            QTest::newRow(name) << made(name) << skips;
        QTest::newRow("loud-floor") << made("loud-floor") << all;
        for (const char* name :
             {"sentences/bursts.mp3", "sentences/floor-55.mp3", "sentences/floor-45.mp3",
              "sentences/silence-floor.mp3", "cbr.mp3", "vbr-noheader.mp3", "vbr-xing.mp3",
              "mono.mp3", "rate22050.mp3", "tone-440-880.mp3"})
            QTest::newRow(name) << fixture(QString::fromLatin1(name)) << either;
        for (const char* folder :
             {"01 Greetings", "02 At School", "03 Family", "04 Shopping", "05 Weather"})
            QTest::newRow(folder) << demoSound(QString::fromLatin1(folder)) << skips;
    }
    void sameAsFullDecode() {
        QFETCH(QString, path);
        QFETCH(QString, how);
        QVERIFY2(QFile::exists(path), qPrintable(path + u' ' + makeError_));
        SentenceScanner full;
        full.setMethod(SentenceScanner::Method::Full);
        QVERIFY(full.start(openFileSource(path).source));
        QVERIFY(scan(full));
        QVERIFY(full.decodedAll());
        SentenceScanner sparse;
        QVERIFY(sparse.start(openFileSource(path).source));
        QVERIFY(scan(sparse));
        if (how == u"skips"_qs) QVERIFY(!sparse.decodedAll());
        if (how == u"decodes all"_qs) QVERIFY(sparse.decodedAll());
        QVERIFY(!full.points().empty());
        QCOMPARE(sparse.rate(), full.rate());
        QCOMPARE(sparse.points().size(), full.points().size());
        for (std::size_t i = 0; i < full.points().size(); ++i)
            QVERIFY2(std::abs(sparse.points()[i] - full.points()[i]) <= frameSamples(full.rate()),
                     qPrintable(QStringLiteral("point %1 at %2, wanted %3")
                                    .arg(i)
                                    .arg(sparse.points()[i])
                                    .arg(full.points()[i])));
    }

    void fixtures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rate");
        QTest::addColumn<Points>("expected");
        // Bursts at 0.5, 1.95, 3.75 and 6.15 s: the 250 ms pause is inside a
        // sentence, the lead-in and the others are pauses. Points are 100 ms
        // before the 1st, 3rd and 4th burst as the player's decoder hears them
        // (its delay handling may shift them a little from the file's times).
        const Points bursts{-100, 3250 - 100, 5650 - 100};
        QTest::newRow("bursts, mono 22 kHz") << u"sentences/bursts.mp3"_qs << 22050 << bursts;
        QTest::newRow("-55 dBFS floor, stereo 44.1 kHz")
            << u"sentences/floor-55.mp3"_qs << 44100 << bursts;
        QTest::newRow("-45 dBFS floor, mono 48 kHz")
            << u"sentences/floor-45.mp3"_qs << 48000 << bursts;
        QTest::newRow("noise floor only")
            << u"sentences/silence-floor.mp3"_qs << 48000 << Points{0};
        QTest::newRow("tone, no pause") << u"cbr.mp3"_qs << 44100 << Points{0};
        QTest::newRow("tone, noise, chord, VBR") << u"vbr-noheader.mp3"_qs << 44100 << Points{0};
        QTest::newRow("mono tone") << u"mono.mp3"_qs << 44100 << Points{0};
        QTest::newRow("22.05 kHz tone") << u"rate22050.mp3"_qs << 22050 << Points{0};
    }
    void fixtures() {
        QFETCH(QString, file);
        QFETCH(int, rate);
        QFETCH(Points, expected);
        SentenceScanner s;
        auto opened = openFileSource(fixture(file));
        QVERIFY(opened.source);
        QVERIFY(s.start(std::move(opened.source)));
        QVERIFY(s.active());
        QVERIFY(scan(s));
        QVERIFY(!s.active());
        QCOMPARE(s.rate(), rate);
        const Points got = pointsMs(s);
        QCOMPARE(got, got.size() == expected.size() ? got : expected);
        if (expected.size() > 1) {
            const qint64 onset = onsetMs(fixture(file));
            QVERIFY(std::abs(onset - 500) <= 60);
            for (qint64& p : expected)
                p += onset;
        }
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(std::abs(got[i] - expected[i]) <= 30,
                     qPrintable(QStringLiteral("point %1 at %2 ms, wanted %3 ms")
                                    .arg(i)
                                    .arg(got[i])
                                    .arg(expected[i])));
    }

    // Each album says its lines with a pause after each; within a line,
    // espeak-ng holds full stops about 450 ms and commas at most 300 ms. The
    // count is that of the sentences written in tools/make_demo.py.
    void demo_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("sentences");
        QTest::newRow("01 Greetings") << u"01 Greetings"_qs << 25;
        QTest::newRow("02 At School") << u"02 At School"_qs << 20;
        QTest::newRow("03 Family") << u"03 Family"_qs << 22;
        QTest::newRow("04 Shopping") << u"04 Shopping"_qs << 25;
        QTest::newRow("05 Weather") << u"05 Weather"_qs << 21;
    }
    void demo() {
        QFETCH(QString, folder);
        QFETCH(int, sentences);
        const QString path = demoSound(folder);
        QVERIFY2(!path.isEmpty(), qPrintable(folder));
        SentenceScanner s;
        QVERIFY(s.start(openFileSource(path).source));
        QVERIFY(scan(s));
        const Points got = pointsMs(s);
        QVERIFY2(got.size() == sentences,
                 qPrintable(QStringLiteral("%1 points: %2").arg(got.size()).arg([&] {
                     QStringList l;
                     for (const qint64 p : got)
                         l << QString::number(p);
                     return l.join(u' ');
                 }())));
        // Every album opens with 0.5 s of silence: its first point is 100 ms
        // before the player's decoder hears the voice.
        QVERIFY2(std::abs(got[0] - (onsetMs(path) - 100)) <= 30,
                 qPrintable(QString::number(got[0])));
        QVERIFY(std::is_sorted(got.begin(), got.end()));
    }

    // The same speech over a noise floor (white noise of that RMS added to the
    // decoded sound) still gives one point per sentence: at -45 dBFS the floor
    // is under 30 dB below the voice, and the gate rises above it.
    void demoOverNoise_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<double>("floorDb");
        QTest::addColumn<int>("sentences");
        for (const double floor : {-55.0, -45.0}) {
            QTest::addRow("01 Greetings, %g dBFS", floor) << u"01 Greetings"_qs << floor << 25;
            QTest::addRow("04 Shopping, %g dBFS", floor) << u"04 Shopping"_qs << floor << 25;
        }
    }
    void demoOverNoise() {
        QFETCH(QString, folder);
        QFETCH(double, floorDb);
        QFETCH(int, sentences);
        int rate = 0;
        std::vector<float> sound = decodeAll(demoSound(folder), &rate);
        QVERIFY(!sound.empty() && rate > 0);
        Noise noise;
        const float amplitude = float(std::pow(10.0, floorDb / 20) * std::sqrt(3.0));
        for (float& x : sound)
            x += amplitude * noise.next();
        sentences::SentenceGate gate(rate, sentences::frameLengthFor(rate));
        gate.addSamples(sound.data(), sound.size() / 2, 2);
        QCOMPARE(int(gate.finish().size()), sentences);
    }

    // Tiny slices give what one long slice gives, and the work really is sliced.
    void slices() {
        const QString path = demoSound(u"01 Greetings"_qs);
        SentenceScanner whole;
        QVERIFY(whole.start(openFileSource(path).source));
        QVERIFY(whole.step(std::chrono::microseconds(kScanLimitMs * 1000LL)));
        SentenceScanner sliced;
        QVERIFY(sliced.start(openFileSource(path).source));
        int n = 0;
        QVERIFY(scan(sliced, 0us, &n));
        QVERIFY2(n > 10, qPrintable(QString::number(n)));
        QCOMPARE(sliced.points(), whole.points());
        QVERIFY(!whole.points().empty());
    }

    // A read error ends the scan with no point.
    void readError() {
        auto failNow = std::make_shared<std::atomic<bool>>(false);
        SentenceScanner s;
        QVERIFY(s.start(std::make_unique<SwitchedSource>(
            openFileSource(fixture(u"sentences/bursts.mp3"_qs)).source, failNow)));
        QVERIFY(!s.step(0us));
        *failNow = true;
        QVERIFY(scan(s));
        QVERIFY(s.points().empty());
    }

    void noInput() {
        SentenceScanner s;
        QVERIFY(!s.start(nullptr));
        QVERIFY(!s.active());
        QVERIFY(s.step(1ms));
        QVERIFY(s.points().empty());
        QVERIFY(!s.start(memorySource(QByteArray())));
        QVERIFY(!s.active());
        QVERIFY(s.points().empty());
        QVERIFY(!s.start(memorySource(QByteArray(5000, 'x'))));
    }

    // A scan started again forgets the one before.
    void restart() {
        SentenceScanner s;
        QVERIFY(s.start(openFileSource(fixture(u"sentences/bursts.mp3"_qs)).source));
        QVERIFY(!s.step(0us));
        QVERIFY(s.start(openFileSource(fixture(u"cbr.mp3"_qs)).source));
        QVERIFY(scan(s));
        QCOMPARE(pointsMs(s), Points{0});
        s.reset();
        QVERIFY(s.points().empty());
        QCOMPARE(s.rate(), 0);
    }

    // The broken corpus: every file ends its scan in time, with points in
    // order inside the file, or none.
    void broken_data() {
        QTest::addColumn<QString>("file");
        const QDir dir(fixture(u"broken"_qs));
        for (const QString& name : dir.entryList({QStringLiteral("*.mp3")}, QDir::Files))
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }
    void broken() {
        QFETCH(QString, file);
        SentenceScanner s;
        auto opened = openFileSource(file);
        if (!opened.source) {
            QVERIFY(opened.error != NoError);
            return;
        }
        if (!s.start(std::move(opened.source))) {
            QVERIFY(s.points().empty());
            return;
        }
        QVERIFY(scan(s));
        const auto& p = s.points();
        QVERIFY(std::is_sorted(p.begin(), p.end()));
        QVERIFY(p.empty() || p.front() >= 0);
    }
};

QTEST_GUILESS_MAIN(SentenceScannerTest)
#include "tst_sentencescanner.moc"
