// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/StationPages.h"

#include <QDir>
#include <QFileInfo>

namespace player {

namespace {

// Only the teacher text is escaped here; title, heading and body go in as they are, so callers
// must pass valid HTML.
QString stationPage(const QString& title, const char16_t* heading, const QString& body,
                    const QString& teacher) {
    // One call of arg with all four texts fills the places in a single pass, so a file name that
    // contains "%1" is shown as it is and not replaced again.
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\">"
               "<title>%1</title><style>"
               "body{font-family:sans-serif;margin:1.5em;color:#222;background:#fff}"
               "h1{font-size:1.3em}p{font-size:1.1em}.teacher{font-size:.8em;color:#666}"
               "</style></head><body><h1>%2</h1>%3<p class=\"teacher\">%4</p></body></html>")
        .arg(title, QString::fromUtf16(heading), body, teacher.toHtmlEscaped());
}

} // namespace

// Keeps only what follows the last slash: "cours/lecon3/page.html" is shown as "page.html", and a
// path that ends in a slash gives an empty name.
QString missingPageHtml(const QString& path) {
    return stationPage(QStringLiteral("Page introuvable"), kMissingPageHeading,
                       QStringLiteral("<p>Tu peux quand même écouter le son.</p>"
                                      "<p>Choisis une autre page, ou préviens ton professeur.</p>"),
                       QStringLiteral("Page cherchée : ") + QFileInfo(path).fileName());
}

// The folder's last part is its name here, "cours" for "/home/eleve/cours".
QString emptyFolderHtml(const QString& folder) {
    return stationPage(QStringLiteral("Aucune leçon"), kEmptyFolderHeading,
                       QStringLiteral("<p>Il faut ouvrir le dossier du cours.</p>"
                                      "<p>Préviens ton professeur.</p>"),
                       QStringLiteral("Dossier ouvert : ") + QDir(folder).dirName());
}

} // namespace player
