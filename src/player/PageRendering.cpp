// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/PageRendering.h"

#include <QByteArray>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace player {

void drawPagesInSoftware() {
    // The web view's widget is a Qt Quick widget: with the software scene
    // graph it paints an image instead of asking for OpenGL composition, and
    // the engine renders the page with its software compositor.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void exposePagesToScreenReaders() {
    const char* const name = "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY";
    if (!qEnvironmentVariableIsSet(name)) qputenv(name, QByteArray("1"));
}

} // namespace player
