// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file as the station's settings loader reads it: the same keys
// in the same order, with the same defaults.
#include "check/Steps.h"
#include "content/IniFile.h"
#include "content/MailAddress.h"
#include "content/PageReach.h"
#include "content/Paths.h"
#include "content/Picture.h"
#include "content/SettingsKeys.h"

namespace check::detail {
namespace {

// The title without the labels' accelerator marks: "&&" shows one "&".
QString shownText(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&Cours" gives "Cours". In "A && B" the first & is skipped and the second copied as an
        // ordinary character, giving "A & B".
        if (text[i] == u'&') ++i; // the mark itself is not shown
        // A lone & at the end moves i to text.size(), so the index is tested again before reading.
        if (i < text.size()) shown += text[i];
    }
    return shown;
}

QString pointsEffect(qint32 points) {
    if (points == 0) return QStringLiteral("taille 0 : la taille de la police par défaut");
    return QStringLiteral("%1 points").arg(points);
}

// silver is tested first: when it is set, the three components are not shown.
QString colourEffect(const content::settings::Colour& colour) {
    if (colour.silver) return QStringLiteral("gris (-1)");
    return QStringLiteral("rouge %1, vert %2, bleu %3")
        .arg(colour.red)
        .arg(colour.green)
        .arg(colour.blue);
}

// The button's name is UTF-8 because some names have accents. Both texts go into a single arg()
// call, so a % in the first would not be taken for a place marker by the second.
QString buttonEffect(const char* button, bool shown) {
    return QStringLiteral("bouton « %1 » %2")
        .arg(QString::fromUtf8(button),
             shown ? QStringLiteral("affiché") : QStringLiteral("masqué"));
}

// With `prefixed` the name is always joined to the content folder, even if it looks like a web
// address. Without it, the name may also be a web address or a path from the root. At most one
// problem is added for a page.
void checkPage(const QString& base, Report& report, const QString& key, const QString& name,
               bool prefixed) {
    // An empty name means that no page is set: there is neither an entry nor a problem.
    if (name.isEmpty()) return;
    NamedFile file{key, QStringLiteral("page"), name, {}, {}, {}};
    if (!prefixed && content::hasUrlScheme(name)) {
        // Recorded before the address is judged, so a refused address is still listed. Its path
        // and `found` stay empty, which the JSON report writes as null.
        report.files.push_back(file); // a web address: not looked at
        // The station opens web addresses and the course's pages, and hands a
        // mail address to the mail program: nothing else.
        const content::PageReach reach = content::pageReach(QUrl(name, QUrl::TolerantMode), base);
        if (reach == content::PageReach::Refused)
            addProblem(report, Severity::Error, "refused-address", key,
                       QStringLiteral("la station n'ouvre pas « %1 » : seules les pages du cours "
                                      "et les adresses web (http, https) s'ouvrent")
                           .arg(name));
        else if (reach == content::PageReach::Outside)
            addProblem(report, Severity::Error, "outside-folder", key,
                       QStringLiteral("« %1 » n'est pas une page du dossier du cours : la "
                                      "station ne l'ouvre pas")
                           .arg(name));
        // The steps below are for files on disk and must not see a web address.
        return;
    }
    // The copy with forward slashes serves to recognise a path from the root: \cours\a.htm becomes
    // /cours/a.htm and is resolved as cours/a.htm under "/". Other names go to resolve() as
    // written.
    QString path = name;
    path.replace(u'\\', u'/');
    const QString resolved = !prefixed && path.startsWith(u'/')
                                 ? content::resolve(QStringLiteral("/"), path.mid(1))
                                 : content::resolve(base, name);
    file.path = shownPath(base, resolved);
    file.found = content::isFile(resolved);
    // Tested before the missing file, and able to overrule isFile(): a file that exists outside
    // the course is reported as not found, with the error instead of the missing-page warning.
    if (content::pageReach(content::fileUrl(resolved), base) == content::PageReach::Outside) {
        // A folder, a pipe, a file outside the course (after ".." and links):
        // the station refuses it.
        file.found = false;
        addProblem(report, Severity::Error, "outside-folder", key,
                   QStringLiteral("« %1 » n'est pas une page du dossier du cours (%2) : la station "
                                  "ne l'ouvre pas")
                       .arg(name, file.path));
    } else if (!*file.found)
        // The viewer then shows that the page is not found; no box, and the
        // sound still plays: a warning.
        addProblem(
            report, Severity::Warning, "missing-page", key,
            QStringLiteral("la page « %1 » est introuvable (cherchée : %2)").arg(name, file.path));
    // Pushed last because push_back copies the entry, and `found` may have changed until here.
    report.files.push_back(file);
}

// Unlike a missing page, a missing picture is an error, since the station shows a message box.
// load.failure is quoted in the report as the text of that box.
void checkPicture(const QString& base, Report& report, const QString& key, const QString& name) {
    if (name.isEmpty()) return;
    const QString resolved = content::resolve(base, name);
    NamedFile file{key, QStringLiteral("picture"), name, shownPath(base, resolved), {}, {}};
    const content::PictureLoad load = content::loadPicture(resolved);
    file.found = content::isFile(resolved);
    file.format = load.format;
    // The order matters: a missing file would also fail to load, and has to be named as missing.
    // Only a load that succeeded without finding a format is reported as an empty file.
    if (!*file.found)
        addProblem(report, Severity::Error, "missing-picture", key,
                   QStringLiteral("l'image « %1 » est introuvable : la station affichera "
                                  "« %2 »")
                       .arg(name, load.failure));
    else if (!load.ok())
        addProblem(report, Severity::Error, "bad-picture", key,
                   QStringLiteral("la station affichera « %1 »").arg(load.failure));
    else if (load.format.isEmpty())
        addProblem(report, Severity::Warning, "empty-picture", key,
                   QStringLiteral("le fichier « %1 » est vide : pas d'image de fond").arg(name));
    report.files.push_back(file);
}

} // namespace

// Works in two passes: first each key is listed with its text value and its source, then the
// effects are filled in from the typed values. The pages and the picture are checked at the end,
// from the same typed values.
void checkSettings(const QString& base, Report& report) {
    const QString path = content::resolve(base, QStringLiteral("lurn.ini"));
    // Without a settings file no keys or files are listed and no problem is added; settingsFile
    // stays empty, which tells this case from an unreadable file.
    if (!content::isFile(path)) {
        // The window keeps its design: these are its texts.
        report.title = QStringLiteral("Vellacor Anglais");
        return;
    }
    report.settingsFile = shownPath(base, path);
    const content::IniFile ini = content::IniFile::load(path);
    report.settingsReadable = ini.readable();
    // Neither problem stops the check: the keys are still listed below, with the values the
    // station would use. The text test is made only for a file that could be read.
    if (!ini.readable())
        addProblem(report, Severity::Warning, "settings-unreadable", report.settingsFile,
                   QStringLiteral("le fichier ne peut pas être lu (droits, ou plus de 1 Mo) : "
                                  "chaque réglage prend sa valeur par défaut"));
    else if (!ini.isText())
        addProblem(report, Severity::Warning, "settings-not-text", report.settingsFile,
                   QStringLiteral("le fichier n'est pas du texte que la station sait lire "
                                  "(UTF-16 ou binaire) : les réglages qu'elle n'y trouve pas "
                                  "prennent leur valeur par défaut ; enregistrez-le en ANSI "
                                  "(Windows-1252) ou en UTF-8"));

    using namespace content::settings;
    for (const Key& k : kInReadingOrder) {
        KeyReport key;
        key.section = QString::fromLatin1(k.section);
        key.key = QString::fromLatin1(k.name);
        // Asked of the file itself, not worked out from the value: a key written with its default
        // value still counts as coming from the file.
        key.fromFile = isWritten(ini, k);
        key.value = read(ini, k);
        // The message uses %1 twice, and one arg() call fills both.
        if (ini.wasCut(key.section, key.key))
            addProblem(report, Severity::Warning, "value-cut", key.key,
                       QStringLiteral("la valeur a plus de %1 caractères : la station n'en "
                                      "garde que les %1 premiers")
                           .arg(content::IniFile::kMaxValueLength));
        report.keys.push_back(key);
    }
    // Returns a reference into report.keys, so nothing may be added to that vector while one is in
    // use; the pass above has already added every key. A key asked for here must be in
    // kInReadingOrder: reaching the end of the loop is undefined behaviour.
    auto at = [&report](const Key& k) -> KeyReport& {
        for (KeyReport& key : report.keys)
            if (key.section == QLatin1String(k.section) && key.key == QLatin1String(k.name))
                return key;
        Q_UNREACHABLE();
    };
    // The return type must be written out: without it the lambda would return a copy, and the
    // assignments below would not reach the report.
    auto effect = [&at](const Key& k) -> QString& { return at(k).effect; };
    // The same settings as above, now converted: the list keeps the text for display, while the
    // effects and checks use numbers, flags and colours.
    const Values v = readValues(ini);

    effect(kSommaireArticle) = buttonEffect("Sommaire article", v.sommaireArticle);
    // This button has no switch of its own: it is shown when a page is named. The same goes for
    // the jacket button below.
    effect(kPageInfos) = buttonEffect("A propos", !v.pageInfos.isEmpty());
    effect(kTitrePrincipal) = QStringLiteral("le titre de la fenêtre");
    effect(kTitreListe) = QStringLiteral("le titre de la liste des albums");
    effect(kTaillePrincipal) = pointsEffect(v.taillePrincipal);
    effect(kTailleListe) = pointsEffect(v.tailleListe);
    effect(kImageFond) = v.imageFond.isEmpty() ? QStringLiteral("pas d'image de fond")
                                               : QStringLiteral("l'image de fond, en mosaïque");
    effect(kPageAccueil) = v.pageAccueil.isEmpty() ? QStringLiteral("pas de page d'accueil")
                                                   : QStringLiteral("la page d'accueil");
    effect(kPanneauIcones) = colourEffect(v.panneauIcones);
    effect(kPageJaquette) =
        buttonEffect("Imprimer la jaquette du cédérom", !v.pageJaquette.isEmpty());
    effect(kOutilsEleve) = v.outilsEleve ? QStringLiteral("outils de l'élève activés")
                                         : QStringLiteral("outils de l'élève désactivés");
    const content::MailAddress& mail = v.adresseAuteurs;
    if (!mail.address.isEmpty())
        effect(kAdresseAuteurs) =
            QStringLiteral("le bouton « Ecrire aux auteurs » écrit à %1").arg(mail.address);
    else
        effect(kAdresseAuteurs) =
            QStringLiteral("le bouton « Ecrire aux auteurs » ouvre un message sans destinataire");
    // Tested apart from the address, so the effect line says what the button does and the warning
    // says why the written address was not taken.
    if (!mail.refusal.isEmpty())
        addProblem(report, Severity::Warning, "bad-mail-address",
                   QString::fromLatin1(kAdresseAuteurs.name),
                   QStringLiteral("adresse ignorée : %1").arg(mail.refusal));

    // Only the title drops the accelerator marks; the key's entry keeps the value as read.
    report.title = shownText(v.titrePrincipal);
    // The order of these calls is the order of report.files. Only the jacket page passes false, so
    // it alone may be a web address or a path from the root.
    checkPage(base, report, QString::fromLatin1(kPageInfos.name), v.pageInfos, true);
    checkPicture(base, report, QString::fromLatin1(kImageFond.name), v.imageFond);
    checkPage(base, report, QString::fromLatin1(kPageAccueil.name), v.pageAccueil, true);
    checkPage(base, report, QString::fromLatin1(kPageJaquette.name), v.pageJaquette, false);
}

} // namespace check::detail
