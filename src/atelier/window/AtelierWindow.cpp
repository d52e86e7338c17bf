// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/AtelierWindow.h"

#include "atelier/window/BackgroundTask.h"
#include "atelier/window/CoursePanel.h"
#include "atelier/window/LessonPanel.h"
#include "atelier/window/MarksEditor.h"
#include "atelier/window/Places.h"
#include "atelier/window/SpanPlayer.h"
#include "atelier/window/TaskBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace atelier::window {

// Builds the teacher's window and turns its menus, panel signals, dialogs and drops into calls on
// one course draft. Both panels get a pointer to draft_ and signal back here, so the window
// decides what follows. Dropped files go through openPaths(), which tells a course folder from
// recordings. Members are built in the header's order, which matters: the lesson panel takes
// player_ and the bar takes task_. saved_ holds a fingerprint of the draft, which closeEvent()
// compares to ask before unexported work is lost.
AtelierWindow::AtelierWindow(WindowOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)),
      player_(std::make_unique<SpanPlayer>(options_.output)), task_(new BackgroundTask(this)),
      course_(new CoursePanel(&draft_, this)),
      lesson_(new LessonPanel(&draft_, player_.get(), this)), bar_(new TaskBar(task_, this)),
      report_(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Vellacor Atelier"));
    setAcceptDrops(true);
    report_->setReadOnly(true);
    report_->setAccessibleName(QStringLiteral("Vérification du cours"));
    report_->setPlaceholderText(QStringLiteral(
        "Après l'export, la vérification du cours s'affiche ici : ce que la station fera du "
        "dossier, et les erreurs à corriger."));
    // The tab widget becomes the parent of report_ here, so the report is shown and deleted with
    // the lesson's tabs, not with the central layout.
    lesson_->tabs()->addTab(report_, QStringLiteral("&Vérification du cours"));

    // Only the lesson side stretches. At the starting width of 1000, the 12 of side margins and
    // these 330 leave it at most 658.
    course_->setFixedWidth(330);
    auto* central = new QWidget(this);
    auto* sides = new QHBoxLayout;
    sides->addWidget(course_);
    sides->addWidget(lesson_, 1);
    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(6, 6, 6, 0);
    box->addLayout(sides, 1);
    box->addWidget(bar_);
    setCentralWidget(central);
    makeMenus();

    connect(course_, &CoursePanel::lessonChosen, this, &AtelierWindow::lessonChosen);
    connect(course_, &CoursePanel::addRequested, this, &AtelierWindow::chooseRecordings);
    connect(course_, &CoursePanel::openRequested, this, &AtelierWindow::chooseCourse);
    connect(course_, &CoursePanel::exportRequested, this, &AtelierWindow::chooseExportFolder);
    connect(course_, &CoursePanel::tryRequested, this, &AtelierWindow::tryInStation);
    connect(course_, &CoursePanel::removeRequested, this, &AtelierWindow::removeLesson);
    connect(lesson_, &LessonPanel::alignRequested, this, &AtelierWindow::alignLesson);
    connect(lesson_, &LessonPanel::titleChanged, course_, &CoursePanel::refreshLesson);
    // BackgroundTask emits finished before it calls the work's `done`, so a `done` that starts
    // more work can mark the window busy again without this undoing it.
    connect(task_, &BackgroundTask::finished, this, [this] { setBusy(false); });
    bar_->say(QStringLiteral("Déposez vos enregistrements dans la fenêtre, ou cliquez « Ajouter "
                             "des enregistrements… »."));
    // The baseline is taken from the still empty draft, whose settings already give a fingerprint
    // that is not an empty string.
    saved_ = fingerprint(draft_.course());
    resize(1000, 700);
}

AtelierWindow::~AtelierWindow() {
    // This only raises the flag; the thread is joined in BackgroundTask's destructor, when the
    // window's children are deleted.
    task_->cancel();
}

void AtelierWindow::makeMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->addAction(QStringLiteral("Ajouter des &enregistrements…"), QKeySequence::Open, this,
                    &AtelierWindow::chooseRecordings);
    file->addAction(QStringLiteral("&Ouvrir un cours…"), this, &AtelierWindow::chooseCourse);
    file->addAction(QStringLiteral("E&xporter le cours…"), QKeySequence::Save, this,
                    &AtelierWindow::chooseExportFolder);
    file->addAction(QStringLiteral("Essayer dans la &station"), this, &AtelierWindow::tryInStation);
    file->addSeparator();
    // Quitting goes through close(), so closeEvent() can still ask about unexported changes.
    file->addAction(QStringLiteral("&Quitter"), QKeySequence::Quit, this, &QWidget::close);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Aide"));
    help->addAction(QStringLiteral("&Guide de l'enseignant"), QKeySequence::HelpContents, this,
                    &AtelierWindow::openGuide);
    help->addAction(QStringLiteral("À &propos de Vellacor Atelier"), this, &AtelierWindow::about);
}

void AtelierWindow::openPaths(const QStringList& paths) {
    // A course folder alone is opened; anything else is taken as recordings.
    if (paths.size() == 1 && QFileInfo(paths.front()).isDir()) {
        // The names are listed and compared without case, so a LURN.INI is found on a
        // case-sensitive disk too. A folder without one falls through and is searched for
        // recordings.
        const QStringList ini = QDir(paths.front()).entryList(QDir::Files);
        for (const QString& name : ini)
            if (name.compare(QLatin1String("lurn.ini"), Qt::CaseInsensitive) == 0)
                return openCourseFolder(paths.front());
    }
    addRecordings(paths);
}

void AtelierWindow::chooseRecordings() {
    // The patterns come in both cases for dialogs that match names case-sensitively.
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Ajouter des enregistrements"), QDir::homePath(),
        QStringLiteral("Enregistrements (*.mp3 *.wav *.flac *.ogg *.opus *.m4a *.aac *.MP3 *.WAV "
                       "*.FLAC *.OGG *.OPUS *.M4A *.AAC);;Tous les fichiers (*)"));
    if (!paths.isEmpty()) addRecordings(paths);
}

void AtelierWindow::chooseCourse() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Ouvrir un cours exporté"), QDir::homePath());
    if (!folder.isEmpty()) openCourseFolder(folder);
}

void AtelierWindow::chooseExportFolder() {
    // Asked before the dialog opens, so no folder is chosen for an export that would then be
    // refused.
    if (refuseWhileBusy()) return;
    const QString start = exported_.isEmpty() ? QDir::homePath() : exported_;
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Exporter le cours dans le dossier"), start);
    if (!folder.isEmpty()) exportTo(folder);
}

void AtelierWindow::openGuide() {
    const QString guide = teacherGuide();
    // An empty path is tested first and never reaches openUrl(); a guide that fails to open gives
    // the same warning.
    if (guide.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(guide)))
        bar_->warn(QStringLiteral("Le guide de l'enseignant est introuvable : il est installé avec "
                                  "le paquet de Vellacor (guide-enseignant.md)."));
}

void AtelierWindow::about() {
    // The text is shown as rich text, hence the escaping of the version put into it.
    QMessageBox::about(
        this, QStringLiteral("À propos de Vellacor Atelier"),
        QStringLiteral("<p><b>Vellacor Atelier</b> %1</p>"
                       "<p>L'atelier de l'enseignant : vos enregistrements et leurs textes "
                       "deviennent un cours pour la station d'écoute Vellacor.</p>"
                       "<p>Logiciel libre, sous licence GNU GPL version 3 ou ultérieure.</p>")
            .arg(QCoreApplication::applicationVersion().toHtmlEscaped()));
}

void AtelierWindow::lessonChosen(quint64 id) {
    // The list shown again on the same lesson: what is being typed stays.
    if (id != 0 && id == lesson_->lessonId()) return lesson_->refresh();
    // Reached for another lesson, or for id 0 even when it is already shown. The playing is
    // stopped first, while the panel still shows the lesson it belongs to.
    lesson_->marks()->stopPlaying();
    lesson_->showLesson(id);
}

void AtelierWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // One local file is enough to accept the drag; dropEvent() then leaves out the rest. Two
    // recordings dropped with a web link give two paths.
    for (const QUrl& url : urls)
        if (url.isLocalFile()) return event->acceptProposedAction();
}

void AtelierWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl& url : urls)
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    openPaths(paths);
}

bool AtelierWindow::changedSinceSaved() const {
    // A draft without lessons never counts as changed, whatever its settings, so closing it asks
    // nothing.
    return !draft_.items.empty() && fingerprint(draft_.course()) != saved_;
}

void AtelierWindow::closeEvent(QCloseEvent* event) {
    if (changedSinceSaved()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Quitter l'atelier"),
            QStringLiteral("Le cours a changé depuis son dernier export. Quitter sans "
                           "l'exporter ?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Anything but Yes keeps the window open, and since this comes before the cancel below,
        // the running work and the player go on undisturbed.
        if (answer != QMessageBox::Yes) return event->ignore();
    }
    task_->cancel();
    player_->stop();
    event->accept();
}

} // namespace atelier::window
