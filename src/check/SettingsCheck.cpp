// The settings file as the station's settings loader reads it: the same keys
// in the same order, with the same defaults.
#include "check/Steps.h"
#include "content/IniFile.h"
#include "content/MailAddress.h"
#include "content/Number.h"
#include "content/Paths.h"
#include "content/Picture.h"

#include <QRegularExpression>

namespace check::detail {
namespace {

struct Key {
    const char* section;
    const char* key;
    const char* byDefault;
};

// The keys in the order the station reads them.
constexpr Key kKeys[] = {
    {"General", "sommaire_article", "0"}, {"General", "page_infos", ""},
    {"Titres", "principal", "Vellacor"},  {"Titres", "liste", "Choisis un album"},
    {"Tailles", "principal", "20"},       {"Tailles", "liste", "16"},
    {"General", "image_fond", ""},        {"General", "page_accueil", ""},
    {"Couleurs", "panneau_icones", "-1"}, {"General", "page_jaquette", ""},
    {"General", "outils_eleve", "1"},     {"General", "adresse_auteurs", ""},
};

// The title without the labels' accelerator marks: "&&" shows one "&".
QString shownText(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') ++i; // the mark itself is not shown
        if (i < text.size()) shown += text[i];
    }
    return shown;
}

QString pointsEffect(const QString& value) {
    const qint32 points = content::toNumber(value);
    if (points == 0) return QStringLiteral("taille 0 : la taille de la police par défaut");
    return QStringLiteral("%1 points").arg(points);
}

QString colourEffect(const QString& value) {
    const qint32 number = content::toNumber(value);
    if (number == -1) return QStringLiteral("gris (-1)");
    const auto bits = quint32(number);
    return QStringLiteral("rouge %1, vert %2, bleu %3")
        .arg(bits & 0xFF)
        .arg((bits >> 8) & 0xFF)
        .arg((bits >> 16) & 0xFF);
}

QString buttonEffect(const char* button, bool shown) {
    return QStringLiteral("bouton « %1 » %2")
        .arg(QString::fromUtf8(button),
             shown ? QStringLiteral("affiché") : QStringLiteral("masqué"));
}

// A web address or other URL, which the viewer takes as it stands; a drive
// letter ("D:\...") is none.
bool hasScheme(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

void checkPage(const QString& base, Report& report, const QString& key, const QString& name,
               bool prefixed) {
    if (name.isEmpty()) return;
    NamedFile file{key, QStringLiteral("page"), name, {}, {}, {}};
    if (!prefixed && hasScheme(name)) {
        report.files.push_back(file); // a web address: not looked at
        return;
    }
    QString path = name;
    path.replace(u'\\', u'/');
    const QString resolved = !prefixed && path.startsWith(u'/')
                                 ? content::resolve(QStringLiteral("/"), path.mid(1))
                                 : content::resolve(base, name);
    file.path = shownPath(base, resolved);
    file.found = content::isFile(resolved);
    if (!*file.found)
        // The viewer then shows that the page is not found; no box, and the
        // sound still plays: a warning.
        addProblem(
            report, Severity::Warning, "missing-page", key,
            QStringLiteral("la page « %1 » est introuvable (cherchée : %2)").arg(name, file.path));
    report.files.push_back(file);
}

void checkPicture(const QString& base, Report& report, const QString& key, const QString& name) {
    if (name.isEmpty()) return;
    const QString resolved = content::resolve(base, name);
    NamedFile file{key, QStringLiteral("picture"), name, shownPath(base, resolved), {}, {}};
    const content::PictureLoad load = content::loadPicture(resolved);
    file.found = content::isFile(resolved);
    file.format = load.format;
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

void checkSettings(const QString& base, Report& report) {
    const QString path = content::resolve(base, QStringLiteral("lurn.ini"));
    if (!content::isFile(path)) {
        // The window keeps its design: these are its texts.
        report.title = QStringLiteral("Vellacor Anglais");
        return;
    }
    report.settingsFile = shownPath(base, path);
    const content::IniFile ini = content::IniFile::load(path);
    report.settingsReadable = ini.readable();
    if (!ini.readable())
        addProblem(report, Severity::Warning, "settings-unreadable", report.settingsFile,
                   QStringLiteral("le fichier ne peut pas être lu (droits, ou plus de 1 Mo) : "
                                  "chaque réglage prend sa valeur par défaut"));

    for (const Key& k : kKeys) {
        KeyReport key;
        key.section = QString::fromLatin1(k.section);
        key.key = QString::fromLatin1(k.key);
        key.fromFile = ini.contains(key.section, key.key);
        key.value = ini.readString(key.section, key.key, QString::fromLatin1(k.byDefault));
        report.keys.push_back(key);
    }
    auto value = [&report](int index) { return report.keys[std::size_t(index)].value; };
    auto effect = [&report](int index) -> QString& {
        return report.keys[std::size_t(index)].effect;
    };

    effect(0) = buttonEffect("Sommaire article", value(0) == QLatin1String("1"));
    effect(1) = buttonEffect("A propos", !value(1).isEmpty());
    effect(2) = QStringLiteral("le titre de la fenêtre");
    effect(3) = QStringLiteral("le titre de la liste des albums");
    effect(4) = pointsEffect(value(4));
    effect(5) = pointsEffect(value(5));
    effect(6) = value(6).isEmpty() ? QStringLiteral("pas d'image de fond")
                                   : QStringLiteral("l'image de fond, en mosaïque");
    effect(7) = value(7).isEmpty() ? QStringLiteral("pas de page d'accueil")
                                   : QStringLiteral("la page d'accueil");
    effect(8) = colourEffect(value(8));
    effect(9) = buttonEffect("Imprimer la jaquette du cédérom", !value(9).isEmpty());
    effect(10) = value(10).trimmed() == QLatin1String("0")
                     ? QStringLiteral("outils de l'élève désactivés")
                     : QStringLiteral("outils de l'élève activés");
    const content::MailAddress mail = content::checkMailAddress(value(11));
    if (!mail.address.isEmpty())
        effect(11) =
            QStringLiteral("le bouton « Ecrire aux auteurs » écrit à %1").arg(mail.address);
    else
        effect(11) = QStringLiteral("le bouton « Ecrire aux auteurs » ouvre un message sans "
                                    "destinataire");
    if (!mail.refusal.isEmpty())
        addProblem(report, Severity::Warning, "bad-mail-address", QStringLiteral("adresse_auteurs"),
                   QStringLiteral("adresse ignorée : %1").arg(mail.refusal));

    report.title = shownText(value(2));
    checkPage(base, report, QStringLiteral("page_infos"), value(1), true);
    checkPicture(base, report, QStringLiteral("image_fond"), value(6));
    checkPage(base, report, QStringLiteral("page_accueil"), value(7), true);
    checkPage(base, report, QStringLiteral("page_jaquette"), value(9), false);
}

} // namespace check::detail
