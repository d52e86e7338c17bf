// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Broken inputs never crash, hang or spin: the pupil gets a refused open or a
// clean end of the stream.

#include "Harness.h"
#include "audio/ErrorCodes.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

using namespace audio;
using namespace audiotest;

namespace {

QString file(const char* name) {
    return fixture(QString::fromLatin1(name));
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing creates the file even for empty content, and 0 bytes written equals size 0,
// so the "zero bytes" row gets a real, empty file.
bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Builds 266 bytes of tags without audio: a 10-byte ID3v2 header, 128 bytes of body and a 128-byte
// ID3v1 tag. The header stores its size with 7 bits per byte, so 01 00 means 1 * 128 + 0. The
// explicit lengths are needed because the data holds zero bytes, where a C string would end.
QByteArray id3Only() {
    QByteArray tag("ID3\x03\x00\x00\x00\x00\x01\x00", 10); // 128 bytes of frames follow
    tag.append(QByteArray("TIT2\x00\x00\x00\x06\x00\x00\x00Title", 15));
    tag.append(QByteArray(128 - 15, '\0'));
    QByteArray v1("TAG");
    v1.append(QByteArray(125, ' '));
    return tag + v1;
}

QByteArray randomBytes(int n) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator gen(20240611);
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(gen.bounded(256));
    return b;
}

} // namespace

class InputsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusedOpens_data() {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::addColumn<int>("code");
        QTest::newRow("missing") << QByteArray() << int(FileNotFound);
        // Empty but not null, unlike the row above: refusedOpens tells the two apart with isNull()
        // and creates a file only for this one.
        QTest::newRow("zero bytes") << QByteArray("") << int(EmptyFile);
        QTest::newRow("text") << QByteArray("not music at all\n") << int(NotMpegAudio);
        QTest::newRow("ID3 tag only") << id3Only() << int(NotMpegAudio);
    }
    void refusedOpens() {
        QFETCH(QByteArray, content);
        QFETCH(int, code);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.mp3"));
        if (!content.isNull()) QVERIFY(write(path, content));
        NullRig rig;
        Recorder& r = *rig.rec;
        rig.player->InputOpen(path);
        QVERIFY(r.waitFor("Nack", {quint8(Command::InputOpen), code}));
        // A refused open must leave no input behind, so Play is refused too. Waiting for this
        // second answer also means that the open has been dealt with before InputState is counted.
        rig.player->Play();
        QVERIFY(r.waitFor("Nack", {quint8(Command::Play), NoInput}));
        QCOMPARE(r.count("InputState"), 0);
        QVERIFY(!rig.player->ErrorString(code).isEmpty());
    }

    void aFolderIsRefused() {
        QTemporaryDir dir;
        NullRig rig;
        rig.player->InputOpen(dir.path());
        QVERIFY(rig.rec->waitFor("Nack", {quint8(Command::InputOpen), CannotOpenFile}));
    }

    // Noise may happen to contain something that passes for a frame, so the test accepts both a
    // refusal and an open that plays to its end.
    void randomBytesAreRefusedOrEndCleanly() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("noise.mp3"));
        QVERIFY(write(path, randomBytes(64 * 1024)));
        NullRig rig;
        Recorder& r = *rig.rec;
        rig.player->InputOpen(path);
        // Waits for whichever answer comes first; waiting for one kind alone would time out when
        // the other is the right one.
        QVERIFY(QTest::qWaitFor([&] { return r.count("Nack") + r.count("InputState") > 0; }, 5000));
        if (r.count("Nack") > 0) {
            QVERIFY(r.find("Nack", {quint8(Command::InputOpen), NotMpegAudio}) >= 0);
            return;
        }
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {3}, 10000));
    }

    // Cuts a valid file a little past its middle and compares what was played with the start of
    // the full decode.
    void truncatedMidFrameEndsCleanly() {
        const QByteArray whole = bytesOf(file("cbr.mp3"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.mp3"));
        QVERIFY(write(path, whole.left(whole.size() / 2 + 211))); // inside a frame
        NullRig rig;
        Recorder& r = *rig.rec;
        rig.player->InputOpen(path);
        QVERIFY(r.waitFor("InputState", {0}));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {3}));
        QCOMPARE(r.count("Nack"), 0);
        // What came out is the start of the whole file's decode.
        const auto all = decodeAll(file("cbr.mp3"));
        const auto got = rig.tap->samples();
        // This check also protects the subtraction below, which is unsigned and would wrap if too
        // few samples had come out.
        QVERIFY(got.size() > all.size() / 3 && got.size() < all.size());
        // Leaves out 4608 floats, which is two blocks of 1152 stereo frames.
        const std::size_t sure = got.size() - 2 * 1152 * 2; // the last frames may differ
        QVERIFY(std::equal(got.begin(), got.begin() + std::ptrdiff_t(sure), all.begin()));
        // The position and duration say where it really ended.
        QCOMPARE(r.last("Position")->args[0], r.last("Position")->args[1]);
    }

    void fileCutWhilePlaying() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shrinking.mp3"));
        QVERIFY(QFile::copy(file("tone-440-880.mp3"), path));
        // Real-time pace matters here: flat out, the three-second tone could be over before the
        // file is cut 300 ms into playing.
        NullRig rig(1.0);
        Recorder& r = *rig.rec;
        rig.player->InputOpen(path);
        QVERIFY(r.waitFor("InputState", {0}));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {1}));
        QTest::qWait(300);
        QVERIFY(QFile::resize(path, 4000));
        QVERIFY(r.waitFor("PlayerState", {3}, 5000));
        // Losing the data is reported as the end of the stream, not as a refused command.
        QCOMPARE(r.count("Nack"), 0);
    }

    void fileRemovedWhilePlaying() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone.mp3"));
        QVERIFY(QFile::copy(file("mono.mp3"), path));
        // At four times real time the one-second file lasts about 250 ms, so it is still playing
        // when it is removed.
        NullRig rig(4.0);
        Recorder& r = *rig.rec;
        rig.player->InputOpen(path);
        QVERIFY(r.waitFor("InputState", {0}));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {1}));
        QVERIFY(QFile::remove(path));
        QVERIFY(r.waitFor("PlayerState", {3}, 5000));
        // Opening it again is refused.
        rig.player->InputOpen(path);
        QVERIFY(r.waitFor("Nack", {quint8(Command::InputOpen), FileNotFound}));
    }

    // A CD taken out: reads fail while it plays.
    void readsFailWhilePlaying() {
        // Shared with the source inside the player and atomic, because this thread sets it while
        // the player's thread reads.
        auto failNow = std::make_shared<std::atomic<bool>>(false);
        NullRig rig(1.0, 0, [failNow](const QString& path) {
            SourceResult r = openFileSource(path);
            // Only a source that opened is wrapped; a failed open passes through with its own
            // result.
            if (r.source) r.source = std::make_unique<SwitchedSource>(std::move(r.source), failNow);
            return r;
        });
        Recorder& r = *rig.rec;
        rig.player->InputOpen(file("tone-440-880.mp3"));
        QVERIFY(r.waitFor("InputState", {0}));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {1}));
        QTest::qWait(300);
        *failNow = true;
        QVERIFY(r.waitFor("PlayerState", {3}, 5000));
        QCOMPARE(r.count("Nack"), 0);
        // Winding back and playing again neither spins nor hangs.
        const int from = int(r.events.size());
        rig.player->InputSeek(0, 1);
        rig.player->Play();
        // Searches from the recorded index on, since the earlier end of stream would otherwise
        // satisfy the wait at once. Reaching the end again and being refused are both fine.
        QVERIFY(QTest::qWaitFor(
            [&] { return r.find("PlayerState", {3}, from) >= 0 || r.find("Nack", {}, from) >= 0; },
            5000));
        // The extra wait gives a loop of repeated events time to show up in the count below.
        QTest::qWait(200);
        QVERIFY(int(r.events.size()) - from < 20);
    }

    void readFailsAtOpen() {
        // Set from the start, so the file itself opens but its first read fails. The refusal must
        // therefore name the read, not a missing file or a wrong format.
        auto failNow = std::make_shared<std::atomic<bool>>(true);
        NullRig rig(0, 0, [failNow](const QString& path) {
            SourceResult r = openFileSource(path);
            if (r.source) r.source = std::make_unique<SwitchedSource>(std::move(r.source), failNow);
            return r;
        });
        rig.player->InputOpen(file("cbr.mp3"));
        QVERIFY(rig.rec->waitFor("Nack", {quint8(Command::InputOpen), ReadError}));
    }
};

QTEST_GUILESS_MAIN(InputsTest)
#include "tst_inputs.moc"
