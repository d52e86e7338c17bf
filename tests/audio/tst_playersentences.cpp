// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The component finds the sentences of each input it opens: the cues of a
// WebVTT file beside it, else its pauses, announced once, for that input only.

#include "Harness.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace audio;
using namespace audiotest;

Q_DECLARE_METATYPE(std::vector<qint64>)

namespace {

// The sentence starts of the last Sentences event, and its rate.
std::pair<int, std::vector<qint64>> lastSentences(const Recorder& r) {
    const Event* e = r.last("Sentences");
    if (!e || e->args.empty()) return {0, {}};
    return {int(e->args[0]), std::vector<qint64>(e->args.begin() + 1, e->args.end())};
}

const QByteArray kCues = "WEBVTT\r\n\r\nun\r\n00:00.000 --> 00:01.000\r\nHello.\r\n\r\n"
                         "deux\r\n00:01.500 --> 00:02.500\r\nGoodbye.\r\n";

} // namespace

class PlayerSentencesTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    // The bursts fixture copied into the folder as `name`, with `files` beside it.
    QString album(const QString& name, const std::vector<std::pair<QString, QByteArray>>& files) {
        const QString mp3 = folder_.filePath(name);
        QFile::remove(mp3);
        if (!QFile::copy(fixture(QStringLiteral("sentences/bursts.mp3")), mp3)) return {};
        for (const auto& [file, bytes] : files) {
            QFile f(folder_.filePath(file));
            if (!f.open(QIODevice::WriteOnly)) return {};
            f.write(bytes);
        }
        return mp3;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    void sentencesOfEachInput_data() {
        QTest::addColumn<QString>("mp3");
        QTest::addColumn<QString>("vtt");
        QTest::addColumn<QByteArray>("cues");
        QTest::addColumn<std::vector<qint64>>("want"); // empty: the pauses
        const std::vector<qint64> cues{0, 22050 * 3 / 2};
        QTest::newRow("pauses") << "a.mp3" << QString() << QByteArray() << std::vector<qint64>{};
        QTest::newRow("the sound's own cues, any letter case") << "b.mp3"
                                                               << "B.VTT" << kCues << cues;
        QTest::newRow("index.vtt") << "c.mp3"
                                   << "index.vtt" << kCues << cues;
        QTest::newRow("a broken cue file: the pauses")
            << "d.mp3"
            << "d.vtt" << QByteArray("not a cue file") << std::vector<qint64>{};
    }
    void sentencesOfEachInput() {
        QFETCH(QString, mp3);
        QFETCH(QString, vtt);
        QFETCH(QByteArray, cues);
        QFETCH(std::vector<qint64>, want);
        QFile::remove(folder_.filePath(QStringLiteral("index.vtt")));
        std::vector<std::pair<QString, QByteArray>> files;
        if (!vtt.isEmpty()) files.emplace_back(vtt, cues);
        const QString path = album(mp3, files);
        QVERIFY(!path.isEmpty());
        NullRig rig;
        Recorder& r = *rig.rec;
        rig.player->InputOpen(path);
        QVERIFY(r.waitFor("Sentences", {}, 10000));
        const auto [rate, starts] = lastSentences(r);
        QCOMPARE(rate, 22050);
        if (want.empty())
            QCOMPARE(starts.size(), std::size_t(3)); // the fixture's three sentences
        else
            QCOMPARE(starts, want);
        // Once per input.
        QTest::qWait(200);
        QCOMPARE(r.count("Sentences"), 1);
    }

    // The sentences of an input replaced before its scan ended never arrive.
    void aReplacedInputAnnouncesNothing() {
        const QString first = album(QStringLiteral("e.mp3"), {});
        NullRig rig;
        Recorder& r = *rig.rec;
        rig.player->InputOpen(first);
        rig.player->InputOpen(fixture(QStringLiteral("cbr.mp3")));
        QVERIFY(r.waitFor("Sentences", {}, 10000));
        QTest::qWait(300);
        QCOMPARE(r.count("Sentences"), 1);
        QCOMPARE(lastSentences(r).first, 44100); // the tone's, one sentence
        QCOMPARE(lastSentences(r).second, std::vector<qint64>{0});
    }
};

QTEST_GUILESS_MAIN(PlayerSentencesTest)
#include "tst_playersentences.moc"
