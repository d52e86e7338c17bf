// The station's entry: the content folder is the current directory; the
// settings file alone configures the program.
#include "about/AboutBox.h"
#include "audio/Mp3Player.h"
#include "audio/VoiceRecorder.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"
#include "ui/ErrorBox.h"
#include "ui/FrenchTranslations.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    player::exposePagesToScreenReaders();
    QApplication application(argc, argv);
    ui::installFrenchTranslations();
    QApplication::setApplicationName(QStringLiteral("vellacor"));
    QApplication::setApplicationDisplayName(QString::fromUtf16(ui::kApplicationTitle));

    auto form = std::make_unique<TPlayerForm>(std::make_unique<audio::Mp3Player>());
    form->setRecorder(std::make_unique<audio::VoiceRecorder>());
    form->FormCreate();
    form->show();
    // Created hidden once the main window is up; a dialog child of the main window is still
    // a window of its own, modal over it, and goes with it before the application does.
    auto* box = new TFap(form.get());
    form->setAboutBox(box);

    return application.exec();
}
