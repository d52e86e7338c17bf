// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "content/IniFile.h"
#include "content/MailAddress.h"

#include <QString>

// The keys of the settings file, with their sections and defaults: one table
// for the station, which applies them, and the folder check, which reports
// them.
namespace content::settings {

struct Key {
    const char* section;
    const char* name;
    const char* byDefault;
};

inline constexpr Key kSommaireArticle{"General", "sommaire_article", "0"};
inline constexpr Key kPageInfos{"General", "page_infos", ""};
inline constexpr Key kTitrePrincipal{"Titres", "principal", "Vellacor"};
inline constexpr Key kTitreListe{"Titres", "liste", "Choisis un album"};
inline constexpr Key kTaillePrincipal{"Tailles", "principal", "20"};
inline constexpr Key kTailleListe{"Tailles", "liste", "16"};
inline constexpr Key kImageFond{"General", "image_fond", ""};
inline constexpr Key kPageAccueil{"General", "page_accueil", ""};
inline constexpr Key kPanneauIcones{"Couleurs", "panneau_icones", "-1"};
inline constexpr Key kPageJaquette{"General", "page_jaquette", ""};
inline constexpr Key kOutilsEleve{"General", "outils_eleve", "1"};
inline constexpr Key kAdresseAuteurs{"General", "adresse_auteurs", ""};

// Every key, in the order the station reads and applies them.
inline constexpr Key kInReadingOrder[] = {
    kSommaireArticle, kPageInfos,    kTitrePrincipal, kTitreListe,
    kTaillePrincipal, kTailleListe,  kImageFond,      kPageAccueil,
    kPanneauIcones,   kPageJaquette, kOutilsEleve,    kAdresseAuteurs,
};

// The key's value in the file, or its default.
QString read(const IniFile& ini, const Key& key);
// Whether the key is written in the file (even empty).
bool isWritten(const IniFile& ini, const Key& key);
// A colour number holds red in its lowest byte, then green, then blue; -1
// stands for the system's silver. The top byte is not looked at.
struct Colour {
    bool silver = false; // -1: the three parts are not used
    int red = 0;
    int green = 0;
    int blue = 0;
};
Colour colourOf(qint32 number);

// The learner tools: "0" gives the plain station; any other value, as the
// default, keeps them.
bool learnerToolsOn(const QString& outilsEleve);

// The settings file read once: every key's value, or its default, as the
// station applies it and the folder check reports it.
struct Values {
    bool sommaireArticle = false; // the "Sommaire article" button shown
    QString pageInfos;
    QString titrePrincipal; // as written, with its accelerator marks
    QString titreListe;
    qint32 taillePrincipal = 0; // points
    qint32 tailleListe = 0;
    QString imageFond;
    QString pageAccueil;
    Colour panneauIcones;
    QString pageJaquette;
    bool outilsEleve = true;
    MailAddress adresseAuteurs; // the address taken, or why it was refused
};
Values readValues(const IniFile& ini);

} // namespace content::settings
