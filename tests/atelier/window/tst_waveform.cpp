// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The waveform and its marks under the mouse and the keys: a mark dragged,
// nudged, kept in order; a click between marks selects a line; Espace asks
// to hear the selected mark.
#include "atelier/window/WaveformView.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

using atelier::CueLine;
using atelier::window::Marks;
using atelier::window::Peaks;
using atelier::window::WaveformView;

namespace {
// 10 s at 16 kHz: a tone in each line's voice, silence between.
std::shared_ptr<const Peaks> recording() {
    // 160000 samples at 16000 a second make 10 s, the same length the fixture gives its marks. The
    // two must agree, or pixels and marks would cover different times.
    std::vector<float> s(160000);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The integer division gives the second the sample is in. Seconds 0 and 1 carry the tone,
        // second 2 is silent, and the pattern repeats every three seconds.
        const bool voice = (i / 16000) % 3 != 2;
        s[i] = voice ? 0.5f * float(std::sin(double(i) * 0.2)) : 0.0f;
    }
    return std::make_shared<const Peaks>(s, 16000);
}

// A new view and new marks for each test. The view works on `marks` through a pointer, so the
// tests read the results there. `marks` is declared first and is therefore destroyed after the
// view that points to it.
struct Fixture {
    Marks marks{{{{}, QStringLiteral("One."), 1000, 2500},
                 {{}, QStringLiteral("Two."), 3000, 5000},
                 {{}, QStringLiteral("Three."), 6000, 8000}},
                10000};
    WaveformView view;
    // The width is set before the view's span: 10000 ms over 600 pixels makes one pixel about 17
    // ms, which the distances and tolerances in the tests count on.
    Fixture() {
        view.resize(600, 140);
        view.setRecording(recording());
        view.setMarks(&marks);
        view.setView(0, 10000); // 60 pixels a second
        view.show();
    }
    // Turns a time into a point at mid-height, through the view's own xOf, so the tests follow its
    // scale.
    QPoint at(qint64 ms) const { return {view.xOf(ms), 70}; }
};
} // namespace

class TestWaveform : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dragsAMark();
    void dragStopsAtItsNeighbours();
    void clickBetweenMarksSelectsTheLine();
    void keysNudge_data();
    void keysNudge();
    void spaceAsksToHearTheMark();
    void zoomAndScrollStayInside();
};

void TestWaveform::dragsAMark() {
    Fixture f;
    QSignalSpy moved(&f.view, &WaveformView::markMoved);
    QSignalSpy chosen(&f.view, &WaveformView::selectedChanged);
    // The press is 3 pixels, about 50 ms, to the right of the mark and must still take hold of it.
    // Selection comes with the press, before any movement.
    QTest::mousePress(&f.view, Qt::LeftButton, {}, f.at(3000) + QPoint(3, 0));
    QCOMPARE(f.view.selected(), 1);
    QCOMPARE(chosen.count(), 1);
    QTest::mouseMove(&f.view, f.at(3500));
    QTest::mouseMove(&f.view, f.at(4000));
    QTest::mouseRelease(&f.view, Qt::LeftButton, {}, f.at(4000));
    // The mark ends under the pointer: keeping the 3 pixels of the grab would leave it about 50 ms
    // off, outside this tolerance.
    QVERIFY(std::abs(f.marks.start(1) - 4000) <= 20); // within a pixel
    QVERIFY(moved.count() >= 1);
    QCOMPARE(moved.last().at(0).toInt(), 1);
    // Released, moving the mouse moves nothing.
    const qint64 placed = f.marks.start(1);
    QTest::mouseMove(&f.view, f.at(5000));
    QCOMPARE(f.marks.start(1), placed);
    QCOMPARE(f.marks.start(0), qint64(1000));
    QCOMPARE(f.marks.start(2), qint64(6000));
}

// The pointer goes well past the neighbours both ways. The dragged mark stops at the gap, and the
// neighbours are not pushed along.
void TestWaveform::dragStopsAtItsNeighbours() {
    Fixture f;
    QTest::mousePress(&f.view, Qt::LeftButton, {}, f.at(3000));
    QTest::mouseMove(&f.view, f.at(7000));
    QTest::mouseMove(&f.view, f.at(9500));
    QTest::mouseRelease(&f.view, Qt::LeftButton, {}, f.at(9500));
    QCOMPARE(f.marks.start(1), qint64(6000 - Marks::kMinGapMs));
    QCOMPARE(f.marks.start(2), qint64(6000));
    // Dragged back over the first mark, it stops after it.
    QTest::mousePress(&f.view, Qt::LeftButton, {}, f.at(f.marks.start(1)));
    // The two marks are now 50 ms, or 3 pixels, apart. The press must take the one under the
    // pointer, not the next one.
    QCOMPARE(f.view.selected(), 1);
    QTest::mouseMove(&f.view, f.at(500));
    QTest::mouseRelease(&f.view, Qt::LeftButton, {}, f.at(500));
    QCOMPARE(f.marks.start(1), qint64(1000 + Marks::kMinGapMs));
    QCOMPARE(f.marks.start(0), qint64(1000));
}

// 4500 lies 90 pixels from the marks at 3000 and 6000, too far to grab either, so the click picks
// the line that holds that time.
void TestWaveform::clickBetweenMarksSelectsTheLine() {
    Fixture f;
    QSignalSpy chosen(&f.view, &WaveformView::selectedChanged);
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, f.at(4500));
    QCOMPARE(f.view.selected(), 1);
    QCOMPARE(f.marks.start(1), qint64(3000)); // nothing moved
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, f.at(300));
    QCOMPARE(f.view.selected(), -1); // before the first line
    QCOMPARE(chosen.count(), 2);
}

void TestWaveform::keysNudge_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("presses");
    QTest::addColumn<qint64>("want");
    QTest::newRow("Droite") << int(Qt::Key_Right) << Qt::KeyboardModifiers() << 1 << qint64(3010);
    QTest::newRow("Gauche thrice")
        << int(Qt::Key_Left) << Qt::KeyboardModifiers() << 3 << qint64(2970);
    QTest::newRow("Maj+Droite") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << 1 << qint64(3100);
    QTest::newRow("Maj+Gauche") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << 2 << qint64(2800);
    // 40 times 100 ms would pass the next mark: it stops before it.
    QTest::newRow("Maj+Droite to the neighbour")
        << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 40
        << qint64(6000 - Marks::kMinGapMs);
}

void TestWaveform::keysNudge() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, presses);
    Fixture f;
    // The arrows act on the selected mark, so one must be chosen first. This is done before the
    // spy is made, which then records only what the keys do.
    f.view.setSelected(1);
    QSignalSpy moved(&f.view, &WaveformView::markMoved);
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(&f.view, Qt::Key(key), modifiers);
    QTEST(f.marks.start(1), "want");
    // Not compared with `presses`: in the last row the mark reaches 5950 at the 30th press and the
    // ten others have nowhere to go.
    QVERIFY(moved.count() >= 1);
    QCOMPARE(f.marks.start(0), qint64(1000));
    QCOMPARE(f.marks.start(2), qint64(6000));
    QVERIFY(f.marks.end(0) <= f.marks.start(1));
}

// The view only asks, by a signal carrying the line's index; no sound is played here. Space
// without a selection must ask nothing.
void TestWaveform::spaceAsksToHearTheMark() {
    Fixture f;
    QSignalSpy play(&f.view, &WaveformView::playFromMarkRequested);
    QTest::keyClick(&f.view, Qt::Key_Space);
    QCOMPARE(play.count(), 0); // nothing selected
    QTest::keyClick(&f.view, Qt::Key_Down);
    QCOMPARE(f.view.selected(), 0);
    QTest::keyClick(&f.view, Qt::Key_Down);
    QTest::keyClick(&f.view, Qt::Key_Space);
    QCOMPARE(play.count(), 1);
    QCOMPARE(play.at(0).at(0).toInt(), 1);
}

// The factor multiplies the span shown: 10000 × 0.25 = 2500. The steps build on each other, so
// their order matters.
void TestWaveform::zoomAndScrollStayInside() {
    Fixture f;
    f.view.setSelected(2);
    f.view.zoom(0.25);
    QCOMPARE(f.view.viewSpan(), qint64(2500));
    // Zooming in keeps the selected mark, at 6000, in sight.
    QVERIFY(f.view.viewStart() <= 6000 && f.view.viewStart() + f.view.viewSpan() >= 6000);
    // 2500 × 0.01 would leave 25 ms, so the span stops at its lower limit.
    f.view.zoom(0.01);
    QCOMPARE(f.view.viewSpan(), WaveformView::kShortestViewMs);
    // A start far past the recording is brought back until the view's right edge meets the end at
    // 10000.
    f.view.setView(50000, 2000);
    QCOMPARE(f.view.viewStart() + f.view.viewSpan(), qint64(10000));
    // Zooming out is held to the whole recording, which leaves 0 as the only possible start.
    f.view.zoom(100);
    QCOMPARE(f.view.viewStart(), qint64(0));
    QCOMPARE(f.view.viewSpan(), qint64(10000));
}

// Widgets need an application object, which this macro creates before running the tests.
QTEST_MAIN(TestWaveform)
#include "tst_waveform.moc"
