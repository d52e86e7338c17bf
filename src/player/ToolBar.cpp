// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The learner tools' buttons, in the button bar's free stretch between its
// left group and its right-hand buttons; and the speed they set.
#include "learner/Speed.h"
#include "player/DesignHelpers.h"
#include "player/PlayerForm.h"
#include "player/StationKeys.h"
#include "player/ToolFit.h"
#include "ui/ErrorBox.h"
#include "widgets/Bevel.h"
#include "widgets/FillMark.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/SpeedButton.h"

using player::KeyAction;

namespace {

constexpr int kToolsLeft = 284; // after the left group's last separator
constexpr int kSpeedTextWidth = 36;
constexpr int kMargin = 4; // kept free before the right-hand buttons

// A hint that names the key: "Plus lent (-)".
QString hintWithKey(const QString& hint, KeyAction action) {
    return hint + QStringLiteral(" (") + player::keyNameOf(action) + QLatin1Char(')');
}

} // namespace

void TPlayerForm::buildToolBar() {
    using design::place;
    auto tool = [this](const char* name, const QString& hint, const char* glyph, KeyAction action) {
        auto* button = place<widgets::SpeedButton>(Panel2, QString::fromLatin1(name), 0, 1, 25, 25);
        button->setToolTip(hintWithKey(hint, action));
        button->setGlyph(design::picture(QString::fromLatin1(glyph)));
        button->hide();
        connect(button, &QAbstractButton::clicked, this,
                [this, action] { ui::guarded([&] { stationKey(action); }); });
        return button;
    };
    slowerButton =
        tool("slowerButton", QStringLiteral("Plus lent"), "tool_slower", KeyAction::Slower);
    speedText =
        place<widgets::Label>(Panel2, QStringLiteral("speedText"), 0, 7, kSpeedTextWidth, 14);
    speedText->setFont(design::typeface(QStringLiteral("MS Sans Serif"), 12, true));
    speedText->setAlignment(Qt::AlignHCenter);
    speedText->setToolTip(hintWithKey(QStringLiteral("Vitesse normale"), KeyAction::NormalSpeed));
    speedText->hide();
    fasterButton =
        tool("fasterButton", QStringLiteral("Plus rapide"), "tool_faster", KeyAction::Faster);
    toolSeparator = place<widgets::Bevel>(Panel2, QStringLiteral("toolSeparator"), 0, 2, 9, 25);
    toolSeparator->hide();
    previousSentenceButton = tool("previousSentenceButton", QStringLiteral("Phrase précédente"),
                                  "tool_previous", KeyAction::PreviousSentence);
    nextSentenceButton = tool("nextSentenceButton", QStringLiteral("Phrase suivante"), "tool_next",
                              KeyAction::NextSentence);
    repeatButton = tool("repeatButton", QStringLiteral("Pause après chaque phrase"), "tool_repeat",
                        KeyAction::RepeatPause);
    loopButton = tool("loopButton", QStringLiteral("Boucle A-B"), "tool_loop", KeyAction::Loop);
    voiceSeparator = place<widgets::Bevel>(Panel2, QStringLiteral("voiceSeparator"), 0, 2, 9, 25);
    voiceSeparator->hide();
    recordButton =
        tool("recordButton", QStringLiteral("Enregistrer"), "tool_record", KeyAction::Record);
    recordButton->setCheckable(true);
    // Checked from the recorder's reports only.
    connect(recordButton, &QAbstractButton::clicked, recordButton,
            [this] { recordButton->setChecked(listening_->recording()); });
    listenButton = tool("listenButton", QStringLiteral("Écouter ma voix"), "tool_listen",
                        KeyAction::HearVoice);
    compareButton =
        tool("compareButton", QStringLiteral("Comparer"), "tool_compare", KeyAction::Compare);
    dictationButton_ =
        place<widgets::SpeedButton>(Panel2, QStringLiteral("dictationButton"), 0, 1, 52, 25);
    dictationButton_->setText(QStringLiteral("Dictée"));
    dictationButton_->setToolTip(hintWithKey(QStringLiteral("Dictée"), KeyAction::Dictation));
    dictationButton_->setCheckable(true);
    dictationButton_->hide();
    connect(dictationButton_, &QAbstractButton::clicked, this, [this] {
        ui::guarded([this] { stationKey(KeyAction::Dictation); });
        dictationButton_->setChecked(dictationOn());
    });
    // They show their state as pressed; a click runs the key, which sets it.
    for (widgets::SpeedButton* b : {repeatButton, loopButton}) {
        b->setCheckable(true);
        connect(b, &QAbstractButton::clicked, b, [this, b] {
            b->setChecked(b == repeatButton
                              ? listening_->repeatPauseOn()
                              : listening_->abLoop().stage() != learner::AbLoop::Stage::Off);
        });
    }
    buildToolOverflow();
    showSpeed();

    // The keys of play/pause and stop named in their hints.
    LecturePiste->setToolTip(hintWithKey(LecturePiste->toolTip(), KeyAction::PlayPause));
    ArretPiste->setToolTip(hintWithKey(ArretPiste->toolTip(), KeyAction::Stop));

    // The wait after a sentence, and the microphone's level while recording:
    // over the list's heading, left of play and stop, while they last (the
    // heading is back when they end). Tall enough to read at 800x600.
    const QRect over(Label6->x() - 3, Label6->y() + 1, LecturePiste->x() - 4 - (Label6->x() - 3),
                     22);
    repeatMark = place<widgets::FillMark>(Panel3, QStringLiteral("repeatMark"), over.x(), over.y(),
                                          over.width(), over.height());
    repeatMark->setCaption(QStringLiteral("À toi !"), QColor(128, 0, 0));
    repeatMark->setToolTip(QStringLiteral("Répète la phrase"));
    repeatMark->hide();
    voiceLevel = place<widgets::FillMark>(Panel3, QStringLiteral("voiceLevel"), over.x(), over.y(),
                                          over.width(), over.height());
    voiceLevel->setCaption(QStringLiteral("Micro"), QColor(128, 0, 0));
    voiceLevel->setFillColor(QColor(200, 0, 0));
    voiceLevel->setToolTip(QStringLiteral("Niveau du micro"));
    voiceLevel->setAccessibleName(voiceLevel->toolTip());
    repeatMark->setAccessibleName(repeatMark->toolTip());
    voiceLevel->hide();
}

// Left to right from the left group: the tools, the voice group when there
// is a microphone to record from, the dictation when the album's cues carry
// text. Where the stretch is too narrow for them all, those that do not fit
// go into the overflow button's menu (their keys work all the same); all
// hidden when the tools are off.
void TPlayerForm::layoutToolBar() {
    struct Slot {
        std::vector<QWidget*> widgets;
        bool separator = false;
    };
    std::vector<Slot> slots = {{{slowerButton, speedText, fasterButton}},
                               {{toolSeparator}, true},
                               {{previousSentenceButton}},
                               {{nextSentenceButton}},
                               {{repeatButton}},
                               {{loopButton}}};
    if (recorder_)
        slots.insert(
            slots.end(),
            {{{voiceSeparator}, true}, {{recordButton}}, {{listenButton}}, {{compareButton}}});
    if (dictationOffered_) slots.push_back({{dictationButton_}});

    int limit = Panel2->width();
    for (QWidget* right : {static_cast<QWidget*>(Binfos), static_cast<QWidget*>(Aide)})
        if (!right->isHidden()) limit = std::min(limit, right->x());
    std::vector<player::ToolSlot> widths;
    for (const Slot& slot : slots) {
        int width = 0;
        for (QWidget* w : slot.widgets)
            width += w->width();
        widths.push_back({width, slot.separator});
    }
    const player::ToolFit fit =
        listening_->toolsEnabled()
            ? player::fitTools(widths, kToolsLeft, limit - kMargin, toolOverflow_->width())
            : player::ToolFit{0, -1, kToolsLeft};

    for (QWidget* w : {static_cast<QWidget*>(voiceSeparator), static_cast<QWidget*>(recordButton),
                       static_cast<QWidget*>(listenButton), static_cast<QWidget*>(compareButton),
                       static_cast<QWidget*>(dictationButton_)})
        w->hide();
    overflowed_.clear();
    int x = kToolsLeft;
    for (std::size_t i = 0; i < slots.size(); ++i)
        for (QWidget* w : slots[i].widgets) {
            const bool placed = int(i) < fit.shown;
            w->move(x, w->y());
            x += w->width();
            w->setVisible(placed);
            if (!placed && !slots[i].separator && fit.overflowX >= 0) overflowed_ << w;
        }
    toolOverflow_->move(std::max(fit.overflowX, 0), toolOverflow_->y());
    toolOverflow_->setVisible(fit.overflowX >= 0);
}

void TPlayerForm::setToolsEnabled(bool on) {
    listening_->setToolsEnabled(on);
    if (keyRouter_) keyRouter_->setToolsEnabled(on);
    if (Panel2->width() > 0) layoutToolBar();
}
