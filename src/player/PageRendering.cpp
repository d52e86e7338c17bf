#include "player/PageRendering.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace player {

void drawPagesInSoftware() {
    // The web view's widget is a Qt Quick widget: with the software scene
    // graph it paints an image instead of asking for OpenGL composition, and
    // the engine renders the page with its software compositor.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace player
