// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

// A control of the window found by its name, as a tester finds it; null when
// the window has none of that name and type.
template <typename T = QWidget> T* findControl(const QObject& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}
