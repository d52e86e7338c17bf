// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "check/PageIds.h"

#include "content/Paths.h"
#include "content/Text.h"

#include <QStringDecoder>
#include <QStringView>
#include <optional>

namespace check {
namespace {

// How far into the page the viewer looks for a declared charset.
constexpr qsizetype kCharsetScan = 1024;

// Works on a lower-cased copy of the page's start, so the letter case of the declaration does not
// matter and the page's own bytes stay as they are.
bool declaresUtf8(const QByteArray& html) {
    const QByteArray head = html.left(kCharsetScan).toLower();
    // Each "charset" in the scanned part is tried in turn, since an earlier one may be plain text
    // or name another encoding.
    for (qsizetype at = head.indexOf("charset"); at >= 0; at = head.indexOf("charset", at + 1)) {
        qsizetype i = at + 7;
        while (i < head.size() && (head[i] == ' ' || head[i] == '=' || head[i] == '"' ||
                                   head[i] == '\'' || head[i] == '\t'))
            ++i;
        // For charset="UTF-8" the loop above skips the = and the quote, and these five bytes are
        // "utf-8". "utf8" is one byte shorter, so the fifth byte may be the closing quote: hence
        // startsWith. Near the end of the data mid() returns fewer bytes, which simply do not
        // match.
        const QByteArray value = head.mid(i, 5);
        if (value == "utf-8" || value.startsWith("utf8")) return true;
    }
    return false;
}

QString decodePage(const QByteArray& html) {
    // A byte order mark is tested before the declared charset and so wins over it. The mark is cut
    // off, so it does not become a character of the text.
    if (html.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(html.mid(3));
    if (html.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(html.mid(2));
    if (html.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(html.mid(2));
    if (declaresUtf8(html)) return QString::fromUtf8(html);
    return content::fromWindows1252(html);
}

// QChar::isSpace would also accept the no-break space, which in HTML does not separate attributes
// and may stand inside an id.
bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The character a reference names, from `text` at `at` (just after '&'), and
// where it ends; nothing for a reference not known here, left as written.
std::optional<std::pair<QString, qsizetype>> reference(QStringView text, qsizetype at) {
    // In "&#x41;" `at` is on the #, the x selects base 16, the digits are "41", and the result is
    // "A" with the position just after the semicolon.
    if (at < text.size() && text[at] == u'#') {
        qsizetype i = at + 1;
        const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
        if (hex) ++i;
        const qsizetype digits = i;
        // Eight digits at most, so the number fits in 32 bits in either base.
        while (i < text.size() && i - digits < 8 &&
               (text[i].isDigit() || (hex && QStringLiteral("abcdefABCDEF").contains(text[i]))))
            ++i;
        // "&#" or "&#x" without a digit is no reference; the caller then keeps the & as an
        // ordinary character.
        if (i == digits) return std::nullopt;
        bool ok = false;
        // Zero, surrogates and values above 0x10FFFF are not characters that can be put in the
        // text: U+FFFD stands in for them.
        char32_t code = text.mid(digits, i - digits).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        if (i < text.size() && text[i] == u';') ++i;
        // A QString rather than a QChar, because a code above 0xFFFF takes two UTF-16 units.
        return std::pair{QString::fromUcs4(&code, 1), i};
    }
    // The semicolon is part of each name, so it is both required and counted in the end position.
    // The comparison respects letter case.
    static const std::pair<QLatin1String, QChar> kNamed[] = {
        {QLatin1String("amp;"), u'&'},   {QLatin1String("lt;"), u'<'},
        {QLatin1String("gt;"), u'>'},    {QLatin1String("quot;"), u'"'},
        {QLatin1String("apos;"), u'\''}, {QLatin1String("nbsp;"), QChar(0xA0)}};
    for (const auto& [name, c] : kNamed)
        if (text.mid(at).startsWith(name)) return std::pair{QString(c), at + name.size()};
    return std::nullopt;
}

// One pass, and the decoded text is not read again: "&amp;lt;" gives "&lt;", not "<".
QString decodeReferences(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size();) {
        if (value[i] == u'&') {
            if (const auto ref = reference(value, i + 1)) {
                out += ref->first;
                i = ref->second;
                continue;
            }
        }
        out += value[i++];
    }
    return out;
}

// Elements whose content is text until their end tag: no element inside.
bool holdsText(const QString& tag) {
    static const QStringList kTags{QStringLiteral("script"),   QStringLiteral("style"),
                                   QStringLiteral("textarea"), QStringLiteral("title"),
                                   QStringLiteral("xmp"),      QStringLiteral("iframe"),
                                   QStringLiteral("noembed"),  QStringLiteral("noframes"),
                                   QStringLiteral("noscript"), QStringLiteral("plaintext")};
    // The list is in lower case and the comparison is exact, so the caller must lower the tag's
    // case first.
    return kTags.contains(tag);
}

// Reads the attributes of a start tag from `i` (just after its name) to its
// '>'; returns where the tag ends and records its first id.
qsizetype readAttributes(QStringView text, qsizetype i, QSet<QString>& ids) {
    // Set at the first id attribute even when its value is empty, so a second id on the same tag
    // never counts.
    bool idSeen = false;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && (isSpace(text[i]) || text[i] == u'/'))
            ++i;
        if (i >= n || text[i] == u'>') break;
        // Taking one character without a test also guarantees progress: every round moves forward,
        // whatever the page holds.
        const qsizetype nameStart = i++; // a name may begin with '='
        while (i < n && !isSpace(text[i]) && text[i] != u'/' && text[i] != u'>' && text[i] != u'=')
            ++i;
        const QStringView name = text.mid(nameStart, i - nameStart);
        // Spaces may stand on both sides of the equals sign: id = "a" reads like id="a".
        while (i < n && isSpace(text[i]))
            ++i;
        QStringView value;
        if (i < n && text[i] == u'=') {
            ++i;
            while (i < n && isSpace(text[i]))
                ++i;
            if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
                const QChar quote = text[i++];
                // A quoted value may hold > and spaces. Without a closing quote it runs to the end
                // of the page; i then becomes n + 1, which the i < n tests accept as the end.
                qsizetype end = text.indexOf(quote, i);
                if (end < 0) end = n;
                value = text.mid(i, end - i);
                i = end + 1;
            } else {
                // A bare value ends only at a space or >, so a slash belongs to it: id=a/b gives
                // "a/b".
                const qsizetype start = i;
                while (i < n && !isSpace(text[i]) && text[i] != u'>')
                    ++i;
                value = text.mid(start, i - start);
            }
        }
        if (!idSeen && name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) {
            idSeen = true;
            const QString id = decodeReferences(value);
            if (!id.isEmpty()) ids.insert(id);
        }
    }
    return i;
}

} // namespace

// Goes from one < to the next and decides by what follows it. Each branch must leave i beyond that
// <, or the loop would not end; a construct that is never closed ends the scan with the ids found
// so far.
QSet<QString> pageElementIds(const QByteArray& html) {
    const QString decoded = decodePage(html);
    const QStringView text(decoded);
    const qsizetype n = text.size();
    QSet<QString> ids;
    qsizetype i = 0;
    while ((i = text.indexOf(u'<', i)) >= 0 && i + 1 < n) {
        const QChar next = text[i + 1];
        // Comments come before the other "<!" forms, because a comment may contain > and ends only
        // at "-->".
        if (text.mid(i).startsWith(QLatin1String("<!--"))) {
            const qsizetype end = text.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0) break;
            i = end + 3;
        } else if (next == u'!' || next == u'?' || next == u'/') {
            const qsizetype end = text.indexOf(u'>', i + 2);
            if (end < 0) break;
            i = end + 1;
        } else if (isAsciiLetter(next)) {
            qsizetype j = i + 1;
            while (j < n && !isSpace(text[j]) && text[j] != u'/' && text[j] != u'>')
                ++j;
            const QString tag = text.mid(i + 1, j - i - 1).toString().toLower();
            // readAttributes stops on the >, so one more steps past it. The ids of the start tag
            // are recorded even when the element's content is then skipped.
            i = readAttributes(text, j, ids) + 1;
            if (!holdsText(tag)) continue;
            // Nothing closes plaintext: the rest of the page is its text.
            if (tag == QLatin1String("plaintext")) break;
            const qsizetype end = text.indexOf(QStringLiteral("</") + tag, i, Qt::CaseInsensitive);
            if (end < 0) break;
            // Stays on the end tag's <, which the next round skips as an end tag.
            i = end;
        } else {
            // A < before anything else, as in "a < b", is plain text.
            ++i;
        }
    }
    return ids;
}

// An unread page gives -1 and a page without a matching id gives 0; callers must keep the two
// apart. An id repeated in cueIds is counted each time.
int pageCueCount(const QString& pagePath, const QStringList& cueIds) {
    const std::optional<QByteArray> bytes = content::readFile(pagePath, kMaxPageBytes);
    if (!bytes) return -1;
    const QSet<QString> ids = pageElementIds(*bytes);
    int count = 0;
    for (const QString& id : cueIds)
        count += ids.contains(id) ? 1 : 0;
    return count;
}

} // namespace check
