// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "learner/Dictation.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace learner {

// One sentence to write: where it plays in the recording, and its text.
struct DictationLine {
    qint64 startMs = 0;
    qint64 endMs = 0;
    QString text;
};

// A dictation over an album's sentences, first to last: the sentence to
// write, its check, and the tally at the end. Nothing of it is kept after.
class DictationSession {
public:
    // Lines with no text are left out.
    explicit DictationSession(std::vector<DictationLine> lines);

    int count() const { return int(lines_.size()); }
    int index() const { return index_; }
    bool done() const { return index_ >= count(); }
    const DictationLine& current() const { return lines_.at(std::size_t(index_)); }

    // Checks what the pupil wrote of the current sentence; a second check of
    // the same sentence replaces the first.
    const DictationCheck& check(const QString& typed);
    // The current sentence's check, once made.
    const std::optional<DictationCheck>& checked() const { return checked_; }
    // On to the next sentence; the check made counts in the tally.
    void next();

    // Sentences checked and gone past without a fault.
    int faultless() const { return faultless_; }
    // The words most often missed (wrong or not written), most first, then
    // in the order they were first missed; at most `n`.
    QStringList mostMissed(int n) const;

private:
    std::vector<DictationLine> lines_;
    int index_ = 0;
    std::optional<DictationCheck> checked_;
    int faultless_ = 0;
    struct Missed {
        QString word; // as the text first had it
        QString key;
        int times = 0;
    };
    std::vector<Missed> missed_;
};

// A word without the punctuation written around it: "mat." gives "mat".
QString bareWord(const QString& word);

// "12 phrases sur 15 sans faute" (one phrase: "1 phrase sur 1 sans faute").
QString dictationScore(int faultless, int count);

} // namespace learner
