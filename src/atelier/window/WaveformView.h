// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/window/Marks.h"
#include "atelier/window/Peaks.h"

#include <QWidget>
#include <memory>

namespace atelier::window {

// A recording's waveform with a mark at each line's start. A mark is dragged
// with the mouse; the selected one moves by 10 ms with Gauche/Droite, by
// 100 ms with Maj; Espace asks to hear it from a second before. A click
// away from the marks selects the line said there. The wheel scrolls, Ctrl
// and the wheel zoom. The marks are the editor's (Marks): the view moves them
// and says so.
class WaveformView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGrabPixels = 5;       // how near a mark a press takes it
    static constexpr qint64 kSmallStepMs = 10;  // Gauche/Droite
    static constexpr qint64 kLargeStepMs = 100; // Maj+Gauche/Droite
    static constexpr qint64 kShortestViewMs = 2000;

    explicit WaveformView(QWidget* parent = nullptr);

    // What is drawn; either may be empty. The marks are not owned and must
    // outlive the view or be replaced first.
    void setRecording(std::shared_ptr<const Peaks> peaks);
    void setMarks(Marks* marks);
    void setSelected(int line);
    int selected() const { return selected_; }
    // Where the sound heard is; -1: nothing plays.
    void setPlayhead(qint64 ms);

    // The time shown: from viewStart() for viewSpan() milliseconds.
    qint64 viewStart() const { return viewStart_; }
    qint64 viewSpan() const { return viewSpan_; }
    void setView(qint64 startMs, qint64 spanMs);
    void zoom(double factor); // < 1: closer, around the selected mark or the middle
    // Scrolls so that `ms` is in sight, with a margin.
    void ensureVisible(qint64 ms);
    qint64 totalMs() const;

    // The place of a time on the widget, and back.
    int xOf(qint64 ms) const;
    qint64 msAt(int x) const;

    QSize sizeHint() const override { return {600, 140}; }

Q_SIGNALS:
    void selectedChanged(int line);
    // A mark moved (a drag's every step, a key's nudge).
    void markMoved(int line);
    void playFromMarkRequested(int line);
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int markNear(int x) const;
    void select(int line);
    void paintWave(class QPainter& p) const;
    void paintMarks(class QPainter& p) const;

    std::shared_ptr<const Peaks> peaks_;
    Marks* marks_ = nullptr;
    int selected_ = -1;
    int dragging_ = -1;
    qint64 playhead_ = -1;
    qint64 viewStart_ = 0;
    qint64 viewSpan_ = 20000;
};

} // namespace atelier::window
