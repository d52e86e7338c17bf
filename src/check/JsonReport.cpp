// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The report for scripts. The shape is documented in docs/content-folder.md;
// fields are only ever added to it.
#include "check/Report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace check {
namespace {

// Turns a finished Report into indented JSON bytes for scripts. jsonReport fills one root object:
// four helpers each turn one list of the report into an array, in the list's own order, and the
// skipped folders and ignored sounds are built in place. Unknown values, held in the report as
// empty text, a negative number or an empty optional, become JSON null, so an object has the same
// fields whatever is known. The report is only read, and its totals come from its own errors(),
// warnings() and ok().
QJsonValue orNull(const QString& text) {
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// A script tells a written setting from a default by "source"; the value alone does not show it,
// since a file may spell out the default.
QJsonArray keys(const Report& report) {
    QJsonArray array;
    for (const KeyReport& k : report.keys)
        array.append(QJsonObject{{QStringLiteral("section"), k.section},
                                 {QStringLiteral("key"), k.key},
                                 {QStringLiteral("value"), k.value},
                                 {QStringLiteral("source"),
                                  k.fromFile ? QStringLiteral("file") : QStringLiteral("default")},
                                 {QStringLiteral("effect"), k.effect}});
    return array;
}

// "found" has three states: true, false, and null for a web address that was not looked at.
// Testing the optional before reading it keeps null apart from false.
QJsonArray files(const Report& report) {
    QJsonArray array;
    for (const NamedFile& f : report.files)
        array.append(
            QJsonObject{{QStringLiteral("key"), f.key},
                        {QStringLiteral("kind"), f.kind},
                        {QStringLiteral("name"), f.name},
                        {QStringLiteral("path"), orNull(f.path)},
                        {QStringLiteral("found"), f.found ? QJsonValue(*f.found) : QJsonValue()},
                        {QStringLiteral("format"), orNull(f.format)}});
    return array;
}

// The tests are for below zero, so a true 0 stays a number: page_cues 0 says the page follows no
// cue, while -1 becomes null.
QJsonArray albums(const Report& report) {
    QJsonArray array;
    for (const AlbumReport& a : report.albums) {
        // The duration goes in as a double, which holds whole milliseconds exactly up to 2^53.
        // With durationMs 185000 the field is 185000; with -1 it is null, and duration_exact is
        // still written as a boolean.
        array.append(QJsonObject{
            {QStringLiteral("folder"), a.folder},
            {QStringLiteral("title"), a.title},
            {QStringLiteral("sound"), a.sound},
            {QStringLiteral("plays"), a.plays},
            {QStringLiteral("error"), orNull(a.playError)},
            {QStringLiteral("duration_ms"),
             a.durationMs < 0 ? QJsonValue() : QJsonValue(double(a.durationMs))},
            {QStringLiteral("duration_exact"), a.durationExact},
            {QStringLiteral("page"), orNull(a.page)},
            {QStringLiteral("sentences"), a.sentences < 0 ? QJsonValue() : QJsonValue(a.sentences)},
            {QStringLiteral("sentences_from"), orNull(a.sentencesFrom)},
            {QStringLiteral("page_cues"), a.pageCues < 0 ? QJsonValue() : QJsonValue(a.pageCues)},
            {QStringLiteral("ignored"), QJsonArray::fromStringList(a.ignored)}});
    }
    return array;
}

// Severity is written as a word, so scripts do not depend on the enum's numbers. A value other
// than Error comes out as "warning".
QJsonArray problems(const Report& report) {
    QJsonArray array;
    for (const Problem& p : report.problems)
        array.append(QJsonObject{{QStringLiteral("severity"), p.severity == Severity::Error
                                                                  ? QStringLiteral("error")
                                                                  : QStringLiteral("warning")},
                                 {QStringLiteral("code"), p.code},
                                 {QStringLiteral("where"), p.where},
                                 {QStringLiteral("message"), p.message}});
    return array;
}

} // namespace

QByteArray jsonReport(const Report& report) {
    QJsonArray skipped;
    for (const SkippedFolder& s : report.skipped)
        skipped.append(QJsonObject{{QStringLiteral("folder"), s.folder},
                                   {QStringLiteral("reason"), s.reason}});
    QJsonArray ignored;
    for (const IgnoredSound& i : report.ignored)
        ignored.append(
            QJsonObject{{QStringLiteral("path"), i.path}, {QStringLiteral("reason"), i.reason}});
    // "ok" depends on errors alone: a report with three warnings and no error has ok true and
    // warnings 3. QJsonObject sorts its keys, so the order of these entries does not decide the
    // order in the output.
    const QJsonObject root{{QStringLiteral("format"), QStringLiteral("vellacor-check/1")},
                           {QStringLiteral("folder"), report.folder},
                           {QStringLiteral("ok"), report.ok()},
                           {QStringLiteral("errors"), report.errors()},
                           {QStringLiteral("warnings"), report.warnings()},
                           {QStringLiteral("settings"),
                            QJsonObject{{QStringLiteral("file"), orNull(report.settingsFile)},
                                        {QStringLiteral("readable"), report.settingsReadable}}},
                           {QStringLiteral("keys"), keys(report)},
                           {QStringLiteral("title"), report.title},
                           {QStringLiteral("files"), files(report)},
                           {QStringLiteral("albums"), albums(report)},
                           {QStringLiteral("skipped_folders"), skipped},
                           {QStringLiteral("ignored_sounds"), ignored},
                           {QStringLiteral("problems"), problems(report)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace check
