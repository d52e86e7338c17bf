// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace learner {

// A dictation's sentence checked word by word against what the pupil wrote.
//
// Words are split at spaces and at dashes and slashes ("twenty-one" is two
// words, as "twenty one"); letter case, punctuation, apostrophes (' and ’)
// and extra spaces do not count. Numbers count as written: "3" is not
// "three" (a dictation checks spelling). The typed words are matched to the
// text's in order with the fewest changes: a word of the text written
// otherwise is wrong, one not written is missing, a typed word with no
// place in the text is extra.
struct CheckedWord {
    enum class Mark { Right, Wrong, Missing, Extra };
    Mark mark = Mark::Right;
    QString typed;    // as the pupil wrote it; empty for a missing word
    QString expected; // as the text has it; empty for an extra word
};

struct DictationCheck {
    std::vector<CheckedWord> words; // in reading order
    // Every word of the text written right, and nothing more.
    bool faultless() const;
    // The text's words not written right (wrong or missing), as the text has them.
    QStringList missed() const;
};

// The words of a text, as written (their punctuation kept for display).
QStringList dictationWords(const QString& text);
// What of a word counts: its letters and digits, in small letters.
QString wordKey(const QString& word);

DictationCheck checkDictation(const QString& expected, const QString& typed);

} // namespace learner
