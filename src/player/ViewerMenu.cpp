// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/ViewerMenu.h"

#include <QMenu>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace player {

namespace {
// An entry of the menu whose choice runs `run` while the view exists.
template <typename Run>
QAction* addEntry(QMenu* menu, const QString& text, QWebEngineView* view, Run run) {
    QAction* action = menu->addAction(text);
    // The view is the connection's context object: once it is destroyed Qt drops the connection,
    // so the entries' lambdas cannot run with a dangling view pointer.
    QObject::connect(action, &QAction::triggered, view, std::move(run));
    return action;
}
} // namespace

QMenu* buildViewerMenu(QWebEngineView* view, std::function<void()> print, QWidget* parent) {
    auto* menu = new QMenu(parent);
    QWebEngineHistory* history = view->history();

    // addEntry returns the action so that its enabled state can be set in the same statement.
    addEntry(menu, QStringLiteral("Page précédente"), view, [view] {
        view->back();
    })->setEnabled(history->canGoBack());
    addEntry(menu, QStringLiteral("Page suivante"), view, [view] {
        view->forward();
    })->setEnabled(history->canGoForward());
    menu->addSeparator();

    addEntry(menu, QStringLiteral("Copier"), view, [view] {
        view->triggerPageAction(QWebEnginePage::Copy);
    })->setEnabled(view->hasSelection());
    addEntry(menu, QStringLiteral("Tout sélectionner"), view, [view] {
        // The page's commands act on the focused page only.
        view->setFocus(Qt::OtherFocusReason);
        view->triggerPageAction(QWebEnginePage::SelectAll);
    });
    menu->addSeparator();

    // The callback moves into the entry and is tested when chosen: calling an empty std::function
    // would throw.
    addEntry(menu, QStringLiteral("Imprimer la page"), view, [print = std::move(print)] {
        if (print) print();
    });
    return menu;
}

QMenu* popUpViewerMenu(QWebEngineView* view, const QPoint& position, std::function<void()> print) {
    QMenu* menu = buildViewerMenu(view, std::move(print), view);
    // Without this, each menu popped up would stay a child of the view for as long as the view
    // lives. The pointer returned is therefore valid only until the menu closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(view->mapToGlobal(position));
    return menu;
}

} // namespace player
