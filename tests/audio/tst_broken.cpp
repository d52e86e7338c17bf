// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The broken-MP3 corpus (tests/fixtures/broken, made by tools/make-broken-fixtures.py):
// each file is refused at open or plays to the end of the stream, and plays
// again from the start after a rewind. Never a crash, a hang (2 s without an
// event while playing) or a sample that is not a number.

#include "Harness.h"
#include "audio/ErrorCodes.h"
#include "audio/MemorySource.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTest>
#include <cmath>

using namespace audio;
using namespace audiotest;

namespace {

enum class Outcome { Refused, Plays };

constexpr int kEventGapMs = 2000;
constexpr int kPlayLimitMs = 60000;

QString broken(const QString& name) {
    return fixture(QStringLiteral("broken/") + name);
}

struct Kind {
    const char* file;
    Outcome outcome;
    ErrorCode code = NoError; // when refused
    qint64 frames = -1;       // when it plays: what it gives, if that matters
};

// Every file of the folder, with what it gives (README.md there says why).
const Kind kKinds[] = {
    {"zero-bytes.mp3", Outcome::Refused, EmptyFile},
    {"random-bytes.mp3", Outcome::Refused, NotMpegAudio},
    {"text.mp3", Outcome::Refused, NotMpegAudio},
    {"all-ff.mp3", Outcome::Refused, NotMpegAudio},
    {"header-only.mp3", Outcome::Refused, NotMpegAudio},
    {"id3v2-only.mp3", Outcome::Refused, NotMpegAudio},
    {"id3v2-oversized.mp3", Outcome::Refused, NotMpegAudio},
    {"id3v1-only.mp3", Outcome::Refused, NotMpegAudio},
    {"id3v2-huge-picture.mp3", Outcome::Plays, NoError},
    {"id3v24-unsync-footer.mp3", Outcome::Plays, NoError},
    {"id3v24-unsync-footer-truncated.mp3", Outcome::Refused, NotMpegAudio},
    {"cut-mid-frame.mp3", Outcome::Refused, NotMpegAudio},
    {"single-frame.mp3", Outcome::Refused, NotMpegAudio},
    {"freeformat.mp3", Outcome::Plays, NoError},
    {"mpeg25-8k.mp3", Outcome::Plays, NoError},
    {"mpeg2-22k-8kbit.mp3", Outcome::Plays, NoError},
    {"rate-change.mp3", Outcome::Plays, NoError, 20 * 1152},
    {"channel-change.mp3", Outcome::Plays, NoError, 50 * 1152},
    {"tag-in-mid-stream.mp3", Outcome::Plays, NoError},
    {"xing-frames-too-many.mp3", Outcome::Plays, NoError},
    {"xing-frames-too-few.mp3", Outcome::Plays, NoError},
    {"xing-frames-zero.mp3", Outcome::Plays, NoError},
    {"xing-only.mp3", Outcome::Refused, NotMpegAudio},
    {"vbri.mp3", Outcome::Plays, NoError},
    {"vbri-lies.mp3", Outcome::Plays, NoError},
    {"garbage-between-frames.mp3", Outcome::Plays, NoError, 30 * 1152},
    {"sync-in-random.mp3", Outcome::Refused, NotMpegAudio},
    {"bad-headers.mp3", Outcome::Refused, NotMpegAudio},
    {"crc-ok.mp3", Outcome::Plays, NoError},
    {"crc-errors.mp3", Outcome::Plays, NoError},
    {"layer1.mp3", Outcome::Plays, NoError, 40 * 384},
    {"layer2.mp3", Outcome::Plays, NoError},
    {"layer-change.mp3", Outcome::Plays, NoError, 10 * 384 + 30 * 1152},
    {"ape-tag-end.mp3", Outcome::Plays, NoError},
    {"riff-wav.mp3", Outcome::Plays, NoError},
};

// Waits for a PlayerState 3 after `from`, failing if 2 s pass without any event.
bool playsToTheEnd(Recorder& r, int from) {
    QElapsedTimer overall;
    overall.start();
    while (r.find("PlayerState", {qint64(PlayerState::EndOfStream)}, from) < 0) {
        const std::size_t seen = r.events.size();
        if (!QTest::qWaitFor([&] { return r.events.size() > seen; }, kEventGapMs)) {
            qWarning("no event for %d ms while playing: %s", kEventGapMs, qPrintable(r.dump()));
            return false;
        }
        if (overall.elapsed() > kPlayLimitMs) {
            qWarning("still playing after %d ms", kPlayLimitMs);
            return false;
        }
    }
    return true;
}

// Every sample the decoder gives for this input (at most 1000 reads), or
// nothing when it refuses the input; `code` says how it went.
std::vector<float> decodeSource(SourceResult src, ErrorCode& code) {
    std::vector<float> all;
    Mp3Decoder d;
    code = src.source ? d.open(std::move(src.source)) : src.error;
    if (code != NoError) return all;
    std::vector<float> buf(4096 * 2);
    for (int reads = 0; reads < 1000; ++reads) {
        std::size_t n = 0;
        const auto st = d.read(buf.data(), 4096, n);
        all.insert(all.end(), buf.begin(), buf.begin() + std::ptrdiff_t(n * 2));
        if (st != Mp3Decoder::Status::Ok) break;
    }
    return all;
}

} // namespace

class BrokenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyFileHasARow() {
        const QStringList files =
            QDir(broken(QString())).entryList({QStringLiteral("*.mp3")}, QDir::Files);
        QVERIFY2(files.size() >= 20, qPrintable(broken(QString())));
        QSet<QString> listed;
        for (const Kind& k : kKinds)
            listed.insert(QString::fromLatin1(k.file));
        for (const QString& f : files)
            QVERIFY2(listed.contains(f), qPrintable(f));
        for (const QString& f : listed)
            QVERIFY2(files.contains(f), qPrintable(f));
    }

    // The fuzz target reads its inputs from memory: that reader gives the
    // decoder exactly what the file reader gives.
    void memorySourceReadsAsTheFile_data() {
        QTest::addColumn<QString>("file");
        for (const Kind& k : kKinds)
            if (k.outcome == Outcome::Plays)
                QTest::newRow(k.file) << broken(QString::fromLatin1(k.file));
        QTest::newRow("vbr-xing.mp3") << fixture(QStringLiteral("vbr-xing.mp3"));
    }
    void memorySourceReadsAsTheFile() {
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        ErrorCode fromFile = NoError;
        ErrorCode fromMemory = NoError;
        const auto expected = decodeSource(openFileSource(file), fromFile);
        const auto got = decodeSource({memorySource(f.readAll()), NoError}, fromMemory);
        QCOMPARE(fromMemory, fromFile);
        QVERIFY(!got.empty());
        QVERIFY(got == expected);
    }

    void memorySourceSeeksLikeAFile() {
        auto src = memorySource(QByteArray("0123456789"));
        char b[16] = {};
        QCOMPARE(src->seek(-3, SEEK_END), 7);
        QCOMPARE(src->read(b, sizeof b), 3);
        QCOMPARE(QByteArray(b, 3), QByteArray("789"));
        QCOMPARE(src->read(b, sizeof b), 0);
        QCOMPARE(src->seek(-11, SEEK_END), -1);
        QCOMPARE(src->seek(5, 42), -1);
        QCOMPARE(src->seek(100, SEEK_SET), 100); // past the end, as for a file
        QCOMPARE(src->read(b, sizeof b), 0);
        QCOMPARE(src->seek(-98, SEEK_CUR), 2);
        auto twin = src->clone();
        QCOMPARE(twin->read(b, 2), 2); // a clone starts at the start
        QCOMPARE(QByteArray(b, 2), QByteArray("01"));
        QCOMPARE(src->read(b, 2), 2);
        QCOMPARE(QByteArray(b, 2), QByteArray("23"));
        QCOMPARE(src->seek(INT64_MAX, SEEK_CUR), -1);
        QVERIFY(!src->failed());
    }

    void refusedOrPlaysToTheEnd_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("code");
        QTest::addColumn<qint64>("frames");
        for (const Kind& k : kKinds)
            QTest::newRow(k.file) << QString::fromLatin1(k.file) << int(k.outcome) << int(k.code)
                                  << k.frames;
    }
    void refusedOrPlaysToTheEnd() {
        QFETCH(QString, file);
        QFETCH(int, outcome);
        QFETCH(int, code);
        QFETCH(qint64, frames);
        NullRig rig; // flat out
        Recorder& r = *rig.rec;
        rig.player->InputOpen(broken(file));
        const quint8 open = quint8(Command::InputOpen);
        QVERIFY(QTest::qWaitFor(
            [&] { return r.find("Nack", {open}) >= 0 || r.find("InputState", {0}) >= 0; }, 5000));

        if (Outcome(outcome) == Outcome::Refused) {
            QVERIFY2(r.find("Nack", {open, code}) >= 0, qPrintable(r.dump()));
            QCOMPARE(r.count("InputState"), 0);
            return;
        }
        QVERIFY2(r.count("Nack") == 0, qPrintable(r.dump()));
        const int start = int(r.events.size());
        rig.player->Play();
        QVERIFY(playsToTheEnd(r, start));
        const int playing = r.find("PlayerState", {qint64(PlayerState::Playing)}, start);
        QVERIFY2(playing >= 0 &&
                     playing < r.find("PlayerState", {qint64(PlayerState::EndOfStream)}, start),
                 qPrintable(r.dump()));
        // The end is reported as the end: the position has reached its range.
        const Event* at = r.last("Position");
        QVERIFY(at != nullptr);
        QCOMPARE(at->args[0], at->args[1]);
        const auto first = rig.tap->samples();
        QVERIFY(std::all_of(first.begin(), first.end(), [](float s) { return std::isfinite(s); }));
        if (frames >= 0) QCOMPARE(qint64(first.size() / 2), frames);

        // Wound back as the player form does at the end, it plays again.
        const int again = int(r.events.size());
        rig.tap->clear();
        rig.player->InputSeek(0, 1);
        rig.player->Play();
        QVERIFY(playsToTheEnd(r, again));
        QVERIFY2(r.count("Nack") == 0, qPrintable(r.dump()));
        // The same samples again, where headers lie too. Only the synthesis filter's
        // memory of the stream's end may leave a trace far below hearing.
        const auto second = rig.tap->samples();
        QCOMPARE(second.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i)
            QVERIFY2(std::abs(second[i] - first[i]) < 1e-5f, qPrintable(QString::number(i / 2)));
    }
};

QTEST_GUILESS_MAIN(BrokenTest)
#include "tst_broken.moc"
