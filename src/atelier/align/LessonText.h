// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <vector>

namespace atelier {

// One line of a lesson's text: a sentence, said by the speaker it names.
struct LessonLine {
    QString speaker;     // "Marie" for "Marie: Hello."; empty when none is named
    QString text;        // what is said, the name taken off
    double weight = 0;   // how long it takes to say, in syllable-like units
    bool french = false; // reads as French rather than English
    // Punctuation inside the line, where the voice may pause: full stops,
    // question marks, colons and the like; commas.
    int stops = 0;
    int commas = 0;
};

// The lines of a text, one per non-blank line, trimmed. `Name: text` names the
// speaker when the name is short (at most three words and 30 characters,
// starting with a letter, no digit or sentence punctuation), so that "Note
// the time: 10:30" or "Listen: ..." stays whole only when it reads as text.
std::vector<LessonLine> parseLesson(const QString& text);

// Whether a line reads as French: more French than English little words, or
// letters only French uses (é, è, ç...).
bool looksFrench(const QString& text);

// The time a line takes, in units of about one syllable: its vowel groups
// (French and English spellings alike: "beaucoup" 2, "cat" 1), each digit as
// one, blended with its letter count, which evens out spellings whose silent
// letters the vowel count misses.
double spokenWeight(const QString& text);

} // namespace atelier
