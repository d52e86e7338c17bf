// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QWidget>

namespace widgets {

// A classic panel: an opaque area of one colour framed by up to two one-pixel bevels, the
// inner bevel drawn inside the outer one. Its colour is also the window colour its children
// inherit, so opaque children such as static texts take the panel's colour.
class Panel : public QWidget {
    Q_OBJECT
public:
    enum class BevelCut { None, Raised, Lowered };

    explicit Panel(QWidget* parent = nullptr);

    void setBevelOuter(BevelCut cut);
    BevelCut bevelOuter() const { return outer_; }
    void setBevelInner(BevelCut cut);
    BevelCut bevelInner() const { return inner_; }

    void setColor(const QColor& color);
    QColor color() const { return color_; }

    // The area inside the bevels.
    QRect clientRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BevelCut outer_ = BevelCut::Raised;
    BevelCut inner_ = BevelCut::None;
    QColor color_;
};

} // namespace widgets
