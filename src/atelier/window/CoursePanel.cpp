// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/CoursePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace atelier::window {

// Shows the course draft and writes the settings typed here straight into it. List rows and the
// draft's items run in the same order, and each row carries its lesson's id, so a row is found
// through the draft's index and a lesson through the row's id. refresh() rebuilds the rows after
// the draft changes, and a change of row goes out as lessonChosen. Reordering is done here, while
// adding, opening, exporting, trying and removing are left to the receivers of the signals. The
// draft is not owned and must outlive the panel, whose constructor already reads it.
CoursePanel::CoursePanel(CourseDraft* draft, QWidget* parent)
    : QWidget(parent), draft_(draft), title_(new QLineEdit(this)), heading_(new QLineEdit(this)),
      authors_(new QLineEdit(this)),
      tools_(new QCheckBox(QStringLiteral("Outils de l'élève (vitesse, phrases, dictée)"), this)),
      bitrate_(new QComboBox(this)), channels_(new QComboBox(this)), list_(new QListWidget(this)),
      add_(new QPushButton(QStringLiteral("Ajouter des &enregistrements…"), this)),
      open_(new QPushButton(QStringLiteral("&Ouvrir un cours…"), this)),
      remove_(new QPushButton(QStringLiteral("Retirer"), this)),
      up_(new QPushButton(QStringLiteral("Monter"), this)),
      down_(new QPushButton(QStringLiteral("Descendre"), this)),
      export_(new QPushButton(QStringLiteral("E&xporter le cours…"), this)),
      try_(new QPushButton(QStringLiteral("Essayer dans la &station"), this)) {
    title_->setPlaceholderText(QStringLiteral("par exemple : Anglais 6e — écoute"));
    authors_->setPlaceholderText(QStringLiteral("prenom.nom@ac-academie.fr"));
    for (QLineEdit* e : {title_, heading_, authors_})
        e->setMaxLength(200);
    // The number is kept as the entry's data, so mp3() reads it back without parsing the label.
    for (int kbps : media::offeredBitrates())
        bitrate_->addItem(QStringLiteral("%1 kbit/s").arg(kbps), kbps);
    channels_->addItem(QStringLiteral("Mono"), true);
    channels_->addItem(QStringLiteral("Stéréo"), false);
    channels_->setToolTip(QStringLiteral("Mono suffit à la voix ; la stéréo pour une chanson"));
    bitrate_->setToolTip(QStringLiteral("64 kbit/s suffit à la voix (environ 0,5 Mo par minute)"));
    const int speech = bitrate_->findData(media::Mp3Choice{}.bitrateKbps);
    // findData() gives -1 when the default bitrate is not offered; the first entry is then chosen
    // instead of none.
    bitrate_->setCurrentIndex(std::max(0, speech));
    bitrate_->setAccessibleName(QStringLiteral("Débit des MP3"));
    channels_->setAccessibleName(QStringLiteral("Mono ou stéréo"));

    auto* course = new QGroupBox(QStringLiteral("Cours"), this);
    auto* form = new QFormLayout(course);
    form->addRow(QStringLiteral("Titre du &cours :"), title_);
    form->addRow(QStringLiteral("Titre de la &liste :"), heading_);
    form->addRow(QStringLiteral("&Adresse des auteurs :"), authors_);
    form->addRow(tools_);
    auto* mp3 = new QHBoxLayout;
    mp3->addWidget(bitrate_);
    mp3->addWidget(channels_, 1);
    form->addRow(QStringLiteral("MP3 :"), mp3);

    auto* lessons = new QGroupBox(QStringLiteral("Leçons"), this);
    list_->setAccessibleName(QStringLiteral("Leçons du cours"));
    list_->setToolTip(QStringLiteral("Déposez ici des enregistrements ou un dossier"));
    auto* order = new QHBoxLayout;
    order->addWidget(remove_);
    order->addWidget(up_);
    order->addWidget(down_);
    auto* lessonBox = new QVBoxLayout(lessons);
    lessonBox->addWidget(add_);
    lessonBox->addWidget(list_, 1);
    lessonBox->addLayout(order);

    auto* out = new QHBoxLayout;
    out->addWidget(export_);
    out->addWidget(try_);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(course);
    box->addWidget(lessons, 1);
    box->addWidget(open_);
    box->addLayout(out);
    try_->setEnabled(false);
    try_->setToolTip(QStringLiteral("Lance la station sur le cours exporté"));

    // textEdited comes from typing and not from setText(), so showSettings() can fill the three
    // fields without writing back into the draft.
    connect(title_, &QLineEdit::textEdited, this,
            [this](const QString& t) { draft_->settings.title = t; });
    connect(heading_, &QLineEdit::textEdited, this,
            [this](const QString& t) { draft_->settings.listHeading = t; });
    // The draft gets the trimmed address while the field keeps the spaces being typed; the next
    // showSettings() sees the difference and shows the trimmed form.
    connect(authors_, &QLineEdit::textEdited, this,
            [this](const QString& t) { draft_->settings.authors = t.trimmed(); });
    connect(tools_, &QCheckBox::toggled, this,
            [this](bool on) { draft_->settings.learnerTools = on; });
    // Comes from clicks and from setCurrentRow() alike, so refresh() and choose() also announce
    // the lesson through here.
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        showListButtons();
        Q_EMIT lessonChosen(currentLesson());
    });
    showListButtons();
    connect(add_, &QPushButton::clicked, this, &CoursePanel::addRequested);
    connect(open_, &QPushButton::clicked, this, &CoursePanel::openRequested);
    connect(export_, &QPushButton::clicked, this, &CoursePanel::exportRequested);
    connect(try_, &QPushButton::clicked, this, &CoursePanel::tryRequested);
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (const quint64 id = currentLesson()) Q_EMIT removeRequested(id);
    });
    connect(up_, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    refresh();
}

QString CoursePanel::lineOf(const LessonItem& item) const {
    const int number = draft_->indexOf(item.id) + 1;
    const QString title =
        item.lesson.title.isEmpty() ? QStringLiteral("(sans titre)") : item.lesson.title;
    QString state;
    switch (item.stage) {
    case LessonItem::Stage::Waiting:
        state = QStringLiteral("en attente");
        break;
    case LessonItem::Stage::Reading:
        state = QStringLiteral("lecture…");
        break;
    case LessonItem::Stage::Failed:
        state = QStringLiteral("illisible");
        break;
    case LessonItem::Stage::Ready:
        state = item.lesson.lines.empty()
                    ? QStringLiteral("sans repères")
                    : QStringLiteral("%1 lignes").arg(item.lesson.lines.size());
        break;
    }
    // Title and state go in with one arg() call: a title that itself holds "%3" is then not filled
    // with the state. The second lesson, timed, reads "2. The market (12 lignes)".
    return QStringLiteral("%1. %2 (%3)").arg(number).arg(title, state);
}

void CoursePanel::refresh() {
    // Read before clear(), which leaves the list without a current row.
    const quint64 keep = currentLesson();
    showSettings();
    {
        // Without the block, clearing the list would announce a change of lesson halfway through
        // the rebuilding.
        const QSignalBlocker hold(list_);
        list_->clear();
        for (const LessonItem& item : draft_->items) {
            auto* line = new QListWidgetItem(lineOf(item), list_);
            line->setData(Qt::UserRole, item.id);
            // The row has to be in the list already, as refreshLesson() looks it up there to set
            // its tooltip and colour.
            refreshLesson(item.id);
        }
    }
    const int row = keep ? draft_->indexOf(keep) : -1;
    // The kept lesson may have a new row; if it is gone, the first row is taken, and -1 when the
    // list is empty. The row was -1 after clear(), so any real row counts as a change and emits
    // lessonChosen, even for the same lesson.
    list_->setCurrentRow(row >= 0 ? row : (list_->count() > 0 ? 0 : -1));
    // Going from -1 to -1 emits no signal, so an empty list is announced by hand.
    if (list_->count() == 0) Q_EMIT lessonChosen(0);
    showListButtons();
}

void CoursePanel::showListButtons() {
    const int row = list_->currentRow();
    remove_->setEnabled(currentLesson() != 0);
    up_->setEnabled(row > 0);
    // With three lessons, row 1 can go down (2 < 3) and row 2 cannot (3 < 3 is false).
    down_->setEnabled(row >= 0 && row + 1 < list_->count());
}

// Relies on list rows matching the draft's order, so after lessons are added, moved or removed,
// refresh() must come first. An id without a row is ignored.
void CoursePanel::refreshLesson(quint64 id) {
    const int row = draft_->indexOf(id);
    QListWidgetItem* line = row >= 0 ? list_->item(row) : nullptr;
    if (!line) return;
    const LessonItem& item = draft_->items[std::size_t(row)];
    line->setText(lineOf(item));
    line->setToolTip(item.problem.isEmpty() ? item.lesson.source : item.problem);
    // The palette's colour is set back explicitly, or a lesson read again after a failure would
    // stay red.
    line->setForeground(item.stage == LessonItem::Stage::Failed ? QColor(0xb0, 0x00, 0x20)
                                                                : palette().text().color());
}

// 0 can stand for no lesson because the draft's ids start at 1.
quint64 CoursePanel::currentLesson() const {
    const QListWidgetItem* line = list_->currentItem();
    return line ? line->data(Qt::UserRole).toULongLong() : 0;
}

void CoursePanel::choose(quint64 id) {
    const int row = draft_->indexOf(id);
    if (row >= 0) list_->setCurrentRow(row);
}

media::Mp3Choice CoursePanel::mp3() const {
    media::Mp3Choice c;
    c.bitrateKbps = bitrate_->currentData().toInt();
    c.mono = channels_->currentData().toBool();
    return c;
}

// Holds back only exporting and opening; the settings and the list can still be edited meanwhile.
void CoursePanel::setBusy(bool busy) {
    export_->setEnabled(!busy);
    open_->setEnabled(!busy);
}

void CoursePanel::setExported(bool exported) {
    try_->setEnabled(exported);
}

void CoursePanel::showSettings() {
    const Course& s = draft_->settings;
    // setText() moves the cursor to the end and drops the undo history, so a field that already
    // shows the right text is left alone.
    if (title_->text() != s.title) title_->setText(s.title);
    if (heading_->text() != s.listHeading) heading_->setText(s.listHeading);
    if (authors_->text() != s.authors) authors_->setText(s.authors);
    // Unlike textEdited, toggled also fires when the code sets the box, so it is held back here.
    const QSignalBlocker hold(tools_);
    tools_->setChecked(s.learnerTools);
}

// The id is taken first because the rows are rebuilt: a move changes the numbers shown on more
// than one line. At either end move() returns false and nothing is redrawn.
void CoursePanel::moveCurrent(int delta) {
    const quint64 id = currentLesson();
    if (!id || !draft_->move(id, delta)) return;
    refresh();
    choose(id);
}

} // namespace atelier::window
