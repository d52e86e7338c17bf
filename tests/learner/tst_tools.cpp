// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The learner tools' decisions: speed steps, where the sentence keys go, the
// A-B loop and the pause after each sentence.

#include "audio/sentences/SentenceMap.h"
#include "learner/AbLoop.h"
#include "learner/RepeatPause.h"
#include "learner/Speed.h"

#include <QTest>

using namespace learner;
using namespace sentences;

namespace {
// Samples in a second; the positions in these tests are counted in samples, not in milliseconds.
constexpr int kRate = 44100;
qint64 at(double seconds) {
    // The cast drops any fraction of a sample: at(2) is 88200.
    return qint64(seconds * kRate);
}
// Sentences at 0, 2 and 5 s of an 8 s recording.
SentenceMap threeSentences() {
    // The last sentence has no start after it, so it runs from 5 s to the recording's length, 8 s.
    return SentenceMap({0, at(2), at(5)}, at(8), kRate);
}
} // namespace

// Test data columns keep their values in QVariant, which needs the type known to Qt; abLoop_data()
// has a column of it.
Q_DECLARE_METATYPE(std::vector<qint64>)

class ToolsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void speedSteps_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("down");
        QTest::addColumn<int>("up");
        QTest::newRow("normal") << 100 << 90 << 110;
        QTest::newRow("slowest") << 50 << 50 << 60;
        QTest::newRow("fastest") << 150 << 140 << 150;
        // From between two steps, the move is to the nearest step on that side, 90 or 100, and not
        // by ten to 85 or 105.
        QTest::newRow("between steps") << 95 << 90 << 100;
        // Outside the range, both keys lead to its nearest limit: from 30, even slower() gives 50.
        QTest::newRow("under the range") << 30 << 50 << 50;
        QTest::newRow("over the range") << 170 << 150 << 150;
    }
    void speedSteps() {
        QFETCH(int, percent);
        QFETCH(int, down);
        QFETCH(int, up);
        QCOMPARE(slower(percent), down);
        QCOMPARE(faster(percent), up);
    }

    void speedLabelIsFrench() {
        // The no-break space keeps the number and its sign on one line.
        QCOMPARE(speedLabel(100), QStringLiteral("100\u00a0%"));
        QCOMPARE(speedLabel(70), QStringLiteral("70\u00a0%"));
    }

    void mapIsCleanedUp() {
        // Unsorted, repeated, past the end and without 0.
        const SentenceMap map({at(5), at(2), at(2), at(9)}, at(8), kRate);
        // What stays is 0, 2 and 5 s: the starts are sorted, the second 2 s is dropped, 9 s lies
        // past the end, and 0 is added.
        QCOMPARE(map.count(), 3);
        QCOMPARE(map.start(0), 0);
        QCOMPARE(map.start(1), at(2));
        QCOMPARE(map.end(2), at(8));
        // A length not known: the last sentence never ends.
        const SentenceMap open({at(3)}, 0, kRate);
        // The start at 0 is added here too, in front of the one at 3 s.
        QCOMPARE(open.count(), 2);
        QVERIFY(open.end(1) > at(3600));
        QVERIFY(SentenceMap().empty());
        QCOMPARE(SentenceMap().indexAt(at(1)), -1);
    }

    void sentenceKeys_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("previous");
        QTest::addColumn<double>("next"); // -1: none
        QTest::newRow("start") << 0.0 << 0 << 0.0 << 2.0;
        QTest::newRow("early in the first") << 0.3 << 0 << 0.0 << 2.0;
        QTest::newRow("into the first: replay") << 1.5 << 0 << 0.0 << 2.0;
        QTest::newRow("just into the second: previous") << 2.3 << 1 << 0.0 << 5.0;
        // The half second itself still counts as just into the sentence: 2.5 s goes back to 0,
        // while 2.6 s goes to 2 s, the sentence's own start.
        QTest::newRow("half a second in: previous") << 2.5 << 1 << 0.0 << 5.0;
        QTest::newRow("past half a second: replay") << 2.6 << 1 << 2.0 << 5.0;
        // A point belongs to the sentence it starts, hence index 2. No time has passed in it, so
        // the previous key goes to 2 s.
        QTest::newRow("on a point") << 5.0 << 2 << 2.0 << -1.0;
        QTest::newRow("in the last: no next") << 7.9 << 2 << 5.0 << -1.0;
    }
    void sentenceKeys() {
        QFETCH(double, position);
        QFETCH(int, index);
        QFETCH(double, previous);
        QFETCH(double, next);
        const SentenceMap map = threeSentences();
        QCOMPARE(map.indexAt(at(position)), index);
        QCOMPARE(map.previousTarget(at(position)), at(previous));
        const auto target = map.nextTarget(at(position));
        // The -1 of the table means that no target may be given at all, so it is not turned into a
        // position.
        if (next < 0)
            QVERIFY(!target);
        else
            QCOMPARE(target.value_or(-1), at(next));
    }

    void abLoop_data() {
        QTest::addColumn<std::vector<qint64>>("presses");
        QTest::addColumn<int>("stage");
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        // The stages go through the table as int, which needs no registering of the enum with Qt.
        const auto off = int(AbLoop::Stage::Off);
        const auto marked = int(AbLoop::Stage::AMarked);
        const auto looping = int(AbLoop::Stage::Looping);
        QTest::newRow("A") << std::vector<qint64>{at(1)} << marked << at(1) << qint64(-1);
        QTest::newRow("A then B") << std::vector<qint64>{at(1), at(3)} << looping << at(1) << at(3);
        QTest::newRow("B before A swaps")
            << std::vector<qint64>{at(3), at(1)} << looping << at(1) << at(3);
        // The two presses are 0.2 s apart, too short for a loop. The second is ignored and A goes
        // on waiting for its B.
        QTest::newRow("B too close: A stays")
            << std::vector<qint64>{at(1), at(1.2)} << marked << at(1) << qint64(-1);
        QTest::newRow("third press clears")
            << std::vector<qint64>{at(1), at(3), at(2)} << off << qint64(-1) << qint64(-1);
        // The third press only clears the loop and its place is not kept; it takes a fourth to
        // mark a new A, at 4 s.
        QTest::newRow("and starts again")
            << std::vector<qint64>{at(1), at(3), at(2), at(4)} << marked << at(4) << qint64(-1);
    }
    void abLoop() {
        QFETCH(std::vector<qint64>, presses);
        QFETCH(int, stage);
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        AbLoop loop(kRate);
        for (const qint64 p : presses)
            loop.press(p);
        QCOMPARE(int(loop.stage()), stage);
        // A point that is not set becomes -1, the value the table uses for it.
        QCOMPARE(loop.a().value_or(-1), a);
        QCOMPARE(loop.b().value_or(-1), b);
        // Back to A once B is reached, never before.
        if (loop.stage() == AbLoop::Stage::Looping) {
            // One sample before B there is no jump. From B on there is, even a second late, so
            // playback that steps over the exact sample still returns to A.
            QVERIFY(!loop.jumpAt(b - 1));
            QCOMPARE(loop.jumpAt(b).value_or(-1), a);
            QCOMPARE(loop.jumpAt(b + at(1)).value_or(-1), a);
        } else {
            // 100 s is far past every press, yet without both points there is nowhere to jump.
            QVERIFY(!loop.jumpAt(at(100)));
        }
    }

    void pauseLength_data() {
        QTest::addColumn<double>("sentence");
        QTest::addColumn<int>("ms");
        // The pause is one and a half times the sentence, and at least 1500 ms: 0.6 s would give
        // 900 and is raised, 2 s gives 3000.
        QTest::newRow("short: at least 1.5 s") << 0.6 << 1500;
        QTest::newRow("one second") << 1.0 << 1500;
        QTest::newRow("two seconds") << 2.0 << 3000;
        QTest::newRow("four seconds") << 4.0 << 6000;
    }
    void pauseLength() {
        QFETCH(double, sentence);
        QFETCH(int, ms);
        QCOMPARE(RepeatPause::pauseMs(at(sentence), kRate), ms);
    }

    void pausesAtTheEndOfEachSentencePlayed() {
        const SentenceMap map = threeSentences();
        RepeatPause pause;
        // Off: nothing.
        QVERIFY(!pause.onPosition(at(1.9), map, kRate));
        // This passes the sentence end at 2 s, which would call for a pause if it were enabled.
        QVERIFY(!pause.onPosition(at(2.1), map, kRate));
        pause.setEnabled(true);
        QVERIFY(!pause.onPosition(at(1.9), map, kRate));
        // The first sentence (2 s) played to its end: 3 s.
        QCOMPARE(pause.onPosition(at(2.05), map, kRate).value_or(0), 3000);
        // Still inside the second sentence, so the end at 2 s does not give a second pause.
        QVERIFY(!pause.onPosition(at(3), map, kRate));
        // A seek over a sentence end is no sentence played.
        pause.restart();
        // Without the restart, going from 3 s to 6 s would look like playing past the end at 5 s.
        QVERIFY(!pause.onPosition(at(6), map, kRate));
        QVERIFY(!pause.onPosition(at(7.9), map, kRate));
        // Going back (a loop) is no end either.
        QVERIFY(!pause.onPosition(at(1), map, kRate));
        // Reaching the end exactly is enough, and the first sentence gives its pause again because
        // playback had gone back to 1 s.
        QCOMPARE(pause.onPosition(at(2), map, kRate).value_or(0), 3000);
        // The second sentence (3 s): 4.5 s.
        QVERIFY(!pause.onPosition(at(4.9), map, kRate));
        QCOMPARE(pause.onPosition(at(5.1), map, kRate).value_or(0), 4500);
        // Going on after that pause, the place heard may step back by the
        // output's latency: the end just passed is not passed again.
        QVERIFY(!pause.onPosition(at(4.98), map, kRate));
        // The step from 4.98 to 5.04 s passes 5 s a second time, so comparing two positions is not
        // enough: the end already paused at has to be remembered.
        QVERIFY(!pause.onPosition(at(5.04), map, kRate));
        // No sentences known yet: nothing.
        QVERIFY(!pause.onPosition(at(9), SentenceMap(), kRate));
    }
};

QTEST_GUILESS_MAIN(ToolsTest)
#include "tst_tools.moc"
