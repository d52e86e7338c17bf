// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Controls.h"
#include "Station.h"
#include "ViewerProbe.h"
#include "player/PageRendering.h"
#include "player/ViewerMenu.h"
#include "ui/ErrorBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

namespace {

// In milliseconds, and an upper limit only: the waiting macros go on as soon as their condition
// holds.
constexpr int kPageWait = 10000;

// The order is part of the contract: the tests pick entries by index (0 back, 1 forward, 2 copy, 3
// select all, 4 print) and compare the whole list with the menu's.
const QStringList kEntries = {QStringLiteral("Page précédente"), QStringLiteral("Page suivante"),
                              QStringLiteral("Copier"), QStringLiteral("Tout sélectionner"),
                              QStringLiteral("Imprimer la page")};

// The entries of a menu, separators left out.
QList<QAction*> entries(const QMenu* menu) {
    QList<QAction*> found;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) found << action;
    return found;
}

QStringList texts(const QMenu* menu) {
    QStringList found;
    for (const QAction* action : entries(menu))
        found << action->text();
    return found;
}

// The states come in the same order as texts(), so position i here belongs to kEntries[i] as long
// as the menu matches that list.
QList<bool> enabled(const QMenu* menu) {
    QList<bool> found;
    for (const QAction* action : entries(menu))
        found << action->isEnabled();
    return found;
}

// Returns null when no entry has this text, so a caller that triggers the result directly counts
// on the entry being there.
QAction* entry(const QMenu* menu, const QString& text) {
    for (QAction* action : entries(menu))
        if (action->text() == text) return action;
    return nullptr;
}

// The caller owns the menu through the returned pointer. The tests build a new one after each
// change of the view instead of reading the states of an old one.
std::unique_ptr<QMenu> menuOf(QWebEngineView* view, std::function<void()> print = {}) {
    return std::unique_ptr<QMenu>(player::buildViewerMenu(view, std::move(print), nullptr));
}

// Chooses "Print to file" in the next print dialog, with this output file.
void printToFileOnceAsked(const QString& pdf) {
    // Polling copes with a dialog that takes a while to open, and the ticks are still delivered
    // inside the dialog's event loop while the caller is blocked in it.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, pdf] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            // Stopped before accept(), which may run further events, so a later tick cannot accept
            // a second dialog. The timer is emitting its own signal here, so it is deleted later
            // and not at once.
            poll->stop();
            poll->deleteLater();
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                name->setText(pdf);
            dialog->accept();
        }
    });
    poll->start(20);
}

} // namespace

// Each test starts its own station on the shared folder_, between init and cleanup; only the two
// pages written by initTestCase are common to them.
class TestViewerMenu : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Messages given to the error presenter during a test are gathered here, and cleanup fails the
    // test if there are any.
    QStringList errors_;
    // The working folder noted before the first station starts; cleanup returns to it so that no
    // test hands a changed folder to the next.
    QString previousFolder_;

    QString path(const char* name) const { return folder_.filePath(QLatin1String(name)); }

    // A station showing `name`, whose text is `text`.
    Station stationShowing(const char* name, const QString& text) {
        Station s = startStationIn(folder_.path());
        s.form->AfficherPage(path(name));
        // The macro leaves with a plain return on failure, which does not compile in a function
        // returning a Station. In this void lambda it does, but a timeout only marks the test as
        // failed and the station is returned all the same.
        [&] {
            QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")), text,
                                      kPageWait);
        }();
        return s;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        writeFile(folder_.path(), QStringLiteral("home.htm"), page("HOME"));
        writeFile(folder_.path(), QStringLiteral("jaquette.htm"), page("JACKET"));
        previousFolder_ = QDir::currentPath();
    }
    void init() {
        errors_.clear();
        ui::setErrorPresenter([this](const QString& text) { errors_ << text; });
    }
    void cleanup() {
        // The presenter and the folder are put back before the check, since a failing QVERIFY
        // returns at once.
        ui::setErrorPresenter({});
        QDir::setCurrent(previousFolder_);
        QVERIFY(errors_.isEmpty());
    }

    // A kiosk's entries only, in French: nothing saves, shows the source,
    // inspects, opens a window or reloads.
    void onlyTheKioskEntries() {
        const Station s = startStationIn(folder_.path());
        const auto menu = menuOf(findControl<QWebEngineView>(*s.form, "WB"));
        QCOMPARE(texts(menu.get()), kEntries);
        // texts() reads the top level only, so a submenu could hide further entries from the
        // comparison above.
        for (const QAction* action : menu->actions())
            QVERIFY(action->menu() == nullptr);
        // A blank viewer: nowhere to go, nothing to copy.
        QCOMPARE(enabled(menu.get()), (QList<bool>{false, false, false, true, true}));
    }

    void backAndForwardFollowTheHistory() {
        const Station s = stationShowing("home.htm", QStringLiteral("HOME"));
        QWebEngineView* view = findControl<QWebEngineView>(*s.form, "WB");
        s.form->AfficherPage(path("jaquette.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(view), QStringLiteral("JACKET"), kPageWait);
        // The page's text and the view's history need not change at the same moment, so the
        // history is waited for on its own before the menu is built.
        QTRY_VERIFY_WITH_TIMEOUT(view->history()->canGoBack(), kPageWait);

        auto menu = menuOf(view);
        // Only the first two states are compared. The history is HOME then JACKET: on JACKET one
        // can go back but not forward, and after going back to HOME the pair is reversed.
        QCOMPARE(enabled(menu.get()).mid(0, 2), (QList<bool>{true, false}));
        entry(menu.get(), kEntries[0])->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(shownText(view), QStringLiteral("HOME"), kPageWait);

        menu = menuOf(view);
        QCOMPARE(enabled(menu.get()).mid(0, 2), (QList<bool>{false, true}));
        entry(menu.get(), kEntries[1])->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(shownText(view), QStringLiteral("JACKET"), kPageWait);
        QCOMPARE(enabled(menuOf(view).get()).mid(0, 2), (QList<bool>{true, false}));
    }

    void copyOnlyWhatIsSelected() {
        const Station s = stationShowing("jaquette.htm", QStringLiteral("JACKET"));
        s.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        QWebEngineView* view = findControl<QWebEngineView>(*s.form, "WB");
        auto menu = menuOf(view);
        QVERIFY(!entry(menu.get(), kEntries[2])->isEnabled());

        entry(menu.get(), kEntries[3])->trigger();
        // The selection is made in the page and reported back later, so it has to be waited for
        // before the next menu is built.
        QTRY_VERIFY_WITH_TIMEOUT(view->hasSelection(), kPageWait);
        menu = menuOf(view);
        QVERIFY(entry(menu.get(), kEntries[2])->isEnabled());
        // Emptied first, so that text from before cannot pass for the copy.
        QGuiApplication::clipboard()->clear();
        entry(menu.get(), kEntries[2])->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text().simplified(),
                                  QStringLiteral("JACKET"), kPageWait);
    }

    void printRunsTheGivenHandler() {
        const Station s = startStationIn(folder_.path());
        int prints = 0;
        const auto menu = menuOf(findControl<QWebEngineView>(*s.form, "WB"), [&] { ++prints; });
        entry(menu.get(), kEntries[4])->trigger();
        QCOMPARE(prints, 1);
        // Without a handler the entry does nothing.
        entry(menuOf(findControl<QWebEngineView>(*s.form, "WB")).get(), kEntries[4])->trigger();
    }

    // A right click on the page shows the kiosk's menu, never the browser's.
    void aRightClickShowsTheKioskMenu() {
        const Station s = stationShowing("jaquette.htm", QStringLiteral("JACKET"));
        s.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        // The web view hands input to an inner widget, its focus proxy; a click sent to the view
        // itself would not reach the page.
        QWidget* surface = findControl<QWebEngineView>(*s.form, "WB")->focusProxy();
        QVERIFY(surface);
        QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(20, 20));
        QMenu* menu = nullptr;
        // The condition also assigns, so menu holds the popup that ended the wait.
        QTRY_VERIFY_WITH_TIMEOUT(
            (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr, kPageWait);
        QCOMPARE(texts(menu), kEntries);
        // Becomes null when the menu is deleted, whereas the plain pointer would dangle after
        // close().
        QPointer<QMenu> shown(menu);
        menu->close();
        QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 5000); // deleted once closed
    }

    // "Imprimer la page" runs the print button's handler: the same dialog,
    // the same PDF file with the page's text.
    void printFromTheMenuIsThePrintButton() {
        const Station s = stationShowing("jaquette.htm", QStringLiteral("JACKET"));
        // The signal is emitted directly, without a click, and the popup is looked up at once: the
        // slot must have opened the menu without blocking by the time the emit returns.
        Q_EMIT findControl<QWebEngineView>(*s.form, "WB")
            ->customContextMenuRequested(QPoint(10, 10));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* print = entry(menu, kEntries[4]);
        QVERIFY(print);

        // The PDF goes to the folder offered: with no Documents or Desktop
        // folder in this test's home, the temporary folder.
        const QString pdf = QDir::temp().filePath(QStringLiteral("vellacor-viewermenu.pdf"));
        QFile::remove(pdf);
        QSignalSpy done(s.form.get(), &TPlayerForm::printingDone);
        // Only the bare file name is typed, so the file turns up at the path in pdf only if the
        // dialog really offers the temporary folder.
        printToFileOnceAsked(QFileInfo(pdf).fileName());
        print->trigger();
        QVERIFY(done.count() == 1 || done.wait(kPageWait));
        QCOMPARE(done.first().first().toBool(), true);
        QProcess text;
        // Needs the pdftotext program on the PATH; the dash sends the text to standard output. If
        // it cannot start, waitForFinished returns false and the test fails.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(10000));
        // Removed before the text is checked, so a failed check leaves no file behind.
        QFile::remove(pdf);
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("JACKET")));
        // The entry was triggered from code and not by a click, so the popup may still be open.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
};

int main(int argc, char* argv[]) {
    // A home of the test's own, with no Documents or Desktop folder: a PDF is
    // offered in the temporary folder.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    // Without XDG_CONFIG_HOME the configuration is looked for below the new home, so the user's
    // own list of Documents and Desktop folders is not read.
    for (const char* name : {"XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR", "XDG_CONFIG_HOME"})
        qunsetenv(name);
    // Qt wants this attribute set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication application(argc, argv);
    TestViewerMenu test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewermenu.moc"
