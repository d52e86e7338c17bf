// The document viewer and its button bar: pages, summaries, history, print,
// page setup and mail.
#include "content/Paths.h"
#include "player/PageAddress.h"
#include "player/PdfFileName.h"
#include "player/PlayerForm.h"
#include "player/ViewerMenu.h"
#include "player/ViewerPage.h"
#include "ui/ErrorBox.h"

#include <QDesktopServices>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
// Pages printed on a printer are rasterised at this resolution: sharp text,
// and a page image of about 35 MB instead of 560 MB at 1200 dpi.
constexpr int kPrinterResolution = 300;
} // namespace

void TPlayerForm::prepareViewer() {
    // A profile with no storage name is off the record: nothing on disk.
    viewerProfile_ = new QWebEngineProfile(this);
    viewerProfile_->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    WB->setPage(new ViewerPage(viewerProfile_, WB));
    connect(WB, &QWebEngineView::printFinished, this, &TPlayerForm::endPrinting);
    connect(WB->page(), &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString&, bool ok) { endPrinting(ok); });
    // A kiosk's menu on a right click; its print is the print button's.
    WB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WB, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        player::popUpViewerMenu(WB, at, [this] { ui::guarded([this] { SpeedButton6Click(); }); });
    });
}

void TPlayerForm::releaseViewer() {
    // A page must go before its profile.
    delete WB;
    WB = nullptr;
}

void TPlayerForm::AfficherPage(const QString& path) {
    // An empty address leads nowhere: the viewer keeps its page.
    const QUrl address = player::pageAddress(path, RepBase);
    if (!address.isEmpty()) WB->load(address);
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
    ui::ignoringFailures([&] { WB->back(); });
}

void TPlayerForm::SpeedButton4Click() {
    ui::ignoringFailures([&] { WB->forward(); });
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
    player::offerOutputFile(
        printer(),
        player::defaultPdfPath(player::pageName(WB->title(), WB->url()), player::pdfFolders()));
    QPrintDialog dialog(&printer(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const QPrinter& target = printer();
    const bool toFile =
        target.outputFormat() == QPrinter::PdfFormat && !target.outputFileName().isEmpty();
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
    if (!ok) ui::showErrorBox(QStringLiteral("Impossible d'imprimer la page"));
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
