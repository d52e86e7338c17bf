// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

// The text of the page the viewer shows, blanks and line ends simplified; empty when none comes
// within two seconds.
inline QString shownText(QWebEngineView* view) {
    auto result = std::make_shared<std::pair<bool, QString>>();
    view->page()->toPlainText([result](const QString& text) {
        result->first = true;
        result->second = text.simplified();
    });
    QElapsedTimer clock;
    clock.start();
    while (!result->first && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result->second;
}

// Runs a script in the page shown and gives its value (two seconds at most).
inline QVariant scriptValue(QWebEngineView* view, const QString& script) {
    auto result = std::make_shared<std::pair<bool, QVariant>>();
    view->page()->runJavaScript(script, [result](const QVariant& value) {
        result->first = true;
        result->second = value;
    });
    QElapsedTimer clock;
    clock.start();
    while (!result->first && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result->second;
}

inline void runScript(QWebEngineView* view, const QString& script) {
    scriptValue(view, script);
}
