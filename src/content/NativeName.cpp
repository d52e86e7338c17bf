// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/Paths.h"
#include "content/Text.h"
#include "content/Utf8.h"

namespace content {
namespace {

// Carries file names between the bytes of the file system and QString without losing bytes that
// are not UTF-8. fromNativeName turns each such byte into a lone low surrogate in the range below,
// and nativeName turns it back. The scheme holds because well-formed UTF-8 never decodes to a
// surrogate, so an escape can't be confused with a real character. displayName and fileUrl build
// on the same form, one for reading by people, the other for addresses.
constexpr char16_t kEscapeFirst = 0xDC80; // bytes 0x80 to 0xFF; ASCII is always valid
constexpr char16_t kEscapeLast = 0xDCFF;

bool isEscape(char16_t c) {
    return c >= kEscapeFirst && c <= kEscapeLast;
}

// The lead byte carries the length and the top bits, each following byte six more: U+00E9 gives
// 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
void appendUtf8(QByteArray& out, char32_t cp) {
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

bool isUnreserved(uchar c) {
    // "/" stays as the separator, while "%", "?" and "#" are left out so that in a name they can't
    // be read as an escape, a query or a fragment.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

QByteArray nativeName(const QString& path) {
    QByteArray out;
    out.reserve(path.size());
    const qsizetype n = path.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = path[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
        } else if (isEscape(c)) {
            out.append(char(c - 0xDC00));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && path[i + 1].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(c, path[i + 1].unicode()));
            // The low half is consumed with its high half; otherwise one between 0xDC80 and 0xDCFF
            // would be taken for an escaped byte on the next turn.
            ++i;
        } else if (QChar::isSurrogate(c)) {
            appendUtf8(out, 0xFFFD); // a lone surrogate no file name can hold
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

QString fromNativeName(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        if (data[i] < 0x80) { // the common case, one character at a time
            out.append(QChar(char16_t(data[i])));
            ++i;
            continue;
        }
        const int len = utf8::sequenceLength(data + i, n - i);
        if (len == 0) {
            // Only bytes from 0x80 up get here, so the result stays in the escape range: E9
            // becomes 0xDCE9. Moving on by a single byte lets a valid sequence right after a bad
            // byte still decode.
            out.append(QChar(char16_t(0xDC00 + data[i])));
            ++i;
            continue;
        }
        const char32_t cp = utf8::decode(data + i, len);
        if (QChar::requiresSurrogates(cp)) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        i += len;
    }
    return out;
}

QString displayName(const QString& name) {
    QString out = name;
    // One way only: 0xDC80 becomes the euro sign, which nativeName would write as three UTF-8
    // bytes, so the result must not be used to open a file.
    for (QChar& c : out)
        if (isEscape(c.unicode())) c = fromWindows1252(uchar(c.unicode() - 0xDC00));
    return out;
}

QUrl fileUrl(const QString& path) {
    static const char hex[] = "0123456789ABCDEF";
    // The path has to be absolute: its leading "/" ends the empty host part, and without it the
    // first component would be read as a host.
    QByteArray encoded("file://");
    for (const char ch : nativeName(path)) {
        const auto c = uchar(ch);
        if (isUnreserved(c)) {
            encoded.append(ch);
        } else {
            encoded.append('%');
            encoded.append(hex[c >> 4]);
            encoded.append(hex[c & 15]);
        }
    }
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

} // namespace content
