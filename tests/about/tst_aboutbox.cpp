// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AboutFixture.h"
#include "about/Credits.h"
#include "about/Descrambler.h"
#include "content/Text.h"
#include "widgets/Panel.h"
#include "widgets/SpeedButton.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int kWaitMs = 10000;

// Receives the links handed to the desktop.
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> links;
public Q_SLOTS:
    void open(const QUrl& url) { links << url; }
};

// Every recorded top is two pixels above the one before, or back at `h` after `-h`.
bool stepsOfTwo(const QList<int>& tops, int h) {
    for (qsizetype i = 1; i < tops.size(); ++i) {
        const int expected = tops[i - 1] - 2 < -h ? h : tops[i - 1] - 2;
        if (tops[i] != expected) return false;
    }
    return true;
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        // No test leaves a scroller behind for the next one.
        QTRY_COMPARE_WITH_TIMEOUT(MoveTimer::runningCount(), 0, kWaitMs);
    }

    void design() {
        TFap box;
        QVERIFY(!box.isVisible());
        QCOMPARE(box.objectName(), QStringLiteral("Fap"));
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(box.isWindow());
        QCOMPARE(box.size(), QSize(305, 208));
        QCOMPARE(box.palette().color(QPalette::Window), QColor(0, 128, 128));

        QCOMPARE(box.P1->geometry(), QRect(8, 8, 289, 161));
        QCOMPARE(box.P1->bevelOuter(), widgets::Panel::BevelCut::None);
        QCOMPARE(box.P1->color(), QColor(0, 0, 0)); // maroon in the design, black once created
        QCOMPARE(box.Gen->parentWidget(), box.P1);
        QCOMPARE(box.Gen->geometry(), QRect(0, 0, 289, 161));
        QVERIFY(box.Gen->isReadOnly());
        QCOMPARE(box.Gen->frameShape(), QFrame::NoFrame);
        QCOMPARE(box.Gen->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box.Gen->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box.Gen->lineWrapMode(), QTextEdit::WidgetWidth);
        QVERIFY(!(box.Gen->focusPolicy() & Qt::TabFocus));
        QCOMPARE(box.Gen->font().pixelSize(), 16);
        QCOMPARE(box.Gen->font().families().first(), QStringLiteral("Gen"));
        QCOMPARE(box.Gen->palette().color(QPalette::Base), QColor(0, 0, 0));
        QCOMPARE(box.Gen->palette().color(QPalette::Text), QColor(255, 255, 0));
        for (QTextBlock b = box.Gen->document()->begin(); b.isValid(); b = b.next())
            QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        struct Button {
            widgets::SpeedButton* button;
            QRect geometry;
            QString caption;
        };
        for (const Button& b :
             {Button{box.SpeedButton1, QRect(224, 176, 73, 25), QStringLiteral("FERMER")},
              Button{box.SpeedButton2, QRect(8, 184, 97, 17),
                     QString::fromUtf8("Ecrire à l'auteur")}}) {
            QCOMPARE(b.button->parentWidget(), &box);
            QCOMPARE(b.button->geometry(), b.geometry);
            QCOMPARE(b.button->text(), b.caption);
            QCOMPARE(b.button->textColor(), QColor(255, 255, 255));
            QCOMPARE(b.button->font().pixelSize(), 11);
            QCOMPARE(b.button->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(b.button->toolTip().isEmpty());
        }
    }

    // The credits are restored once, at creation: two empty lines, a space after the last.
    void creditsRestoredAtCreation() {
        TFap box;
        const QStringList lines = box.creditLines();
        QCOMPARE(lines.size(), 8);
        const QByteArray key(about::CleCodage.data(), 9);
        for (int i = 0; i < 8; ++i) {
            const std::string_view stored = about::TextesCredits[static_cast<std::size_t>(i)];
            QString plain = content::fromWindows1252(
                about::DecoderTexte(key, QByteArray(stored.data(), qsizetype(stored.size()))));
            if (i == 7) plain += QLatin1Char(' ');
            QCOMPARE(lines[i], plain);
        }
        QCOMPARE(lines[0], QStringLiteral("Vellacor"));
        QVERIFY(lines[1].isEmpty());
        QVERIFY(lines[6].isEmpty());
        QVERIFY(lines[7].endsWith(QLatin1Char(' ')) && !lines[7].endsWith(QStringLiteral("  ")));
    }

    void step_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("after");
        QTest::newRow("below the frame: the first 2 pixels show") << 161 << 159;
        QTest::newRow("crossing the frame's top") << 1 << -1;
        QTest::newRow("reaching -161 is still taken") << -159 << -161;
        QTest::newRow("after -161 back below the frame") << -161 << 161;
        QTest::newRow("past -161 by one") << -160 << 161;
    }
    void step() {
        QFETCH(int, top);
        QFETCH(int, after);
        TFap box;
        box.Gen->move(0, top);
        MoveTimer scroller(box); // never started: its step runs here, on the UI thread
        scroller.DeplacerTexte();
        QCOMPARE(box.Gen->y(), after);
        QCOMPARE(box.Gen->x(), 0);
    }

    // One pass is 162 steps, from 161 down to -161 and back.
    void fullPass() {
        TFap box;
        box.Gen->move(0, 161);
        MoveTimer scroller(box);
        int lowest = 161;
        for (int i = 0; i < 161; ++i) {
            scroller.DeplacerTexte();
            lowest = std::min(lowest, box.Gen->y());
        }
        QCOMPARE(box.Gen->y(), -161);
        QCOMPARE(lowest, -161);
        scroller.DeplacerTexte();
        QCOMPARE(box.Gen->y(), 161);
    }

    // Shown, the credits stand wholly below the frame; the scroller's steps then raise them
    // by 2 pixels each, on the UI thread.
    void scrollsWhenShown() {
        TFap box;
        MoveRecorder moves(box.Gen);
        box.show();
        QCOMPARE(box.Gen->y(), box.P1->height());
        QVERIFY(box.Defileur != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(moves.tops.size() >= 6, kWaitMs);
        QCOMPARE(moves.tops.first(), 161);
        QCOMPARE(moves.tops[1], 159);
        QCOMPARE(box.P1->height() - moves.tops[1], 2);
        QVERIFY2(stepsOfTwo(moves.tops, 161), qPrintable(QString::number(moves.tops.size())));
        box.hide();
    }

    // Centred on the primary screen when first shown, then it keeps its place.
    void placement() {
        TFap box;
        box.show();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(box.pos(), QPoint(screen.x() + (screen.width() - 305) / 2,
                                   screen.y() + (screen.height() - 208) / 2));
        box.hide();
        box.move(3, 4);
        box.show();
        QCOMPARE(box.pos(), QPoint(3, 4));
        box.hide();
    }

    // Each showing starts from below the frame, with the texts restored at creation.
    void eachShowingStartsAgain() {
        TFap box;
        MoveRecorder moves(box.Gen);
        const QStringList lines = box.creditLines();
        QSignalSpy edits(box.Gen->document(), &QTextDocument::contentsChanged);
        for (int showing = 0; showing < 3; ++showing) {
            moves.tops.clear();
            box.show();
            QCOMPARE(box.Gen->y(), 161);
            QTRY_VERIFY_WITH_TIMEOUT(moves.tops.size() >= 3, kWaitMs);
            QCOMPARE(moves.tops.mid(0, 2), (QList<int>{161, 159}));
            QVERIFY(stepsOfTwo(moves.tops, 161));
            box.hide();
        }
        QCOMPARE(box.creditLines(), lines);
        QCOMPARE(edits.count(), 0);
    }

    // Closing returns at once; a step handed over before it moves nothing when it arrives.
    void noStepAfterClosing() {
        TFap box;
        MoveRecorder moves(box.Gen);
        box.show();
        QTRY_VERIFY_WITH_TIMEOUT(moves.tops.size() >= 2, kWaitMs);
        QPointer<MoveTimer> scroller = box.Defileur;
        QVERIFY(waitForPendingStep(scroller));
        box.SpeedButton1->click();
        QVERIFY(!box.isVisible());
        QVERIFY(scroller->isTerminating());
        const QList<int> before = moves.tops;
        const int top = box.Gen->y();
        QTRY_COMPARE_WITH_TIMEOUT(MoveTimer::runningCount(), 0, kWaitMs);
        QTest::qWait(3 * MoveTimer::kPeriodMs);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(box.Gen->y(), top);
        QCOMPARE(moves.tops, before);
        // The ended scroller is released.
        QTRY_COMPARE_WITH_TIMEOUT(box.scrollerCount(), 0, kWaitMs);
        QVERIFY(scroller.isNull());
        QVERIFY(box.Defileur == nullptr);
    }

    // A scroller of an earlier showing, still finishing, never moves the later showing.
    void earlierScrollerLeavesLaterShowingAlone() {
        TFap box;
        MoveRecorder moves(box.Gen);
        box.show();
        QTRY_VERIFY_WITH_TIMEOUT(moves.tops.size() >= 2, kWaitMs);
        QPointer<MoveTimer> earlier = box.Defileur;
        QVERIFY(waitForPendingStep(earlier));
        const int earlierSteps = earlier->stepsRun();
        box.hide();
        box.show();
        QPointer<MoveTimer> later = box.Defileur;
        QVERIFY(later != earlier);
        QCOMPARE(box.Gen->y(), 161);
        moves.tops.clear();
        // Until the earlier scroller is released, every move is one of the later's steps.
        QTRY_VERIFY_WITH_TIMEOUT(earlier.isNull() && moves.tops.size() >= 3, kWaitMs);
        QCOMPARE(moves.tops.size(), later->stepsRun());
        QCOMPARE(moves.tops.first(), 159);
        QVERIFY(stepsOfTwo(moves.tops, 161));
        QVERIFY(earlierSteps >= 1);
        box.hide();
    }

    // Shown modally, as the "?" button does: the modal loop runs the steps, and "FERMER"
    // ends it.
    void modalShowing() {
        TFap box;
        MoveRecorder moves(box.Gen);
        bool safetyClose = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &box, [&] {
            if (moves.tops.size() >= 4) QTest::mouseClick(box.SpeedButton1, Qt::LeftButton);
        });
        poll.start(10);
        QTimer::singleShot(kWaitMs, &box, [&] {
            safetyClose = true;
            box.reject();
        });
        box.exec();
        QVERIFY(!safetyClose);
        QVERIFY(!box.isVisible());
        QVERIFY(moves.tops.size() >= 4);
        QVERIFY(stepsOfTwo(moves.tops, 161));
        QVERIFY(box.Defileur == nullptr || box.Defileur->isTerminating());
    }

    void openAndCloseFiftyTimes() {
        const int threadsBefore = processThreadCount();
        TFap box;
        MoveRecorder moves(box.Gen);
        for (int i = 0; i < 50; ++i) {
            box.show();
            // Half the showings close before any step, half after one.
            if (i % 2 == 1) {
                const qsizetype seen = moves.tops.size();
                QTRY_VERIFY_WITH_TIMEOUT(moves.tops.size() > seen, kWaitMs);
            }
            box.hide();
        }
        QTRY_COMPARE_WITH_TIMEOUT(MoveTimer::runningCount(), 0, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(box.scrollerCount(), 0, kWaitMs);
        QVERIFY(box.Defileur == nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(processThreadCount(), threadsBefore, kWaitMs);
    }

    // Destroying the box (as at the end of the run) ends its scrollers without a hang, also
    // while a step waits for the UI thread, shown or just closed.
    void destroyedWhileScrolling_data() {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("shown") << false;
        QTest::newRow("just closed") << true;
    }
    void destroyedWhileScrolling() {
        QFETCH(bool, closeFirst);
        const int threadsBefore = processThreadCount();
        auto box = std::make_unique<TFap>();
        box->show();
        QVERIFY(waitForPendingStep(box->Defileur));
        if (closeFirst) box->hide();
        box.reset();
        QCOMPARE(MoveTimer::runningCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(processThreadCount(), threadsBefore, kWaitMs);
        QCoreApplication::sendPostedEvents(); // steps of the destroyed box are gone
    }

    // The mail link is restored at each click and reaches the desktop as a mailto: link.
    void mailLinkToTheDesktop() {
        TFap box;
        LinkRecorder desktop;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &desktop, "open");
        box.show();
        box.SpeedButton2->click();
        box.SpeedButton2->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(desktop.links.size(), 2);
        QCOMPARE(desktop.links[0], desktop.links[1]);
        QCOMPARE(desktop.links[0].scheme(), QStringLiteral("mailto"));
        QVERIFY(desktop.links[0].path().endsWith(QStringLiteral("@example.org")));
        QVERIFY(box.isVisible()); // the box stays open as it was
        box.hide();
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
