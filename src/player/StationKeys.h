// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace player {

// What a key of the station does, wherever the focus is in its window.
enum class KeyAction {
    PlayPause,
    Stop,
    Back,   // 5 s back
    Ahead,  // 5 s ahead
    Slower, // a learner tool: one speed step slower
    Faster,
    NormalSpeed,
    PreviousSentence, // a learner tool: replay the sentence, or the one before
    NextSentence,
    RepeatPause, // a learner tool: pause after each sentence, on or off
    Loop,        // a learner tool: mark A, mark B, clear
    Record,      // a learner tool: record the pupil's voice, or stop
    HearVoice,   // a learner tool: play the last recording
    Compare,     // a learner tool: the model sentence, then the recording
    Dictation,   // a learner tool: a dictation of the album's sentences, or leave it
    VolumeUp,    // the volume bar, 5 up
    VolumeDown,
    ListUp, // the album list's selection, as its own keys move it
    ListDown,
    PlaySelected, // the selected album from its start
};

// One row of the key table, which also gives the hints their key names.
struct StationKey {
    int key = 0;                     // Qt::Key
    Qt::KeyboardModifiers modifiers; // exactly these (Shift and keypad aside for characters)
    KeyAction action;
    const char16_t* keyName; // as a hint names it, in French
    bool tool;               // a learner tool: off with the tools
    bool repeats;            // a held key acts again
};

// Every key of the station, in one table.
const std::vector<StationKey>& stationKeys();

// The action of a key press: characters match whatever Shift or the keypad
// took to type them (a French keyboard types "+" with Shift, and no key needs
// AltGr); other keys match their modifiers exactly. Tool keys only when the
// tools are on; a held key only for the actions that repeat.
std::optional<KeyAction> keyAction(const QKeyEvent& event, bool tools);

// The key name of an action for hints ("Espace", "Ctrl+Haut"...).
QString keyNameOf(KeyAction action);

// Catches the station's keys in one window before any of its widgets sees
// them, the page view included, except while the pupil types in a field of
// the page, and hands them to `act`. A focused control keeps its own
// arrows: the list its up and down, a slider (the volume bar, the position
// slider) all four; a focused button takes Space and Enter (they press it).
class KeyRouter : public QObject {
public:
    KeyRouter(QWidget* window, QWidget* list, QWidget* page, std::function<bool()> typingInPage,
              std::function<void(KeyAction)> act);
    ~KeyRouter() override;

    void setToolsEnabled(bool on) { tools_ = on; }
    // Whether a link or button of the page has the focus: Enter is then the
    // page's (it follows the link).
    void setPageTakesEnter(std::function<bool()> test) { pageTakesEnter_ = std::move(test); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QWidget* list_;
    QWidget* page_;
    std::function<bool()> typingInPage_;
    std::function<void(KeyAction)> act_;
    std::function<bool()> pageTakesEnter_;
    bool tools_ = true;
    bool acting_ = false;
};

} // namespace player
