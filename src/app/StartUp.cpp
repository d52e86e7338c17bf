// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/StartUp.h"

#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

namespace app {

namespace {

// The handler replaced by quietHandler, which passes on what it does not drop. Null until the
// installation has returned.
QtMessageHandler previousHandler = nullptr;

// Lines that every start prints and that only look like errors to an admin.
bool chatter(const QMessageLogContext& context, const QString& text) {
    if (context.category && qstrcmp(context.category, "qt.webenginecontext") == 0) return true;
    return text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
           text.startsWith(QLatin1String("QStandardPaths: runtime directory"));
}

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Fatal messages pass even when they match, because Qt ends the process after them and the
    // reason must be seen.
    if (type != QtFatalMsg && chatter(context, text)) return;
    if (previousHandler) previousHandler(type, context, text);
}

void appendChromiumFlag(const char* flag) {
    // Flags already in the environment are kept: "--a" becomes "--a --log-level=3". A flag already
    // present is not added twice.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains(flag)) return;
    if (!flags.isEmpty()) flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + flag);
}

} // namespace

bool debugWanted() {
    // Any non-empty value counts, "0" included.
    return !qEnvironmentVariableIsEmpty("VELLACOR_DEBUG");
}

void prepareStationProcess() {
    // A value already set is left alone, and then no notice is printed.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("vellacor : lancé en tant que root, le bac à sable de la vue web est désactivé "
                   "(QTWEBENGINE_DISABLE_SANDBOX=1)\n",
                   stderr);
    }
    if (!debugWanted()) {
        previousHandler = qInstallMessageHandler(quietHandler);
        // Chromium's own log lines: only what ends the process.
        appendChromiumFlag("--log-level=3");
    }
    // Kept for the whole run, removed at exit.
    static QTemporaryDir settings(QDir::tempPath() + QStringLiteral("/vellacor-settings-XXXXXX"));
    // If the folder could not be created, Qt keeps its usual settings paths.
    if (settings.isValid()) {
        // Qt keeps one path per format, so both are redirected. QSettings objects that already
        // exist would not follow, hence the call before the application is created.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    }
}

} // namespace app
