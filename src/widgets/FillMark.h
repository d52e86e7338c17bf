// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QWidget>

namespace widgets {

// A bar that fills from left to right: how much of a wait has passed, how
// loud a microphone hears. It paints a sunken groove and the filled part,
// after a caption when it has one ("À toi !"); it takes no focus and lets the
// mouse through.
class FillMark : public QWidget {
    Q_OBJECT
public:
    explicit FillMark(QWidget* parent = nullptr);

    // The part filled, held to [0, 1].
    void setFraction(double fraction);
    double fraction() const { return fraction_; }

    void setFillColor(const QColor& colour);

    // A word in bold before the bar, in `colour`; the bar keeps
    // kCaptionedBarHeight pixels, centred.
    void setCaption(const QString& caption, const QColor& colour);
    QString caption() const { return caption_; }
    static constexpr int kCaptionedBarHeight = 10;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect groove() const;

    double fraction_ = 0;
    QColor fill_{0, 128, 0};
    QString caption_;
    QColor captionColour_;
};

} // namespace widgets
