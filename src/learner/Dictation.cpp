// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "learner/Dictation.h"

#include <QRegularExpression>
#include <algorithm>

namespace learner {

bool DictationCheck::faultless() const {
    return std::all_of(words.begin(), words.end(),
                       [](const CheckedWord& w) { return w.mark == CheckedWord::Mark::Right; });
}

QStringList DictationCheck::missed() const {
    QStringList out;
    for (const CheckedWord& w : words)
        if (w.mark == CheckedWord::Mark::Wrong || w.mark == CheckedWord::Mark::Missing)
            out << w.expected;
    return out;
}

QStringList dictationWords(const QString& text) {
    // Spaces of any kind, dashes and slashes part words.
    static const QRegularExpression kBreaks(QStringLiteral("[\\s\\x{2010}-\\x{2015}\\-/]+"));
    QStringList words;
    for (const QString& piece : text.split(kBreaks, Qt::SkipEmptyParts))
        if (!wordKey(piece).isEmpty()) words << piece;
    return words;
}

QString wordKey(const QString& word) {
    QString key;
    for (const QChar c : word.normalized(QString::NormalizationForm_C))
        if (c.isLetterOrNumber()) key += c;
    return key.toCaseFolded();
}

namespace {

// Letters to change to turn one word into the other (Levenshtein).
int letterDistance(const QString& a, const QString& b) {
    std::vector<int> row(std::size_t(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[std::size_t(j)];
            row[std::size_t(j)] = std::min({above + 1, row[std::size_t(j - 1)] + 1,
                                            diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// A change weighs far more than any letters: the fewest changes win, and
// among them the one whose wrong words are nearest to the text's (a missing
// or extra word weighs its length in letters), so "héllo" is taken for
// "Hello" rather than for another word of the sentence.
constexpr int kChange = 1000;

int letters(const QString& key) {
    return int(std::min<qsizetype>(key.size(), kChange / 4));
}

} // namespace

DictationCheck checkDictation(const QString& expected, const QString& typed) {
    const QStringList want = dictationWords(expected);
    const QStringList got = dictationWords(typed);
    QStringList wantKeys, gotKeys;
    for (const QString& w : want)
        wantKeys << wordKey(w);
    for (const QString& w : got)
        gotKeys << wordKey(w);

    // The fewest changes (a word written otherwise, missing or extra), by
    // dynamic programming over both lists; cost[i][j] for the first i words
    // of the text and the first j typed.
    const auto n = std::size_t(want.size()), m = std::size_t(got.size());
    auto missing = [&](std::size_t i) { return kChange + letters(wantKeys[qsizetype(i - 1)]); };
    auto extra = [&](std::size_t j) { return kChange + letters(gotKeys[qsizetype(j - 1)]); };
    auto change = [&](std::size_t i, std::size_t j) {
        const QString& a = wantKeys[qsizetype(i - 1)];
        const QString& b = gotKeys[qsizetype(j - 1)];
        if (a == b) return 0;
        return kChange + std::min(letterDistance(a, b), letters(a) + letters(b));
    };
    std::vector<std::vector<long long>> cost(n + 1, std::vector<long long>(m + 1, 0));
    for (std::size_t i = 1; i <= n; ++i)
        cost[i][0] = cost[i - 1][0] + missing(i);
    for (std::size_t j = 1; j <= m; ++j)
        cost[0][j] = cost[0][j - 1] + extra(j);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j)
            cost[i][j] = std::min({cost[i - 1][j - 1] + change(i, j), cost[i - 1][j] + missing(i),
                                   cost[i][j - 1] + extra(j)});

    // Back from the end: a match or a wrong word first, then a missing word,
    // then an extra one.
    std::vector<CheckedWord> backwards;
    std::size_t i = n, j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0) {
            const bool same = wantKeys[qsizetype(i - 1)] == gotKeys[qsizetype(j - 1)];
            if (cost[i][j] == cost[i - 1][j - 1] + change(i, j)) {
                backwards.push_back({same ? CheckedWord::Mark::Right : CheckedWord::Mark::Wrong,
                                     got[qsizetype(j - 1)], want[qsizetype(i - 1)]});
                --i;
                --j;
                continue;
            }
        }
        if (i > 0 && cost[i][j] == cost[i - 1][j] + missing(i)) {
            backwards.push_back({CheckedWord::Mark::Missing, QString(), want[qsizetype(i - 1)]});
            --i;
        } else {
            backwards.push_back({CheckedWord::Mark::Extra, got[qsizetype(j - 1)], QString()});
            --j;
        }
    }
    DictationCheck check;
    check.words.assign(backwards.rbegin(), backwards.rend());
    return check;
}

} // namespace learner
