// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/IniFile.h"

#include "content/FileSystem.h"
#include "content/Paths.h"
#include "content/Text.h"

namespace content {
namespace {

// Parses a settings file into nested hashes, section then key, and answers lookups from them. load
// reads the bytes and hands them to parse, which decodes them and handles one line at a time.
// Names are case-folded both when stored and when looked up, so the two sides must keep the same
// folding.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

QStringView unquote(QStringView v) {
    // A lone quote is shorter than two characters and stays. Only one pair goes: ""a"" becomes
    // "a".
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.sliced(1, v.size() - 2);
    return v;
}

// At most kMaxValueLength code points; a surrogate pair is one character.
QStringView cutValue(QStringView v) {
    // Counts characters but advances in UTF-16 units, so 2047 surrogate pairs, 4094 units, are
    // kept whole and a pair is not split.
    qsizetype units = 0;
    for (qsizetype chars = 0; chars < IniFile::kMaxValueLength && units < v.size(); ++chars) {
        const bool pair =
            v[units].isHighSurrogate() && units + 1 < v.size() && v[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return v.first(units);
}

// Calls f(line) for each line of text, whatever its line end.
template <typename F> void forEachLine(QStringView text, F f) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        f(text.sliced(start, i - start));
        // Steps over the LF of a CRLF, which would otherwise yield an extra empty line.
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // A last line without a line end still counts; a final line end adds no empty line.
    if (start < n) f(text.sliced(start));
}

} // namespace

IniFile IniFile::load(const QString& path) {
    const auto bytes = fs::readSmallFile(nativeName(path), kMaxFileSize);
    if (!bytes) return IniFile{};
    return parse(*bytes);
}

IniFile IniFile::parse(const QByteArray& bytes) {
    IniFile ini;
    ini.readable_ = true;
    // Tested on the raw bytes, before decoding. Parsing goes on whatever the result.
    ini.text_ =
        !bytes.startsWith("\xff\xfe") && !bytes.startsWith("\xfe\xff") && !bytes.contains('\0');
    const QString text = decodeSettingsText(bytes);

    // Null before any section and in a repeated one. Set again right after
    // every insertion into sections_, which may move the sections.
    Section* current = nullptr;
    QString currentName;
    forEachLine(text, [&](QStringView raw) {
        const QStringView line = trimBlanks(raw);
        if (line.isEmpty() || line.front() == u';') return;
        if (line.front() == u'[') {
            QStringView name = line.sliced(1);
            const qsizetype close = name.indexOf(u']');
            // Text after "]" is ignored, and a header without "]" takes the rest of the line as
            // its name.
            if (close >= 0) name = name.first(close);
            const QString folded = trimBlanks(name).toString().toCaseFolded();
            // The insertion happens at the header itself, so even a section without keys makes
            // later ones of that name ignored.
            current = ini.sections_.contains(folded) ? nullptr : &ini.sections_[folded];
            currentName = folded;
            return;
        }
        if (!current) return;
        // The first "=" splits the line: "a=b=c" gives key a the value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) return;
        const QString key = trimBlanks(line.first(eq)).toString().toCaseFolded();
        if (current->contains(key)) return; // the first line of a key wins
        // Blanks are trimmed before the quotes come off, so blanks inside the quotes survive.
        const QStringView value = unquote(trimBlanks(line.sliced(eq + 1)));
        const QStringView kept = cutValue(value);
        if (kept.size() < value.size()) ini.cut_.insert(cutName(currentName, key));
        current->insert(key, kept.toString());
    });
    return ini;
}

QString IniFile::readString(QStringView section, QStringView key,
                            const QString& defaultValue) const {
    const auto sec = sections_.constFind(section.toString().toCaseFolded());
    if (sec == sections_.cend()) return defaultValue;
    const auto value = sec->constFind(key.toString().toCaseFolded());
    // The default stands in only for an absent key; an empty value is returned as it is.
    return value == sec->cend() ? defaultValue : *value;
}

QString IniFile::cutName(QStringView section, QStringView key) {
    // Keys come from single lines and hold no newline, so this separator keeps section "a" with
    // key "bc" apart from "ab" with "c".
    return section.toString().toCaseFolded() + u'\n' + key.toString().toCaseFolded();
}

bool IniFile::wasCut(QStringView section, QStringView key) const {
    return cut_.contains(cutName(section, key));
}

bool IniFile::contains(QStringView section, QStringView key) const {
    const auto sec = sections_.constFind(section.toString().toCaseFolded());
    return sec != sections_.cend() && sec->contains(key.toString().toCaseFolded());
}

} // namespace content
