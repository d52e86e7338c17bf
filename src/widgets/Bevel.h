// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

namespace widgets {

// A separator: a lowered vertical line along the right edge (dark grey one pixel in from the
// edge, white on the edge), the full height of the control. Nothing else is drawn.
class Bevel : public QWidget {
    Q_OBJECT
public:
    explicit Bevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace widgets
