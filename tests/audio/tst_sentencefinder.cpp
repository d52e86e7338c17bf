// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one way the player and the course check find a sound's sentences: the
// cues of the WebVTT file beside it, else a scan of its pauses; nothing when
// there is neither.

#include "Harness.h"
#include "audio/SentenceFinder.h"
#include "audio/SentenceScanner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>

namespace {

constexpr std::chrono::milliseconds kSlice{50};

std::unique_ptr<audio::ByteSource> fileSource(const QString& path) {
    audio::SourceResult source = audio::openFileSource(path);
    if (source.error != audio::NoError) return nullptr;
    return std::move(source.source);
}

// Steps until the scan ends, at most 2,000 slices.
bool scanToTheEnd(audio::SentenceFinder& finder) {
    for (int i = 0; i < 2000; ++i)
        if (finder.step(kSlice)) return true;
    return false;
}

// A folder holding the bursts fixture as "Lesson.mp3", and this text as
// "Lesson.vtt" unless it is null.
struct Lesson {
    QTemporaryDir dir;
    QString sound;
    explicit Lesson(const char* vtt) {
        sound = dir.filePath(QStringLiteral("Lesson.mp3"));
        QFile::copy(audiotest::fixture(QStringLiteral("sentences/bursts.mp3")), sound);
        if (vtt) {
            QFile file(dir.filePath(QStringLiteral("Lesson.vtt")));
            if (file.open(QIODevice::WriteOnly)) file.write(vtt);
        }
    }
};

} // namespace

class TestSentenceFinder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cuesComeFirst() {
        const Lesson lesson("WEBVTT\n\na\n00:01.000 --> 00:02.000\nOne.\n\n"
                            "b\n00:02.500 --> 00:03.000\nTwo.\n");
        audio::SentenceFinder finder;
        bool opened = false;
        QVERIFY(finder.start(lesson.sound, [&] {
            opened = true;
            return fileSource(lesson.sound);
        }));
        QVERIFY(finder.fromCues());
        QVERIFY(!opened); // no scan, not even the sound opened for one
        QVERIFY(!finder.active());
        QCOMPARE(finder.points(44100), (std::vector<qint64>{44100, 110250}));
        QCOMPARE(finder.points(8000), (std::vector<qint64>{8000, 20000}));
        QVERIFY(finder.cueFile().problem.isEmpty());
    }

    void elseThePauses() {
        const Lesson lesson(nullptr);
        audio::SentenceFinder finder;
        QVERIFY(finder.start(lesson.sound, [&] { return fileSource(lesson.sound); }));
        QVERIFY(!finder.fromCues());
        QVERIFY(finder.active());
        QVERIFY(scanToTheEnd(finder));
        QVERIFY(finder.scanRate() > 0);

        // The same points as the scanner alone finds.
        audio::SentenceScanner scanner;
        QVERIFY(scanner.start(fileSource(lesson.sound)));
        for (int i = 0; i < 2000 && !scanner.step(kSlice); ++i) {
        }
        QVERIFY(!scanner.points().empty());
        QCOMPARE(finder.points(finder.scanRate()), scanner.points());
    }

    void aFileThatIsNotWebVttIsPassedOver() {
        const Lesson lesson("not a cue file\n");
        audio::SentenceFinder finder;
        QVERIFY(finder.start(lesson.sound, [&] { return fileSource(lesson.sound); }));
        QVERIFY(!finder.fromCues());
        QVERIFY2(!finder.cueFile().problem.isEmpty(), "the file passed over is named");
        QVERIFY(scanToTheEnd(finder));
        QVERIFY(!finder.points(finder.scanRate()).empty());
    }

    void nothingToFind() {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("gone.mp3"));
        audio::SentenceFinder finder;
        QVERIFY(!finder.start(missing, [&] { return fileSource(missing); }));
        QVERIFY(!finder.active());
        QVERIFY(finder.points(44100).empty());
    }

    void resetForgetsTheLastSound() {
        const Lesson lesson("WEBVTT\n\n00:01.000 --> 00:02.000\nOne.\n");
        audio::SentenceFinder finder;
        QVERIFY(finder.start(lesson.sound, [&] { return fileSource(lesson.sound); }));
        QVERIFY(finder.fromCues());
        finder.reset();
        QVERIFY(!finder.fromCues());
        QVERIFY(finder.points(44100).empty());
    }
};

QTEST_GUILESS_MAIN(TestSentenceFinder)
#include "tst_sentencefinder.moc"
