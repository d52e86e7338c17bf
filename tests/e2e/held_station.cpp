// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The station as the program builds it (real decoder, the system's sound
// output, its page view), started in the current folder; it plays the first title and holds
// its UI thread busy for 250 ms five times, 8 s apart, then quits once the
// title has played `seconds` seconds. Prints when each hold starts.
// Usage: held_station <seconds>
#include "Controls.h"
#include "audio/Mp3Player.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"
#include "widgets/ListBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;

    auto form = std::make_unique<TPlayerForm>(std::make_unique<audio::Mp3Player>());
    form->FormCreate();
    form->show();
    if (findControl<widgets::ListBox>(*form, "ListeTitres")->count() == 0) {
        std::fprintf(stderr, "no title in the content folder\n");
        return 1;
    }
    QElapsedTimer clock;
    QTimer::singleShot(1000, form.get(), [&] {
        findControl<widgets::ListBox>(*form, "ListeTitres")->setCurrentRow(0);
        form->ListeDblClick();
        clock.start();
        std::printf("title clicked\n");
        std::fflush(stdout);
    });
    for (int i = 0; i < 5; ++i) {
        QTimer::singleShot(6000 + i * 8000, form.get(), [&clock] {
            std::printf("UI thread held at %.2f s\n", double(clock.elapsed()) / 1000);
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        });
    }
    QTimer::singleShot(1000 + seconds * 1000, form.get(), [&] { application.quit(); });
    return application.exec();
}
