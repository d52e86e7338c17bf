// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

namespace ui {

// A message a pupil can meet: what happened and what to do, in plain French
// (short sentences, "tu", no file path), and the technical text for the
// teacher, behind a "Détails" button.
struct PupilMessage {
    QString text;
    QString details;
};

// What went wrong, as the pupil is told it.
enum class Trouble {
    SoundUnreadable,   // a title that cannot be opened or played
    NoSoundOutput,     // no sound device to play on
    SoundStartFailed,  // the audio player cannot start
    PictureUnreadable, // the background picture of the settings file
    PrintFailed,       // the print button's print
    FolderMissing,     // the content folder given does not exist
    FolderEmpty,       // the content folder holds no album
};

// The message for `trouble`, with `details` for the teacher.
PupilMessage pupilMessage(Trouble trouble, const QString& details = {});

// Shows `message` in a modal box titled `title` (the application's title when
// empty) with an error icon, OK, and "Détails" when there are details; or
// hands it to the presenter when one is set (tests), else to the error box's
// presenter as the text, a line break and the details.
void showPupilMessage(const PupilMessage& message, const QString& title = {});

// The box itself, whatever presenter is set.
void showPupilBox(const PupilMessage& message, const QString& title);

using PupilPresenter = std::function<void(const QString& title, const PupilMessage& message)>;
void setPupilPresenter(PupilPresenter presenter);

} // namespace ui
