// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <vector>

namespace atelier {

// Says a few words of a line as a speech synthesiser does, so that the
// aligner can hear what the recording should sound like there.
class LineSpeaker {
public:
    virtual ~LineSpeaker() = default;
    // `text` said in French or in English: mono samples at `rate`. Empty when
    // it cannot be said.
    virtual std::vector<float> say(const QString& text, bool french, int& rate) = 0;
};

// The process's espeak-ng speaker (English and French voices), or nullptr
// when the library or its voices are missing. Usable from any thread: calls
// are taken one at a time.
LineSpeaker* espeakSpeaker();

} // namespace atelier
