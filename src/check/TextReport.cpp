// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The report for a teacher, in French, in the order the station works.
#include "check/Report.h"

#include <QTextStream>

namespace check {
namespace {

// Turns a finished Report into the French text a teacher reads on a terminal. textReport first
// makes a copy through escapedReport and reads only from that copy, so a folder text printed in a
// new place needs its own line in escapedReport. The small helpers give wording for one value;
// writeFiles and writeAlbums each write a whole section to the stream textReport hands them. The
// order of the sections is simply the order of the writes, and the verdict comes last.
QString duration(const AlbumReport& album) {
    if (album.durationMs < 0) return QStringLiteral("durée inconnue");
    // Division drops the fraction of a second: 3725900 ms gives 3725 s, shown as 01:02:05. Hours
    // are not wrapped at 24.
    const qint64 seconds = album.durationMs / 1000;
    const QString time =
        QString::asprintf("%.2lld:%.2lld:%.2lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return album.durationExact ? time : time + QStringLiteral(" (estimée)");
}

QString skippedReason(const QString& reason, const QString& folder) {
    // Reasons are matched as exact strings, and whatever is neither of these two is reported as a
    // folder without MP3, so a new reason needs a branch of its own.
    if (reason == QLatin1String("name"))
        return QStringLiteral("son nom commence par « %1 »").arg(folder.left(1));
    if (reason == QLatin1String("unreadable")) return QStringLiteral("illisible");
    return QStringLiteral("aucun fichier MP3");
}

QString plural(int n, const char* one, const char* many) {
    // French counts zero as singular: 0 erreur, 1 erreur, 2 erreurs.
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n <= 1 ? one : many));
}

void writeFiles(QTextStream& out, const Report& report) {
    if (report.files.empty()) return;
    out << "\nImages et pages :\n";
    for (const NamedFile& f : report.files) {
        out << "  " << f.key << " = « " << f.name << " » : ";
        // found has three states. Unset means a web address that was not looked up, and it must be
        // tested before the value is read.
        if (!f.found)
            out << "adresse web, non vérifiée";
        else if (*f.found)
            out << "trouvé" << (f.kind == QLatin1String("picture") ? "e" : "") << " (" << f.path
                << (f.format.isEmpty() ? QString() : QStringLiteral(", ") + f.format) << ")";
        else
            out << "INTROUVABLE (cherché : " << f.path << ")";
        out << "\n";
    }
}

void writeAlbums(QTextStream& out, const Report& report) {
    out << "\nAlbums, dans l'ordre de la liste : "
        << (report.albums.empty() ? QStringLiteral("aucun") : QString::number(report.albums.size()))
        << "\n";
    int n = 0;
    for (const AlbumReport& a : report.albums) {
        out << "  " << ++n << ". « " << a.title << " » (dossier " << a.folder << ")\n";
        out << "     son : " << a.sound << ", ";
        if (a.plays)
            out << duration(a) << ", se lit\n";
        else
            out << "NE SE LIT PAS : " << a.playError << "\n";
        out << "     page : " << (a.page.isEmpty() ? QStringLiteral("aucune") : a.page);
        // A positive count means the page follows the voice and zero means it does not; a negative
        // one writes nothing about it.
        if (a.pageCues > 0)
            out << ", suit la voix (" << plural(a.pageCues, "phrase", "phrases") << ")";
        else if (a.pageCues == 0)
            out << ", ne suit pas la voix";
        out << "\n";
        // Sentences are shown only for a sound that plays. Below zero means none were found, and
        // the source "pauses" is a marker, while another source is printed as a file name.
        if (a.plays) {
            out << "     phrases : ";
            if (a.sentences < 0)
                out << "aucune trouvée\n";
            else if (a.sentencesFrom == QLatin1String("pauses"))
                out << a.sentences << " (d'après les pauses de l'enregistrement)\n";
            else
                out << a.sentences << " (fichier " << a.sentencesFrom << ")\n";
        }
        for (const QString& file : a.ignored)
            out << "     ignoré : " << file << "\n";
    }
}

// A text of the folder (a name, a title, a value) as a terminal shows it
// safely: control characters and the marks that reverse a line's direction
// written as escapes, so that no name can move the cursor, colour the
// terminal or fake a line of the report.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    // The walk is by UTF-16 unit. Both halves of a surrogate pair fall through to the last branch
    // and are copied in order, so characters beyond the basic plane stay whole.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            out += QLatin1String("\\n");
        else if (u == u'\t')
            out += QLatin1String("\\t");
        else if (u == u'\r')
            out += QLatin1String("\\r");
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
                 (u >= 0x2066 && u <= 0x2069))
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// The report with every text that comes from the folder escaped.
Report escapedReport(Report r) {
    // Rewrites the field in place. r was taken by value, so the caller's report keeps its raw
    // texts; the loops below need non-const references for the same effect.
    auto e = [](QString& text) { text = escaped(text); };
    e(r.folder);
    e(r.settingsFile);
    e(r.title);
    for (KeyReport& k : r.keys) {
        e(k.value);
        e(k.effect);
    }
    for (NamedFile& f : r.files) {
        e(f.name);
        e(f.path);
    }
    for (AlbumReport& a : r.albums) {
        e(a.folder);
        e(a.title);
        e(a.sound);
        e(a.page);
        e(a.playError);
        e(a.sentencesFrom);
        for (QString& file : a.ignored)
            e(file);
    }
    for (SkippedFolder& f : r.skipped)
        e(f.folder);
    for (Problem& p : r.problems) {
        e(p.where);
        e(p.message);
    }
    return r;
}

} // namespace

QString textReport(const Report& original) {
    // Everything below must read report, since original still holds raw control characters.
    const Report report = escapedReport(original);
    QString text;
    // The stream writes into text, which is declared first and so outlives it.
    QTextStream out(&text);
    out << "Dossier du cours : " << report.folder << "\n";
    if (report.settingsFile.isEmpty())
        out << "Fichier de réglages : aucun lurn.ini : la station garde son aspect d'origine\n";
    else
        out << "Fichier de réglages : " << report.settingsFile << "\n";

    // The headings for settings and skipped folders appear only when there are entries, whereas
    // albums and problems always get a line, with "aucun" when empty.
    if (!report.keys.empty()) out << "\nRéglages, dans l'ordre où la station les lit :\n";
    for (const KeyReport& k : report.keys)
        out << "  [" << k.section << "] " << k.key << " = « " << k.value << " » ("
            << (k.fromFile ? "fichier" : "par défaut") << ") : " << k.effect << "\n";
    out << "\nTitre : " << report.title << "\n";
    writeFiles(out, report);
    writeAlbums(out, report);

    if (!report.skipped.empty()) out << "\nDossiers qui ne sont pas des albums :\n";
    for (const SkippedFolder& s : report.skipped)
        out << "  " << s.folder << " : " << skippedReason(s.reason, s.folder) << "\n";

    out << "\nProblèmes : ";
    if (report.problems.empty())
        out << "aucun\n";
    else
        out << plural(report.errors(), "erreur", "erreurs") << ", "
            << plural(report.warnings(), "avertissement", "avertissements") << "\n";
    // Two passes put the errors before the warnings and keep the report's order within each. A
    // further severity would be left out until it is added to this list.
    for (Severity severity : {Severity::Error, Severity::Warning})
        for (const Problem& p : report.problems)
            if (p.severity == severity)
                out << "  " << (severity == Severity::Error ? "ERREUR" : "attention") << " : "
                    << p.where << " : " << p.message << "\n";

    out << "\n"
        << (report.ok() ? QStringLiteral("Résultat : prêt. Aucun message d'erreur, chaque album "
                                         "se lit.")
                        : QStringLiteral("Résultat : à corriger. Les erreurs ci-dessus se "
                                         "verront sur la station."))
        << "\n";
    return text;
}

} // namespace check
