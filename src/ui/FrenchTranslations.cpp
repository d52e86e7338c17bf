// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/FrenchTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

namespace {

// Qt's catalogues of the modules the station shows texts of.
constexpr const char16_t* kCatalogues[] = {u"qtbase", u"qtwebengine"};

// This object name marks a translator as installed, so a later call can find it among the
// application's children.
QString translatorName(const QString& catalogue) {
    return QStringLiteral("vellacor-french-") + catalogue;
}

} // namespace

// Needs the application object to exist, and returns false without it.
bool installFrenchTranslations(const QString& folder) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return false;
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const QLocale french(QLocale::French, QLocale::France);
    for (const char16_t* name : kCatalogues) {
        const QString catalogue = QString::fromUtf16(name);
        // A catalogue that failed earlier left no named child, so another call tries it again.
        if (application->findChild<QTranslator*>(translatorName(catalogue),
                                                 Qt::FindDirectChildrenOnly))
            continue;
        auto* translator = new QTranslator(application);
        // The locale lookup tries names from specific to general, such as qtbase_fr_FR before
        // qtbase_fr.
        if (translator->load(french, catalogue, QStringLiteral("_"), from) &&
            QCoreApplication::installTranslator(translator)) {
            // Named only once loaded and installed, since the name is what counts as success.
            translator->setObjectName(translatorName(catalogue));
        } else {
            delete translator;
        }
    }
    // Only qtbase decides the result: with qtwebengine missing the answer is still true.
    return application->findChild<QTranslator*>(translatorName(QString::fromUtf16(kCatalogues[0])),
                                                Qt::FindDirectChildrenOnly) != nullptr;
}

} // namespace ui
