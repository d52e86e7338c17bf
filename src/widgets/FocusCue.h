// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

namespace widgets {

// Whether a control shows its focus mark. As on the classic desktop, the mark shows only while
// the control has the focus and the keyboard brought it there or has been used in it since: a
// click leaves no mark, so the window looks the same at rest whatever the mouse did.
class FocusCue {
public:
    // From the control's focusInEvent: Tab, Shift+Tab or a shortcut show the mark, a click
    // hides it; other reasons (the window activated again) leave it as it was.
    void focusIn(Qt::FocusReason reason) {
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
            keyboard_ = true;
        else if (reason == Qt::MouseFocusReason)
            keyboard_ = false;
    }
    // A key pressed in the control.
    void key() { keyboard_ = true; }
    // A mouse button pressed on the control.
    void mouse() { keyboard_ = false; }

    bool shown(const QWidget& control) const { return keyboard_ && control.hasFocus(); }

private:
    bool keyboard_ = false;
};

} // namespace widgets
