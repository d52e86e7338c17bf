// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/course/SettingsFile.h"

#include "content/IniFile.h"
#include "content/SettingsKeys.h"
#include "content/Text.h"

#include <QStringList>

namespace atelier::settingsfile {
namespace {

using content::settings::Key;

// One line of text, as the reader gives it back: no line break, no control
// character, at most the reader's length, quoted when blanks or quotes at
// its ends would be taken off.
QString iniValue(const QString& text) {
    QString value;
    value.reserve(text.size());
    for (const QChar c : text)
        value += c.unicode() < 0x20 || c.unicode() == 0x7F ? QChar(u' ') : c;
    // At most kMaxValueLength code points, never half of a pair.
    qsizetype points = 0;
    // Each code point is counted at its first unit and low surrogates are passed over. When the
    // count exceeds the limit, the cut falls where the extra point begins, so a pair is kept whole
    // or dropped whole.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i].isLowSurrogate()) continue;
        if (++points > content::IniFile::kMaxValueLength) {
            value.truncate(i);
            break;
        }
    }
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // A value that already begins and ends with the same quote gets another pair around it, since
    // the reader would strip the first: 'Oui' is written "'Oui'".
    const bool quotedAlready = value.size() >= 2 &&
                               (value.front() == u'"' || value.front() == u'\'') &&
                               value.back() == value.front();
    if (!value.isEmpty() && (blank(value.front()) || blank(value.back()) || quotedAlready))
        return u'"' + value + u'"';
    return value;
}

QString line(const Key& key, const QString& value) {
    return QLatin1String(key.name) + u'=' + iniValue(value) + QLatin1String("\r\n");
}

// The keys bytesFor() sets from the course itself. It skips them when it copies the previous file,
// so clearing the authors' address removes that line instead of bringing the old one back.
bool managed(const Key& key) {
    using namespace content::settings;
    for (const Key& k : {kTitrePrincipal, kTitreListe, kPageAccueil, kOutilsEleve, kAdresseAuteurs})
        if (qstrcmp(k.section, key.section) == 0 && qstrcmp(k.name, key.name) == 0) return true;
    return false;
}

} // namespace

QString writtenTitle(const QString& shown) {
    QString written = shown;
    written.replace(u'&', QLatin1String("&&"));
    return written;
}

// Reads left to right and takes a pair at once: "A&&B" gives "A&B", "&Fichier" gives "Fichier",
// and "&&&" gives "&" because the third has no partner.
QString shownTitle(const QString& written) {
    QString shown;
    shown.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] != u'&') {
            shown += written[i];
        } else if (i + 1 < written.size() && written[i + 1] == u'&') {
            shown += u'&';
            ++i;
        }
    }
    return shown;
}

QByteArray encode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    bool fits = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // These code points equal their Windows-1252 byte. The bytes 0x80 to 0x9F do not, so they
        // are searched below by decoding each in turn: "œ" is found at 0x9C.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += char(u);
            continue;
        }
        fits = false;
        for (uchar b = 0x80; b <= 0x9F; ++b) {
            if (content::fromWindows1252(b) == c) {
                bytes += char(b);
                fits = true;
                break;
            }
        }
        // One character without a byte is enough to send the whole text to UTF-8.
        if (!fits) break;
    }
    // Windows-1252 bytes that happen to be valid UTF-8 would be read as UTF-8.
    if (fits && content::decodeSettingsText(bytes) == text) return bytes;
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray bytesFor(const Course& course, const content::IniFile& previous) {
    using namespace content::settings;
    QString text = QStringLiteral("; Réglages du cours, écrits par Vellacor Atelier.\r\n");
    QStringList sections{QStringLiteral("General"), QStringLiteral("Titres")};
    // Lines are gathered per section because both the course and the previous file can add to the
    // same one. A hash has no order of its own, so `sections` decides the order in the file.
    QHash<QString, QString> lines;
    lines[QStringLiteral("General")] += line(kPageAccueil, QLatin1String(kHomePage));
    lines[QStringLiteral("General")] +=
        line(kOutilsEleve, course.learnerTools ? QStringLiteral("1") : QStringLiteral("0"));
    if (!course.authors.trimmed().isEmpty())
        lines[QStringLiteral("General")] += line(kAdresseAuteurs, course.authors.trimmed());
    // An empty title leaves its key out, while the list heading is written even when empty.
    if (!course.title.isEmpty())
        lines[QStringLiteral("Titres")] += line(kTitrePrincipal, writtenTitle(course.title));
    lines[QStringLiteral("Titres")] += line(kTitreListe, writtenTitle(course.listHeading));
    for (const Key& key : kInReadingOrder) {
        if (managed(key) || !isWritten(previous, key)) continue;
        const QString section = QLatin1String(key.section);
        if (!sections.contains(section)) sections += section;
        lines[section] += line(key, read(previous, key));
    }
    for (const QString& section : sections)
        text += QLatin1String("\r\n[") + section + QLatin1String("]\r\n") + lines.value(section);
    return encode(text);
}

} // namespace atelier::settingsfile
