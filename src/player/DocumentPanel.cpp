// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The document viewer and its button bar: pages, summaries, history, print,
// page setup and mail.
#include "content/Paths.h"
#include "player/CourseBounds.h"
#include "player/PageAddress.h"
#include "player/PageNotice.h"
#include "player/PdfFileName.h"
#include "player/PlayerForm.h"
#include "player/ViewerMenu.h"
#include "player/ViewerPage.h"
#include "ui/ErrorBox.h"
#include "ui/PupilMessage.h"

#include <QChildEvent>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
// Pages printed on a printer are rasterised at this resolution: sharp text,
// and a page image of about 35 MB instead of 560 MB at 1200 dpi.
constexpr int kPrinterResolution = 300;

// Nothing dropped on the viewer is opened: a file dropped there would be
// shown whatever it is and wherever it lies. Watches the view and every
// widget the engine puts in it.
class NoDrops : public QObject {
public:
    explicit NoDrops(QWidget* view) : QObject(view) { watch(view); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            event->ignore();
            return true;
        case QEvent::ChildAdded:
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                watch(child);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QWidget* widget) {
        widget->setAcceptDrops(false);
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            watch(child);
    }
};

// Hides its widget again whenever something shows it.
class StaysHidden : public QObject {
public:
    explicit StaysHidden(QWidget* widget) : QObject(widget) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                watched, [widget = static_cast<QWidget*>(watched)] { widget->hide(); },
                Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

// The print dialog keeps printers and "print to PDF", but its file name is a
// plain text field: its "..." button and the name's completion would browse
// the machine, and the file dialog deletes and makes folders. The name is the
// pupil's to edit, the folder (that of `offered`) is not.
void withoutFileBrowsing(QPrintDialog& dialog, const QString& offered) {
    // The dialog shows the button again as it comes up and with each printer
    // chosen: it goes as soon as it shows, and its press leads nowhere.
    for (auto* browse : dialog.findChildren<QToolButton*>(QStringLiteral("fileBrowser"))) {
        browse->disconnect();
        browse->hide();
        browse->installEventFilter(new StaysHidden(browse));
    }
    for (auto* name : dialog.findChildren<QLineEdit*>(QStringLiteral("filename"))) {
        name->setCompleter(nullptr);
        // What is typed becomes a file of the offered folder before the dialog
        // looks at it: on accepting, it opens the file named to see that it
        // can be written, which would make a file wherever the field pointed.
        QObject::connect(name, &QLineEdit::editingFinished, name, [name, offered] {
            const QString target = player::pdfTarget(name->text(), offered);
            if (name->text() != target) name->setText(target);
        });
    }
}

// A private folder for what the page engine writes even off the record (a
// page's IndexedDB, its cache's scratch files), removed at exit: otherwise
// it lands in the pupil's home folder.
QString privateWebFolder() {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vellacor-web-XXXXXX"));
    return folder.isValid() ? folder.path() : QString();
}

} // namespace

void TPlayerForm::prepareViewer() {
    // A profile with no storage name is off the record: no history, cookies
    // or storage kept from one pupil to the next.
    viewerProfile_ = new QWebEngineProfile(this);
    if (const QString folder = privateWebFolder(); !folder.isEmpty()) {
        viewerProfile_->setPersistentStoragePath(folder + QStringLiteral("/data"));
        viewerProfile_->setCachePath(folder + QStringLiteral("/cache"));
    }
    viewerProfile_->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    courseBounds_ = std::make_shared<player::CourseBounds>();
    viewerProfile_->setUrlRequestInterceptor(
        new player::CourseInterceptor(courseBounds_, viewerProfile_));
    auto* page = new ViewerPage(viewerProfile_, courseBounds_, WB);
    WB->setPage(page);
    auto* notice = new player::PageNotice(WB);
    connect(page, &ViewerPage::notice, notice, &player::PageNotice::say);
    new NoDrops(WB);
    connect(WB, &QWebEngineView::printFinished, this, &TPlayerForm::endPrinting);
    connect(WB->page(), &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString&, bool ok) { endPrinting(ok); });
    // A kiosk's menu on a right click; its print is the print button's.
    WB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WB, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        player::popUpViewerMenu(WB, at, [this] { ui::guarded([this] { SpeedButton6Click(); }); });
    });
}

ViewerPage* TPlayerForm::viewerPage() const {
    return static_cast<ViewerPage*>(WB->page());
}

void TPlayerForm::releaseViewer() {
    // A page must go before its profile.
    delete WB;
    WB = nullptr;
}

void TPlayerForm::AfficherPage(const QString& path) {
    // An empty address leads nowhere: the viewer keeps its page.
    const QUrl address = player::pageAddress(path, RepBase);
    if (address.isEmpty()) return;
    // A javascript: address would run in the page shown, and never comes to
    // the page's navigation checks: what no page may reach is refused here.
    if (courseBounds_->reach(address) == player::CourseBounds::Reach::Refused) {
        Q_EMIT viewerPage()->notice(
            player::CourseBounds::refusal(player::CourseBounds::Reach::Refused));
        return;
    }
    viewerPage()->stationNavigates([view = WB, address] { view->load(address); });
}

void TPlayerForm::showHomePage() {
    if (PageAccueil.isEmpty()) return;
    AfficherPage(RepBase + PageAccueil);
    PageSommaire = RepBase + PageAccueil;
}

void TPlayerForm::BAGClick() {
    showHomePage();
}

void TPlayerForm::BSAClick() {
    ui::ignoringFailures([&] { AfficherPage(PageSommaire); });
}

void TPlayerForm::SpeedButton2Click() {
    ui::ignoringFailures([&] { viewerPage()->stationNavigates([view = WB] { view->back(); }); });
}

void TPlayerForm::SpeedButton4Click() {
    ui::ignoringFailures([&] { viewerPage()->stationNavigates([view = WB] { view->forward(); }); });
}

QPrinter& TPlayerForm::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

// Page setup: its choices stay on the window's printer for later prints.
void TPlayerForm::SpeedButton7Click() {
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

// Print: the print dialog, then the page shown. A PDF file is written as
// vectors with selectable text; a printer gets the page rasterised.
void TPlayerForm::SpeedButton6Click() {
    if (printing_) return;
    const QString offered =
        player::defaultPdfPath(player::pageName(WB->title(), WB->url()), player::pdfFolders());
    player::offerOutputFile(printer(), offered);
    QPrintDialog dialog(&printer(), this);
    withoutFileBrowsing(dialog, offered);
    if (dialog.exec() != QDialog::Accepted) return;
    QPrinter& target = printer();
    const bool toFile =
        target.outputFormat() == QPrinter::PdfFormat && !target.outputFileName().isEmpty();
    // Also for a name set without editing it.
    if (toFile) target.setOutputFileName(player::pdfTarget(target.outputFileName(), offered));
    printShownPage(!toFile);
}

void TPlayerForm::printShownPage(bool raster) {
    if (printing_) return;
    QPrinter& target = printer();
    printing_ = true;
    if (raster) {
        target.setResolution(kPrinterResolution);
        WB->print(&target);
    } else {
        WB->page()->printToPdf(target.outputFileName(), target.pageLayout());
    }
}

void TPlayerForm::endPrinting(bool ok) {
    if (!printing_) return;
    printing_ = false;
    Q_EMIT printingDone(ok);
    if (!ok)
        ui::showPupilMessage(ui::pupilMessage(ui::Trouble::PrintFailed,
                                              QStringLiteral("Impossible d'imprimer la page")));
}

void TPlayerForm::SpeedButton5Click() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + AdresseAuteurs));
}

void TPlayerForm::BjClick() {
    AfficherPage(PageJaquette);
}

void TPlayerForm::BinfosClick() {
    AfficherPage(RepBase + PageInfos);
}
