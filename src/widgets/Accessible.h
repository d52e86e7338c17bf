// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>
#include <QString>

class QWidget;

// What a screen reader learns of the classic controls: the toolkit knows nothing of them, so
// each gets an interface of its own (a slider with its value, readouts and labels with their
// text, panels with the children on screen only).
namespace widgets {

// Registers the controls' interfaces with the toolkit; the controls call it as they are made,
// before any interface of theirs can be asked for. Calling it again does nothing.
void installAccessibleInterfaces();

// A control a screen reader passes over: a decoration with nothing to say (a shadow of a
// title, a picture beside a named control, a separator).
void setDecorative(QWidget* control, bool on = true);
bool isDecorative(const QWidget* control);

// A hint "Name (Key)": the name a screen reader gives the control and the key that works it.
// A hint without a key in parentheses is the name alone.
QString hintName(const QString& hint);
QString hintKey(const QString& hint);

// A container that shows a screen reader only the children on screen: hidden controls and
// decorations are left out of the tree.
class ShownChildren : public QAccessibleWidget {
public:
    ShownChildren(QWidget* container, QAccessible::Role role);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> shown() const;
};

} // namespace widgets
