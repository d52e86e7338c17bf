// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widgets/FocusCue.h"

#include <QListWidget>

namespace widgets {

// A classic single-selection, unsorted list with a fixed height for every line and a two-pixel
// sunken edge.
//
// Click() is raised whenever the user selects a line with the mouse or the keyboard, and at
// every left click on a line, even the line already selected; never for a selection made by
// code. DblClick() is raised at every left double click. The press that completes a double
// click raises only DblClick(), so a double click on a line gives Click() then DblClick().
//
// A dotted focus rectangle marks the current line once the keyboard brought the focus there or
// has been used in the list since. Reached by Tab with no line current, the list selects its
// first line (by code: no Click()), so that what it marks is what is selected.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    void setItemHeight(int height);
    int itemHeight() const { return itemHeight_; }

    // Colour of the lines' text (selected lines use the highlighted text colour).
    void setTextColor(const QColor& color);

    QStringList items() const;

    // True while the focus mark is drawn on the current line.
    bool focusMarkShown() const { return cue_.shown(*this) && currentRow() >= 0; }

Q_SIGNALS:
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void flushClick();

    int itemHeight_ = 13;
    // A press on a line raises its Click() once the event loop runs again, unless the press
    // turns out to be the second press of a double click, reported right after it.
    bool clickPending_ = false;
    FocusCue cue_;
};

} // namespace widgets
