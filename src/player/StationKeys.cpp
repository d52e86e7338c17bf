// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/StationKeys.h"

#include "widgets/Slider.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace player {
namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

// Keys typed as characters: Shift and the keypad do not count.
bool isCharacter(int key) {
    return key == Qt::Key_Minus || key == Qt::Key_Plus || key == Qt::Key_Equal ||
           (key >= Qt::Key_A && key <= Qt::Key_Z);
}

// Whether an object that receives a key is a widget. Key events also go to
// the toolkit's own window objects, whose type information is private to its
// library: the undefined-behaviour checker cannot see their type and would
// take this plain member call for one on a wrong type.
#if defined(__GNUC__)
__attribute__((no_sanitize("vptr")))
#endif
bool isWidget(const QObject* object) {
    return object->isWidgetType();
}

bool within(const QWidget* widget, const QWidget* ancestor) {
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

} // namespace

const std::vector<StationKey>& stationKeys() {
    static const std::vector<StationKey> keys = {
        {Qt::Key_Space, kNone, KeyAction::PlayPause, u"Espace", false, false},
        {Qt::Key_S, kNone, KeyAction::Stop, u"S", false, false},
        {Qt::Key_Left, kNone, KeyAction::Back, u"Gauche", false, true},
        {Qt::Key_Right, kNone, KeyAction::Ahead, u"Droite", false, true},
        {Qt::Key_Minus, kNone, KeyAction::Slower, u"-", true, false},
        {Qt::Key_Plus, kNone, KeyAction::Faster, u"+", true, false},
        {Qt::Key_Equal, kNone, KeyAction::NormalSpeed, u"=", true, false},
        {Qt::Key_Left, kCtrl, KeyAction::PreviousSentence, u"Ctrl+Gauche", true, true},
        {Qt::Key_Right, kCtrl, KeyAction::NextSentence, u"Ctrl+Droite", true, true},
        {Qt::Key_A, kNone, KeyAction::RepeatPause, u"A", true, false},
        {Qt::Key_L, kNone, KeyAction::Loop, u"L", true, false},
        {Qt::Key_R, kNone, KeyAction::Record, u"R", true, false},
        {Qt::Key_V, kNone, KeyAction::HearVoice, u"V", true, false},
        {Qt::Key_C, kNone, KeyAction::Compare, u"C", true, false},
        {Qt::Key_D, kNone, KeyAction::Dictation, u"D", true, false},
        {Qt::Key_Up, kCtrl, KeyAction::VolumeUp, u"Ctrl+Haut", false, true},
        {Qt::Key_Down, kCtrl, KeyAction::VolumeDown, u"Ctrl+Bas", false, true},
        {Qt::Key_Up, kNone, KeyAction::ListUp, u"Haut", false, true},
        {Qt::Key_Down, kNone, KeyAction::ListDown, u"Bas", false, true},
        {Qt::Key_Return, kNone, KeyAction::PlaySelected, u"Entrée", false, false},
        {Qt::Key_Enter, Qt::KeypadModifier, KeyAction::PlaySelected, u"Entrée", false, false},
    };
    return keys;
}

std::optional<KeyAction> keyAction(const QKeyEvent& event, bool tools) {
    const int key = event.key();
    Qt::KeyboardModifiers mods = event.modifiers();
    if (isCharacter(key)) mods &= ~(Qt::ShiftModifier | Qt::KeypadModifier);
    for (const StationKey& k : stationKeys()) {
        if (k.key != key || k.modifiers != mods) continue;
        if (k.tool && !tools) return std::nullopt;
        if (event.isAutoRepeat() && !k.repeats) return std::nullopt;
        return k.action;
    }
    return std::nullopt;
}

QString keyNameOf(KeyAction action) {
    for (const StationKey& k : stationKeys())
        if (k.action == action) return QString::fromUtf16(k.keyName);
    return {};
}

KeyRouter::KeyRouter(QWidget* window, QWidget* list, QWidget* page,
                     std::function<bool()> typingInPage, std::function<void(KeyAction)> act)
    : QObject(window), window_(window), list_(list), page_(page),
      typingInPage_(std::move(typingInPage)), act_(std::move(act)) {
    qApp->installEventFilter(this);
}

KeyRouter::~KeyRouter() {
    qApp->removeEventFilter(this);
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    // A key the window sends while acting (the list's arrows) is the
    // widget's, and so are its propagations to the parents when the widget
    // ignores it (the list at its last line).
    if (acting_ || event->type() != QEvent::KeyPress || !isWidget(watched)) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != window_) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const std::optional<KeyAction> action = keyAction(key, tools_);
    if (!action) return false;
    // A text field of the window (the dictation's) keeps every key typed in it.
    if (qobject_cast<QLineEdit*>(widget)) return false;
    // Typing in a field of the page: the page's. The view hands the keys its
    // page did not use to its parent, so the focus tells, not the receiver.
    const bool inPage = within(widget, page_) || within(QApplication::focusWidget(), page_);
    if (inPage && typingInPage_ && typingInPage_()) return false;
    if (inPage && action == KeyAction::PlaySelected && pageTakesEnter_ && pageTakesEnter_())
        return false;
    // A focused control keeps its own arrows: the list its up and down, a
    // slider (the volume bar, the position slider) all four.
    const bool upDown = action == KeyAction::ListUp || action == KeyAction::ListDown;
    const bool leftRight = action == KeyAction::Back || action == KeyAction::Ahead;
    if (upDown && within(widget, list_)) return false;
    const bool slider =
        qobject_cast<QAbstractSlider*>(widget) || qobject_cast<widgets::TSlider*>(widget);
    if ((upDown || leftRight) && slider) return false;
    // A button the keyboard focused is pressed by Space and Enter.
    const bool press = action == KeyAction::PlayPause || action == KeyAction::PlaySelected;
    if (press && widget->hasFocus() && qobject_cast<QAbstractButton*>(widget)) return false;
    acting_ = true;
    act_(*action);
    acting_ = false;
    return true;
}

} // namespace player
