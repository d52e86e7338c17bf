// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/FrenchTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// Counts the language changes the application is told of: one for each
// catalogue installed.
class LanguageChanges : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::LanguageChange) ++count;
        return false;
    }
};

QString cancelText() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

// The order of the cases matters: the catalogues stay installed once they are.
class TestFrenchTranslations : public QObject {
    Q_OBJECT

    LanguageChanges changes_;

private Q_SLOTS:
    void initTestCase() {
        // The system's language is not French: the station's dialogs are all the same.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        qApp->installEventFilter(&changes_);
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    }

    void aMissingCatalogueIsNoError() {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        QVERIFY(!ui::installFrenchTranslations(empty.path()));
        QCOMPARE(changes_.count, 0);
        QVERIFY(qApp->findChildren<QTranslator*>().isEmpty());
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    }

    void qtTextsComeOutFrench() {
        QVERIFY(ui::installFrenchTranslations());
        QCOMPARE(changes_.count, 1);
        QCOMPARE(cancelText(), QStringLiteral("Annuler"));
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"),
                 QStringLiteral("Imprimer dans un fichier (PDF)"));
    }

    // What the pupil sees: the buttons of a box and of the print dialog.
    void dialogsSpeakFrench() {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));

        QPrinter printer;
        QPrintDialog dialog(&printer);
        QStringList texts;
        for (const QPushButton* button : dialog.findChildren<QPushButton*>())
            texts << button->text();
        QVERIFY2(texts.contains(QStringLiteral("Im&primer")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("Annuler")), qPrintable(texts.join(u'|')));
    }

    void callingAgainInstallsNothingMore() {
        const qsizetype translators = qApp->findChildren<QTranslator*>().size();
        QVERIFY(ui::installFrenchTranslations());
        QVERIFY(ui::installFrenchTranslations(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCOMPARE(changes_.count, 1);
        QCOMPARE(qApp->findChildren<QTranslator*>().size(), translators);
        QCOMPARE(cancelText(), QStringLiteral("Annuler"));
    }
};

QTEST_MAIN(TestFrenchTranslations)
#include "tst_frenchtranslations.moc"
