// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A session of the viewer writes nothing under $HOME nor in the content folder.
#include "Controls.h"
#include "Station.h"
#include "ViewerProbe.h"
#include "player/PageRendering.h"
#include "ui/ErrorBox.h"
#include "widgets/SpeedButton.h"

#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Every entry below a folder with its size and modification time.
QStringList snapshot(const QString& root) {
    QStringList entries;
    // Hidden entries count too, since a browser profile or cache usually sits in a dot folder and
    // would otherwise be written unnoticed.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries << QStringLiteral("%1 %2 %3")
                       .arg(info.filePath())
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order, so two lists of the same tree compare equal only once
    // sorted.
    entries.sort();
    return entries;
}

// Set before the application starts, so nothing can have used the real one.
QString g_home;

} // namespace

class TestViewerDisk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Takes both snapshots, runs a whole session in an inner block, then takes them again. It
    // relies on main having pointed HOME at an empty folder.
    void sessionWritesNothing() {
        QTemporaryDir content;
        QVERIFY(content.isValid());
        writeFile(content.path(), QStringLiteral("lurn.ini"),
                  "[General]\npage_accueil=home.htm\npage_infos=infos.htm\n");
        // The script stores a value and a cookie on purpose, so that a profile kept on disk would
        // have something to write.
        writeFile(content.path(), QStringLiteral("home.htm"),
                  page("HOME", "<script>localStorage.setItem('k','v');"
                               "document.cookie='a=b';</script>"));
        writeFile(content.path(), QStringLiteral("infos.htm"), page("INFOS"));
        // Taken after the three files are written, so the fixtures themselves do not count as a
        // change.
        const QStringList before = snapshot(content.path());
        const QStringList homeBefore = snapshot(g_home);

        // QFAIL returns from the lambda only: the test is marked as failed while the session goes
        // on.
        ui::setErrorPresenter([](const QString& text) { QFAIL(qPrintable(text)); });
        {
            // The station lives in this block alone, so whatever it writes while closing is on
            // disk before the second snapshots.
            Station s = startStationIn(content.path());
            s.form->show();
            QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
            QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                      QStringLiteral("HOME"), 10000);
            // Its storage in a private folder, and still nothing kept.
            QVERIFY(
                findControl<QWebEngineView>(*s.form, "WB")->page()->profile()->isOffTheRecord());
            QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "Binfos"), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                      QStringLiteral("INFOS"), 10000);
            QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "SpeedButton3"),
                              Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                      QStringLiteral("HOME"), 10000);

            // The PDF goes to the folder offered: with no Documents or Desktop
            // folder in this home, the temporary folder.
            const QString pdf = QDir::temp().filePath(QStringLiteral("vellacor-viewerdisk.pdf"));
            // A file left by an earlier run would satisfy the existence check below.
            QFile::remove(pdf);
            QSignalSpy done(s.form.get(), &TPlayerForm::printingDone);
            // Armed before the click, because a modal dialog may keep mouseClick from returning;
            // the timer then fires inside the dialog's own event loop.
            QTimer::singleShot(200, [pdf] {
                auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                    name->setText(pdf);
                dialog->accept();
            });
            QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "SpeedButton6"),
                              Qt::LeftButton);
            // The signal may already have come during the click, and wait() counts only new ones,
            // hence the test of the count first.
            QVERIFY(done.count() == 1 || done.wait(10000));
            QVERIFY(QFileInfo::exists(pdf));
            QFile::remove(pdf);
        }
        ui::setErrorPresenter({});

        // Modification times are compared as well, so rewriting a file with the same content also
        // fails.
        QCOMPARE(snapshot(content.path()), before);
        QCOMPARE(snapshot(g_home), homeBefore);
        // An entry made before the first snapshot would be in both lists and compare equal; the
        // home must therefore have been empty from the start.
        QVERIFY2(homeBefore.isEmpty(), qPrintable(homeBefore.join(u'\n')));
    }
};

int main(int argc, char* argv[]) {
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    g_home = home.path();
    qputenv("HOME", g_home.toLocal8Bit());
    // These variables take precedence over the defaults below HOME; if one stayed set, writes
    // could land outside the folder being watched.
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication application(argc, argv);
    TestViewerDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewerdisk.moc"
