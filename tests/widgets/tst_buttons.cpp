// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Speed buttons and image boxes: glyph transparency, frames, sizes.
#include "Helpers.h"
#include "widgets/ImageBox.h"
#include "widgets/SpeedButton.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

using namespace testing;

namespace {

const QColor cyan{0, 255, 255};
const QColor green{0, 255, 0};
const QColor black{0, 0, 0};

// 19 x 19 glyph: cyan background, a black 5 x 5 square in the middle.
QImage playGlyph() {
    // The square covers columns and rows 7 to 11, leaving 7 cyan pixels on each side (7 + 5 + 7 =
    // 19), so (9, 9) is its centre.
    return picture(QSize(19, 19), cyan, QRect(7, 7, 5, 5), black);
}

// Sends the enter or leave event straight to the widget and returns once it is handled, so the
// tests can grab the result at once and need neither a shown window nor the real pointer.
void hover(QWidget& w, bool in) {
    if (in) {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(&w, &e);
    } else {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(&w, &e);
    }
}

} // namespace

// Most tests put a control on a RedBackdrop, grab the backdrop and read single pixels: red means
// that the control left that place unpainted. A slot ending in _data fills the table for the slot
// of the same name, which then runs once per row.
class TestButtons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void speedButtonDefaults();
    void glyphBackgroundIsTransparent_data();
    void glyphBackgroundIsTransparent();
    void frameFollowsPointerAndPress();
    void disabledButtonShowsNoFrame();
    void captionInTextColour();
    void clickEmitsClicked();
    void imageTransparency_data();
    void imageTransparency();
    void imageAutoSize();
    void emptyImageDrawsNothing();
};

void TestButtons::speedButtonDefaults() {
    widgets::SpeedButton b;
    QCOMPARE(b.size(), QSize(25, 25));
    QCOMPARE(b.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(b.focusPolicy(), Qt::NoFocus);
    b.setToolTip(QStringLiteral("Arrêt de la lecture"));
    QCOMPARE(b.toolTip(), QStringLiteral("Arrêt de la lecture"));
}

// Each row gives a glyph, one of its pixels that must survive the keying, and the colour expected
// there.
void TestButtons::glyphBackgroundIsTransparent_data() {
    QTest::addColumn<QImage>("glyph");
    QTest::addColumn<QPoint>("inkAt"); // in glyph coordinates
    QTest::addColumn<QColor>("ink");

    QTest::newRow("24-bit") << playGlyph() << QPoint(9, 9) << black;
    QTest::newRow("256 colours") << playGlyph().convertToFormat(QImage::Format_Indexed8)
                                 << QPoint(9, 9) << black;
    // Only the bottom-left colour is keyed out: a cyan top-left stays.
    QImage corner = picture(QSize(16, 16), green, QRect(0, 0, 3, 3), cyan);
    // The bottom-left pixel is green here, so green is the key, and the 3 x 3 cyan corner must be
    // drawn although cyan is the key in the other rows.
    QTest::newRow("top-left differs") << corner << QPoint(0, 0) << cyan;
}

void TestButtons::glyphBackgroundIsTransparent() {
    QFETCH(QImage, glyph);
    QFETCH(QPoint, inkAt);
    QFETCH(QColor, ink);

    RedBackdrop parent(QSize(25, 25));
    auto* b = new widgets::SpeedButton(&parent);
    b->setGlyph(glyph);
    QCOMPARE(b->glyph(), glyph);
    const QImage img = shot(parent);
    // The glyph is centred in the 25 x 25 button with the division rounding down: a 19-pixel glyph
    // starts at 3, a 16-pixel one at (25 - 16) / 2 = 4.
    const QPoint origin((25 - glyph.width()) / 2, (25 - glyph.height()) / 2);
    QCOMPARE(at(img, origin.x() + inkAt.x(), origin.y() + inkAt.y()), ink);
    // The expected key is read from the glyph under test, after any conversion to a palette, so
    // the comparison below uses the colour the glyph really holds. Every pixel of that colour must
    // show the backdrop, wherever it lies.
    const QColor key = glyph.pixelColor(0, glyph.height() - 1);
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (glyph.pixelColor(x, y) == key)
                QCOMPARE(at(img, origin.x() + x, origin.y() + y), red);
    // No frame at rest.
    QCOMPARE(at(img, 0, 0), red);
    QCOMPARE(at(img, 24, 24), red);
}

// Follows one button through rest, hover, press and leave. The 19 x 19 glyph starts at (3, 3), so
// its black square covers 10 to 14 both ways at rest.
void TestButtons::frameFollowsPointerAndPress() {
    RedBackdrop parent(QSize(25, 25));
    auto* b = new widgets::SpeedButton(&parent);
    b->setGlyph(playGlyph());

    hover(*b, true);
    QVERIFY(b->isHovered());
    QImage img = shot(parent);
    // Raised frame: light on the left and top, dark on the right and bottom. It is one pixel wide,
    // so (1, 1) is still backdrop.
    QCOMPARE(at(img, 0, 12), white);
    QCOMPARE(at(img, 12, 0), white);
    QCOMPARE(at(img, 24, 12), grey);
    QCOMPARE(at(img, 12, 24), grey);
    QCOMPARE(at(img, 1, 1), red);
    QCOMPARE(at(img, 3 + 7, 3 + 7), black); // square's top-left at rest

    // The down state is set directly, with no mouse event, while the button is still hovered; the
    // light and dark edges change places.
    b->setDown(true);
    img = shot(parent);
    QCOMPARE(at(img, 0, 12), grey);
    QCOMPARE(at(img, 24, 12), white);
    // The face moves one pixel right and down.
    QCOMPARE(at(img, 3 + 7, 3 + 7), red);
    // The square now covers 11 to 15. Its far corner at 3 + 12 = 15 was outside it before, so this
    // proves a shift and not just a missing first row and column.
    QCOMPARE(at(img, 3 + 8, 3 + 8), black);
    QCOMPARE(at(img, 3 + 12, 3 + 12), black);

    // Both states must be undone: the press first, then the hover, after which no edge is left.
    b->setDown(false);
    hover(*b, false);
    img = shot(parent);
    QCOMPARE(at(img, 0, 12), red);
    QCOMPARE(at(img, 24, 12), red);
}

void TestButtons::disabledButtonShowsNoFrame() {
    RedBackdrop parent(QSize(25, 25));
    auto* b = new widgets::SpeedButton(&parent);
    b->setGlyph(playGlyph());
    b->setEnabled(false);
    // The enter event is sent after disabling, so this checks that being hovered is not enough to
    // bring up the frame.
    hover(*b, true);
    const QImage img = shot(parent);
    QCOMPARE(at(img, 0, 12), red);
    QCOMPARE(at(img, 24, 12), red);
    QCOMPARE(at(img, 3, 3), red); // the glyph's background stays transparent
}

// Finds the caption by its colour alone. Only pixels of exactly navy count; the blended ones at
// the edges of the strokes are passed over.
void TestButtons::captionInTextColour() {
    RedBackdrop parent(QSize(25, 25));
    auto* b = new widgets::SpeedButton(&parent);
    const QColor navy(0, 0, 128);
    b->setTextColor(navy);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(21);
    b->setFont(font);
    b->setText(QStringLiteral("X"));
    const QImage img = shot(parent);
    // Starting values for an empty range: if no navy pixel is found, right stays below left and
    // the first check fails.
    int left = 25, right = -1;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            if (at(img, x, y) == navy) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    QVERIFY2(right >= left, "the caption is drawn in its colour");
    // Compares the free columns on both sides. Ink in columns 5 to 18 would leave 5 and 24 - 18 =
    // 6, a difference of 1, which passes.
    QVERIFY2(std::abs(left - (24 - right)) <= 2, "the caption is centred");
}

void TestButtons::clickEmitsClicked() {
    widgets::SpeedButton b;
    QSignalSpy clicked(&b, &QAbstractButton::clicked);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(clicked.count(), 1);
    // The count stays at 1: the right button must not add a click.
    QTest::mouseClick(&b, Qt::RightButton, {}, QPoint(12, 12));
    QCOMPARE(clicked.count(), 1);
}

void TestButtons::imageTransparency_data() {
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("opaque") << false << QImage::Format_RGB32;
    QTest::newRow("transparent 24-bit") << true << QImage::Format_RGB888;
    QTest::newRow("transparent 256 colours") << true << QImage::Format_Indexed8;
}

// The box is larger than its picture, 35 against 29 pixels, so one grab shows the picture's
// background, its ink and the uncovered part of the box.
void TestButtons::imageTransparency() {
    QFETCH(bool, transparent);
    QFETCH(QImage::Format, format);

    RedBackdrop parent(QSize(40, 40));
    auto* box = new widgets::ImageBox(&parent);
    box->setGeometry(2, 2, 35, 35);
    box->setTransparent(transparent);
    QCOMPARE(box->isTransparent(), transparent);
    box->setPicture(
        picture(QSize(29, 29), green, QRect(10, 10, 8, 8), black).convertToFormat(format));
    const QImage img = shot(parent);
    // Row 28 is the picture's last, so this is its bottom-left pixel; the added 2 is the box's
    // offset in the backdrop. The next probe is background inside the picture, and (12, 12) lies
    // in the square covering 10 to 17.
    QCOMPARE(at(img, 2 + 0, 2 + 28), transparent ? red : green);
    QCOMPARE(at(img, 2 + 5, 2 + 5), transparent ? red : green);
    QCOMPARE(at(img, 2 + 12, 2 + 12), black);
    // Beyond the picture the backdrop shows.
    QCOMPARE(at(img, 2 + 32, 2 + 32), red);
}

void TestButtons::imageAutoSize() {
    widgets::ImageBox box;
    box.resize(19, 19);
    box.setPicture(playGlyph().scaled(29, 29));
    QCOMPARE(box.size(), QSize(19, 19)); // auto size off: the design size stays

    // Switching auto size on must resize the box to the picture it already holds, without waiting
    // for the next setPicture.
    box.setAutoSize(true);
    QCOMPARE(box.size(), QSize(29, 29));
    // A null QRect has its right and bottom at -1, so picture() draws no ink and the image is
    // plain cyan.
    box.setPicture(picture(QSize(30, 38), cyan, QRect(), black));
    QCOMPARE(box.size(), QSize(30, 38));
    QCOMPARE(box.picture().size(), QSize(30, 38));
}

void TestButtons::emptyImageDrawsNothing() {
    RedBackdrop parent(QSize(30, 30));
    auto* box = new widgets::ImageBox(&parent);
    box->setGeometry(0, 0, 30, 30);
    box->setTransparent(true);
    box->setPicture(QImage());
    QVERIFY(box->picture().isNull());
    const QImage img = shot(parent);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            QCOMPARE(at(img, x, y), red);

    // The button sits at the backdrop's top-left corner in its default 25 x 25 size, so (12, 12)
    // is its centre, where a glyph would be.
    auto* button = new widgets::SpeedButton(&parent);
    button->setGlyph(QImage());
    QCOMPARE(at(shot(parent), 12, 12), red);
}

// Called by main, which owns the QApplication these widgets need; the result is zero when no test
// failed.
int runButtonTests(int argc, char** argv) {
    TestButtons t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_buttons.moc"
