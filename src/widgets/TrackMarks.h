// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <optional>

namespace widgets {

// Marks drawn over a slider's track without touching the slider: two small
// flags, "A" and "B", at fractions of the track's travel. It covers its
// parent, lets every mouse event through to it, and paints nothing while it
// has no mark.
class TrackMarks : public QWidget {
    Q_OBJECT
public:
    // `thumbWidth`: the thumb's centre travels from half of it to the
    // parent's width less half of it.
    TrackMarks(QWidget* slider, int thumbWidth);

    // Fractions of the travel in [0, 1]; std::nullopt hides a mark.
    void setMarks(std::optional<double> a, std::optional<double> b);
    std::optional<double> a() const { return a_; }
    std::optional<double> b() const { return b_; }
    // The x of a fraction on the track, in the slider's pixels.
    int xOf(double fraction) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int thumbWidth_;
    std::optional<double> a_;
    std::optional<double> b_;
};

} // namespace widgets
