// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PupilMessage.h"

#include "ui/ErrorBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ui {

namespace {

// Turns a kind of trouble into a French message for the pupil and shows it. A message goes to the
// first taker in a fixed order: the pupil presenter held in this static, then the error box's
// presenter, then the real dialog. Failures caught by the guards in ErrorBox.h join the same path
// through showPupilFailure.
PupilPresenter& presenter() {
    static PupilPresenter instance;
    return instance;
}

QString textOf(Trouble trouble) {
    switch (trouble) {
    case Trouble::SoundUnreadable:
        return QStringLiteral("Ce son ne peut pas être lu. Préviens ton professeur.");
    case Trouble::NoSoundOutput:
        return QStringLiteral("Aucun son ne peut sortir de l'ordinateur. Vérifie que le casque "
                              "ou les haut-parleurs sont branchés. Puis appuie sur lecture.");
    case Trouble::SoundStartFailed:
        return QStringLiteral("Le son ne peut pas démarrer. Préviens ton professeur.");
    case Trouble::PictureUnreadable:
        return QStringLiteral("L'image de fond ne s'affiche pas. Tu peux quand même travailler.");
    case Trouble::PrintFailed:
        return QStringLiteral("La page n'a pas été imprimée. Vérifie l'imprimante. Puis "
                              "réessaie.");
    case Trouble::FolderMissing:
        return QStringLiteral("Le dossier du cours ne s'ouvre pas. Vérifie que le disque ou la "
                              "clé est bien branché.");
    case Trouble::FolderEmpty:
        return QStringLiteral("Ce dossier ne contient aucune leçon. Il faut choisir le dossier "
                              "du cours.");
    }
    // Reached only by a value outside the enumerators, which gives an empty text.
    return {};
}

// The box: the text, OK, and "Détails" unfolding the teacher's text below.
} // namespace

// Blocks until the dialog closes. The dialog lives on the stack and owns its child widgets, so
// they all go with it on return.
void showPupilBox(const PupilMessage& message, const QString& title) {
    QDialog box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? QString::fromUtf16(kApplicationTitle) : title);
    auto* layout = new QVBoxLayout(&box);
    // Made without a parent; addLayout below hands it to the dialog's layout.
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(&box);
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);
    auto* text = new QLabel(message.text, &box);
    text->setWordWrap(true);
    text->setMinimumWidth(320);
    row->addWidget(icon);
    row->addWidget(text, 1);
    layout->addLayout(row);
    auto* details = new QPlainTextEdit(message.details, &box);
    details->setReadOnly(true);
    details->setAccessibleName(QStringLiteral("Détails"));
    // An explicit hide is needed: showing the dialog would otherwise show this child too.
    details->hide();
    layout->addWidget(details);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    if (!message.details.isEmpty()) {
        // The action role neither accepts nor rejects, so pressing this button leaves the dialog
        // open.
        QPushButton* more =
            buttons->addButton(QStringLiteral("Détails"), QDialogButtonBox::ActionRole);
        // Only a checkable button emits toggled, whose on or off state goes straight to
        // setVisible: one press unfolds the details, the next folds them.
        more->setCheckable(true);
        QObject::connect(more, &QPushButton::toggled, details, &QWidget::setVisible);
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    box.setAccessibleDescription(message.text);
    box.exec();
}

PupilMessage pupilMessage(Trouble trouble, const QString& details) {
    return {textOf(trouble), details};
}

void showPupilMessage(const PupilMessage& message, const QString& title) {
    // The title is passed on as given, even when empty; the application's title is filled in by
    // showPupilBox alone.
    if (presenter()) return presenter()(title, message);
    // This route drops the title and bypasses errorBoxText, so no full stop is added. The text
    // "A." with details "B" arrives as "A.", a line break and "B".
    if (const ErrorPresenter& errors = errorPresenter())
        return errors(message.details.isEmpty() ? message.text
                                                : message.text + u'\n' + message.details);
    showPupilBox(message, title);
}

void showPupilFailure(const PupilFailure& failure) {
    showPupilMessage({failure.text(), failure.details()});
}

// An empty function brings back the other two routes.
void setPupilPresenter(PupilPresenter p) {
    presenter() = std::move(p);
}

} // namespace ui
