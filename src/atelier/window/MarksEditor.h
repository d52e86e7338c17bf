// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/course/Course.h"
#include "atelier/window/CourseDraft.h"
#include "atelier/window/Marks.h"

#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QScrollBar;
class QTableWidget;

namespace atelier::window {

class SpanPlayer;
class WaveformView;

// A lesson's lines beside its waveform, corrected by eye and ear: a click on
// a line plays it, its mark is dragged or nudged on the waveform, Espace
// plays from a second before the mark. Holds its own copy of the lines; says
// when they changed.
class MarksEditor : public QWidget {
    Q_OBJECT
public:
    MarksEditor(SpanPlayer* player, QWidget* parent = nullptr);

    // What is shown: the lesson's recording (may be empty while it is read)
    // and its lines.
    void setLesson(std::shared_ptr<const Recording> recording, const std::vector<CueLine>& lines);
    // New words and speakers for the same lines: marks, selection and sound
    // go on as they are. Ignored when the count differs.
    void setLineTexts(const std::vector<CueLine>& lines);
    const std::vector<CueLine>& lines() const { return lines_; }
    int selected() const;
    void select(int line);

    void playLine(int line);
    void playFromMark(int line);
    void stopPlaying();

    WaveformView* waveform() const { return wave_; }
    QTableWidget* table() const { return table_; }

Q_SIGNALS:
    void linesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTable();
    void updateRow(int line);
    void markMoved(int line);
    void play(qint64 fromMs, qint64 toMs);
    void followPlayer();
    void syncScrollBar();

    SpanPlayer* player_;
    std::shared_ptr<const Recording> recording_;
    std::vector<CueLine> lines_;
    Marks marks_;
    WaveformView* wave_;
    QScrollBar* scroll_;
    QTableWidget* table_;
    QLabel* hint_;
    QLabel* noSound_;
    QPushButton* playLine_;
    QPushButton* playMark_;
    QPushButton* stop_;
    QTimer follow_;
};

// "1:02,35": a time in a line's list.
QString formatTime(qint64 ms);

} // namespace atelier::window
