// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the program's way out with the about box: a main window, the box shown modally over
// it as the "?" button does, then the application quits in the given scenario. Prints
// "ended cleanly" and returns 0 when no scroller thread is left once the windows are gone.
//   exit-open          the event loops are ended while the box scrolls
//   quit-open          the application is asked to quit (its windows are closed first)
//   exit-step-waiting  as exit-open, while a step waits for the UI thread
//   quit-step-waiting  as quit-open, while a step waits for the UI thread
//   quit-just-closed   the box is closed, and the application quits at once
#include "AboutFixture.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QString scenario = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool quitAsked = scenario.startsWith(QStringLiteral("quit"));
    const bool waiting = scenario.endsWith(QStringLiteral("step-waiting"));
    const bool closed = scenario == QStringLiteral("quit-just-closed");
    const QStringList known = {QStringLiteral("exit-open"), QStringLiteral("quit-open"),
                               QStringLiteral("exit-step-waiting"),
                               QStringLiteral("quit-step-waiting"),
                               QStringLiteral("quit-just-closed")};
    if (!known.contains(scenario)) {
        std::fputs("usage: about_quit exit-open|quit-open|exit-step-waiting|"
                   "quit-step-waiting|quit-just-closed\n",
                   stderr);
        return 2;
    }
    bool stepWasWaiting = !waiting;

    auto form = std::make_unique<QWidget>();
    form->resize(640, 480);
    form->show();
    auto* box = new TFap(form.get());
    MoveRecorder moves(box->Gen);

    QTimer::singleShot(0, form.get(), [&] {
        box->exec();
        if (closed) QCoreApplication::quit();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, form.get(), [&] {
        if (moves.tops.size() < 3) return;
        poll.stop();
        if (closed) {
            box->GenClick();
            return;
        }
        if (waiting) stepWasWaiting = waitForPendingStep(box->Defileur);
        if (quitAsked)
            QCoreApplication::quit();
        else
            QCoreApplication::exit(0);
    });
    poll.start(5);
    application.exec();

    form.reset(); // takes the box with it
    if (!stepWasWaiting) {
        std::puts("no step was waiting");
        return 1;
    }
    const int left = MoveTimer::runningCount();
    if (left != 0) {
        std::printf("%d scroller threads left\n", left);
        return 1;
    }
    std::puts("ended cleanly");
    return 0;
}
