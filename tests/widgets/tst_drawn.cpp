// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Panels, labels, bevels and static texts, checked on their pixels.
#include "Helpers.h"
#include "widgets/Bevel.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/StaticText.h"

#include <QPainter>
#include <QTest>

using namespace testing;
using widgets::Panel;
using Cut = widgets::Panel::BevelCut;

// Each test sets up a control, grabs it with shot() and compares pixels at chosen places. Controls
// that paint their own background are mostly grabbed alone; labels and bevels go on a RedBackdrop,
// where red marks what they left unpainted. Tables come from the slots ending in _data, one run
// per row.
class TestDrawn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panelBevels_data();
    void panelBevels();
    void panelColourReachesChildren();
    void labelDrawsOnlyItsText();
    void labelCentresText();
    void labelDisplayedText_data();
    void labelDisplayedText();
    void labelDoubleAmpersandDrawsOne();
    void labelAcceleratorUnderlinesNextCharacter();
    void bevelRightLine();
    void staticTextReadoutSizes_data();
    void staticTextReadoutSizes();
    void staticTextAutoSizeTracksTextAndFont();
    void staticTextFixedSizeWhenAutoSizeOff();
    void staticTextSunkenEdge();
};

// The outer colours are those expected on the panel's outermost pixels, whichever bevel draws
// them; the inner ones apply one pixel further in. The margin is the number of bevels drawn, each
// one pixel wide.
void TestDrawn::panelBevels_data() {
    QTest::addColumn<Cut>("outer");
    QTest::addColumn<Cut>("inner");
    QTest::addColumn<QColor>("outerTopLeft");
    QTest::addColumn<QColor>("outerBottomRight");
    QTest::addColumn<QColor>("innerTopLeft");
    QTest::addColumn<QColor>("innerBottomRight");
    QTest::addColumn<int>("margin");

    QTest::newRow("default raised")
        << Cut::Raised << Cut::None << white << grey << silver << silver << 1;
    // With no outer bevel the inner one moves out to the edge, so its white and grey stand in the
    // outer columns and the margin is 1.
    QTest::newRow("inner raised only")
        << Cut::None << Cut::Raised << white << grey << silver << silver << 1;
    QTest::newRow("lowered outer, raised inner")
        << Cut::Lowered << Cut::Raised << grey << white << white << grey << 2;
    QTest::newRow("raised outer, lowered inner")
        << Cut::Raised << Cut::Lowered << white << grey << grey << white << 2;
    QTest::newRow("no bevel") << Cut::None << Cut::None << silver << silver << silver << silver
                              << 0;
}

void TestDrawn::panelBevels() {
    QFETCH(Cut, outer);
    QFETCH(Cut, inner);
    QFETCH(QColor, outerTopLeft);
    QFETCH(QColor, outerBottomRight);
    QFETCH(QColor, innerTopLeft);
    QFETCH(QColor, innerBottomRight);
    QFETCH(int, margin);

    Panel panel;
    panel.resize(40, 20);
    // A setter is called only where the row differs from Raised and None, so the first row also
    // checks that these are the defaults of a new panel.
    if (outer != Cut::Raised) panel.setBevelOuter(outer);
    if (inner != Cut::None) panel.setBevelInner(inner);
    const QImage img = shot(panel);
    const int w = 40, h = 20;

    QCOMPARE(at(img, 0, h / 2), outerTopLeft);
    QCOMPARE(at(img, w / 2, 0), outerTopLeft);
    QCOMPARE(at(img, 0, 0), outerTopLeft);
    QCOMPARE(at(img, w - 1, h / 2), outerBottomRight);
    QCOMPARE(at(img, w / 2, h - 1), outerBottomRight);
    // The bottom-right edge owns the top-right and bottom-left corners.
    QCOMPARE(at(img, w - 1, 0), outerBottomRight);
    QCOMPARE(at(img, 0, h - 1), outerBottomRight);

    // Only two bevels make a second ring. With a smaller margin, pixel 1 already belongs to the
    // face, and the inner columns of the row are not used.
    if (margin == 2) {
        QCOMPARE(at(img, 1, h / 2), innerTopLeft);
        QCOMPARE(at(img, w / 2, 1), innerTopLeft);
        QCOMPARE(at(img, w - 2, h / 2), innerBottomRight);
        QCOMPARE(at(img, w / 2, h - 2), innerBottomRight);
    }
    // The first pixel inside the bevels, at both ends of the diagonal, has the face colour. For a
    // margin of 2 these are (2, 2) and (37, 17), and the client rectangle is 36 x 16.
    QCOMPARE(at(img, margin, margin), silver);
    QCOMPARE(at(img, w - 1 - margin, h - 1 - margin), silver);
    QCOMPARE(panel.clientRect(), QRect(margin, margin, w - 2 * margin, h - 2 * margin));
}

void TestDrawn::panelColourReachesChildren() {
    Panel panel;
    panel.resize(60, 40);
    QCOMPARE(panel.color(), silver);
    const QColor navy(0, 0, 128);
    panel.setColor(navy);
    QCOMPARE(panel.color(), navy);
    auto* text = new widgets::StaticText(&panel);
    // Automatic sizing is off so that the child's 30 x 20 box does not depend on its empty
    // caption.
    text->setAutoSize(false);
    text->setGeometry(10, 10, 30, 20);
    const QImage img = shot(panel);
    QCOMPARE(at(img, 5, 5), navy);
    // The bevel's highlight stays white: the new colour changes the face, not the edges.
    QCOMPARE(at(img, 0, 0), white);
    // An opaque child fills with its parent's colour.
    QCOMPARE(at(img, 10 + 2, 10 + 18), navy);
}

// Two halves: a short text must leave ink and nothing else, and an empty one must leave the
// backdrop untouched.
void TestDrawn::labelDrawsOnlyItsText() {
    RedBackdrop parent(QSize(120, 40));
    auto* label = new widgets::Label(&parent);
    label->setGeometry(10, 10, 100, 24);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    label->setFont(font);
    label->setText(QStringLiteral("Mx"));

    const QImage img = shot(parent);
    // Counts every pixel that is not pure red, blended ones included, so the result does not
    // depend on the text colour.
    int ink = 0;
    for (int y = 10; y < 34; ++y)
        for (int x = 10; x < 110; ++x)
            if (at(img, x, y) != red) ++ink;
    QVERIFY2(ink > 10, "the text is drawn");
    // Around the short text the red backdrop shows through.
    for (int y = 10; y < 34; ++y)
        QCOMPARE(at(img, 100, y), red);
    // The label's bottom-left pixel, below the text at the top of the box.
    QCOMPARE(at(img, 10, 33), red);

    label->setText(QString());
    const QImage empty = shot(parent);
    // The whole backdrop is sampled at every third pixel both ways, which is enough to meet a fill
    // or a leftover of the old text.
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 120; x += 3)
            QCOMPARE(at(empty, x, y), red);
    QVERIFY(label->toolTip().isEmpty());
}

void TestDrawn::labelCentresText() {
    RedBackdrop parent(QSize(100, 30));
    auto* label = new widgets::Label(&parent);
    label->setGeometry(0, 0, 100, 30);
    label->setAlignment(Qt::AlignHCenter);
    label->setTextColor(Qt::black);
    label->setText(QStringLiteral("HH"));
    const QImage img = shot(parent);
    // An empty range to start with: without ink, right stays at -1 and the check after the loops
    // fails.
    int left = 100, right = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            if (at(img, x, y) != red) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    QVERIFY(right > left);
    // The columns run from 0 to 99, so 99 - right is the free space on the right. Two pixels of
    // difference are allowed, as the ink need not fill the advance of its letters evenly.
    QVERIFY2(std::abs(left - (99 - right)) <= 2, "the ink is centred");
}

// The rule behind the rows, read from left to right: a pair of ampersands gives one, and a single
// one is dropped.
void TestDrawn::labelDisplayedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("double ampersand") << QStringLiteral("R&&D") << QStringLiteral("R&D");
    QTest::newRow("accelerator") << QStringLiteral("&Fichier") << QStringLiteral("Fichier");
    QTest::newRow("mixed") << QStringLiteral("a&b&&c") << QStringLiteral("ab&c");
    // The first two ampersands give the one shown; the third is single and marks the x.
    QTest::newRow("three ampersands") << QStringLiteral("&&&x") << QStringLiteral("&x");
    // A single ampersand at the end has no character to mark and is dropped all the same.
    QTest::newRow("final ampersand") << QStringLiteral("fin&") << QStringLiteral("fin");
    QTest::newRow("plain") << QStringLiteral("Choisis un album")
                           << QStringLiteral("Choisis un album");
    QTest::newRow("empty") << QString() << QString();
}

void TestDrawn::labelDisplayedText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    widgets::Label label;
    label.setText(text);
    // The text reads back as it was set, ampersands included; only displayedText() has them
    // processed.
    QCOMPARE(label.text(), text);
    QCOMPARE(label.displayedText(), shown);
}

// Compares the whole grab with a reference painted here, so the label must also match it in place,
// font and colour: left, top and black, none of which the test sets on the label.
void TestDrawn::labelDoubleAmpersandDrawsOne() {
    RedBackdrop parent(QSize(80, 24));
    auto* label = new widgets::Label(&parent);
    label->setGeometry(0, 0, 80, 24);
    label->setText(QStringLiteral("R&&D"));

    // The same text drawn with no accelerator processing at all.
    QImage expected(80, 24, QImage::Format_RGB32);
    // The reference needs the same red ground and the same RGB32 format that shot() returns, since
    // QImage compares both.
    expected.fill(red);
    QPainter p(&expected);
    p.setFont(label->font());
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 80, 24), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               QStringLiteral("R&D"));
    // Painting on the image is ended before it is compared.
    p.end();
    QCOMPARE(shot(parent), expected);
}

// Draws the same word without and with the mark and looks only at the pixels that differ. The
// letters must not move, and the difference must be confined to the underline.
void TestDrawn::labelAcceleratorUnderlinesNextCharacter() {
    RedBackdrop parent(QSize(120, 30));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    auto* label = new widgets::Label(&parent);
    label->setGeometry(0, 0, 120, 30);
    label->setFont(font);
    label->setText(QStringLiteral("Fichier"));
    const QImage plain = shot(parent);
    label->setText(QStringLiteral("&Fichier"));
    const QImage marked = shot(parent);

    const QFontMetrics fm(font);
    int changed = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) {
                ++changed;
                // The text starts at the top of the label, so the font's ascent is the row of the
                // baseline. A changed pixel must be on or below it and no further right than the
                // F, with one pixel to spare.
                QVERIFY2(y >= fm.ascent() && x <= fm.horizontalAdvance(u'F') + 1,
                         "only an underline below the first letter is added");
            }
    // Without this check a label that ignored the mark would pass, as the loop would find no
    // difference.
    QVERIFY2(changed > 0, "the accelerator character is underlined");
}

// The bevel covers columns 5 to 13 and rows 2 to 26. Its line is the last two columns, grey at 12
// and white at 13; columns 5 to 11 stay backdrop. All 30 rows are checked, so the line must also
// end where the bevel does.
void TestDrawn::bevelRightLine() {
    RedBackdrop parent(QSize(20, 30));
    auto* bevel = new widgets::Bevel(&parent);
    bevel->setGeometry(5, 2, 9, 25);
    const QImage img = shot(parent);
    for (int y = 0; y < 30; ++y) {
        const bool inside = y >= 2 && y < 27;
        QCOMPARE(at(img, 5 + 7, y), inside ? grey : red);
        QCOMPARE(at(img, 5 + 8, y), inside ? white : red);
        for (int x = 5; x < 12; ++x)
            QCOMPARE(at(img, x, y), red);
    }
}

void TestDrawn::staticTextReadoutSizes_data() {
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QSize>("size");
    // Courier New resolves to its metric twin Liberation Mono. The design's 20-pixel height of
    // the small readout comes from a font one pixel taller than the twin at 13 pixels.
    QTest::newRow("elapsed time") << 19 << QSize(92, 26);
    // The widths are eight characters plus 4 pixels of border: 8 x 8 + 4 = 68 here and 8 x 11 + 4
    // = 92 above.
    QTest::newRow("duration") << 13 << QSize(68, 19);
}

// The exact sizes depend on the fonts installed where the test runs. Auto size is not set, so this
// also relies on its being on by default.
void TestDrawn::staticTextReadoutSizes() {
    QFETCH(int, pixelSize);
    QFETCH(QSize, size);
    widgets::StaticText text;
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    text.setFont(font);
    text.setText(QStringLiteral("00:00:00"));
    QCOMPARE(text.size(), size);
}

// Changes the text, then the font, then empties the text, and checks that the size follows at each
// step while the position stays at (8, 8).
void TestDrawn::staticTextAutoSizeTracksTextAndFont() {
    widgets::StaticText text;
    text.move(8, 8);
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(19);
    font.setBold(true);
    text.setFont(font);
    text.setText(QStringLiteral("00:00:00"));
    const QSize before = text.size();
    QCOMPARE(text.pos(), QPoint(8, 8));

    // Two more characters of a fixed-pitch font: two advances wider, same height.
    text.setText(QStringLiteral("100:00:00"));
    // This text has nine characters against eight before, so the growth in width is one advance of
    // the font.
    const int advance = text.width() - before.width();
    QVERIFY(advance > 0);
    text.setText(QStringLiteral("10:00:00:00"));
    // Eleven characters, three more than the first text, give three advances. The border is in
    // both widths and cancels out.
    QCOMPARE(text.size(), QSize(before.width() + 3 * advance, before.height()));

    QFont small = font;
    small.setPixelSize(13);
    text.setFont(small);
    // The eleven characters are still set, so the comparison is with their width in the larger
    // font.
    QVERIFY(text.width() < before.width() + 3 * advance);
    QVERIFY(text.height() < before.height());
    QCOMPARE(text.pos(), QPoint(8, 8));

    // An empty caption keeps the border and one line's height.
    const int lineHeight = text.height();
    text.setText(QString());
    // With no characters left, the width is the 4 pixels of border alone.
    QCOMPARE(text.size(), QSize(4, lineHeight));
}

void TestDrawn::staticTextFixedSizeWhenAutoSizeOff() {
    widgets::StaticText text;
    text.setAutoSize(false);
    text.resize(92, 26);
    // The longer text and then the larger font would each change an automatic size; with it off,
    // neither may touch the 92 x 26.
    text.setText(QStringLiteral("a much longer caption than fits"));
    QFont font = text.font();
    font.setPixelSize(30);
    text.setFont(font);
    QCOMPARE(text.size(), QSize(92, 26));
    // Switching it on must fit the control at once to the text and font set in the meantime.
    text.setAutoSize(true);
    QCOMPARE(text.size(), text.sizeHint());
}

// The reverse of a raised panel: dark on the left and top, light on the right and bottom. The edge
// is one pixel wide, so (1, 1) already has the window colour.
void TestDrawn::staticTextSunkenEdge() {
    widgets::StaticText text;
    text.setText(QStringLiteral("00"));
    const QImage img = shot(text);
    const int w = text.width(), h = text.height();
    QCOMPARE(at(img, 0, 0), grey);
    QCOMPARE(at(img, w / 2, 0), grey);
    QCOMPARE(at(img, 0, h / 2), grey);
    QCOMPARE(at(img, w - 1, h / 2), white);
    QCOMPARE(at(img, w / 2, h - 1), white);
    QCOMPARE(at(img, 1, 1), text.palette().color(QPalette::Window));
}

// Called by main once the QApplication exists, which fonts and widgets need; main adds the result
// to those of the other suites.
int runDrawnTests(int argc, char** argv) {
    TestDrawn t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_drawn.moc"
