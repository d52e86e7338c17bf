// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bitmap slider: construction, property writes, composition, looks, drags and repainting.
#include "SliderRig.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <climits>

using namespace sliderrig;
using widgets::TSlider;

// The data tables carry an orientation as int and the tests cast it back to the enum, so they
// depend on 0 meaning horizontal and 1 meaning vertical.
static_assert(sizeof(widgets::TSliderOrientation) == 1);
static_assert(widgets::slHorizontal == 0 && widgets::slVertical == 1);

// Tests that need a shown slider drive a Rig and read three kinds of evidence from it: the
// slider's own state, the colours in its Buffer, and the paints and handler calls kept in events
// and log. A log entry for a mouse button ends in the drag state, so "down L 0" is a press
// reported before the drag begins and "up L 1" a release reported before it ends.
class TestSlider : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void construction();
    void propertyWrites_data();
    void propertyWrites();
    void pictureWritesOnlyRecompose();
    void missingLooksAndNullPictures();
    void picturesAreCopies();
    void compose_data();
    void compose();
    void transparentPicture();
    void shortTrackKeepsOldPixelsBelow();
    void mainWindowBitmaps_data();
    void mainWindowBitmaps();
    void pressHitTest_data();
    void pressHitTest();
    void looksFollowThePointer();
    void dragArithmetic_data();
    void dragArithmetic();
    void dragDoesNotDrift();
    void changeAfterMouseUp();
    void noChangeWithoutNetMove_data();
    void noChangeWithoutNetMove();
    void otherButtonsDoNotEndDrag();
    void releaseOutsideEndsDrag();
    void doubleClickPressesOnce();
    void ownerWritesPositionDuringDrag_data();
    void ownerWritesPositionDuringDrag();
    void minimumEqualsMaximum();
    void dragRepaintsSliderAlone();
    void hugeRangesDoNotCrash_data();
    void hugeRangesDoNotCrash();
};

void TestSlider::construction() {
    QWidget owner;
    auto* s = new TSlider(&owner);
    QCOMPARE(s->size(), QSize(0, 0));
    QVERIFY(!s->hovering());
    QVERIFY(!s->dragging());
    QCOMPARE(s->grabPoint(), QPoint(0, 0));
    QCOMPARE(s->grabPosition(), 0);
    QVERIFY(s->buffer().isNull());
    QCOMPARE(s->bufferSize(), QSize(0, 0));
    QCOMPARE(s->thumbRect(), widgets::EdgeRect{});
    // Right and Bottom are exclusive, so an empty rectangle holds no point, not even its own
    // corner.
    QVERIFY(!s->thumbRect().contains(0, 0));
    QVERIFY(!s->ThumbNormal() && !s->ThumbHighlighted() && !s->ThumbClicked() && !s->Track());
    QCOMPARE(s->Orientation(), widgets::slHorizontal);
    QCOMPARE(s->Minimum(), 0);
    QCOMPARE(s->Maximum(), 100);
    QCOMPARE(s->Position(), 0);
    QVERIFY(!s->OnChange && !s->OnMouseDown && !s->OnMouseMove && !s->OnMouseUp);
    // Without mouse tracking a widget gets no moves while no button is held, and hovering depends
    // on those. WA_OpaquePaintEvent tells Qt not to erase the background, so the slider has to
    // fill its whole area itself.
    QVERIFY(s->hasMouseTracking());
    QVERIFY(s->testAttribute(Qt::WA_OpaquePaintEvent));
    QCOMPARE(s->focusPolicy(), Qt::NoFocus);
}

// Each row writes one property of a shown slider (track 240, thumb 30) and checks the range,
// the thumb's place, the paints made during the write and whether a paint follows later.
void TestSlider::propertyWrites_data() {
    // The expected thumb place is 210 * (position - minimum) / (maximum - minimum), truncated,
    // where 210 is 240 - 30. Position 250 in 0 to 400 gives 131.25, so 131. A paint during the
    // write means that Position changed and the thumb landed on another pixel; paintFollows marks
    // the range and orientation writes that change a value and leave a repaint to the event loop.
    QTest::addColumn<int>("startMinimum");
    QTest::addColumn<int>("startMaximum");
    QTest::addColumn<int>("startPosition");
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("thumbLeft");
    QTest::addColumn<int>("paintsDuringWrite");
    QTest::addColumn<bool>("paintFollows");

    const QString pos = QStringLiteral("Position");
    const QString min = QStringLiteral("Minimum");
    const QString max = QStringLiteral("Maximum");
    const QString dir = QStringLiteral("Orientation");
    // clang-format off
    QTest::newRow("Position inside")   << 0 << 400 << 100 << pos << 250 << 0 << 400 << 250 << 131 << 1 << false;
    QTest::newRow("Position above")    << 0 << 400 << 100 << pos << 500 << 0 << 400 << 400 << 210 << 1 << false;
    QTest::newRow("Position below")    << 0 << 400 << 100 << pos << -7  << 0 << 400 << 0   << 0   << 1 << false;
    // Position already stands at 400, so clamping 500 to 400 changes nothing and nothing is
    // painted.
    QTest::newRow("Position clamped to current") << 0 << 400 << 400 << pos << 500 << 0 << 400 << 400 << 210 << 0 << false;
    QTest::newRow("Position equal")    << 0 << 400 << 100 << pos << 100 << 0 << 400 << 100 << 52  << 0 << false;
    // 101 and 102 put the thumb on the same pixel (53): nothing on screen changes.
    QTest::newRow("Position, thumb on the same pixel") << 0 << 400 << 101 << pos << 102 << 0 << 400 << 102 << 53 << 0 << false;
    // 210 * 102 / 400 is 53.55 and 210 * 103 / 400 is 54.075, so this single step crosses a pixel.
    QTest::newRow("Position, thumb one pixel on") << 0 << 400 << 102 << pos << 103 << 0 << 400 << 103 << 54 << 1 << false;
    QTest::newRow("Minimum above Position") << 0 << 400 << 100 << min << 150 << 150 << 400 << 150 << 0 << 1 << true;
    // Position stays at 100 while the range moves under it: 210 * 50 / 350 = 30. As Position
    // itself did not change, the new place shows with the scheduled paint and not during the
    // write.
    QTest::newRow("Minimum below Position") << 0 << 400 << 100 << min << 50 << 50 << 400 << 100 << 30 << 0 << true;
    QTest::newRow("Minimum equal")     << 0 << 400 << 100 << min << 0   << 0 << 400 << 100 << 52  << 0 << false;
    // With the limits crossed, Maximum wins: Position ends at 400, not 500. The formula still
    // holds because both differences are negative: 210 * -100 / -100 = 210.
    QTest::newRow("Minimum above Maximum") << 0 << 400 << 100 << min << 500 << 500 << 400 << 400 << 210 << 1 << true;
    QTest::newRow("Maximum below Position") << 0 << 400 << 300 << max << 200 << 0 << 200 << 200 << 210 << 1 << true;
    QTest::newRow("Maximum above Position") << 0 << 400 << 100 << max << 1000 << 0 << 1000 << 100 << 21 << 0 << true;
    QTest::newRow("Maximum equal")     << 0 << 400 << 100 << max << 400 << 0 << 400 << 100 << 52  << 0 << false;
    // The same rule from the other side: Position follows Maximum down to -5, below Minimum, and
    // 210 * -5 / -5 puts the thumb at 210.
    QTest::newRow("Maximum below Minimum") << 0 << 400 << 100 << max << -5 << 0 << -5 << -5 << 210 << 1 << true;
    // Orientation does not move the thumb, which stays at 52; it decides which direction of a drag
    // counts.
    QTest::newRow("Orientation")       << 0 << 400 << 100 << dir << 1   << 0 << 400 << 100 << 52  << 0 << true;
    QTest::newRow("Orientation equal") << 0 << 400 << 100 << dir << 0   << 0 << 400 << 100 << 52  << 0 << false;
    // clang-format on
}

void TestSlider::propertyWrites() {
    QFETCH(int, startMinimum);
    QFETCH(int, startMaximum);
    QFETCH(int, startPosition);
    QFETCH(QString, property);
    QFETCH(int, value);

    Rig rig;
    QVERIFY(rig.exposed);
    rig.slider->setMaximum(startMaximum);
    rig.slider->setMinimum(startMinimum);
    // Position comes last because it is clamped to the range in force at the time of the write; a
    // start of 400 needs the Maximum of 400 in place first.
    rig.slider->setPosition(startPosition);
    QTest::qWait(20); // let the paints the set-up scheduled pass
    rig.events.reset();
    int changes = 0;
    rig.slider->OnChange = [&changes](TSlider*) { ++changes; };

    if (property == QLatin1String("Position"))
        rig.slider->setPosition(value);
    else if (property == QLatin1String("Minimum"))
        rig.slider->setMinimum(value);
    else if (property == QLatin1String("Maximum"))
        rig.slider->setMaximum(value);
    else
        rig.slider->setOrientation(static_cast<widgets::TSliderOrientation>(value));
    // Read before the event loop runs again, so it counts paints made inside the setter and no
    // scheduled ones.
    const int paintsDuringWrite = rig.events.paints(rig.slider);

    QTEST(rig.slider->Minimum(), "minimum");
    QTEST(rig.slider->Maximum(), "maximum");
    QTEST(rig.slider->Position(), "position");
    QTEST(rig.slider->thumbRect().Left, "thumbLeft");
    QTEST(paintsDuringWrite, "paintsDuringWrite");
    QFETCH(bool, paintFollows);
    if (paintFollows) {
        QTRY_VERIFY_WITH_TIMEOUT(rig.events.paints(rig.slider) > paintsDuringWrite, 2000);
    } else {
        // Gives a scheduled paint time to arrive; the unchanged count then shows that none was
        // pending.
        QTest::qWait(50);
        QCOMPARE(rig.events.paints(rig.slider), paintsDuringWrite);
    }
    // A write from code is not reported through OnChange, even when a new limit pushes Position
    // along.
    QCOMPARE(changes, 0);
    QCOMPARE(rig.events.paints(rig.sibling), 0);
}

void TestSlider::pictureWritesOnlyRecompose() {
    Rig rig;
    QVERIFY(rig.exposed);
    rig.slider->setPosition(200);
    // Writing Position paints at once when the thumb moves, so the counters are cleared after it.
    rig.events.reset();
    rig.slider->setThumbNormal(solid({30, 38}, Qt::white));
    rig.slider->setTrack(solid({240, 39}, Qt::black));
    QCOMPARE(rig.events.paints(rig.slider), 0);
    // The new look is in the Buffer already and shows at the next paint.
    QCOMPARE(rig.column(0), QColor(Qt::black));
    QCOMPARE(rig.column(110), QColor(Qt::white));
    rig.slider->update();
    // The count is checked before the grab below, because grab() renders the slider once more.
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.paints(rig.slider), 1, 2000);
    QCOMPARE(pixel(rig.slider->grab().toImage(), 110, 0), QColor(Qt::white));
}

void TestSlider::missingLooksAndNullPictures() {
    QWidget owner;
    auto* s = new TSlider(&owner);
    const QImage thumb = solid({30, 38}, normalInk);
    s->setThumbNormal(thumb);
    // The first ThumbNormal also fills the looks that have no picture yet.
    QCOMPARE(*s->ThumbHighlighted(), thumb);
    QCOMPARE(*s->ThumbClicked(), thumb);

    // Once there, the other looks are not replaced by a later ThumbNormal.
    s->setThumbHighlighted(solid({30, 38}, highlightedInk));
    // The other height and ink would give a replacement away. ThumbClicked keeps the first picture
    // although it was merely filled in from ThumbNormal: a filled look counts as set.
    s->setThumbNormal(solid({30, 20}, clickedInk));
    QCOMPARE(*s->ThumbHighlighted(), solid({30, 38}, highlightedInk));
    QCOMPARE(*s->ThumbClicked(), thumb);

    // No picture for ThumbNormal or Track: ignored, nothing changes.
    s->setTrack(solid({240, 39}, trackInk));
    s->setThumbNormal(QImage());
    s->setTrack(QImage());
    QCOMPARE(s->ThumbNormal()->height(), 20);
    QCOMPARE(s->Track()->width(), 240);
    QCOMPARE(s->bufferSize(), QSize(240, 20));

    // No picture for ThumbHighlighted: an empty look that draws nothing, and is kept as such.
    s->setThumbHighlighted(QImage());
    // A null QImage inside the optional is not the same as an empty optional. The look counts as
    // present, which is what keeps the next ThumbNormal from filling it.
    QVERIFY(s->ThumbHighlighted().has_value());
    QVERIFY(s->ThumbHighlighted()->isNull());
    s->setThumbNormal(thumb);
    QVERIFY(s->ThumbHighlighted()->isNull());
}

void TestSlider::picturesAreCopies() {
    Rig rig;
    QImage track = solid({240, 39}, trackInk);
    rig.slider->setTrack(track);
    // Filling detaches the test's image from pixels it may share with the slider. The Position
    // write that follows recomposes the Buffer, so a slider still tied to this image would show
    // white at column 0.
    track.fill(Qt::white);
    rig.slider->setPosition(200);
    QCOMPARE(rig.column(0), trackInk);
    QCOMPARE(rig.slider->Track()->pixelColor(0, 0), trackInk);
}

// Thumb offset = (track width - thumb width) * (Position - Minimum) / (Maximum - Minimum),
// truncated toward zero; the Buffer is as wide as the track and as tall as the thumb.
void TestSlider::compose_data() {
    QTest::addColumn<QSize>("track");
    QTest::addColumn<QSize>("thumb");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("left");

    const QSize track{240, 39};
    const QSize thumb{30, 38};
    QTest::newRow("at minimum") << track << thumb << 0 << 400 << 0 << 0;
    QTest::newRow("half way") << track << thumb << 0 << 400 << 200 << 105;
    // 210 * 399 / 400 is 209.475, cut to 209, so the last pixel of travel is reached at Maximum
    // and not before.
    QTest::newRow("one below maximum") << track << thumb << 0 << 400 << 399 << 209;
    QTest::newRow("at maximum") << track << thumb << 0 << 400 << 400 << 210;
    QTest::newRow("truncated") << track << thumb << 0 << 400 << 1 << 0;
    QTest::newRow("negative range") << track << thumb << -400 << 0 << -200 << 105;
    // Both differences are negative and cancel out: 210 * (0 - 10) / (0 - 10) = 210.
    QTest::newRow("minimum above maximum") << track << thumb << 10 << 0 << 0 << 210;
    QTest::newRow("thumb taller than track")
        << QSize(100, 10) << QSize(10, 20) << 0 << 9 << 9 << 90;
    const QSize narrow{20, 38};
    QTest::newRow("narrow track at minimum") << narrow << thumb << 0 << 10 << 0 << 0;
    // The travel is 20 - 30 = -10, so a rising Position moves the thumb to the left: -10 * 5 / 10
    // = -5.
    QTest::newRow("narrow track goes left") << narrow << thumb << 0 << 10 << 5 << -5;
    // -10 * 1 / 3 is -3.33. Truncation gives -3, where rounding down would give -4.
    QTest::newRow("narrow track toward zero") << narrow << thumb << 0 << 3 << 1 << -3;
}

void TestSlider::compose() {
    QFETCH(QSize, track);
    QFETCH(QSize, thumb);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(int, left);

    QWidget owner;
    auto* s = new TSlider(&owner);
    s->setTrack(solid(track, trackInk));
    s->setThumbNormal(solid(thumb, normalInk));
    // The limits go in before Position, which is clamped to them: against the default range of 0
    // to 100, a Position of 399 would end at 100.
    s->setMaximum(maximum);
    s->setMinimum(minimum);
    s->setPosition(position);

    const widgets::EdgeRect expected{left, 0, left + thumb.width(), thumb.height()};
    QCOMPARE(s->thumbRect(), expected);
    QCOMPARE(s->bufferSize(), QSize(track.width(), thumb.height()));
    const QImage& buffer = s->buffer();
    QCOMPARE(buffer.size(), QSize(track.width(), thumb.height()));
    // Visiting each column checks both thumb edges to the pixel. The two rows are the first and
    // the last that both pictures cover: a track 10 tall with a thumb 20 tall gives row 9, since
    // the track puts no ink below that.
    for (int x = 0; x < buffer.width(); ++x) {
        const QColor ink = (x >= left && x < left + thumb.width()) ? normalInk : trackInk;
        QCOMPARE(pixel(buffer, x, 0), ink);
        QCOMPARE(pixel(buffer, x, qMin(track.height(), thumb.height()) - 1), ink);
    }
}

void TestSlider::transparentPicture() {
    QWidget owner;
    auto* s = new TSlider(&owner);
    s->setTrack(solid({100, 20}, trackInk));
    // Left half see-through, right half opaque.
    QImage thumb(10, 20, QImage::Format_ARGB32);
    // A new QImage starts with undefined pixels, so it is cleared before the right half is drawn.
    // The ARGB32 format supplies the alpha channel that the left half needs.
    thumb.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 5; x < 10; ++x)
            thumb.setPixelColor(x, y, normalInk);
    s->setThumbNormal(thumb);
    s->setPosition(50); // thumb at 45
    // With the thumb at 45, Buffer columns 47 and 52 are its own columns 2 and 7: one in the
    // see-through half, where the track must show, and one in the opaque half.
    QCOMPARE(pixel(s->buffer(), 47, 3), trackInk);
    QCOMPARE(pixel(s->buffer(), 52, 3), normalInk);
}

// A track shorter than the thumb leaves the rows below it as they were: a thumb drawn there
// stays until something else covers it.
void TestSlider::shortTrackKeepsOldPixelsBelow() {
    QWidget owner;
    auto* s = new TSlider(&owner);
    s->setTrack(solid({100, 10}, trackInk));
    s->setThumbNormal(solid({10, 20}, normalInk));
    // The travel of 90 pixels over 9 steps moves the thumb by 10, its own width, per step.
    // Position 9 therefore puts it at 90, well clear of its first place.
    s->setMaximum(9);
    QCOMPARE(pixel(s->buffer(), 50, 15), QColor(Qt::black)); // never drawn
    s->setPosition(9);                                       // thumb moves from 0 to 90
    QCOMPARE(pixel(s->buffer(), 5, 5), trackInk);
    // Row 15 lies below the 10 rows of the track. Composing again covers the old thumb at row 5
    // but not here, so old and new thumb are both visible in this row.
    QCOMPARE(pixel(s->buffer(), 5, 15), normalInk);
    QCOMPARE(pixel(s->buffer(), 95, 15), normalInk);
}

void TestSlider::mainWindowBitmaps_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("left");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("200") << 200 << 105;
    QTest::newRow("399") << 399 << 209;
    QTest::newRow("400") << 400 << 210;
}

void TestSlider::mainWindowBitmaps() {
    QFETCH(int, position);
    QFETCH(int, left);
    const QImage track(QStringLiteral(":/pictures/track.bmp"));
    const QImage normal(QStringLiteral(":/pictures/thumb_normal.bmp"));
    // A picture absent from the resources loads as a null image of size 0 x 0. The slider would
    // quietly ignore it, so the sizes are checked first.
    QCOMPARE(track.size(), QSize(240, 39));
    QCOMPARE(normal.size(), QSize(30, 38));

    QWidget window;
    window.resize(320, 140);
    auto* s = new TSlider(&window);
    s->setThumbNormal(normal);
    s->setThumbHighlighted(QImage(QStringLiteral(":/pictures/thumb_highlighted.bmp")));
    s->setThumbClicked(QImage(QStringLiteral(":/pictures/thumb_clicked.bmp")));
    s->setTrack(track);
    s->setMinimum(0);
    s->setMaximum(400);
    s->setGeometry(32, 63, track.width(), track.height());
    s->setPosition(position);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, 5000));

    // The Buffer takes its height from the thumb, so the 39th row of the track is not in it.
    QCOMPARE(s->buffer().size(), QSize(240, 38));
    QCOMPARE(s->thumbRect(), (widgets::EdgeRect{left, 0, left + 30, 38}));
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 240; ++x) {
            const bool onThumb = x >= left && x < left + 30;
            const QRgb want = onThumb ? normal.pixel(x - left, y) : track.pixel(x, y);
            // Compares raw pixel values and stops at the first mismatch with its coordinates,
            // instead of running a QCOMPARE for each of the 9120 pixels.
            if (s->buffer().pixel(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
        }

    // The whole 30 x 38 thumb is hit, nothing around it.
    const QPoint corners[] = {{left, 0}, {left + 29, 0}, {left, 37}, {left + 29, 37}};
    for (const QPoint at : corners) {
        if (at.isNull()) continue; // QTest reads (0, 0) as the centre
        // Press and release happen at the same point with no move between them, so Position stays
        // put for the next corner and for the last check of this test.
        QTest::mousePress(s, Qt::LeftButton, {}, at);
        QVERIFY2(s->dragging(), qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        QTest::mouseRelease(s, Qt::LeftButton, {}, at);
    }
    // The right and bottom edges are exclusive: with left at 105, column 134 is still hit and 135
    // is not. Row 38 misses the thumb although it lies inside the slider, which is 39 pixels tall.
    QVERIFY(!s->thumbRect().contains(left + 30, 10));
    QVERIFY(!s->thumbRect().contains(left - 1, 10));
    QVERIFY(!s->thumbRect().contains(left + 10, 38));
    QCOMPARE(s->Position(), position);
}

// Track 240 x 39, thumbs 30 x 38, range 0 to 400, Position 200: the thumb covers
// x 105 to 134 and y 0 to 37.
void TestSlider::pressHitTest_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("drags");

    const auto L = Qt::LeftButton;
    QTest::newRow("left, centre") << L << QPoint(120, 19) << true;
    QTest::newRow("left, top-left pixel") << L << QPoint(105, 0) << true;
    QTest::newRow("left, bottom-right pixel") << L << QPoint(134, 37) << true;
    QTest::newRow("left, right edge") << L << QPoint(135, 19) << false;
    QTest::newRow("left, just before") << L << QPoint(104, 19) << false;
    QTest::newRow("left, bottom edge") << L << QPoint(120, 38) << false;
    QTest::newRow("left, on the track") << L << QPoint(20, 19) << false;
    QTest::newRow("right, centre") << Qt::RightButton << QPoint(120, 19) << false;
    QTest::newRow("middle, centre") << Qt::MiddleButton << QPoint(120, 19) << false;
}

void TestSlider::pressHitTest() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, at);
    QFETCH(bool, drags);

    Rig rig({240, 39}, {30, 38}, 400, 200);
    QVERIFY(rig.exposed);
    rig.press(at, button);
    const QString b = Rig::name(button);
    // The handler runs for the left, right and middle button and for presses beside the thumb too.
    // It runs before a drag begins, hence the 0 even in rows where one does.
    QCOMPARE(rig.log, QStringList{QStringLiteral("down %1 0").arg(b)});
    QCOMPARE(rig.slider->dragging(), drags);
    QCOMPARE(rig.slider->Position(), 200);
    // A press that misses the thumb or uses another button leaves the grab values as they were at
    // construction. Otherwise they record the point and the Position from which the drag is
    // counted.
    QCOMPARE(rig.slider->grabPoint(), drags ? at : QPoint(0, 0));
    QCOMPARE(rig.slider->grabPosition(), drags ? 200 : 0);
    QCOMPARE(rig.column(110), drags ? clickedInk : normalInk);
    QCOMPARE(rig.events.paints(rig.slider), drags ? 1 : 0);

    rig.release(at, button);
    // OnMouseUp still sees the drag as running; by the time the release has been handled, it is
    // over.
    QCOMPARE(rig.log.last(), QStringLiteral("up %1 %2").arg(b).arg(drags ? 1 : 0));
    QCOMPARE(rig.log.size(), 2); // no change
    QVERIFY(!rig.slider->dragging());
    // The slider keeps its presses: none goes on to the window beneath.
    QCOMPARE(rig.events.presses(rig.slider), 2);
    QCOMPARE(rig.events.presses(&rig.window), 0);
}

void TestSlider::looksFollowThePointer() {
    Rig rig({240, 39}, {30, 38}, 400, 200);
    QVERIFY(rig.exposed);
    TSlider* s = rig.slider;
    auto paints = [&] { return rig.events.paints(s); };

    rig.move({20, 19}); // beside the thumb, not hovering: nothing at all
    QCOMPARE(paints(), 0);
    QCOMPARE(rig.column(110), normalInk);

    rig.move({110, 19});
    QVERIFY(s->hovering());
    QCOMPARE(rig.column(110), highlightedInk);
    QCOMPARE(paints(), 1);
    rig.move({112, 19}); // every move over the thumb redraws
    QCOMPARE(paints(), 2);

    QEvent leave(QEvent::Leave); // leaving the control changes nothing
    QApplication::sendEvent(s, &leave);
    QVERIFY(s->hovering());

    // Leaving the thumb takes one more redraw, to put the normal look back. Further moves beside
    // the thumb would cost nothing, as the first step of this test shows.
    rig.move({200, 19});
    QVERIFY(!s->hovering());
    QCOMPARE(rig.column(110), normalInk);
    QCOMPARE(paints(), 3);

    rig.move({110, 19});
    rig.press({110, 19});
    QVERIFY(s->hovering());
    QCOMPARE(rig.column(110), clickedInk);
    // The distance of 190 pixels gives 200 + 400 * 190 / 210 = 561, clamped to 400. The thumb now
    // starts at 210, so its look is read at column 220 from here on.
    rig.move({300, 19}); // outside the control; the drag goes on, Hovering untouched
    QVERIFY(s->hovering());
    QCOMPARE(s->Position(), 400);
    QCOMPARE(rig.column(220), clickedInk);

    // The look after a release comes from Hovering, which the drag left untouched. The thumb is
    // therefore highlighted although the pointer is outside the control.
    rig.release({300, 19});
    QVERIFY(s->hovering());
    QCOMPARE(rig.column(220), highlightedInk); // until the next move over the control
    rig.move({20, 19});
    QCOMPARE(rig.column(220), normalInk);
}

// A drag from the press point: the value is GrabPosition + span * distance / travel.
void TestSlider::dragArithmetic_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("track");
    QTest::addColumn<QSize>("thumb");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("position");

    const int h = widgets::slHorizontal;
    const int v = widgets::slVertical;
    const QSize track{240, 39};
    const QSize thumb{30, 38};
    const QPoint grab{120, 19};
    // clang-format off
    QTest::newRow("21 right: +40")  << h << track << thumb << 400 << 200 << grab << QPoint(141, 19) << 240;
    // 400 * 1 / 210 is 1.9, cut to 1. Truncation toward zero makes leftward drags mirror this: one
    // pixel left gives -1, and three give -5.7, cut to -5.
    QTest::newRow("1 right: +1")    << h << track << thumb << 400 << 200 << grab << QPoint(121, 19) << 201;
    QTest::newRow("1 left: -1")     << h << track << thumb << 400 << 200 << grab << QPoint(119, 19) << 199;
    QTest::newRow("3 left: -5")     << h << track << thumb << 400 << 200 << grab << QPoint(117, 19) << 195;
    QTest::newRow("vertical motion ignored") << h << track << thumb << 400 << 200 << grab << QPoint(120, 2) << 200;
    QTest::newRow("past the right end") << h << track << thumb << 400 << 200 << grab << QPoint(380, 19) << 400;
    QTest::newRow("past the left end")  << h << track << thumb << 400 << 200 << grab << QPoint(-150, 60) << 0;
    // The travel is -10, so two pixels to the right give 10 * 2 / -10 = -2 and 5 becomes 3. The
    // press at x 10 hits because the thumb, composed at -5, covers x up to 24.
    QTest::newRow("narrow track reverses") << h << QSize(20, 38) << thumb << 10 << 5 << QPoint(10, 19) << QPoint(12, 19) << 3;
    // Track and thumb are equally wide, so the travel is 0 and cannot serve as a divisor; Position
    // has to stay as it is.
    QTest::newRow("no travel stays") << h << QSize(30, 38) << thumb << 10 << 5 << QPoint(15, 19) << QPoint(25, 19) << 5;
    // Vertical: track 240 x 60, thumb 30 x 20, travel 40 pixels; up raises.
    QTest::newRow("vertical, 4 up: +40")   << v << QSize(240, 60) << QSize(30, 20) << 400 << 200 << QPoint(120, 10) << QPoint(120, 6) << 240;
    // 400 * 3 / 40 = 30, taken off because the pointer goes down. The thumb is still placed
    // horizontally in this mode: Position 200 puts it at x 105 to 134, which is why a press at x
    // 120 grabs it.
    QTest::newRow("vertical, 3 down: -30") << v << QSize(240, 60) << QSize(30, 20) << 400 << 200 << QPoint(120, 10) << QPoint(120, 13) << 170;
    QTest::newRow("vertical, sideways ignored") << v << QSize(240, 60) << QSize(30, 20) << 400 << 200 << QPoint(120, 10) << QPoint(200, 10) << 200;
    QTest::newRow("vertical, no travel stays") << v << QSize(240, 20) << QSize(30, 20) << 400 << 200 << QPoint(120, 10) << QPoint(120, 2) << 200;
    // clang-format on
}

void TestSlider::dragArithmetic() {
    QFETCH(int, orientation);
    QFETCH(QSize, track);
    QFETCH(QSize, thumb);
    QFETCH(int, maximum);
    QFETCH(int, start);
    QFETCH(QPoint, press);
    QFETCH(QPoint, to);

    Rig rig(track, thumb, maximum, start);
    QVERIFY(rig.exposed);
    rig.slider->setOrientation(static_cast<widgets::TSliderOrientation>(orientation));
    rig.press(press);
    QVERIFY(rig.slider->dragging());
    // A single move jumps straight to the target, so the result comes from the whole distance at
    // once.
    rig.move(to);
    QTEST(rig.slider->Position(), "position");
    rig.release(to);
}

void TestSlider::dragDoesNotDrift() {
    Rig rig({240, 39}, {30, 38}, 400, 200);
    QVERIFY(rig.exposed);
    rig.press({120, 19});
    // Adding up single moves would give 21 times 1 and end at 221. Counted from the grab point,
    // 400 * 21 / 210 = 40 gives 240.
    for (int x = 121; x <= 141; ++x)
        rig.move({x, 19}); // each pixel alone would add 1
    QCOMPARE(rig.slider->Position(), 240);
    for (int x = 140; x >= 117; --x)
        rig.move({x, 19});
    // Three pixels left of the grab point: -5.7 is cut to -5, whatever path the pointer took to
    // get there.
    QCOMPARE(rig.slider->Position(), 195);
    rig.release({117, 19});
}

void TestSlider::changeAfterMouseUp() {
    Rig rig({240, 39}, {30, 38}, 400, 200);
    QVERIFY(rig.exposed);
    QSignalSpy change(rig.slider, &TSlider::Change);
    rig.press({120, 19});
    rig.move({141, 19});
    rig.release({141, 19});
    // Handlers may rely on this order: OnMouseUp runs while the drag is on, and the change comes
    // last, with the drag over and the final Position in place.
    const QStringList want{QStringLiteral("down L 0"), QStringLiteral("move 1"),
                           QStringLiteral("up L 1"), QStringLiteral("change 240 0")};
    QCOMPARE(rig.log, want);
    QCOMPARE(change.count(), 1);
    QVERIFY(!rig.slider->dragging());
}

void TestSlider::noChangeWithoutNetMove_data() {
    QTest::addColumn<QList<int>>("moves"); // x of each move, y 19

    QTest::newRow("click") << QList<int>{};
    // Position passes through 240 and 352 and returns to 200. The release compares the end with
    // the grabbed value, so the way there does not count.
    QTest::newRow("back to the start") << QList<int>{141, 200, 120};
    QTest::newRow("less than a step") << QList<int>{120, 120};
}

void TestSlider::noChangeWithoutNetMove() {
    QFETCH(QList<int>, moves);
    Rig rig({240, 39}, {30, 38}, 400, 200);
    QVERIFY(rig.exposed);
    QSignalSpy change(rig.slider, &TSlider::Change);
    rig.press({120, 19});
    for (int x : moves)
        rig.move({x, 19});
    rig.release({120, 19});
    QCOMPARE(rig.slider->Position(), 200);
    QVERIFY(!rig.log.last().startsWith(QLatin1String("change")));
    QCOMPARE(change.count(), 0);
    QVERIFY(!rig.slider->dragging());
}

void TestSlider::otherButtonsDoNotEndDrag() {
    Rig rig({240, 39}, {30, 38}, 400, 200);
    QVERIFY(rig.exposed);
    rig.press({120, 19});
    rig.move({141, 19});
    // At Position 240 the thumb covers x 126 to 155, so this press lands on it. It must not start
    // a new grab: the final 240 is still counted from the left button's press at 200.
    rig.press({141, 19}, Qt::RightButton);
    rig.release({141, 19}, Qt::RightButton);
    QVERIFY(rig.slider->dragging());
    QCOMPARE(rig.log.last(), QStringLiteral("up R 1"));
    rig.release({141, 19});
    QCOMPARE(rig.log.last(), QStringLiteral("change 240 0"));
}

// Through the window, as the platform delivers them: the press keeps the moves and the release
// for the slider wherever the pointer goes.
void TestSlider::releaseOutsideEndsDrag() {
    Rig rig({240, 39}, {30, 38}, 400, 200);
    QVERIFY(rig.exposed);
    // Events sent to the QWindow take Qt's own route to the widget, including the mouse grab that
    // a press sets up. Sending them straight to the slider would bypass that.
    QWindow* w = rig.window.windowHandle();
    const QPoint grab = rig.slider->mapTo(&rig.window, QPoint(120, 19));
    QTest::mouseMove(w, grab);
    QVERIFY(rig.slider->hovering()); // moves with no button reach the slider
    QTest::mousePress(w, Qt::LeftButton, {}, grab);
    QVERIFY(rig.slider->dragging());
    // The 21 pixels to the right add 40; the 100 pixels down do not count for a horizontal slider.
    QTest::mouseMove(w, grab + QPoint(21, 100)); // well below the control
    QCOMPARE(rig.slider->Position(), 240);
    QTest::mouseRelease(w, Qt::LeftButton, {}, grab + QPoint(21, 100));
    QVERIFY(!rig.slider->dragging());
    QCOMPARE(rig.log.last(), QStringLiteral("change 240 0"));
    QCOMPARE(rig.log.at(rig.log.size() - 2), QStringLiteral("up L 1"));
    // Position 240 places the thumb at x 126 to 155, so column 150 lies on it.
    QCOMPARE(rig.column(150), highlightedInk); // the pointer was over the thumb at the press
}

void TestSlider::doubleClickPressesOnce() {
    Rig rig({240, 39}, {30, 38}, 400, 200);
    QVERIFY(rig.exposed);
    const QPoint at = rig.slider->mapTo(&rig.window, QPoint(120, 19));
    // Sent through the window, a double click holds two presses and two releases. The additional
    // double-click event that Qt delivers to the widget must not add a third "down".
    QTest::mouseDClick(rig.window.windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(rig.log.filter(QStringLiteral("down")).size(), 2);
    QCOMPARE(rig.log.filter(QStringLiteral("up")).size(), 2);
    QVERIFY(!rig.slider->dragging());
}

void TestSlider::ownerWritesPositionDuringDrag_data() {
    QTest::addColumn<QList<int>>("movesAfterWrite");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("changes");

    // With no move after the write, the release compares the owner's 300 with the grabbed 200 and
    // reports a change, although the pointer stood still.
    QTest::newRow("no move: compared with the grab") << QList<int>{} << 300 << true;
    // The next move counts from the grabbed 200 and not from 300: 200 + 40 = 240, so the owner's
    // value is overwritten.
    QTest::newRow("moved: back under the pointer") << QList<int>{141} << 240 << true;
    QTest::newRow("back to the start") << QList<int>{120} << 200 << false;
}

void TestSlider::ownerWritesPositionDuringDrag() {
    QFETCH(QList<int>, movesAfterWrite);
    QFETCH(int, position);
    QFETCH(bool, changes);

    Rig rig({240, 39}, {30, 38}, 400, 200);
    QVERIFY(rig.exposed);
    rig.press({120, 19});
    rig.events.reset();
    rig.slider->setPosition(300);
    QCOMPARE(rig.events.paints(rig.slider), 1);
    // 210 * 300 / 400 is 157.5, cut to 157. The thumb leaves the pointer behind but keeps its
    // clicked look, since the drag goes on.
    QCOMPARE(rig.slider->thumbRect().Left, 157);
    QCOMPARE(rig.column(160), clickedInk);
    QVERIFY(rig.slider->dragging());

    for (int x : movesAfterWrite)
        rig.move({x, 19});
    QCOMPARE(rig.slider->Position(), position);
    rig.release({120, 19});
    QCOMPARE(rig.log.last().startsWith(QLatin1String("change")), changes);
}

void TestSlider::minimumEqualsMaximum() {
    Rig rig({240, 39}, {30, 38}, 400, 200);
    QVERIFY(rig.exposed);
    rig.slider->setMaximum(200); // thumb composed at 210
    rig.slider->setMinimum(200); // nothing composed from here on
    // The copy has pixels of its own, so composing into the Buffer later could not alter it
    // unnoticed.
    const QImage before = rig.slider->buffer().copy();
    QCOMPARE(rig.slider->thumbRect().Left, 210);

    rig.slider->setPosition(500);
    QCOMPARE(rig.slider->Position(), 200);
    // The press is tested against the thumb rectangle of the last composition, x 210 to 239, so a
    // drag begins even though the span is 0. With that span, a distance of any length adds 0.
    rig.press({225, 19});
    QVERIFY(rig.slider->dragging());
    QCOMPARE(rig.slider->buffer(), before); // no clicked look
    rig.move({100, 19});
    QCOMPARE(rig.slider->Position(), 200);
    rig.release({100, 19});
    QCOMPARE(rig.log.last(), QStringLiteral("up L 1"));
    QCOMPARE(rig.slider->thumbRect().Left, 210);
    QCOMPARE(rig.slider->buffer(), before);
}

void TestSlider::dragRepaintsSliderAlone() {
    Rig rig({240, 39}, {30, 38}, 400, 200);
    QVERIFY(rig.exposed);
    rig.press({120, 19});
    // Five pixels are worth about 9.5 steps of Position, so each move shifts the thumb and has
    // something to paint.
    for (int x = 125; x <= 145; x += 5)
        rig.move({x, 19});
    rig.release({145, 19});
    // One copy per change, made at once: press, five moves, release.
    QCOMPARE(rig.events.paints(rig.slider), 7);
    // Repaints of the window or the sibling would arrive through the event loop, so it needs time
    // to run before their counts mean anything.
    QTest::qWait(50);
    QCOMPARE(rig.events.paints(&rig.window), 0);
    QCOMPARE(rig.events.paints(rig.sibling), 0);

    // On screen: the Buffer, and the window colour on the row the thumb does not reach.
    const QImage shown = rig.slider->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(0, 0, 240, 38), rig.slider->buffer());
    for (int x = 0; x < 240; x += 30)
        QCOMPARE(pixel(shown, x, 38), windowInk);
}

// Spans and distances whose products overflow 32 bits give wrapped values, never a crash or
// undefined behaviour (the sanitizer build checks the latter).
void TestSlider::hugeRangesDoNotCrash_data() {
    QTest::addColumn<QSize>("track");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    // INT_MAX - INT_MIN wraps to -1 in 32 bits. A product that wraps to INT_MIN and is then
    // divided by -1 has no int result, and some processors trap on it.
    QTest::newRow("full range") << QSize(240, 39) << INT_MIN << INT_MAX;
    // The travel of 29 - 30 = -1 brings the same divisor into the drag formula.
    QTest::newRow("full range, travel -1") << QSize(29, 39) << INT_MIN << INT_MAX;
    // Here the span INT_MIN - INT_MAX wraps to 1.
    QTest::newRow("reversed full range") << QSize(240, 39) << INT_MAX << INT_MIN;
}

void TestSlider::hugeRangesDoNotCrash() {
    QFETCH(QSize, track);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    Rig rig(track, {30, 38}, 400, 0);
    QVERIFY(rig.exposed);
    rig.slider->setMaximum(maximum);
    rig.slider->setMinimum(minimum);
    // The two ends of int push the products as far as they go, while -1, 0 and 1 cover the change
    // of sign.
    for (const int p : {INT_MIN, -1, 0, 1, INT_MAX})
        rig.slider->setPosition(p);
    const widgets::EdgeRect r = rig.slider->thumbRect();
    // A wrapped offset can lie left of the slider, so the press point is moved inside it. The test
    // for Left below Right skips a rectangle whose right edge wrapped past the end of int.
    const int left = qMax(r.Left, 0);
    if (left < track.width() - 1 && r.Left < r.Right) {
        rig.press({left + 1, 19});
        for (const int x : {-1000, 1000, 5, 120})
            rig.move({x, 19});
        rig.release({120, 19});
    }
    QVERIFY(rig.slider->Position() >= qMin(minimum, maximum));
}

int main(int argc, char** argv) {
    // The application object has to exist before the tests run, because they build widgets. The
    // exit code is the result of qExec, 0 when the tests pass.
    QApplication app(argc, argv);
    TestSlider test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_slider.moc"
