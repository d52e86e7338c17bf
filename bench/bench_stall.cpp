// The longest the station's UI thread is held while it takes in large
// content: a ticker on the UI thread every 2 ms notes the longest gap between
// its ticks, from the start (settings, album list, home page) through opening
// an album (its cue file and its page, the transcript matched) to a few
// seconds after. Goal: under 50 ms for every content.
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
#include <cstdio>
#include <functional>

namespace {

// The longest gap between two ticks of a 2 ms timer on the UI thread, and
// where it fell (the phase running then).
struct StallWatch {
    QElapsedTimer clock;
    QTimer timer;
    qint64 last = 0;
    qint64 worst = 0;
    const char* phase = "start";
    const char* worstPhase = "";
    StallWatch() {
        clock.start();
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            if (now - last > worst) {
                worst = now - last;
                worstPhase = phase;
            }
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
        if (now - last > worst) {
            worst = now - last;
            worstPhase = name;
        }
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
    if (albums > 0) {
        watch.step("album opened", [&] {
            form->ListeTitres->setCurrentRow(0);
            form->ListeDblClick();
        });
        watch.phase = "album page and cues";
        spin(8000);
    }
    auto* transcript = form->findChild<player::Transcript*>();
    std::printf("%d albums, %d cues: longest UI-thread stall %lld ms (%s)\n", albums,
                transcript ? int(transcript->cues().size()) : 0, watch.worst, watch.worstPhase);
    watch.step("quit", [&] { form.reset(); });
    std::printf("with the window's end: %lld ms (%s)\n", watch.worst, watch.worstPhase);
    return 0;
}
