// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The classic list: fixed line height, and when it raises Click and DblClick.
#include "widgets/ListBox.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A shown list of five lines that records its Click and DblClick signals in order.
struct Fixture {
    widgets::ListBox list;
    QStringList events;

    Fixture() {
        list.setItemHeight(16);
        list.resize(120, 140);
        list.addItems({QStringLiteral("Lesson One"), QStringLiteral("Lesson Two"),
                       QStringLiteral("Lesson Three"), QStringLiteral("Lesson Four"),
                       QStringLiteral("Lesson Five")});
        // The connections come after addItems, so a signal raised while the list is being filled
        // leaves no entry in events.
        QObject::connect(&list, &widgets::ListBox::Click,
                         [this] { events.append(QStringLiteral("Click")); });
        QObject::connect(&list, &widgets::ListBox::DblClick,
                         [this] { events.append(QStringLiteral("DblClick")); });
        list.show();
    }

    // Gives a line's centre in viewport coordinates, the system in which surface() takes its mouse
    // events. The last line, at height 16, spans y 64 to 79, so its centre is y 71.
    QPoint line(int row) { return list.visualItemRect(list.item(row)).center(); }
    QWidget* surface() { return list.viewport(); }

    // Lets the list report what it still holds back.
    QStringList settled() {
        // The second pass gives work queued during the first its turn. Nothing clears events, so
        // the caller gets the whole record since construction, not just what is new.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return events;
    }

    // What the window system delivers for a double click: press, release, then a second press
    // followed by the double-click event and the release.
    void doubleClick(QPoint at) {
        QTest::mousePress(surface(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, at);
        QTest::mousePress(surface(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(surface(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, at);
    }
};

const QStringList none;
const QStringList oneClick{QStringLiteral("Click")};

} // namespace

// QTest runs a slot once per row of its _data partner. The slots share no state: those that need a
// list build their own Fixture.
class TestListBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsHaveItemHeight_data();
    void rowsHaveItemHeight();
    void itemsAndSelectionMode();
    void sunkenClassicEdge();
    void clickOnLine();
    void clickOnSelectedLineRepeats();
    void clickBelowLinesIsNotAClick();
    void rightButtonDoesNotSelect();
    void programmaticSelectionIsSilent();
    void keyboardSelectionClicks();
    void doubleClickGivesClickThenDblClick();
    void doubleClickAfterClickOnAnotherLine();
};

void TestListBox::rowsHaveItemHeight_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("13") << 13;
    QTest::newRow("16") << 16;
    // With one height above the font's line height and one below it, the result has to come from
    // the property and not from the text.
    QTest::newRow("taller than the font") << 30;
    QTest::newRow("shorter than the font") << 6;
}

void TestListBox::rowsHaveItemHeight() {
    QFETCH(int, height);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    f.list.setItemHeight(height);
    QCOMPARE(f.list.itemHeight(), height);
    QTRY_COMPARE_WITH_TIMEOUT(f.list.visualItemRect(f.list.item(0)).height(), height, 2000);
    for (int row = 1; row < 3; ++row) {
        const QRect r = f.list.visualItemRect(f.list.item(row));
        QCOMPARE(r.height(), height);
        QCOMPARE(r.top(), f.list.visualItemRect(f.list.item(0)).top() + row * height);
    }
}

void TestListBox::itemsAndSelectionMode() {
    Fixture f;
    QCOMPARE(f.list.items().size(), 5);
    QCOMPARE(f.list.items().at(2), QStringLiteral("Lesson Three"));
    QCOMPARE(f.list.selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!f.list.isSortingEnabled());
    // This text would sort ahead of the "Lesson" lines, so finding it last shows that lines keep
    // the order in which they were added.
    f.list.addItem(QStringLiteral("A first"));
    QCOMPARE(f.list.items().last(), QStringLiteral("A first"));
}

void TestListBox::sunkenClassicEdge() {
    Fixture f;
    const QImage img = f.list.grab().toImage();
    // Half the height keeps the samples clear of the corners, where two sides meet. The edge is
    // two pixels thick, which is why the viewport starts at (2, 2).
    const int y = f.list.height() / 2, w = f.list.width();
    QCOMPARE(QColor(img.pixel(0, y)), QColor(128, 128, 128));
    QCOMPARE(QColor(img.pixel(1, y)), QColor(64, 64, 64));
    QCOMPARE(QColor(img.pixel(w - 1, y)), QColor(255, 255, 255));
    QCOMPARE(QColor(img.pixel(w - 2, y)), QColor(192, 192, 192));
    QCOMPARE(f.list.viewport()->geometry().topLeft(), QPoint(2, 2));
}

void TestListBox::clickOnLine() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, f.line(1));
    QCOMPARE(f.list.currentRow(), 1);
    // The row is current at once, but the signal may come later. The comparison after settled()
    // would catch a duplicate Click.
    QTRY_COMPARE_WITH_TIMEOUT(f.events, oneClick, 1000);
    QCOMPARE(f.settled(), oneClick);
}

void TestListBox::clickOnSelectedLineRepeats() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    for (int i = 0; i < 3; ++i) {
        // From the second round on the line is already selected, so Click cannot depend on a
        // selection change.
        QTest::mouseClick(f.surface(), Qt::LeftButton, {}, f.line(2));
        f.settled();
    }
    QCOMPARE(f.list.currentRow(), 2);
    QCOMPARE(f.events.size(), 3);
}

void TestListBox::clickBelowLinesIsNotAClick() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    // The centre of the last line, y 71, plus 40 gives 111: past the lines, which end at y 79, yet
    // still inside the list, which is 140 pixels tall.
    const QPoint below = f.line(4) + QPoint(0, 40);
    QVERIFY(!f.list.itemAt(below));
    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, below);
    QCOMPARE(f.settled(), none);
}

void TestListBox::rightButtonDoesNotSelect() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    QTest::mouseClick(f.surface(), Qt::RightButton, {}, f.line(3));
    QVERIFY(f.list.selectedItems().isEmpty());
    QCOMPARE(f.settled(), none);
}

void TestListBox::programmaticSelectionIsSilent() {
    Fixture f;
    // Covers two routes from code: the current row and an item's own selected flag.
    f.list.setCurrentRow(3);
    f.list.setCurrentRow(0);
    f.list.item(2)->setSelected(true);
    QCOMPARE(f.settled(), none);
}

void TestListBox::keyboardSelectionClicks() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    f.list.setCurrentRow(0);
    QTest::keyClick(&f.list, Qt::Key_Down);
    QCOMPARE(f.list.currentRow(), 1);
    QCOMPARE(f.settled(), oneClick);
    QTest::keyClick(&f.list, Qt::Key_End);
    QCOMPARE(f.list.currentRow(), 4);
    // The record is cumulative, so 2 means one Click for End, although it jumped three lines.
    QCOMPARE(f.settled().size(), 2);
    // At the last line a further Down selects nothing new.
    QTest::keyClick(&f.list, Qt::Key_Down);
    QCOMPARE(f.settled().size(), 2);
    QCOMPARE(f.list.selectedItems().size(), 1);
}

void TestListBox::doubleClickGivesClickThenDblClick() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    f.doubleClick(f.line(1));
    const QStringList expected{QStringLiteral("Click"), QStringLiteral("DblClick")};
    // The two presses give a single Click, and it comes before DblClick.
    QCOMPARE(f.settled(), expected);
    QCOMPARE(f.list.currentRow(), 1);

    // The same again once the first one was delivered.
    f.doubleClick(f.line(1));
    QCOMPARE(f.settled(), expected + expected);
}

void TestListBox::doubleClickAfterClickOnAnotherLine() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    QTest::mouseClick(f.surface(), Qt::LeftButton, {}, f.line(0));
    f.doubleClick(f.line(3));
    const QStringList expected{QStringLiteral("Click"), QStringLiteral("Click"),
                               QStringLiteral("DblClick")};
    QCOMPARE(f.settled(), expected);
    QCOMPARE(f.list.currentRow(), 3);
}

// Returns the result of qExec, which is 0 when the tests pass. No QApplication is made here, so
// one must exist before the call, because Fixture builds widgets.
int runListBoxTests(int argc, char** argv) {
    TestListBox t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_listbox.moc"
