// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>

namespace widgets {

// Creates a control of type W, named and placed at its design geometry.
template <typename W>
W* place(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(left, top, width, height);
    return w;
}

} // namespace widgets
