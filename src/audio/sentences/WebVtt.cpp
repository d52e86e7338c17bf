// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/sentences/WebVtt.h"

#include <QStringDecoder>
#include <optional>

namespace sentences {
namespace {

// Digits of `s` from `pos`, exactly `count` of them, or -1.
int digits(QStringView s, qsizetype pos, int count) {
    // Checked first, so the loop never reads past the end of the text.
    if (pos + count > s.size()) return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = s[pos + i];
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// "mm:ss.ttt" or "hh:mm:ss.ttt" (hours of two digits or more), in ms.
std::optional<qint64> parseTime(QStringView t) {
    const QStringList parts = t.toString().split(u':');
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    qint64 hours = 0;
    if (parts.size() == 3) {
        const QString& h = parts[0];
        // Six digits at most keep the total in milliseconds far inside 64 bits.
        if (h.size() < 2 || h.size() > 6) return std::nullopt;
        for (const QChar c : h)
            if (c < u'0' || c > u'9') return std::nullopt;
        hours = h.toLongLong();
    }
    const QString& m = parts[parts.size() - 2];
    const QString& sec = parts.last();
    const int minutes = m.size() == 2 ? digits(m, 0, 2) : -1;
    // The seconds must have the exact shape "01.500": two digits, a point at index 2, three
    // digits. A comma fails here and gives -1.
    const int seconds = sec.size() == 6 && sec[2] == u'.' ? digits(sec, 0, 2) : -1;
    const int millis = seconds >= 0 ? digits(sec, 3, 3) : -1;
    if (minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || millis < 0)
        return std::nullopt;
    // For 01:02:03.500 this is ((1 * 60 + 2) * 60 + 3) * 1000 + 500 = 3723500.
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + millis;
}

// The word must end the line or be followed by a space or tab, so "NOTES" is not taken for a NOTE
// block.
bool startsWord(const QString& line, QLatin1StringView word) {
    if (!line.startsWith(word)) return false;
    return line.size() == word.size() || line[word.size()] == u' ' || line[word.size()] == u'\t';
}

// `line` counts from 0; the message counts from 1, as text editors do.
QString failure(qsizetype line, const char* what) {
    return QStringLiteral("ligne %1 : %2").arg(line + 1).arg(QString::fromUtf8(what));
}

} // namespace

VttResult parseWebVtt(const QByteArray& bytes) {
    VttResult result;
    auto decode = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError())
        return {{}, QStringLiteral("ce n'est pas du texte UTF-8 (enregistrez-le en UTF-8)")};
    // A byte order mark left in place would make the header test below fail.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // CRLF goes first: replacing a lone CR before it would turn each line end into two, and the
    // blank lines would cut every block apart.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    if (!startsWord(lines[0], QLatin1StringView("WEBVTT")))
        return {{}, QStringLiteral("il ne commence pas par « WEBVTT »")};

    qsizetype i = 1;
    // The header's own lines run to the first blank line.
    while (i < lines.size() && !lines[i].isEmpty())
        ++i;
    while (i < lines.size()) {
        if (lines[i].isEmpty()) {
            ++i;
            continue;
        }
        const qsizetype block = i;
        qsizetype end = i;
        while (end < lines.size() && !lines[end].isEmpty())
            ++end;
        // Moved past the block before anything is decided about it, so the `continue` for skipped
        // blocks cannot loop on the same lines.
        i = end;
        const QString& first = lines[block];
        if (startsWord(first, QLatin1StringView("NOTE")) ||
            startsWord(first, QLatin1StringView("STYLE")) ||
            startsWord(first, QLatin1StringView("REGION")))
            continue;
        VttCue cue;
        qsizetype timing = block;
        // The timing line is the block's first or its second. In the second case the line above it
        // is the cue's identifier.
        if (!first.contains(QLatin1StringView("-->"))) {
            cue.id = first;
            timing = block + 1;
            if (timing == end || !lines[timing].contains(QLatin1StringView("-->")))
                return {{}, failure(block, "un bloc sans ses heures « début --> fin »")};
        }
        const QString& times = lines[timing];
        const qsizetype arrow = times.indexOf(QLatin1StringView("-->"));
        const QString start = times.left(arrow).trimmed();
        // The end time is the first word after the arrow; cue settings follow.
        const QString endText = times.mid(arrow + 3).simplified().section(u' ', 0, 0);
        const auto from = parseTime(start);
        const auto to = parseTime(endText);
        if (!from || !to)
            return {{},
                    failure(timing, times.contains(u',')
                                        ? "une heure écrite avec une virgule : écrivez "
                                          "00:01.500, avec un point, et non 00:01,500 "
                                          "comme dans les sous-titres SRT"
                                        : "une heure mal écrite (attendu : 00:01.500 ou "
                                          "00:00:01.500)")};
        // A cue of no length is accepted; only an end before the start is refused.
        if (*to < *from) return {{}, failure(timing, "une réplique qui finit avant de commencer")};
        // Only starts are compared, so cues may overlap or start together.
        if (!result.cues.empty() && *from < result.cues.back().startMs)
            return {{}, failure(timing, "une réplique qui commence avant celle du dessus")};
        cue.startMs = *from;
        cue.endMs = *to;
        // A block that ends at its timing line gives a cue with empty text.
        cue.text = lines.mid(timing + 1, end - timing - 1).join(u'\n');
        result.cues.push_back(std::move(cue));
    }
    if (result.cues.empty()) return {{}, QStringLiteral("aucune réplique")};
    return result;
}

std::vector<qint64> cueStarts(const std::vector<VttCue>& cues, int rate) {
    std::vector<qint64> points;
    points.reserve(cues.size());
    for (const VttCue& cue : cues)
        points.push_back(cue.startMs * rate / 1000);
    return points;
}

QStringList vttNamesFor(const QString& soundFileName) {
    const qsizetype dot = soundFileName.lastIndexOf(u'.');
    // Only the last extension goes: "a.1.mp3" gives "a.1.vtt". A name whose only dot comes first
    // is kept whole.
    const QString base = dot > 0 ? soundFileName.left(dot) : soundFileName;
    return {base + QStringLiteral(".vtt"), QStringLiteral("index.vtt")};
}

} // namespace sentences
