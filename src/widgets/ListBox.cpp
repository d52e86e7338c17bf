// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/ListBox.h"

#include "widgets/Classic.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace widgets {

namespace {

// Draws each line as a classic list does: the text two pixels from the left at the top of the
// line, the whole line filled with the selection colour when selected.
class LineDelegate : public QStyledItemDelegate {
public:
    explicit LineDelegate(ListBox* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The height comes from the list, not from the font, so a larger font does not make the
        // lines taller.
        return {QStyledItemDelegate::sizeHint(option, index).width(), list_->itemHeight()};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) p->fillRect(option.rect, option.palette.color(QPalette::Highlight));
        p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(option.font);
        p->drawText(option.rect.adjusted(2, 0, 0, 0),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
        if ((option.state & QStyle::State_HasFocus) && list_->focusMarkShown())
            classic::drawFocusRect(
                *p, option.rect,
                option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }

private:
    const ListBox* list_;
};

} // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    // The view does not own its delegate; the list is also the delegate's parent and deletes it.
    setItemDelegate(new LineDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(2);

    QPalette pal = palette();
    pal.setColor(QPalette::Dark, classic::shadow);
    pal.setColor(QPalette::Light, classic::highlight);
    pal.setColor(QPalette::Shadow, classic::darkShadow);
    pal.setColor(QPalette::Midlight, classic::face);
    pal.setColor(QPalette::Button, classic::face);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, classic::windowText);
    // Both groups are set so that a selected line looks the same while the window is inactive.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, classic::selection);
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(pal);
}

// Zero or a negative height becomes 1. The relayout makes the view ask the delegate for its size
// hints again; a repaint alone would keep the old line positions.
void ListBox::setItemHeight(int height) {
    itemHeight_ = qMax(1, height);
    scheduleDelayedItemsLayout();
}

void ListBox::setTextColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::Text, color);
    setPalette(pal);
}

QStringList ListBox::items() const {
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out.append(item(i)->text());
    return out;
}

// Raises a waiting Click() once. The flag is cleared before the signal, so a listener that leads
// back here finds nothing waiting, and the timer of a press already flushed does nothing unless a
// newer press has set the flag again.
void ListBox::flushClick() {
    if (!clickPending_) return;
    clickPending_ = false;
    Q_EMIT Click();
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    cue_.mouse();
    // Only the left button selects, as in a classic list.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // An earlier press still waiting cannot be part of a double click any more.
    flushClick();
    // Looked up before the base handler, whose signals may reach listeners that change the lines.
    const bool onLine = indexAt(event->position().toPoint()).isValid();
    QListWidget::mousePressEvent(event);
    if (onLine) {
        clickPending_ = true;
        // If a second press comes before this fires, it flushes the first Click() and sets the
        // flag again; the double click then clears it, which leaves one Click() and one
        // DblClick().
        QTimer::singleShot(0, this, &ListBox::flushClick);
    }
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
    // Dragging with the button down moves the selection from line to line.
    const int before = currentRow();
    QListWidget::mouseMoveEvent(event);
    // The base handler has already moved the row: with a press on row 2 still waiting and a drag
    // to row 3, Click() is raised twice, both after the move to row 3.
    if ((event->buttons() & Qt::LeftButton) && currentRow() != before) {
        flushClick();
        Q_EMIT Click();
    }
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
    // Cleared after the base handler, which can pass the event on to mousePressEvent() and so set
    // the flag.
    clickPending_ = false; // this press is reported as the double click
    Q_EMIT DblClick();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    cue_.key();
    viewport()->update();
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // A key that leaves the row unchanged, such as Down on the last line, raises no Click().
    if (currentRow() != before) {
        flushClick();
        Q_EMIT Click();
    }
}

void ListBox::focusInEvent(QFocusEvent* event) {
    cue_.focusIn(event->reason());
    // Read before the base handler, which can make a line current without selecting it and so hide
    // that there was none.
    const bool none = currentRow() < 0;
    QListWidget::focusInEvent(event);
    if (none && cue_.shown(*this) && count() > 0) setCurrentRow(0);
    viewport()->update();
}

void ListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

} // namespace widgets
