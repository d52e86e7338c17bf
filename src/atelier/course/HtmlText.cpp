// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/course/HtmlText.h"

#include "content/Text.h"

#include <QHash>
#include <QRegularExpression>

namespace atelier::html {
namespace {

// The references a page is likely to use for French and English text.
const QHash<QString, char32_t>& namedReferences() {
    // Built once, on the first call, then shared. Lookups respect case, which keeps "oelig" and
    // "OElig" apart.
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t{
            {QStringLiteral("amp"), U'&'},      {QStringLiteral("lt"), U'<'},
            {QStringLiteral("gt"), U'>'},       {QStringLiteral("quot"), U'"'},
            {QStringLiteral("apos"), U'\''},    {QStringLiteral("nbsp"), 0xA0},
            {QStringLiteral("ndash"), 0x2013},  {QStringLiteral("mdash"), 0x2014},
            {QStringLiteral("lsquo"), 0x2018},  {QStringLiteral("rsquo"), 0x2019},
            {QStringLiteral("ldquo"), 0x201C},  {QStringLiteral("rdquo"), 0x201D},
            {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("euro"), 0x20AC},
            {QStringLiteral("middot"), 0xB7},   {QStringLiteral("laquo"), 0xAB},
            {QStringLiteral("raquo"), 0xBB},    {QStringLiteral("oelig"), 0x153},
            {QStringLiteral("OElig"), 0x152},   {QStringLiteral("copy"), 0xA9},
            {QStringLiteral("deg"), 0xB0},      {QStringLiteral("szlig"), 0xDF},
        };
        // Accented letters: the name is the letter and the accent's name.
        struct Accent {
            const char* name;
            // Runs parallel to `codes`: both must have the same length and order, since one index
            // reads both.
            const char* letters; // the base letters, in the order of their code points
            const char16_t* codes;
        };
        const Accent accents[] = {
            {"grave", "AEIOUaeiou",
             u"\u00C0\u00C8\u00CC\u00D2\u00D9\u00E0\u00E8\u00EC\u00F2\u00F9"},
            {"acute", "AEIOUYaeiouy",
             u"\u00C1\u00C9\u00CD\u00D3\u00DA\u00DD\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD"},
            {"circ", "AEIOUaeiou", u"\u00C2\u00CA\u00CE\u00D4\u00DB\u00E2\u00EA\u00EE\u00F4\u00FB"},
            {"uml", "AEIOUaeiouy",
             u"\u00C4\u00CB\u00CF\u00D6\u00DC\u00E4\u00EB\u00EF\u00F6\u00FC\u00FF"},
            {"tilde", "ANOano", u"\u00C3\u00D1\u00D5\u00E3\u00F1\u00F5"},
            {"cedil", "Cc", u"\u00C7\u00E7"},
        };
        // Stops at the zero that ends `letters`. For "acute", index 7 is 'e' and U+00E9, which
        // adds "eacute".
        for (const Accent& a : accents)
            for (int i = 0; a.letters[i]; ++i)
                t.insert(QLatin1Char(a.letters[i]) + QLatin1String(a.name), a.codes[i]);
        return t;
    }();
    return table;
}

// Makes a single pass and never rescans its output, so "&amp;lt;" becomes the text "&lt;" and not
// "<".
QString decodeReferences(const QString& text) {
    if (!text.contains(u'&')) return text;
    static const QRegularExpression reference(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});?"));
    QString out;
    out.reserve(text.size());
    // End of the source text already copied. An unknown name leaves it unmoved, so that reference
    // goes out with the next plain stretch.
    qsizetype last = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString name = match.captured(1);
        char32_t code = 0;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            const uint value = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // No NUL, surrogate or code beyond Unicode: the viewer shows U+FFFD.
            code = ok && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)
                       ? value
                       : 0xFFFD;
        } else {
            code = namedReferences().value(name, 0);
            if (!code) continue; // unknown: left as written
        }
        out += QStringView(text).mid(last, match.capturedStart() - last);
        // A code above U+FFFF becomes two QChars, which a plain QChar could not hold.
        out += QString::fromUcs4(&code, 1);
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace

// Works character by character, so the ampersands it adds are not escaped again: "a<b" becomes
// "a&lt;b". decodeReferences() reverses all five forms, the apostrophe through its number.
QString escape(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString plainText(QStringView fragment) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = fragment.toString();
    // A space takes the tag's place so that words on either side stay apart: "un<br>deux" gives
    // "un deux".
    text.replace(tag, QStringLiteral(" "));
    // Must follow the removal of tags, or a typed "&lt;b&gt;" would turn into a tag and vanish.
    // The result can therefore contain "<" and needs escape() before it goes back into a page.
    text = decodeReferences(text);
    text.replace(QChar(0xA0), u' ');
    // Runs last, so blanks left by tags and by decoded references shrink together:
    // "<p>Un&nbsp;</p><p>deux</p>" gives "Un deux".
    return text.simplified();
}

QString decodePage(const QByteArray& bytes) {
    // The mark takes precedence over any declaration, and its three bytes are cut off before
    // decoding.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.sliced(3));
    // The declaration sits in the head: the first kilobytes are enough.
    static const QRegularExpression utf8(
        QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?\\s*utf-?8"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the search works before the encoding is known.
    // The pattern matches both a charset attribute and "text/html; charset=utf-8" inside a content
    // attribute.
    if (utf8.match(QString::fromLatin1(bytes.left(4096))).hasMatch())
        return QString::fromUtf8(bytes);
    // Pages that declare another charset, or none within those 4096 bytes, end up here.
    return content::fromWindows1252(bytes);
}

} // namespace atelier::html
