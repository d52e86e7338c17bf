// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The marks' logic: moves and nudges clamped between neighbours and inside
// the recording, the ends that follow, the order kept, with no widget.
#include "atelier/window/Marks.h"

#include <QTest>

using atelier::CueLine;
using atelier::window::Marks;
using Times = QList<qint64>;

namespace {
std::vector<CueLine> linesOf(const Times& starts, const Times& ends) {
    std::vector<CueLine> lines;
    for (int i = 0; i < starts.size(); ++i)
        lines.push_back({{}, QStringLiteral("line %1").arg(i + 1), starts[i], ends[i]});
    return lines;
}
// Collects the starts into one list, so a test compares all the marks at once and a neighbour
// moved by mistake shows up too.
Times startsOf(const Marks& m) {
    Times t;
    for (int i = 0; i < m.count(); ++i)
        t << m.start(i);
    return t;
}
Times endsOf(const Marks& m) {
    Times t;
    for (int i = 0; i < m.count(); ++i)
        t << m.end(i);
    return t;
}
} // namespace

// Qt Test runs the private slots in order. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestMarks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void madeOrderly_data();
    void madeOrderly();
    void moves_data();
    void moves();
    void lineAtAndLeadIn();
    void writtenBack();
};

// Rows for what the constructor alone must put right. A duration of 0 stands for an unknown
// length, so no upper limit applies to those rows.
void TestMarks::madeOrderly_data() {
    QTest::addColumn<Times>("starts");
    QTest::addColumn<Times>("ends");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<Times>("wantStarts");
    QTest::addColumn<Times>("wantEnds");

    QTest::newRow("aligned as is")
        << Times{500, 2000, 4000} << Times{1800, 3500, 5000} << qint64(6000)
        << Times{500, 2000, 4000} << Times{1800, 3500, 5000};
    // The voice cannot run into the next line: the end at 1500 is cut to the next start, 1000.
    QTest::newRow("end past the next start cut")
        << Times{0, 1000} << Times{1500, 2000} << qint64(3000) << Times{0, 1000}
        << Times{1000, 2000};
    // Neither end is usable. The first, 0, runs to the next start at 1000; the last, 500, has no
    // next line and runs to the recording's end at 3000.
    QTest::newRow("end before its start runs to the next")
        << Times{0, 1000} << Times{0, 500} << qint64(3000) << Times{0, 1000} << Times{1000, 3000};
    // The first start is kept and the others are pushed 50 ms apart: 400 becomes 1050, then 1020
    // becomes 1100. The ends are settled against the new starts, so 1300 is cut to 1050 and 900
    // runs on to 1100.
    QTest::newRow("starts out of order kept apart")
        << Times{1000, 400, 1020} << Times{1300, 900, 1500} << qint64(5000)
        << Times{1000, 1050, 1100} << Times{1050, 1100, 1500};
    // Room is kept from the end backwards: the last start can be at most 3000 - 50 = 2950, the one
    // before it 2950 - 50 = 2900. The first mark already fits and stays.
    QTest::newRow("marks past the end brought in")
        << Times{100, 7000, 9000} << Times{500, 8000, 9500} << qint64(3000)
        << Times{100, 2900, 2950} << Times{500, 2950, 3000};
    QTest::newRow("negative start at 0")
        << Times{-300} << Times{800} << qint64(0) << Times{0} << Times{800};
    // With no next line and no known length to run to, the end falls back to the shortest line:
    // 200 + 50 = 250.
    QTest::newRow("unknown length, last end before start")
        << Times{200} << Times{100} << qint64(0) << Times{200} << Times{250};
}

// The marks are const here: what is compared is the constructor's work, with no move or nudge in
// between.
void TestMarks::madeOrderly() {
    QFETCH(Times, starts);
    QFETCH(Times, ends);
    QFETCH(qint64, duration);
    const Marks m(linesOf(starts, ends), duration);
    QTEST(startsOf(m), "wantStarts");
    QTEST(endsOf(m), "wantEnds");
}

// "value" is a time for a move and a signed offset for a nudge. "landed" is what the call returns:
// the place actually reached, or -1 when the line does not exist.
void TestMarks::moves_data() {
    QTest::addColumn<bool>("nudge"); // else a move
    QTest::addColumn<int>("line");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("landed");
    QTest::addColumn<Times>("wantStarts");
    QTest::addColumn<Times>("wantEnds");

    // Each row starts from lines at 1000, 3000, 6000 (voice ends 2500, 5000,
    // 8000) in a 10 s recording.
    QTest::newRow("move inside its room") << false << 1 << qint64(3300) << qint64(3300)
                                          << Times{1000, 3300, 6000} << Times{2500, 5000, 8000};
    // 2000 falls inside the previous voice, so that line's end drops from 2500 to 2000. The moved
    // line keeps its own end at 5000 and simply gets longer.
    QTest::newRow("move earlier cuts the previous end")
        << false << 1 << qint64(2000) << qint64(2000) << Times{1000, 2000, 6000}
        << Times{2000, 5000, 8000};
    QTest::newRow("move onto the previous mark stops short")
        << false << 1 << qint64(500) << qint64(1050) << Times{1000, 1050, 6000}
        << Times{1050, 5000, 8000};
    QTest::newRow("move past the next mark stops short")
        << false << 1 << qint64(9000) << qint64(5950) << Times{1000, 5950, 6000}
        << Times{2500, 6000, 8000};
    // 2800 is past this line's end at 2500, so its length of 1500 goes with it. That would end at
    // 4300, and the next start cuts it to 3000.
    QTest::newRow("past its own end, the line moves whole")
        << false << 0 << qint64(2800) << qint64(2800) << Times{2800, 3000, 6000}
        << Times{3000, 5000, 8000};
    QTest::newRow("whole line kept inside the next")
        << false << 1 << qint64(5400) << qint64(5400) << Times{1000, 5400, 6000}
        << Times{2500, 6000, 8000};
    QTest::newRow("first before the start") << false << 0 << qint64(-400) << qint64(0)
                                            << Times{0, 3000, 6000} << Times{2500, 5000, 8000};
    // The last mark is limited by the recording instead of a neighbour: 10000 - 50 = 9950, which
    // leaves its voice the last 50 ms.
    QTest::newRow("last past the end") << false << 2 << qint64(20000) << qint64(9950)
                                       << Times{1000, 3000, 9950} << Times{2500, 5000, 10000};
    QTest::newRow("nudge right 10 ms") << true << 1 << qint64(10) << qint64(3010)
                                       << Times{1000, 3010, 6000} << Times{2500, 5000, 8000};
    QTest::newRow("nudge left 100 ms") << true << 2 << qint64(-100) << qint64(5900)
                                       << Times{1000, 3000, 5900} << Times{2500, 5000, 8000};
    // 1000 - 1100 would be -100, so the nudge lands on 0 like a move does. The voice's end stays
    // at 2500.
    QTest::newRow("nudge at the limit stays") << true << 0 << qint64(-1100) << qint64(0)
                                              << Times{0, 3000, 6000} << Times{2500, 5000, 8000};
    // Index 3 is one past the last line. A refused call must leave the starts and ends as they
    // were, which the two lists check.
    QTest::newRow("no such line") << false << 3 << qint64(100) << qint64(-1)
                                  << Times{1000, 3000, 6000} << Times{2500, 5000, 8000};
    QTest::newRow("no line before the first") << true << -1 << qint64(100) << qint64(-1)
                                              << Times{1000, 3000, 6000} << Times{2500, 5000, 8000};
}

// Makes fresh marks for each row, so no row depends on the one before it.
void TestMarks::moves() {
    QFETCH(bool, nudge);
    QFETCH(int, line);
    QFETCH(qint64, value);
    Marks m(linesOf({1000, 3000, 6000}, {2500, 5000, 8000}), 10000);
    const qint64 landed = nudge ? m.nudge(line, value) : m.move(line, value);
    QTEST(landed, "landed");
    QTEST(startsOf(m), "wantStarts");
    QTEST(endsOf(m), "wantEnds");
    // Whatever was asked, marks stay in order with their gap, each line
    // ends after it starts and before the next one does.
    for (int i = 0; i + 1 < m.count(); ++i) {
        QVERIFY(m.start(i + 1) - m.start(i) >= Marks::kMinGapMs);
        QVERIFY(m.end(i) <= m.start(i + 1));
    }
    // Runs over the last line as well, which the loop above leaves out because it compares pairs.
    for (int i = 0; i < m.count(); ++i)
        QVERIFY(m.end(i) - m.start(i) >= Marks::kMinGapMs);
}

void TestMarks::lineAtAndLeadIn() {
    const Marks m(linesOf({1000, 3000, 6000}, {2500, 5000, 8000}), 10000);
    QCOMPARE(m.lineAt(0), -1);
    QCOMPARE(m.lineAt(999), -1);
    QCOMPARE(m.lineAt(1000), 0);
    QCOMPARE(m.lineAt(2999), 0);
    QCOMPARE(m.lineAt(3000), 1);
    QCOMPARE(m.lineAt(99999), 2);
    QCOMPARE(m.playFrom(0), qint64(0));
    QCOMPARE(m.playFrom(1), qint64(2000));
    QCOMPARE(m.playFrom(7), qint64(0));
    QCOMPARE(m.lowest(1), qint64(1050));
    QCOMPARE(m.highest(1), qint64(5950));
}

void TestMarks::writtenBack() {
    auto lines = linesOf({1000, 3000}, {2500, 5000});
    lines[1].speaker = QStringLiteral("Marie");
    Marks m(lines, 6000);
    // 3000 - 700 = 2300 passes the first line's end at 2500, so one nudge changes two lines and
    // applyTo must bring back both.
    m.nudge(1, -700);
    m.applyTo(lines);
    QCOMPARE(lines[0].endMs, qint64(2300));
    QCOMPARE(lines[1].startMs, qint64(2300));
    QCOMPARE(lines[1].endMs, qint64(5000));
    QCOMPARE(lines[1].speaker, QStringLiteral("Marie"));
    QCOMPARE(lines[1].text, QStringLiteral("line 2"));
}

// The marks need no event loop or widget, so no application object is made.
QTEST_APPLESS_MAIN(TestMarks)
#include "tst_marks.moc"
