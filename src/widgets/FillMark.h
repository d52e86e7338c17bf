// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QWidget>

namespace widgets {

// A thin bar that fills from left to right: how much of a wait has passed.
// It paints a sunken groove and the filled part; it takes no focus and lets
// the mouse through.
class FillMark : public QWidget {
    Q_OBJECT
public:
    explicit FillMark(QWidget* parent = nullptr);

    // The part filled, held to [0, 1].
    void setFraction(double fraction);
    double fraction() const { return fraction_; }

    void setFillColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_ = 0;
    QColor fill_{0, 128, 0};
};

} // namespace widgets
