// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's design: every control with its place, size, texts, fonts,
// colours, visibility, stacking, tab order, hints and cursors.
#include "player/DesignHelpers.h"
#include "player/PlayerForm.h"
#include "player/TimeFormat.h"
#include "widgets/Bevel.h"
#include "widgets/ImageBox.h"
#include "widgets/Label.h"
#include "widgets/ListBox.h"
#include "widgets/Panel.h"
#include "widgets/SpeedButton.h"
#include "widgets/StaticText.h"

#include <QSlider>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace design;

namespace {

// Builds the window at its fixed design size and keeps each control in a member that the layout,
// settings and listening code uses later. buildDesign() sets up the window itself, then adds the
// two title labels and calls the four panel builders. Those builders share the small helpers
// below, which give pictures, readouts, buttons and lists their common look. The order of creation
// matters, because among siblings a later control lies above an earlier one. The coordinates of a
// control inside a panel count from that panel's corner.
const QString kSansSerif = QStringLiteral("MS Sans Serif");
const QString kArial = QStringLiteral("Arial");
const QString kCourier = QStringLiteral("Courier New");

widgets::Label* titleLabel(QWidget* parent, const QString& name, int left, int top, int width,
                           const QColor& colour) {
    auto* label = place<widgets::Label>(parent, name, left, top, width, 40);
    label->setText(QStringLiteral("Vellacor Anglais"));
    label->setFont(typeface(kArial, 35, true, true));
    label->setTextColor(colour);
    label->setAlignment(Qt::AlignLeft);
    return label;
}

// A picture holder of the design: thumbs show the hand pointer, glyphs size
// themselves to their picture.
enum class Holder { Thumb, Track, Glyph };

widgets::ImageBox* hiddenPicture(QWidget* parent, const QString& name, int left, int top, int width,
                                 int height, const QString& picture, Holder kind) {
    auto* image = place<widgets::ImageBox>(parent, name, left, top, width, height);
    image->setAutoSize(kind == Holder::Glyph);
    // The parameter hides the function of the same name, so the call needs its namespace.
    image->setPicture(design::picture(picture));
    if (kind == Holder::Thumb) image->setCursor(Qt::PointingHandCursor);
    // An explicit hide lasts when the panel is shown later. The box still holds its picture, which
    // is how createPositionSlider() can take the thumb and track images from hidden boxes.
    image->hide();
    return image;
}

widgets::StaticText* readout(QWidget* parent, const QString& name, int left, int top, int width,
                             int height, int fontHeight) {
    auto* text = place<widgets::StaticText>(parent, name, left, top, width, height);
    text->setFont(typeface(kCourier, fontHeight, true));
    // A default-constructed QPalette is the application's own, so the digits take the general text
    // colour and not one set on the form or the panel.
    text->setTextColor(QPalette().color(QPalette::WindowText));
    text->setText(QString::fromUtf16(player::kZeroTime));
    // A readout only displays, so neither Tab nor a click may give it the keyboard.
    text->setFocusPolicy(Qt::NoFocus);
    return text;
}

widgets::SpeedButton* glyphButton(QWidget* parent, const QString& name, int left, int top,
                                  const QString& hint, const QString& glyph) {
    auto* button = place<widgets::SpeedButton>(parent, name, left, top, 25, 25);
    button->setToolTip(hint);
    button->setGlyph(picture(glyph));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

widgets::SpeedButton* captionButton(QWidget* parent, const QString& name, int left,
                                    const QString& hint, const QString& caption,
                                    const QColor& colour) {
    auto* button = place<widgets::SpeedButton>(parent, name, left, 1, 25, 25);
    button->setToolTip(hint);
    button->setText(caption);
    button->setFont(typeface(kArial, 21));
    button->setTextColor(colour);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Both lists built here would lie over ListeTitres, inside its area and created after it, so they
// must stay hidden.
widgets::ListBox* hiddenList(QWidget* parent, const QString& name, int left) {
    auto* list = place<widgets::ListBox>(parent, name, left, 88, 49, 73);
    list->setItemHeight(13);
    list->hide();
    return list;
}

} // namespace

void TPlayerForm::buildDesign() {
    setObjectName(QStringLiteral("PlayerForm"));
    // Without a frame there is no system title bar; the buttons hinted "Réduire" and "Quitter" sit
    // on Panel2 instead.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The title stays empty until ChargerReglages() copies the main title into it.
    setWindowTitle(QString());
    // The palette is copied, changed and set back so that its other colours survive. paintEvent()
    // fills the window with this Window colour before it draws the background picture.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, clSilver);
    setPalette(palette);
    // Child widgets inherit this font unless they are given their own, as the titles, readouts and
    // title list are.
    setFont(typeface(kSansSerif, 11));

    // Design size, centred on the screen until FormCreate covers the screen.
    const QSize screen = screenSize();
    // On a 1024 x 768 screen this gives left (1024 - 818) / 2 = 103 and top (768 - 413) / 2 = 177,
    // the half pixel being dropped. Some panels reach past this size, such as Panel3 with its
    // bottom at 138 + 291 = 429, and are clipped until the layout methods fit them to the window.
    setGeometry((screen.width() - 818) / 2, (screen.height() - 413) / 2, 818, 413);

    // Controls drawn on the window come first, so the panels lie above them.
    Label2 = titleLabel(this, QStringLiteral("Label2"), 305, 11, 313, clWhite);
    // The black title is created after the white one and lies one pixel up and left of it, so the
    // white shows as an edge at the lower right. Swapping the two calls would put the white text
    // on top.
    Label1 = titleLabel(this, QStringLiteral("Label1"), 304, 10, 561, clBlack);
    buildListeningPanel();
    buildAlbumPanel();
    buildViewerPanel();
    buildButtonBar();
}

void TPlayerForm::buildListeningPanel() {
    Panel1 = place<widgets::Panel>(this, QStringLiteral("Panel1"), 24, 26, 257, 113);

    ThumbNormalImage = hiddenPicture(Panel1, QStringLiteral("ThumbNormalImage"), 56, 46, 25, 25,
                                     QStringLiteral("thumb_normal"), Holder::Thumb);
    // Visible in the design; the position slider covers it.
    ThumbClickedImage = hiddenPicture(Panel1, QStringLiteral("ThumbClickedImage"), 32, 46, 25, 25,
                                      QStringLiteral("thumb_clicked"), Holder::Thumb);
    // hiddenPicture() has just hidden this box, so it has to be shown again. Its corner in the
    // window is (24 + 32, 26 + 46) = (56, 72).
    ThumbClickedImage->show();
    ThumbHighlightedImage =
        hiddenPicture(Panel1, QStringLiteral("ThumbHighlightedImage"), 8, 46, 25, 25,
                      QStringLiteral("thumb_highlighted"), Holder::Thumb);
    TrackImage = hiddenPicture(Panel1, QStringLiteral("TrackImage"), 80, 46, 97, 25,
                               QStringLiteral("track"), Holder::Track);
    Imlecture = hiddenPicture(Panel1, QStringLiteral("Imlecture"), 200, 48, 19, 19,
                              QStringLiteral("play"), Holder::Glyph);
    ImPause = hiddenPicture(Panel1, QStringLiteral("ImPause"), 224, 48, 19, 19,
                            QStringLiteral("pause"), Holder::Glyph);
    Image1 = place<widgets::ImageBox>(Panel1, QStringLiteral("Image1"), 12, 80, 29, 29);
    Image1->setAutoSize(true);
    Image1->setTransparent(true);
    Image1->setPicture(picture(QStringLiteral("speaker")));

    TimecodeText = readout(Panel1, QStringLiteral("TimecodeText"), 8, 8, 92, 26, 19);
    DurationText = readout(Panel1, QStringLiteral("DurationText"), 149, 6, 68, 20, 13);

    MasterTrackBar = place<QSlider>(Panel1, QStringLiteral("MasterTrackBar"), 48, 80, 201, 27);
    MasterTrackBar->setOrientation(Qt::Horizontal);
    // The range comes before the value because QSlider cuts a value to the range in force. Its
    // default maximum is 99, so a volume of 100 set first would become 99.
    MasterTrackBar->setRange(0, 100);
    MasterTrackBar->setValue(kStartingVolume);
    MasterTrackBar->setSingleStep(1);
    MasterTrackBar->setPageStep(2);
    MasterTrackBar->setTickPosition(QSlider::NoTicks);
    // A click gives the bar the keyboard but Tab passes it by. Once it has the focus, KeyRouter
    // leaves the plain arrow keys to it.
    MasterTrackBar->setFocusPolicy(Qt::ClickFocus);
    MasterTrackBar->setCursor(Qt::PointingHandCursor);
}

void TPlayerForm::buildAlbumPanel() {
    Panel3 = place<widgets::Panel>(this, QStringLiteral("Panel3"), 24, 138, 257, 291);

    LecturePiste =
        glyphButton(Panel3, QStringLiteral("LecturePiste"), 200, 4,
                    QStringLiteral("Ecouter le titre sélectionné"), QStringLiteral("play"));
    ArretPiste = glyphButton(Panel3, QStringLiteral("ArretPiste"), 224, 4,
                             QStringLiteral("Arrêt de la lecture"), QStringLiteral("stop"));
    Label6 = place<widgets::Label>(Panel3, QStringLiteral("Label6"), 8, 5, 177, 28);
    Label6->setText(QStringLiteral("Choisis un album"));
    Label6->setAlignment(Qt::AlignHCenter);
    Label6->setFont(typeface(kArial, 21));
    Label6->setTextColor(clMaroon);

    // The height is provisional: layoutAlbumPanel() stretches the list to end 8 pixels above the
    // bottom of Panel3.
    ListeTitres = place<widgets::ListBox>(Panel3, QStringLiteral("ListeTitres"), 5, 32, 244, 254);
    ListeTitres->setItemHeight(16);
    ListeTitres->setFont(typeface(kSansSerif, 13, true));
    // Only the text colour changes; the list keeps the rest of its palette, including the colours
    // of a selected row.
    QPalette palette = ListeTitres->palette();
    palette.setColor(QPalette::Text, clBlue);
    ListeTitres->setPalette(palette);
    ListeTitres->setCursor(Qt::PointingHandCursor);
    ListeD = hiddenList(Panel3, QStringLiteral("ListeD"), 136);
    Listemp3 = hiddenList(Panel3, QStringLiteral("Listemp3"), 192);
}

void TPlayerForm::buildViewerPanel() {
    Pweb = place<widgets::Panel>(this, QStringLiteral("Pweb"), 304, 86, 329, 185);
    WB = new QWebEngineView(Pweb);
    WB->setObjectName(QStringLiteral("WB"));
    // The viewer fills the panel inside its one-pixel bevel, at every size.
    auto* fill = new QVBoxLayout(Pweb);
    // These margins keep the viewer off the bevel. Without them it would cover the panel's edge.
    fill->setContentsMargins(1, 1, 1, 1);
    fill->setSpacing(0);
    fill->addWidget(WB);
    // A layout places its widgets only once it is activated, so the viewer gets its size by hand
    // until then: 329 - 2 = 327 by 185 - 2 = 183.
    WB->setGeometry(1, 1, 327, 183);
}

void TPlayerForm::buildButtonBar() {
    // The bar ends at 60 + 27 = 87 while Pweb starts at 86, so they share one row of pixels. The
    // bar is built after Pweb and therefore covers that row.
    Panel2 = place<widgets::Panel>(this, QStringLiteral("Panel2"), 304, 60, 653, 27);
    Panel2->setBevelInner(widgets::Panel::BevelCut::Raised);
    Panel2->setBevelOuter(widgets::Panel::BevelCut::None);
    Panel2->setCursor(Qt::PointingHandCursor);

    // Qt's default tab chain follows creation, which here is not the order from left to right:
    // BAG, at the far left, is created near the end. Moving a call changes the tab order even
    // though the picture stays the same.
    BSA = glyphButton(Panel2, QStringLiteral("BSA"), 33, 1, QStringLiteral("Sommaire article"),
                      QStringLiteral("book_small"));
    SpeedButton3 = glyphButton(Panel2, QStringLiteral("SpeedButton3"), 65, 1,
                               QStringLiteral("Page précédente"), QStringLiteral("arrow_left"));
    SpeedButton4 = glyphButton(Panel2, QStringLiteral("SpeedButton4"), 90, 1,
                               QStringLiteral("Page suivante"), QStringLiteral("arrow_right"));
    SpeedButton5 = glyphButton(Panel2, QStringLiteral("SpeedButton5"), 195, 1,
                               QStringLiteral("Ecrire aux auteurs"), QStringLiteral("mail"));
    SpeedButton6 = glyphButton(Panel2, QStringLiteral("SpeedButton6"), 147, 1,
                               QStringLiteral("Imprimer la page"), QStringLiteral("print"));
    SpeedButton7 = glyphButton(Panel2, QStringLiteral("SpeedButton7"), 122, 1,
                               QStringLiteral("Mise en page"), QStringLiteral("page_setup"));
    // ChargerReglages() shows this button only when the settings name a page for it; Binfos
    // follows the same rule.
    Bj = glyphButton(Panel2, QStringLiteral("Bj"), 243, 1,
                     QStringLiteral("Imprimer la jaquette du cédérom"), QStringLiteral("cd"));
    // The left positions of Aide, Binfos, Bmini and bquitter hold only until layoutButtonBar()
    // lines them up from the right end of the bar.
    Aide = captionButton(Panel2, QStringLiteral("Aide"), 392, QStringLiteral("A propos"),
                         QStringLiteral("?"), clNavy);
    // The three bevels are separators: this one stands between the print button, which ends at
    // 172, and the mail button at 195.
    Bevel1 = place<widgets::Bevel>(Panel2, QStringLiteral("Bevel1"), 176, 0, 9, 25);
    Bevel2 = place<widgets::Bevel>(Panel2, QStringLiteral("Bevel2"), 224, 2, 9, 25);
    Bevel3 = place<widgets::Bevel>(Panel2, QStringLiteral("Bevel3"), 272, 2, 9, 25);
    bquitter = captionButton(Panel2, QStringLiteral("bquitter"), 464, QStringLiteral("Quitter"),
                             QStringLiteral("X"), clMaroon);
    Binfos = glyphButton(Panel2, QStringLiteral("Binfos"), 352, 1, QStringLiteral("A propos"),
                         QStringLiteral("info"));
    BAG = glyphButton(Panel2, QStringLiteral("BAG"), 1, 1, QStringLiteral("Sommaire général"),
                      QStringLiteral("book_large"));
    Bmini = captionButton(Panel2, QStringLiteral("Bmini"), 440, QStringLiteral("Réduire"),
                          QStringLiteral("_"), clMaroon);
}
