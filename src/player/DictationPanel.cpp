// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/DictationPanel.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace player {

namespace {
// Lays out the dictation strip and turns its buttons and keys into signals; checking and playing
// are left to whoever receives them. askSentence, showCheck and showEnd move the strip through its
// states, kept in checked_ and ended_, and enter reads those flags to choose the signal that
// Entrée or the main button sends. enter changes no state itself, so the receiver must call back
// for the strip to move on.
constexpr int kHeight = 118;
constexpr int kMaxTyped = 400;
} // namespace

DictationPanel::DictationPanel(QWidget* pageArea) : QFrame(pageArea) {
    setObjectName(QStringLiteral("dictationPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Dictée"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    prompt_ = new QLabel(this);
    prompt_->setObjectName(QStringLiteral("dictationPrompt"));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("dictationField"));
    field_->setAccessibleName(QStringLiteral("Écris la phrase entendue"));
    field_->setPlaceholderText(QStringLiteral("Écris ici ce que tu entends, puis Entrée"));
    // A sentence, not a page: the word check's work grows with what is typed.
    field_->setMaxLength(kMaxTyped);
    QFont big = field_->font();
    big.setPixelSize(18);
    field_->setFont(big);
    // The filter sees the field's keys before the field does, so the panel can take its own and
    // let the rest be typed.
    field_->installEventFilter(this);
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("dictationResult"));
    // Text set here is read as markup, so callers must escape what the pupil typed.
    result_->setTextFormat(Qt::RichText);
    result_->setWordWrap(true);
    result_->setFont(big);
    auto* buttons = new QHBoxLayout;
    replay_ = new QPushButton(QStringLiteral("Réécouter"), this);
    replay_->setObjectName(QStringLiteral("dictationReplay"));
    replay_->setToolTip(QStringLiteral("Réécouter (Ctrl+Espace)"));
    go_ = new QPushButton(QStringLiteral("Vérifier"), this);
    go_->setObjectName(QStringLiteral("dictationGo"));
    leave_ = new QPushButton(QStringLiteral("Fermer la dictée"), this);
    leave_->setObjectName(QStringLiteral("dictationLeave"));
    leave_->setToolTip(QStringLiteral("Fermer la dictée (Échap)"));
    for (QPushButton* b : {replay_, go_, leave_}) {
        b->setFocusPolicy(Qt::NoFocus); // the field keeps the focus
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    // Index 0 puts the prompt in front of the buttons already added.
    buttons->insertWidget(0, prompt_, 1);
    column->addLayout(buttons);
    column->addWidget(field_);
    column->addWidget(result_);
    connect(replay_, &QPushButton::clicked, this, &DictationPanel::replayAsked);
    connect(go_, &QPushButton::clicked, this, &DictationPanel::enter);
    connect(leave_, &QPushButton::clicked, this, &DictationPanel::leaveAsked);
    hide();
}

// Coordinates are those of the parent: in an area 600 high the strip starts at 482. Nothing here
// follows a resize, so a new size of the area needs another call.
void DictationPanel::place() {
    const QWidget* area = parentWidget();
    setGeometry(0, area->height() - kHeight, area->width(), kHeight);
    raise();
}

// Undoes all that showCheck and showEnd changed, so the same panel serves for the next sentence or
// a new dictation. Index 0 of 12 reads "phrase 1 sur 12".
void DictationPanel::askSentence(int index, int count) {
    checked_ = false;
    ended_ = false;
    prompt_->setText(QStringLiteral("Dictée : phrase %1 sur %2").arg(index + 1).arg(count));
    field_->clear();
    field_->setReadOnly(false);
    replay_->setEnabled(true);
    go_->setText(QStringLiteral("Vérifier"));
    say(result_, {}, {});
    field_->setFocus(Qt::OtherFocusReason);
}

// The field stays editable, but Entrée now asks for the next sentence instead of checking again,
// until askSentence clears checked_.
void DictationPanel::showCheck(const QString& html, const QString& spoken) {
    checked_ = true;
    go_->setText(QStringLiteral("Suivante"));
    say(result_, html, spoken);
}

void DictationPanel::showEnd(const QString& score, const QStringList& missed) {
    ended_ = true;
    prompt_->setText(QStringLiteral("Dictée finie"));
    // Read only, and still focused: Entrée and Échap close.
    field_->setReadOnly(true);
    replay_->setEnabled(false);
    go_->setText(QStringLiteral("Fermer"));
    // Two versions of the same text: the spoken one stays plain, as escaped entities would be read
    // out, while the shown one is escaped for the rich text label.
    QString spoken = score + QLatin1Char('.');
    QString html = QStringLiteral("<b>%1</b>").arg(score.toHtmlEscaped());
    if (!missed.isEmpty()) {
        const QString words = missed.join(QStringLiteral(", "));
        html += QStringLiteral("<br>Mots les plus manqués : %1").arg(words.toHtmlEscaped());
        spoken += QStringLiteral(" Mots les plus manqués : %1.").arg(words);
    }
    say(result_, html, spoken);
}

void DictationPanel::enter() {
    // Tested first, because checked_ is still true from the last sentence's check when the end is
    // shown.
    if (ended_) return Q_EMIT leaveAsked();
    if (checked_) return Q_EMIT nextAsked();
    Q_EMIT checkAsked(field_->text());
}

// Shown, and read out at once by a screen reader.
void DictationPanel::say(QLabel* label, const QString& html, const QString& spoken) {
    label->setText(html);
    label->setAccessibleName(spoken);
    // askSentence passes empty texts to clear the label, which must not be announced.
    if (spoken.isEmpty() || !QAccessible::isActive()) return;
    QAccessibleEvent changed(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

bool DictationPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_ || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Enter on the numeric keypad carries KeypadModifier; masked out, it counts as a plain Entrée.
    // Other modifiers still matter: Shift+Entrée goes on to the field, and a space without Ctrl is
    // typed.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        enter();
        return true;
    }
    if (key->key() == Qt::Key_Space && mods == Qt::ControlModifier) {
        Q_EMIT replayAsked();
        return true;
    }
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        Q_EMIT leaveAsked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace player
