// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <vector>

namespace atelier {

// A piece of a line between the punctuation marks where the voice may pause.
struct LinePart {
    double weight = 0; // its share of the line's weight
    int syllables = 0; // syllableCount of its words
    // What comes before it: the line's start, or inside the line a full stop
    // (question mark, colon and the like) or a comma.
    enum class After { LineStart, Stop, Comma };
    After after = After::LineStart;
};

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
    // The line cut at the marks inside it that a space follows ("10:30" is
    // not cut); one part without any.
    std::vector<LinePart> parts;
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

// The syllables a line is said in, as a voice's beats count them: its vowel
// groups, less a word's silent final "e" or "es" after another vowel group
// (English "five", French "parle"), each digit as one.
int syllableCount(const QString& text);

} // namespace atelier
