// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The learner tools the bar has no room for, in the menu of a button after
// the last that fits: each item does what its button does, says its key, and
// shows whether it is on or greyed as the button would.
#include "player/DesignHelpers.h"
#include "player/PlayerForm.h"
#include "player/StationKeys.h"
#include "ui/ErrorBox.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/SpeedButton.h"

#include <QMenu>

void TPlayerForm::buildToolOverflow() {
    toolOverflow_ =
        design::place<widgets::SpeedButton>(Panel2, QStringLiteral("toolOverflow"), 0, 1, 18, 25);
    toolOverflow_->setText(QStringLiteral("»"));
    toolOverflow_->setToolTip(QStringLiteral("Autres outils"));
    toolOverflow_->setAccessibleName(toolOverflow_->toolTip());
    toolOverflow_->hide();
    connect(toolOverflow_, &QAbstractButton::clicked, this,
            [this] { ui::guarded([this] { showToolOverflow(); }); });
}

void TPlayerForm::showToolOverflow() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("toolOverflowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget* w : std::as_const(overflowed_)) {
        if (w == speedText) {
            QAction* normal = menu->addAction(
                QStringLiteral("Vitesse normale (%1) : %2")
                    .arg(player::keyNameOf(player::KeyAction::NormalSpeed), speedText->text()));
            connect(normal, &QAction::triggered, this, [this] {
                ui::guarded([this] { stationKey(player::KeyAction::NormalSpeed); });
            });
            continue;
        }
        auto* button = qobject_cast<widgets::SpeedButton*>(w);
        if (!button) continue;
        QAction* item = menu->addAction(button->toolTip());
        item->setEnabled(button->isEnabled());
        item->setCheckable(button->isCheckable());
        item->setChecked(button->isChecked());
        // The button's own click: the same guard, key and checked state.
        connect(item, &QAction::triggered, button, [button] { button->click(); });
    }
    menu->popup(toolOverflow_->mapToGlobal(QPoint(0, toolOverflow_->height())));
}
