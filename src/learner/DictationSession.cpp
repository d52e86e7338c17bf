// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "learner/DictationSession.h"

#include <algorithm>

namespace learner {

// Only the ends are trimmed: "l'eau," gives "l'eau", and a word of punctuation alone gives an
// empty string.
QString bareWord(const QString& word) {
    qsizetype from = 0;
    qsizetype to = word.size();
    while (from < to && !word[from].isLetterOrNumber())
        ++from;
    while (to > from && !word[to - 1].isLetterOrNumber())
        --to;
    return word.mid(from, to - from);
}

DictationSession::DictationSession(std::vector<DictationLine> lines) {
    for (DictationLine& line : lines) {
        line.text = line.text.simplified();
        // A line of punctuation alone goes too, so each line kept has at least one word to check.
        if (!dictationWords(line.text).isEmpty()) lines_.push_back(std::move(line));
    }
}

const DictationCheck& DictationSession::check(const QString& typed) {
    // The reference returned points into checked_, which next() empties; current() throws
    // std::out_of_range once done() is true.
    checked_ = checkDictation(current().text, typed);
    return *checked_;
}

void DictationSession::next() {
    if (done()) return;
    // A sentence passed without a check leaves the tally as it was.
    if (checked_) {
        if (checked_->faultless()) ++faultless_;
        for (const QString& word : checked_->missed()) {
            const QString key = wordKey(word);
            // Matched by key, so "Mat." and "mat" share one entry, which keeps the first spelling.
            auto it = std::find_if(missed_.begin(), missed_.end(),
                                   [&key](const Missed& m) { return m.key == key; });
            if (it == missed_.end())
                missed_.push_back({bareWord(word), key, 1});
            else
                ++it->times;
        }
    }
    checked_.reset();
    ++index_;
}

QStringList DictationSession::mostMissed(int n) const {
    std::vector<Missed> order = missed_;
    // Sorting a copy leaves missed_ in first-missed order, which the stable sort holds to among
    // equal counts.
    std::stable_sort(order.begin(), order.end(),
                     [](const Missed& a, const Missed& b) { return a.times > b.times; });
    QStringList words;
    for (const Missed& m : order) {
        if (words.size() >= n) break;
        words << m.word;
    }
    return words;
}

QString dictationScore(int faultless, int count) {
    return QStringLiteral("%1 %2 sur %3 sans faute")
        .arg(faultless)
        .arg(faultless > 1 ? QStringLiteral("phrases") : QStringLiteral("phrase"))
        .arg(count);
}

} // namespace learner
