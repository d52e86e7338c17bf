// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The workshop's entry: --export, --help and --version do the work on the
// command line without a display; anything else opens the window, with the
// recordings, folders or course folder given as arguments.
#include "atelier/cli/ExportCommand.h"
#include "atelier/window/AtelierWindow.h"
#include "ui/ErrorBox.h"
#include "ui/FrenchTranslations.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTimer>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    if (atelier::isCommandLineWork(arguments)) {
        QCoreApplication application(argc, argv); // no display needed
        QCoreApplication::setApplicationName(QStringLiteral("vellacor-atelier"));
        QCoreApplication::setApplicationVersion(QStringLiteral(VELLACOR_VERSION));
        return atelier::runExportCommand(arguments);
    }

    QApplication application(argc, argv);
    ui::installFrenchTranslations();
    QApplication::setApplicationName(QStringLiteral("vellacor-atelier"));
    QApplication::setApplicationVersion(QStringLiteral(VELLACOR_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Vellacor Atelier"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.vellacor.Vellacor.Atelier"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vellacor-atelier")));

    atelier::window::AtelierWindow window;
    window.show();
    if (!arguments.isEmpty())
        QTimer::singleShot(0, &window, [&window, arguments] {
            ui::guarded([&] { window.openPaths(arguments); });
        });
    return application.exec();
}
