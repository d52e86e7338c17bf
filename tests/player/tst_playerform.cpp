// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Controls.h"
#include "Station.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"
#include "player/Tiling.h"
#include "ui/ErrorBox.h"
#include "widgets/Bevel.h"
#include "widgets/ImageBox.h"
#include "widgets/Label.h"
#include "widgets/ListBox.h"
#include "widgets/Panel.h"
#include "widgets/SpeedButton.h"
#include "widgets/StaticText.h"

#include <QApplication>
#include <QPainter>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSlider>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

namespace {

// A main window laid out for the given screen, started in the current folder.
Station startStation(QSize screen, bool failInit = false) {
    return startStationIn(QDir::currentPath(), screen, failInit);
}

// Finds a control of any class by its object name. A wrong name ends the whole run instead of
// returning null, so callers use the result without checking it.
QWidget* control(const Station& station, const char* name) {
    auto* w = station.form->findChild<QWidget*>(QString::fromLatin1(name));
    if (!w) qFatal("no control named %s", name);
    return w;
}

// Counts close events that reach a window while it is shown.
class CloseWatcher : public QObject {
public:
    int visibleWhenClosed = 0;

protected:
    // A filter sees the event before the window handles it, so isVisible() still tells the state
    // from before the close. The result is false to let the close go on as usual. The cast holds
    // because the filter is only installed on the main window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && static_cast<QWidget*>(watched)->isVisible())
            ++visibleWhenClosed;
        return false;
    }
};

} // namespace

// Checks the main window: its layout, design values, pictures, start-up commands, tiled
// background, and the quit and minimise buttons. Tests that need a window start a station of their
// own, so none depends on what an earlier one did to its controls. station.commands lists what was
// sent to the sound engine, and errors_ what would have been shown to the pupil.
class TestPlayerForm : public QObject {
    Q_OBJECT

    QStringList errors_;

private Q_SLOTS:
    // Qt Test calls this before every test and every data row, so errors_ holds only the messages
    // of the current one. cleanup() takes the presenter away again, since it points to this
    // object.
    void init() {
        errors_.clear();
        ui::setErrorPresenter([this](const QString& text) { errors_ << text; });
    }
    void cleanup() { ui::setErrorPresenter({}); }

    // Positions are relative to the parent control, not to the screen. The right and bottom edges
    // follow the screen with a margin of 24: Pweb is 1024 - 304 - 24 = 696 wide and 768 - 86 - 24
    // = 658 high, and on the small screen 312 by 370. Panel3 follows the height in the same way,
    // and the list inside it stays 40 lower in height than the panel: 566 for 606, 278 for 318.
    void layoutFollowsTheScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        const QSize large(1024, 768);
        const QSize small(640, 480);
        auto row = [](const char* tag, QSize s, const char* n, QRect r) {
            QTest::newRow(tag) << s << QString::fromLatin1(n) << r;
        };
        row("1024 Label1", large, "Label1", {304, 10, 672, 40});
        row("1024 Label2", large, "Label2", {305, 11, 671, 40});
        row("1024 Panel3", large, "Panel3", {24, 138, 257, 606});
        row("1024 ListeTitres", large, "ListeTitres", {5, 32, 244, 566});
        row("1024 Pweb", large, "Pweb", {304, 86, 696, 658});
        row("1024 Panel2", large, "Panel2", {304, 60, 696, 27});
        // The four buttons are placed from the right edge of a bar 696 wide: 696 - 25 = 671 for
        // the first, then 33 less for each next one, 638, 605 and 572. With a bar of 312 the same
        // steps give 287, 254, 221 and 188.
        row("1024 bquitter", large, "bquitter", {671, 1, 25, 25});
        row("1024 Bmini", large, "Bmini", {638, 1, 25, 25});
        row("1024 Aide", large, "Aide", {605, 1, 25, 25});
        row("1024 Binfos", large, "Binfos", {572, 1, 25, 25});
        // These three keep their place on the large screen; the steps that follow the screen size
        // must leave them alone.
        row("1024 Panel1 unmoved", large, "Panel1", {24, 26, 257, 113});
        row("1024 BAG unmoved", large, "BAG", {1, 1, 25, 25});
        row("1024 Bj unmoved", large, "Bj", {243, 1, 25, 25});
        row("640 Label1", small, "Label1", {304, 10, 288, 40});
        row("640 Label2", small, "Label2", {305, 11, 287, 40});
        row("640 Panel3", small, "Panel3", {24, 138, 257, 318});
        row("640 ListeTitres", small, "ListeTitres", {5, 32, 244, 278});
        row("640 Pweb", small, "Pweb", {304, 86, 312, 370});
        row("640 Panel2", small, "Panel2", {304, 60, 312, 27});
        row("640 bquitter", small, "bquitter", {287, 1, 25, 25});
        row("640 Bmini", small, "Bmini", {254, 1, 25, 25});
        // No minimum sizes: Aide and Binfos land over the jacket and mail buttons.
        row("640 Aide over Bj", small, "Aide", {221, 1, 25, 25});
        // Nothing stops the row of buttons from running into the ones on the left: Aide covers 221
        // to 245 while Bj starts at 243. The overlap is part of the expected layout, so a change
        // that pushes the buttons apart fails here.
        row("640 Binfos over mail", small, "Binfos", {188, 1, 25, 25});
    }
    void layoutFollowsTheScreen() {
        QFETCH(QSize, screen);
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        const Station station = startStation(screen);
        // The window must cover the screen exactly; the other figures are derived from this size.
        QCOMPARE(station.form->geometry(), QRect(QPoint(0, 0), screen));
        QCOMPARE(control(station, name.toLatin1().constData())->geometry(), geometry);
    }

    void viewerFillsItsFrame() {
        const Station station = startStation({640, 480});
        station.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(station.form.get(), 5000));
        // The frame Pweb is 312 by 370 on this screen, and the viewer leaves one pixel free on
        // each side: 312 - 2 = 310 and 370 - 2 = 368. The size is waited for, as it may only
        // settle once the window is on screen.
        QTRY_COMPARE_WITH_TIMEOUT(findControl<QWebEngineView>(*station.form, "WB")->geometry(),
                                  QRect(1, 1, 310, 368), 5000);
    }

    // A web view drawn through OpenGL would make the whole window composed
    // through OpenGL at every repaint (software rendering on machines
    // without a GPU); the page is drawn as a plain raster part instead.
    void windowWithItsPageStaysRaster() {
        const Station station = startStation({640, 480});
        station.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(station.form.get(), 5000));
        // The web view makes its inner quick widget some time after it is shown. Without this wait
        // the loop below could run over an empty list and pass without checking anything.
        QTRY_VERIFY_WITH_TIMEOUT(!findControl<QWebEngineView>(*station.form, "WB")
                                      ->findChildren<QQuickWidget*>()
                                      .isEmpty(),
                                 5000);
        for (auto* view :
             findControl<QWebEngineView>(*station.form, "WB")->findChildren<QQuickWidget*>()) {
            // Checked first because the next line goes through this pointer.
            QVERIFY(view->quickWindow()->rendererInterface());
            QCOMPARE(view->quickWindow()->rendererInterface()->graphicsApi(),
                     QSGRendererInterface::Software);
        }
        // Where the platform composes windows through OpenGL (not offscreen),
        // a view drawn through OpenGL turns the window's surface to OpenGL.
        QCOMPARE(station.form->windowHandle()->surfaceType(), QSurface::RasterSurface);
    }

    void titlesAreCentredBlackOverWhite() {
        const Station station = startStation({1024, 768});
        for (auto* label : {findControl<widgets::Label>(*station.form, "Label1"),
                            findControl<widgets::Label>(*station.form, "Label2")}) {
            QCOMPARE(label->text(), QStringLiteral("Vellacor Anglais"));
            // Only the horizontal part of the alignment is compared; the vertical part is left
            // open.
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            QCOMPARE(label->font().family(), QStringLiteral("Arial"));
            QCOMPARE(label->font().pixelSize(), 35);
            QVERIFY(label->font().bold());
            QVERIFY(label->font().italic());
        }
        QCOMPARE(findControl<widgets::Label>(*station.form, "Label1")->textColor(),
                 QColor(Qt::black));
        QCOMPARE(findControl<widgets::Label>(*station.form, "Label2")->textColor(),
                 QColor(Qt::white));
        // The black title is drawn over its white copy.
        const QObjectList& children = station.form->children();
        // Qt draws sibling widgets in the order of the children list, later ones on top. Label2,
        // the white copy, must therefore come first. It sits one pixel lower and to the right, so
        // it shows as an edge around the black text; the other way round the white would cover the
        // black.
        QVERIFY(children.indexOf(findControl<widgets::Label>(*station.form, "Label2")) <
                children.indexOf(findControl<widgets::Label>(*station.form, "Label1")));
        QVERIFY(station.form->windowTitle().isEmpty());
        QVERIFY(station.form->windowFlags() & Qt::FramelessWindowHint);
    }

    // The window is not shown here: these values must already be in place once the station has
    // started.
    void designValues() {
        const Station station = startStation({1024, 768});
        TPlayerForm& f = *station.form;
        QCOMPARE(f.palette().color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(findControl<widgets::Panel>(f, "Panel2")->color(), QColor(192, 192, 192));
        QCOMPARE(findControl<widgets::Label>(f, "Label6")->text(),
                 QStringLiteral("Choisis un album"));
        QCOMPARE(findControl<widgets::Label>(f, "Label6")->font().pixelSize(), 21);
        QCOMPARE(findControl<widgets::Label>(f, "Label6")->textColor(), QColor(128, 0, 0));
        QCOMPARE(findControl<widgets::Label>(f, "Label6")->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QCOMPARE(findControl<widgets::StaticText>(f, "TimecodeText")->text(),
                 QStringLiteral("00:00:00"));
        QCOMPARE(findControl<widgets::StaticText>(f, "DurationText")->text(),
                 QStringLiteral("00:00:00"));
        QCOMPARE(findControl<widgets::StaticText>(f, "TimecodeText")->font().family(),
                 QStringLiteral("Courier New"));
        QCOMPARE(findControl<widgets::StaticText>(f, "TimecodeText")->font().pixelSize(), 19);
        QCOMPARE(findControl<widgets::StaticText>(f, "DurationText")->font().pixelSize(), 13);
        QVERIFY(findControl<widgets::StaticText>(f, "DurationText")->font().bold());
        // The same 80 is the last number of the volume command expected in startUpSequence, so the
        // slider and the engine start in agreement. Changing one means changing the other.
        QCOMPARE(findControl<QSlider>(f, "MasterTrackBar")->value(), 80);
        QCOMPARE(findControl<QSlider>(f, "MasterTrackBar")->maximum(), 100);
        QCOMPARE(findControl<QSlider>(f, "MasterTrackBar")->pageStep(), 2);
        // Taken by a click as in the design, and reached by Tab as well.
        QCOMPARE(findControl<QSlider>(f, "MasterTrackBar")->focusPolicy(), Qt::StrongFocus);
        QVERIFY(findControl<QSlider>(f, "MasterTrackBar")->isEnabled());
        QCOMPARE(findControl<widgets::ListBox>(f, "ListeTitres")->font().pixelSize(), 13);
        QVERIFY(findControl<widgets::ListBox>(f, "ListeTitres")->font().bold());
        QCOMPARE(findControl<widgets::ListBox>(f, "ListeTitres")->palette().color(QPalette::Text),
                 QColor(0, 0, 255));
        QCOMPARE(findControl<widgets::SpeedButton>(f, "Aide")->text(), QStringLiteral("?"));
        QCOMPARE(findControl<widgets::SpeedButton>(f, "Aide")->textColor(), QColor(0, 0, 128));
        QCOMPARE(findControl<widgets::SpeedButton>(f, "bquitter")->text(), QStringLiteral("X"));
        QCOMPARE(findControl<widgets::SpeedButton>(f, "Bmini")->text(), QStringLiteral("_"));
        QCOMPARE(findControl<widgets::SpeedButton>(f, "Bmini")->font().pixelSize(), 21);
    }

    void listRowsAreSixteenPixels() {
        const Station station = startStation({1024, 768});
        findControl<widgets::ListBox>(*station.form, "ListeTitres")
            ->addItems({QStringLiteral("One"), QStringLiteral("Two")});
        station.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(station.form.get(), 5000));
        auto* list = findControl<widgets::ListBox>(*station.form, "ListeTitres");
        // Measured once the window is exposed, so that the list has laid out its rows. The second
        // check is on the distance between two tops, which also rules out a gap between rows.
        QCOMPARE(list->visualItemRect(list->item(0)).height(), 16);
        QCOMPARE(list->visualItemRect(list->item(1)).top(),
                 list->visualItemRect(list->item(0)).top() + 16);
    }

    // Two groups of names share one test: the first must stay hidden after the window is shown,
    // the second must appear with it. The second group also keeps the test honest, since a window
    // that showed nothing would satisfy the first.
    void hiddenControlsNeverShow_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("visible");
        for (const char* n : {"ThumbNormalImage", "ThumbHighlightedImage", "TrackImage",
                              "Imlecture", "ImPause", "ListeD", "Listemp3"})
            QTest::newRow(n) << QString::fromLatin1(n) << false;
        for (const char* n : {"ThumbClickedImage", "Image1", "BSA", "Binfos", "Bj", "ListeTitres"})
            QTest::newRow(n) << QString::fromLatin1(n) << true;
    }
    void hiddenControlsNeverShow() {
        QFETCH(QString, name);
        QFETCH(bool, visible);
        const Station station = startStation({640, 480});
        // isVisible() is false for a control as long as its window is hidden, so the rows
        // expecting true need this call. There is no need to wait for exposure, because show()
        // sets the state at once.
        station.form->show();
        QCOMPARE(control(station, name.toLatin1().constData())->isVisible(), visible);
    }

    // The sizes are those of the pictures loaded, not of the controls holding them, so a missing
    // picture is noticed even in controls that stay hidden.
    void pictures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        auto row = [](const char* n, QSize s) { QTest::newRow(n) << QString::fromLatin1(n) << s; };
        row("ThumbNormalImage", {30, 38});
        row("ThumbClickedImage", {30, 38});
        row("ThumbHighlightedImage", {30, 38});
        row("TrackImage", {240, 39});
        row("Imlecture", {19, 19});
        row("ImPause", {19, 19});
        row("Image1", {29, 29});
    }
    void pictures() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const Station station = startStation({1024, 768});
        // The lookup asks for the class as well as the name: a control of another class gives
        // null, which the next line reports as a failure.
        auto* image = station.form->findChild<widgets::ImageBox*>(name);
        QVERIFY(image);
        QCOMPARE(image->picture().size(), size);
    }

    void glyphsAndHints_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QSize>("glyph");
        auto row = [](const char* n, const char* hint, QSize glyph) {
            QTest::newRow(n) << QString::fromLatin1(n) << QString::fromUtf8(hint) << glyph;
        };
        // The design's hints, with the key of the button where it has one.
        row("LecturePiste", "Ecouter le titre sélectionné (Espace)", {19, 19});
        row("ArretPiste", "Arrêt de la lecture (S)", {19, 19});
        row("BAG", "Sommaire général", {20, 19});
        row("BSA", "Sommaire article", {16, 15});
        row("SpeedButton3", "Page précédente", {16, 16});
        row("SpeedButton4", "Page suivante", {16, 16});
        row("SpeedButton7", "Mise en page", {20, 20});
        row("SpeedButton6", "Imprimer la page", {16, 16});
        row("SpeedButton5", "Ecrire aux auteurs", {16, 16});
        row("Bj", "Imprimer la jaquette du cédérom", {20, 20});
        row("Binfos", "A propos", {20, 20});
        // A size of 0 by 0 means no glyph. These last three buttons show a text instead: ?, _ and
        // X, as checked in designValues.
        row("Aide", "A propos", {0, 0});
        row("Bmini", "Réduire", {0, 0});
        row("bquitter", "Quitter", {0, 0});
    }
    void glyphsAndHints() {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QFETCH(QSize, glyph);
        const Station station = startStation({1024, 768});
        auto* button = station.form->findChild<widgets::SpeedButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->glyph().size(), glyph);
        // The cursor and the 25 by 25 size are the same for all these buttons, so they are not
        // columns of the table.
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(button->size(), QSize(25, 25));
    }

    void bevelsAndLabelsShowNoHint() {
        const Station station = startStation({1024, 768});
        for (auto* w :
             std::initializer_list<QWidget*>{findControl<widgets::Bevel>(*station.form, "Bevel1"),
                                             findControl<widgets::Bevel>(*station.form, "Bevel2"),
                                             findControl<widgets::Bevel>(*station.form, "Bevel3"),
                                             findControl<widgets::Label>(*station.form, "Label1"),
                                             findControl<widgets::Label>(*station.form, "Label2"),
                                             findControl<widgets::Label>(*station.form, "Label6")})
            QVERIFY2(w->toolTip().isEmpty(), qPrintable(w->objectName()));
        QCOMPARE(findControl<widgets::Bevel>(*station.form, "Bevel2")->geometry(),
                 QRect(224, 2, 9, 25));
        QCOMPARE(findControl<widgets::Panel>(*station.form, "Panel2")->cursor().shape(),
                 Qt::PointingHandCursor);
    }

    // Starts in an empty temporary folder, so there is no settings file and the built-in values
    // apply. The window must start without an error and send its two commands in this order, and
    // nothing else.
    void startUpSequence() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString previous = QDir::currentPath();
        // startStation takes the current folder as its base, so the folder is changed just before
        // it and put back right after, ahead of the checks, because a failing check leaves the
        // method at once.
        QVERIFY(QDir::setCurrent(folder.path()));
        const Station station = startStation({1024, 768});
        QDir::setCurrent(previous);
        // The temporary folder may be reached through a symbolic link, while the current folder is
        // reported with links resolved; canonicalPath brings both to the same form.
        QCOMPARE(station.form->baseFolder(),
                 QDir(folder.path()).canonicalPath() + QLatin1Char('/'));
        QCOMPARE(int(station.form->listening().state()), 0);
        QCOMPARE(*station.commands, QStringList({QStringLiteral("Init"),
                                                 QStringLiteral("SetOutputVolume(50,100,80)")}));
        QVERIFY(errors_.isEmpty());
        QVERIFY(station.form->articlePage().isEmpty());
    }

    void failingStepEndsTheSequenceAndTheWindowStillShows() {
        // The second argument makes Init fail. Init is still recorded, so the list of commands
        // tells how far the sequence went.
        const Station station = startStation({1024, 768}, true);
        // Plain French for the pupil, the engine's words for the teacher.
        QCOMPARE(errors_, QStringList{QStringLiteral("Le son ne peut pas démarrer. Préviens ton "
                                                     "professeur.\nAudio engine unavailable")});
        // There is no volume command after Init, unlike in startUpSequence: the failure ended the
        // sequence there.
        QCOMPARE(*station.commands, QStringList{QStringLiteral("Init")});
        // The steps before the failure have run.
        QCOMPARE(station.form->geometry(), QRect(0, 0, 1024, 768));
        station.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(station.form.get(), 5000));
    }

    void tiling_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        // Each count is the whole-number quotient plus one: 1024 / 100 gives 10, so 11 columns,
        // and 768 / 50 gives 15, so 16 rows. The extra tile covers the strip that is left over at
        // the edge.
        QTest::newRow("100x50 on 1024x768") << QSize(100, 50) << QSize(1024, 768) << 16 << 11;
        QTest::newRow("exact fit adds a row and column past the edge")
            << QSize(64, 64) << QSize(128, 64) << 2 << 3;
        // Both quotients are 0, and the one added still gives a single tile that covers the area.
        QTest::newRow("larger than the screen") << QSize(2000, 1000) << QSize(1024, 768) << 1 << 1;
        // A width or height of zero must give no tiles at all; it can neither be divided by nor
        // ever fill the area.
        QTest::newRow("empty picture") << QSize(0, 0) << QSize(1024, 768) << 0 << 0;
        QTest::newRow("zero width") << QSize(0, 50) << QSize(1024, 768) << 0 << 0;
        QTest::newRow("zero height") << QSize(100, 0) << QSize(1024, 768) << 0 << 0;
    }
    void tiling() {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(int, rows);
        QFETCH(int, columns);
        const std::vector<QPoint> tiles = tileOrigins(picture, area);
        QCOMPARE(int(tiles.size()), rows * columns);
        // Without tiles there is no front() or back() to look at, so the empty rows end here.
        if (tiles.empty()) return;
        QCOMPARE(tiles.front(), QPoint(0, 0));
        // For the 100x50 picture with 11 columns and 16 rows the last tile starts at (1000, 750),
        // still inside the 1024x768 area.
        QCOMPARE(tiles.back(),
                 QPoint((columns - 1) * picture.width(), (rows - 1) * picture.height()));
        // Rows top to bottom, columns left to right.
        if (columns > 1) QCOMPARE(tiles[1], QPoint(picture.width(), 0));
    }

    void backgroundIsTiledBehindTheControls() {
        QTemporaryDir folder;
        QImage tile(10, 10, QImage::Format_RGB32);
        // A green tile with one red pixel in its corner: red shows up only where a tile begins, so
        // single pixels are enough to tell where the tiles lie. BMP keeps the colours exactly,
        // which the comparisons below need.
        tile.fill(QColor(10, 200, 30));
        tile.setPixel(0, 0, qRgb(250, 0, 0));
        QVERIFY(tile.save(folder.filePath(QStringLiteral("fond.bmp")), "BMP"));
        // Written before the station starts, since the background must be there without a further
        // call.
        writeFile(folder.path(), QStringLiteral("lurn.ini"), "[General]\nimage_fond=fond.bmp\n");
        Station station = startStationIn(folder.path(), {640, 480});
        QVERIFY(station.form->background().has_value());
        // grab() draws the window and its controls into a picture without showing it.
        const QImage shot = station.form->grab().toImage();
        // (5, 5) lies inside the first tile, away from its corner and from the controls, so it is
        // green. (20, 0) begins the third tile of the first row, and (630, 470) the last one on a
        // 640x480 screen, so both are red.
        QCOMPARE(shot.pixelColor(5, 5), QColor(10, 200, 30));
        QCOMPARE(shot.pixelColor(20, 0), QColor(250, 0, 0));
        QCOMPARE(shot.pixelColor(630, 470), QColor(250, 0, 0));
        // Panels hide the background under them.
        QCOMPARE(shot.pixelColor(26, 300), QColor(192, 192, 192));

        // The settings are loaded again without image_fond while the window is alive. The old
        // picture must be dropped, not kept, and the plain grey of the window must come back.
        writeFile(folder.path(), QStringLiteral("lurn.ini"), "[General]\n");
        station.form->ChargerReglages();
        QVERIFY(!station.form->background().has_value());
        const QImage plain = station.form->grab().toImage();
        QCOMPARE(plain.pixelColor(5, 5), QColor(192, 192, 192));
    }

    void quitFadesThenClosesAndResetsTheOutput() {
        Station station = startStation({640, 480});
        station.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(station.form.get(), 5000));
        CloseWatcher closes;
        // Installed before the click so that no close event can be missed.
        station.form->installEventFilter(&closes);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(findControl<widgets::SpeedButton>(*station.form, "bquitter"),
                          Qt::LeftButton);
        // Still visible right after the click: the fade runs through the event loop and does not
        // hold up the button's handler.
        QVERIFY(station.form->isVisible());
        // Closed while still shown: that is what ends the application.
        QTRY_COMPARE_WITH_TIMEOUT(closes.visibleWhenClosed, 1, 5000);
        QVERIFY(!station.form->isVisible());
        // The bound is a little under one second, to leave room for timers that fire slightly
        // early. The clock was started before the click, so the time cannot come out too short.
        QVERIFY2(clock.elapsed() >= 900, "the fade lasts about a second");
        // Closing the window does not reset the output; destroying it does. The form is therefore
        // released by hand below, and the commands are read afterwards, which works because
        // Station keeps the list apart from the form.
        QVERIFY(!station.commands->contains(QStringLiteral("OutputReset")));
        station.form.reset();
        QCOMPARE(station.commands->last(), QStringLiteral("OutputReset"));
    }

    void minimiseLeavesPlaybackAlone() {
        Station station = startStation({640, 480});
        station.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(station.form.get(), 5000));
        // Counted just before the click, so that the commands sent at start-up do not matter: any
        // command caused by minimising, such as a pause or a stop, would change the number.
        const int sent = int(station.commands->size());
        QTest::mouseClick(findControl<widgets::SpeedButton>(*station.form, "Bmini"),
                          Qt::LeftButton);
        // Waited for, because the platform may report the new state some time after the click has
        // been handled.
        QTRY_VERIFY_WITH_TIMEOUT(station.form->windowState() & Qt::WindowMinimized, 5000);
        QCOMPARE(station.commands->size(), sent);
    }
};

// Written out instead of using a Qt Test macro because two calls have to come before QApplication:
// the shared OpenGL contexts, which Qt reads when the application is created, and the choice of
// software drawing for pages, on which windowWithItsPageStaysRaster depends.
int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication application(argc, argv);
    TestPlayerForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_playerform.moc"
