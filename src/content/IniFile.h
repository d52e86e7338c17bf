// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

namespace content {

// Read-only settings file, parsed once. The rules are those content authors
// have written their files for:
// - section and key names match without regard to letter case (Unicode
//   simple case folding, so ASCII and accented letters alike);
// - the first section of a name is the only one looked at: a later section
//   with the same name is ignored entirely, keys and all; within a section
//   the first line of a key wins;
// - blanks (spaces, tabs) around keys and values are dropped, then one pair of
//   matching single or double quotes around the value;
// - a value keeps at most 2047 characters (code points);
// - a key with nothing after "=" gives the empty text, an absent key or
//   section gives the caller's default;
// - lines end with CRLF, LF or a lone CR; lines starting with ";" are
//   comments; lines without "=" are ignored, as are keys before any section.
class IniFile {
public:
    // Files above this size are not read: every key then gives its default.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;
    static constexpr qsizetype kMaxValueLength = 2047;

    // A missing, unreadable or oversized file, or a folder, gives an object
    // that is not readable() and answers every default.
    static IniFile load(const QString& path);
    static IniFile parse(const QByteArray& bytes);

    QString readString(QStringView section, QStringView key, const QString& defaultValue) const;
    // True when the file gives the key a value (the empty text included).
    bool contains(QStringView section, QStringView key) const;
    bool readable() const { return readable_; }
    // False when the bytes are no text the reader decodes: UTF-16 (its byte
    // order mark) or binary (NUL bytes). Such a file still parses, to little.
    bool isText() const { return text_; }
    // True when the key's value was longer than kMaxValueLength and was cut.
    bool wasCut(QStringView section, QStringView key) const;

private:
    using Section = QHash<QString, QString>; // case-folded key -> value

    static QString cutName(QStringView section, QStringView key);

    QHash<QString, Section> sections_; // by case-folded name
    QSet<QString> cut_;                // cutName() of the keys whose value was cut
    bool readable_ = false;
    bool text_ = true;
};

} // namespace content
