// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The station's entry: the command line (CommandLine.h) picks a content
// folder or the check; the station then starts in that folder, and its
// settings file alone configures it.
#include "about/AboutBox.h"
#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "audio/Mp3Player.h"
#include "audio/VoiceRecorder.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"
#include "threads/ShortSlice.h"
#include "ui/ErrorBox.h"
#include "ui/FrenchTranslations.h"

#include <QApplication>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    const app::Options options = app::parseCommandLine(app::argumentsOf(argc, argv));
    switch (options.mode) {
    case app::Options::Mode::Help:
        std::fputs(app::helpText().toUtf8().constData(), stdout);
        return app::kExitOk;
    case app::Options::Mode::Version:
        std::fputs(app::versionText().toUtf8().constData(), stdout);
        return app::kExitOk;
    case app::Options::Mode::UsageError:
        std::fputs(app::usageErrorText(options).toUtf8().constData(), stderr);
        return app::kExitUsage;
    case app::Options::Mode::Check: {
        QCoreApplication application(argc, argv); // no display needed
        return app::runCheck(options);
    }
    case app::Options::Mode::Station:
    case app::Options::Mode::ChooseFolder:
        break;
    }

    app::prepareStationProcess();
    // The window's thread answers the pupil's gestures: short turns let it
    // answer at once on a busy machine. The threads and page processes
    // started after it inherit them (the pages then draw sooner too).
    threads::requestShortSlice(threads::kResponsiveSlice);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    player::exposePagesToScreenReaders();
    QApplication application(argc, argv);
    ui::installFrenchTranslations();
    QApplication::setApplicationName(QStringLiteral("vellacor"));
    // The menu entry's name: the window gets its icon on Wayland too.
    QApplication::setDesktopFileName(QStringLiteral("io.github.vellacor.Vellacor"));
    QApplication::setApplicationDisplayName(QString::fromUtf16(ui::kApplicationTitle));
    if (const std::optional<int> status = app::enterStationFolder(options)) return *status;

    auto form = std::make_unique<TPlayerForm>(std::make_unique<audio::Mp3Player>());
    form->setRecorder(std::make_unique<audio::VoiceRecorder>());
    form->FormCreate();
    form->show();
    // Created hidden once the main window is up; a dialog child of the main window is still
    // a window of its own, modal over it, and goes with it before the application does.
    auto* box = new TFap(form.get());
    form->setAboutBox(box);

    return application.exec();
}
