// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/align/LessonText.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace atelier {
namespace {

bool isVowel(QChar c) {
    // The base letter of an accented one: é -> e, œ counts as a vowel too.
    const QString base = QString(c).normalized(QString::NormalizationForm_D);
    const QChar b = base.isEmpty() ? c : base.at(0).toLower();
    static const QString vowels = QStringLiteral("aeiouy\u00e6\u0153");
    return vowels.contains(b);
}

// The speaker's name in `head` (the part before the first colon), or an
// empty string when it does not read as one.
QString speakerName(const QString& head) {
    const QString name = head.simplified();
    if (name.isEmpty() || name.size() > 30 || !name.at(0).isLetter()) return {};
    if (name.count(u' ') > 2) return {};
    for (const QChar c : name)
        if (c.isDigit() || QStringLiteral(".!?;,\"()[]").contains(c)) return {};
    return name;
}

constexpr std::size_t kMostParts = 6;
constexpr double kLengthening = 1.5;

// The line cut after each mark inside it that a space follows, in at most
// kMostParts parts.
std::vector<LinePart> partsOf(const QString& line, double weight) {
    std::vector<LinePart> parts;
    std::vector<double> raw;
    LinePart::After after = LinePart::After::LineStart;
    qsizetype from = 0;
    const qsizetype last = line.trimmed().lastIndexOf(QLatin1Char(' '));
    for (qsizetype i = 0; i + 1 < line.size() && i < last; ++i) {
        const QChar c = line.at(i);
        const bool stop = QStringLiteral(".?!;:\u2026").contains(c);
        if (!(stop || c == QLatin1Char(',')) || !line.at(i + 1).isSpace()) continue;
        const double w = spokenWeight(line.mid(from, i + 1 - from));
        if (w <= 0) continue; // marks only ("?! "): the part goes on
        parts.push_back({0, syllableCount(line.mid(from, i + 1 - from)), after});
        raw.push_back(w);
        after = stop ? LinePart::After::Stop : LinePart::After::Comma;
        from = i + 1;
    }
    parts.push_back({0, syllableCount(line.mid(from)), after});
    raw.push_back(std::max(spokenWeight(line.mid(from)), 0.5));
    // A paragraph on one line: the lightest neighbours joined (over a comma
    // first), so that the matcher's work per line stays small.
    while (parts.size() > kMostParts) {
        std::size_t join = 1;
        double lightest = std::numeric_limits<double>::infinity();
        for (std::size_t k = 1; k < parts.size(); ++k) {
            const double w =
                (raw[k - 1] + raw[k]) * (parts[k].after == LinePart::After::Comma ? 1.0 : 2.0);
            if (w < lightest) {
                lightest = w;
                join = k;
            }
        }
        raw[join - 1] += raw[join];
        parts[join - 1].syllables += parts[join].syllables;
        raw.erase(raw.begin() + std::ptrdiff_t(join));
        parts.erase(parts.begin() + std::ptrdiff_t(join));
    }
    // Each part's last syllable is drawn out before the pause that may
    // follow it: a short part takes more than its share.
    double sum = 0;
    for (double& w : raw) {
        w += kLengthening;
        sum += w;
    }
    for (std::size_t k = 0; k < parts.size(); ++k)
        parts[k].weight = weight * raw[k] / sum;
    return parts;
}

} // namespace

std::vector<LessonLine> parseLesson(const QString& text) {
    std::vector<LessonLine> lines;
    const QStringList raw = text.split(QLatin1Char('\n'));
    for (const QString& r : raw) {
        QString line = r.trimmed();
        if (line.isEmpty()) continue;
        LessonLine out;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0) {
            const QString name = speakerName(line.left(colon));
            const QString said = line.mid(colon + 1).trimmed();
            if (!name.isEmpty() && !said.isEmpty()) {
                out.speaker = name;
                line = said;
            }
        }
        out.text = line;
        out.weight = spokenWeight(line);
        out.french = looksFrench(line);
        // Inside: what comes before the last word.
        const QString inside = line.left(line.trimmed().lastIndexOf(QLatin1Char(' ')) + 1);
        for (const QChar c : inside) {
            if (QStringLiteral(".?!;:\u2026").contains(c)) ++out.stops;
            if (c == QLatin1Char(',')) ++out.commas;
        }
        out.parts = partsOf(line, out.weight);
        lines.push_back(std::move(out));
    }
    return lines;
}

bool looksFrench(const QString& text) {
    static const QStringList french =
        QStringLiteral(
            "le la les l un une des du de d et est c ce cette vous nous je j tu il elle ils "
            "que qui qu dans pour pas ne n sur avec au aux votre vos mon ma mes ou puis "
            "bien tous tout oui non")
            .split(QLatin1Char(' '));
    static const QStringList english =
        QStringLiteral(
            "the a an and is are was were you i it of to in on at with what where how do "
            "did does have has this that my your he she we they not can please yes no")
            .split(QLatin1Char(' '));
    static const QString marks =
        QStringLiteral("\u00e9\u00e8\u00ea\u00e0\u00e7\u00f9\u00fb\u00ee\u00f4\u0153\u00eb\u00ef");
    int score = 0;
    for (const QChar c : text)
        if (marks.contains(c.toLower())) score += 2;
    QString word;
    const QString lower = text.toLower() + QLatin1Char(' ');
    for (const QChar c : lower) {
        if (c.isLetter()) {
            word += c;
            continue;
        }
        if (french.contains(word)) ++score;
        if (english.contains(word)) --score;
        word.clear();
    }
    return score > 0;
}

double spokenWeight(const QString& text) {
    int groups = 0;
    int letters = 0;
    int digits = 0;
    bool inVowels = false;
    bool inWord = false;
    bool wordHasGroup = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            ++digits;
            inVowels = false;
            continue;
        }
        if (!c.isLetter()) {
            // A word of consonants only ("Mr", "h") still takes a beat.
            if (inWord && !wordHasGroup) ++groups;
            inWord = inVowels = wordHasGroup = false;
            continue;
        }
        ++letters;
        inWord = true;
        const bool vowel = isVowel(c);
        if (vowel && !inVowels) {
            ++groups;
            wordHasGroup = true;
        }
        inVowels = vowel;
    }
    if (inWord && !wordHasGroup) ++groups;
    // About three letters make a syllable in both languages.
    return 0.6 * (groups + digits) + 0.4 * (letters / 3.0 + digits);
}

int syllableCount(const QString& text) {
    int count = 0;
    int groups = 0;     // in the current word
    int lastGroup = -1; // where the current word's last vowel group starts
    QString word;
    auto endWord = [&] {
        if (groups > 1) {
            const QString w = word.toLower();
            const bool silent = (w.endsWith(QLatin1Char('e')) && lastGroup == w.size() - 1) ||
                                (w.endsWith(QLatin1String("es")) && lastGroup == w.size() - 2);
            if (silent) --groups;
        }
        count += groups;
        groups = 0;
        lastGroup = -1;
        word.clear();
    };
    bool inVowels = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            endWord();
            ++count;
            inVowels = false;
            continue;
        }
        if (!c.isLetter()) {
            endWord();
            inVowels = false;
            continue;
        }
        const bool vowel = isVowel(c);
        if (vowel && !inVowels) {
            ++groups;
            lastGroup = int(word.size());
        }
        inVowels = vowel;
        word += c;
    }
    endWord();
    return count;
}

} // namespace atelier
