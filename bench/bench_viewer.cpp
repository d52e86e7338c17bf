// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The station's viewer: time from the process start to the home page painted,
// and the memory of the whole process tree (the program and its page
// renderers) while a page is shown and while it is printed, to a PDF file and
// through the printer path (the page rasterised at the printer resolution).
//
// Usage: bench_viewer <content folder> <output folder>   (offscreen or X11)
#include "audio/Mp3Player.h"
#include "audio/NullOutput.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>
#include <unistd.h>

namespace {

// Seconds since boot, from /proc (10 ms steps for the start time).
double uptimeNow() {
    QFile f(QStringLiteral("/proc/uptime"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().split(' ').value(0).toDouble();
}

double processStart(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
}

QList<pid_t> children(pid_t pid) {
    QList<pid_t> out;
    QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& c : f.readAll().split(' '))
        if (!c.trimmed().isEmpty()) out << pid_t(c.trimmed().toInt());
    return out;
}

qint64 rssKiB(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Resident memory of a process and all its descendants, in MiB.
double treeMiB(pid_t pid) {
    qint64 total = rssKiB(pid);
    QList<pid_t> todo = children(pid);
    while (!todo.isEmpty()) {
        const pid_t p = todo.takeFirst();
        total += rssKiB(p);
        todo += children(p);
    }
    return double(total) / 1024.0;
}

// Samples the tree every 20 ms and keeps the peaks of the main process and the tree.
struct PeakWatch {
    double tree = 0;
    double main = 0;
    QTimer timer;
    PeakWatch() {
        QObject::connect(&timer, &QTimer::timeout, [this] { sample(); });
        timer.start(20);
    }
    void sample() {
        tree = std::max(tree, treeMiB(getpid()));
        main = std::max(main, double(rssKiB(getpid())) / 1024.0);
    }
    void reset() { tree = main = 0; }
};

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The home page is painted once the view's picture is no longer the blank one.
bool painted(QWebEngineView* view) {
    const QImage shot = view->grab().toImage();
    if (shot.isNull()) return false;
    const QRgb blank = qRgb(255, 255, 255);
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            if ((shot.pixel(x, y) & 0xFFFFFF) != (blank & 0xFFFFFF)) return true;
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    const double started = processStart(getpid());
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware(); // as the program does
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_viewer <content folder> <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    PeakWatch peaks;

    auto form = std::make_unique<TPlayerForm>(
        std::make_unique<audio::Mp3Player>([] { return std::make_unique<audio::NullOutput>(); }));
    form->FormCreate();
    form->show();
    if (!waitFor([&] { return painted(form->findChild<QWebEngineView*>(QStringLiteral("WB"))); },
                 30000)) {
        std::fprintf(stderr, "the home page was not painted within 30 s\n");
        return 1;
    }
    const double homeSeconds = uptimeNow() - started;
    std::printf("start to home page painted: %.0f ms\n", homeSeconds * 1000.0);

    peaks.reset();
    waitFor([] { return false; }, 3000);
    std::printf("page shown: tree peak %.0f MiB, main process peak %.0f MiB\n", peaks.tree,
                peaks.main);

    QPrinter& printer = form->printer();
    bool finished = false;
    bool ok = false;
    QObject::connect(form.get(), &TPlayerForm::printingDone, [&](bool result) {
        finished = true;
        ok = result;
    });
    struct Mode {
        const char* name;
        const char* file;
        bool raster;
    };
    for (const Mode& mode : {Mode{"print to a PDF file", "page.pdf", false},
                             Mode{"print through the printer path", "raster.pdf", true}}) {
        finished = false;
        peaks.reset();
        peaks.sample();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out + QLatin1Char('/') + QLatin1String(mode.file));
        QElapsedTimer clock;
        clock.start();
        form->printShownPage(mode.raster);
        if (!waitFor([&] { return finished; }, 120000) || !ok) {
            std::fprintf(stderr, "%s failed\n", mode.name);
            return 1;
        }
        std::printf("%s: %lld ms, tree peak %.0f MiB, main process peak %.0f MiB\n", mode.name,
                    clock.elapsed(), peaks.tree, peaks.main);
    }
    form.reset();
    return 0;
}
