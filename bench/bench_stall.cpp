// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The longest the station's UI thread is held while it takes in large
// content: a ticker on the UI thread every 2 ms notes the longest gap between
// its ticks, from the start (settings, album list, home page) through opening
// an album (its cue file and its page, the transcript matched) to a few
// seconds after, phase by phase. Goal: under 50 ms for every content in the
// phases after the window's making.
//
// Usage: bench_stall <content folder>   (offscreen or X11; one content a run)
#include "audio/Mp3Player.h"
#include "audio/NullOutput.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"
#include "player/Transcript.h"
#include "widgets/ListBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The longest gap between two ticks of a 2 ms timer on the UI thread in
// each phase (the phase running when the gap ended).
struct StallWatch {
    QElapsedTimer clock;
    QTimer timer;
    qint64 last = 0;
    const char* phase = "start";
    std::vector<std::pair<const char*, qint64>> worst; // in phase order
    void note(const char* name, qint64 gap) {
        if (worst.empty() || worst.back().first != name) worst.emplace_back(name, 0);
        worst.back().second = std::max(worst.back().second, gap);
    }
    StallWatch() {
        clock.start();
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            note(phase, now - last);
            last = now;
        });
        timer.start(2);
    }
    // The UI thread's own work of one step, timed as a stall too (the ticker
    // cannot tick inside it).
    void step(const char* name, const std::function<void()>& work) {
        phase = name;
        last = clock.elapsed();
        work();
        const qint64 now = clock.elapsed();
        note(name, now - last);
        last = now;
    }
};

void spin(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char* argv[]) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware(); // as the program does
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_stall <content folder>\n");
        return 2;
    }
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    StallWatch watch;
    std::unique_ptr<TPlayerForm> form;
    watch.step("start-up", [&] {
        form = std::make_unique<TPlayerForm>(std::make_unique<audio::Mp3Player>(
            [] { return std::make_unique<audio::NullOutput>(); }));
        form->FormCreate();
        form->show();
    });
    watch.phase = "home page";
    spin(4000);
    const int albums = int(form->albums().size());
    // How many of the page's elements the transcript took as cues' (all of
    // them on the cue content's page): its work done, not skipped.
    int matched = 0;
    if (auto* transcript = form->findChild<player::Transcript*>())
        QObject::connect(transcript, &player::Transcript::pageMatched,
                         [&matched](int elements) { matched = elements; });
    if (albums > 0) {
        watch.step("album opened", [&] {
            form->findChild<widgets::ListBox*>(QStringLiteral("ListeTitres"))->setCurrentRow(0);
            form->ListeDblClick();
        });
        watch.phase = "album page and cues";
        spin(8000);
    }
    auto* transcript = form->findChild<player::Transcript*>();
    watch.step("quit", [&] { form.reset(); });
    // The window's making and end (the web engine's start) are the same for
    // any content; the content's own phases come after.
    std::printf("%d albums, %d cues, %d elements matched; longest UI-thread stall:", albums,
                transcript ? int(transcript->cues().size()) : 0, matched);
    for (const auto& [name, ms] : watch.worst)
        std::printf(" %s %lld ms;", name, ms);
    std::printf("\n");
    return 0;
}
