// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <functional>

class QMenu;
class QWebEngineView;
class QWidget;

namespace player {

// The viewer's context menu, a kiosk's and not a browser's: back, forward,
// copy, select all and print, in French. Nothing in it saves, shows the
// source, inspects or opens another window. Back and forward are enabled
// only when there is somewhere to go, copy only when text is selected.
// `print` runs when "Imprimer la page" is chosen. The menu is a child of
// `parent` and reflects the view's state when it is built.
QMenu* buildViewerMenu(QWebEngineView* view, std::function<void()> print, QWidget* parent);

// Builds the menu and pops it up at `position` (view coordinates); it is
// deleted once closed. Returns at once.
QMenu* popUpViewerMenu(QWebEngineView* view, const QPoint& position, std::function<void()> print);

} // namespace player
