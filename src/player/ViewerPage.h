#pragma once

#include <QWebEnginePage>

// The viewer's page: what a pupil expects of links inside the station's
// pages. A link that asks for a new window opens in the viewer itself, and a
// mail link goes to the desktop's mail program.
class ViewerPage : public QWebEnginePage {
    Q_OBJECT

public:
    ViewerPage(QWebEngineProfile* profile, QObject* parent);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};
