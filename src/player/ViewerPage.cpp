#include "player/ViewerPage.h"

#include <QDesktopServices>

ViewerPage::ViewerPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {}

QWebEnginePage* ViewerPage::createWindow(WebWindowType /*type*/) {
    // The station has one viewer: new windows and tabs load there.
    return this;
}

bool ViewerPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0) {
        QDesktopServices::openUrl(url);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
