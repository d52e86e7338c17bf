// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Names, descriptions and the Tab order of the window's controls, for the
// keyboard and screen readers.
#include "player/PlayerForm.h"
#include "player/StationKeys.h"
#include "widgets/Accessible.h"
#include "widgets/Bevel.h"
#include "widgets/ImageBox.h"
#include "widgets/Label.h"
#include "widgets/ListBox.h"
#include "widgets/Panel.h"
#include "widgets/Slider.h"
#include "widgets/SpeedButton.h"
#include "widgets/StaticText.h"

#include <QAccessible>
#include <QApplication>
#include <QSlider>
#include <QWebEngineView>
#include <algorithm>
#include <initializer_list>

using player::KeyAction;

namespace {

// The window is named by its title and shows a screen reader its controls on
// screen only.
QAccessibleInterface* windowInterface(const QString& key, QObject* object) {
    if (key != QLatin1String("TPlayerForm")) return nullptr;
    return new widgets::ShownChildren(static_cast<QWidget*>(object), QAccessible::Window);
}

// "Haut, Bas, Entrée": the keys of these actions, as the hints name them.
QString keysOf(std::initializer_list<KeyAction> actions) {
    QStringList names;
    for (KeyAction action : actions)
        names << player::keyNameOf(action);
    return names.join(QLatin1String(", "));
}

} // namespace

// The bar's buttons from left to right as they stand now, so that buttons
// added or moved by the layout fall into place.
QList<widgets::SpeedButton*> TPlayerForm::barButtons() const {
    QList<widgets::SpeedButton*> buttons = Panel2->findChildren<widgets::SpeedButton*>();
    const auto left = [this](const QWidget* w) { return w->mapTo(this, QPoint(0, 0)).x(); };
    std::stable_sort(buttons.begin(), buttons.end(),
                     [&](const QWidget* a, const QWidget* b) { return left(a) < left(b); });
    return buttons;
}

// What Tab visits, in order: the album list, play/pause, stop, the position
// slider, the volume, the bar's buttons, the page. Only controls on screen
// that can be used.
QList<QWidget*> TPlayerForm::tabStops() const {
    QList<QWidget*> stops{ListeTitres, LecturePiste, ArretPiste, PositionSlider, MasterTrackBar};
    if (Panel2)
        for (widgets::SpeedButton* button : barButtons())
            stops << button;
    stops << WB;
    stops.removeIf([](const QWidget* w) { return !w || !w->isVisible() || !w->isEnabled(); });
    return stops;
}

void TPlayerForm::describeControls() {
    QAccessible::installFactory(&windowInterface);
    setAccessibleName(Label1->displayedText());
    widgets::setDecorative(Label2);
    widgets::setDecorative(Image1);
    widgets::setDecorative(ThumbClickedImage);
    for (widgets::Bevel* bevel : findChildren<widgets::Bevel*>())
        widgets::setDecorative(bevel);

    // Every flat button: named by its hint, its key from the hint, reached by Tab.
    for (widgets::SpeedButton* button : findChildren<widgets::SpeedButton*>()) {
        button->setAccessibleName(widgets::hintName(button->toolTip()));
        const QString key = widgets::hintKey(button->toolTip());
        if (!key.isEmpty()) button->setAccessibleDescription(key);
        button->setFocusPolicy(Qt::TabFocus);
    }
    LecturePiste->setAccessibleDescription(player::keyNameOf(KeyAction::PlayPause));
    ArretPiste->setAccessibleDescription(player::keyNameOf(KeyAction::Stop));

    ListeTitres->setAccessibleName(Label6->displayedText());
    ListeTitres->setAccessibleDescription(
        keysOf({KeyAction::ListUp, KeyAction::ListDown, KeyAction::PlaySelected}));
    MasterTrackBar->setAccessibleName(QStringLiteral("Volume"));
    MasterTrackBar->setAccessibleDescription(keysOf({KeyAction::VolumeUp, KeyAction::VolumeDown}));
    MasterTrackBar->setFocusPolicy(Qt::StrongFocus);
    TimecodeText->setAccessibleName(QStringLiteral("Position"));
    DurationText->setAccessibleName(QStringLiteral("Durée"));
    WB->setAccessibleName(QStringLiteral("Page"));

    // Made at start-up: missing when an earlier step failed.
    if (PositionSlider) {
        PositionSlider->setAccessibleName(QStringLiteral("Position de lecture"));
        PositionSlider->setAccessibleDescription(keysOf({KeyAction::Back, KeyAction::Ahead}));
        PositionSlider->AccessibleValueText = [this] {
            return TimecodeText->text() + QLatin1String(" sur ") + DurationText->text();
        };
        // The arrows move it by a hundredth, Page Up and Page Down by a tenth.
        const qint32 span = PositionSlider->Maximum() - PositionSlider->Minimum();
        PositionSlider->setSingleStep(span / 100);
        PositionSlider->setPageStep(span / 10);
        PositionSlider->setFocusPolicy(Qt::TabFocus);
    }

    // The toolkit's own chain in the same order, for the focus it gives
    // when the window is shown: the album list.
    const QList<QWidget*> stops = tabStops();
    for (qsizetype i = 1; i + 1 < stops.size(); ++i)
        setTabOrder(stops[i - 1], stops[i]);
    ListeTitres->setFocus(Qt::OtherFocusReason);
}

// Tab and Shift+Tab from any control, and the page handing the focus back
// after its last link (or before its first), go round tabStops().
bool TPlayerForm::focusNextPrevChild(bool next) {
    const QList<QWidget*> stops = tabStops();
    if (stops.isEmpty()) return QWidget::focusNextPrevChild(next);
    const QWidget* focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < stops.size(); ++i)
        if (focus && (stops[i] == focus || stops[i]->isAncestorOf(focus))) at = i;
    const qsizetype count = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
