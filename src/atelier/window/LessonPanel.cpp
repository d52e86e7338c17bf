// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/LessonPanel.h"

#include "atelier/align/LessonText.h"
#include "atelier/window/MarksEditor.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace atelier::window {
namespace {
// Edits one lesson of the draft, known by its id and looked up again for each action. showLesson()
// fills the whole panel, while refresh() renews the parts that background work can change and
// leaves the text being typed alone. Edits go into the draft as they are made; there is no
// separate save. Signals set off by the panel's own filling must not be taken for edits: filling_
// guards the text, and a signal blocker guards the vocabulary table.
const QString kAlert = QStringLiteral("color: #b00020;");
}

LessonPanel::LessonPanel(CourseDraft* draft, SpanPlayer* player, QWidget* parent)
    : QWidget(parent), draft_(draft), title_(new QLineEdit(this)), source_(new QLabel(this)),
      tabs_(new QTabWidget(this)), marks_(new MarksEditor(player, this)) {
    title_->setAccessibleName(QStringLiteral("Titre de la leçon"));
    title_->setMaxLength(200);
    source_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text, so a file name that looks like markup is shown as it is.
    source_->setTextFormat(Qt::PlainText);
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Titre de la &leçon :"), title_);
    head->addRow(QStringLiteral("Enregistrement :"), source_);
    // The tab makers create text_, problem_, words_ and other widgets that showLesson() fills, so
    // they must run before it is called below.
    tabs_->addTab(makeTextTab(), QStringLiteral("&Texte"));
    tabs_->addTab(marks_, QStringLiteral("&Repères"));
    tabs_->addTab(makePictureTab(), QStringLiteral("&Image et vocabulaire"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addLayout(head);
    box->addWidget(tabs_, 1);

    connect(title_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (LessonItem* i = item()) {
            i->lesson.title = t;
            // Once set, the recording's title tag no longer replaces the title.
            i->titleTyped = true;
            Q_EMIT titleChanged(id_);
        }
    });
    connect(marks_, &MarksEditor::linesChanged, this, &LessonPanel::linesEdited);
    showLesson(0);
}

QWidget* LessonPanel::makeTextTab() {
    auto* page = new QWidget(this);
    text_ = new QPlainTextEdit(page);
    text_->setAccessibleName(QStringLiteral("Texte de la leçon"));
    text_->setPlaceholderText(
        QStringLiteral("Collez ici le texte de l'enregistrement, une ligne par phrase :\n"
                       "Tom: Hello! My name is Tom.\nAnna: Hi, Tom! I am Anna."));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* hint = new QLabel(
        QStringLiteral("Une ligne par phrase, dans l'ordre où elles sont dites. « Nom: texte » "
                       "indique qui parle. Sans texte, l'enregistrement est découpé à ses pauses."),
        page);
    hint->setWordWrap(true);
    problem_ = new QLabel(page);
    problem_->setWordWrap(true);
    problem_->setStyleSheet(kAlert);
    problem_->setTextFormat(Qt::PlainText);
    // Shown or hidden by showProblem(), which compares the text's line count with that of the
    // marks.
    stale_ = new QLabel(QStringLiteral("Le texte n'a plus autant de lignes que les repères : "
                                       "calez-le de nouveau."),
                        page);
    stale_->setWordWrap(true);
    stale_->setObjectName(QStringLiteral("stale"));
    align_ = new QPushButton(QStringLiteral("&Caler le texte sur l'enregistrement"), page);
    align_->setToolTip(QStringLiteral("Place un repère au début de chaque ligne"));
    auto* row = new QHBoxLayout;
    row->addWidget(stale_, 1);
    row->addWidget(align_);
    auto* box = new QVBoxLayout(page);
    box->addWidget(hint);
    box->addWidget(text_, 1);
    box->addWidget(problem_);
    box->addLayout(row);
    // textChanged also fires on setPlainText(), unlike a line edit's textEdited, which is why
    // textEdited() tests filling_.
    connect(text_, &QPlainTextEdit::textChanged, this, &LessonPanel::textEdited);
    connect(align_, &QPushButton::clicked, this, [this] {
        if (id_) Q_EMIT alignRequested(id_);
    });
    return page;
}

QWidget* LessonPanel::makePictureTab() {
    auto* page = new QWidget(this);
    picture_ = new QLabel(page);
    // This size is also the box that showPicture() scales the image into.
    picture_->setFixedSize(160, 120);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::StyledPanel);
    pictureName_ = new QLabel(page);
    pictureName_->setTextFormat(Qt::PlainText);
    pictureName_->setWordWrap(true);
    auto* choose = new QPushButton(QStringLiteral("Choisir une i&mage…"), page);
    dropPicture_ = new QPushButton(QStringLiteral("Retirer l'image"), page);
    auto* side = new QVBoxLayout;
    side->addWidget(pictureName_);
    side->addWidget(choose);
    side->addWidget(dropPicture_);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture_);
    top->addLayout(side, 1);

    words_ = new QTableWidget(0, 2, page);
    words_->setHorizontalHeaderLabels({QStringLiteral("Mot"), QStringLiteral("Sens")});
    words_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    words_->verticalHeader()->hide();
    words_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    words_->setAccessibleName(QStringLiteral("Vocabulaire de la leçon"));
    auto* add = new QPushButton(QStringLiteral("&Ajouter un mot"), page);
    auto* remove = new QPushButton(QStringLiteral("Retirer le mot"), page);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto* box = new QVBoxLayout(page);
    box->addLayout(top);
    box->addWidget(
        new QLabel(QStringLiteral("Vocabulaire (le mot anglais, son sens en français) :"), page));
    box->addWidget(words_, 1);
    box->addLayout(buttons);

    connect(choose, &QPushButton::clicked, this, &LessonPanel::choosePicture);
    connect(dropPicture_, &QPushButton::clicked, this, [this] {
        if (LessonItem* i = item()) i->lesson.picture.clear();
        showPicture();
    });
    // Fires when the code sets an item too, so fillVocabulary() has to block it.
    connect(words_, &QTableWidget::itemChanged, this, &LessonPanel::vocabularyEdited);
    connect(add, &QPushButton::clicked, this, [this] {
        const int row = words_->rowCount();
        words_->insertRow(row);
        words_->setCurrentCell(row, 0);
        words_->editItem(words_->item(row, 0));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = words_->currentRow();
        if (row < 0) return;
        words_->removeRow(row);
        // Removing a row emits no itemChanged, so the draft is brought up to date by hand.
        vocabularyEdited();
    });
    return page;
}

// The pointer leads into the draft's vector, and adding, moving or removing lessons can make it
// point elsewhere. Fetch it anew and do not store it. Null when no lesson is shown or the lesson
// is gone.
LessonItem* LessonPanel::item() const {
    return id_ ? draft_->find(id_) : nullptr;
}

void LessonPanel::showLesson(quint64 id) {
    // An id the draft does not know becomes 0, which empties and disables the panel.
    id_ = draft_->find(id) ? id : 0;
    const LessonItem* i = item();
    filling_ = true;
    // The lesson's own pages; a page the window adds (the course's check)
    // stays usable.
    title_->setEnabled(i != nullptr);
    // Pages 0 to 2 are the tabs in the order the constructor adds them; a page inserted before
    // them would shift this range.
    for (int page = 0; page < 3; ++page)
        tabs_->widget(page)->setEnabled(i != nullptr);
    title_->setText(i ? i->lesson.title : QString());
    source_->setText(i ? QFileInfo(i->lesson.source).fileName() : QString());
    source_->setToolTip(i ? i->lesson.source : QString());
    // Emits textChanged at once; without filling_ this would run as an edit and rework the
    // lesson's lines.
    text_->setPlainText(i ? i->lesson.text : QString());
    marks_->setLesson(i ? i->recording : nullptr, i ? i->lesson.lines : std::vector<CueLine>{});
    fillVocabulary();
    showPicture();
    showProblem();
    filling_ = false;
}

void LessonPanel::refresh() {
    const LessonItem* i = item();
    if (!i) return showLesson(0);
    filling_ = true;
    // While the title has the focus it is left alone, so a job that ends does not move the cursor
    // under someone typing.
    if (!title_->hasFocus()) title_->setText(i->lesson.title);
    source_->setText(QFileInfo(i->lesson.source).fileName());
    // Noted before setLesson() and selected again after it, so new data does not cost the user
    // their place.
    const int line = marks_->selected();
    marks_->setLesson(i->recording, i->lesson.lines);
    marks_->select(line);
    showProblem();
    filling_ = false;
}

void LessonPanel::textEdited() {
    LessonItem* i = item();
    if (filling_ || !i) return;
    i->lesson.text = text_->toPlainText();
    // With 12 lines and 12 marks, a corrected word reaches the marks editor and the times stay.
    // With a 13th line retext() changes nothing, and showProblem() then shows the notice.
    if (retext(i->lesson.lines, i->lesson.text)) marks_->setLineTexts(i->lesson.lines);
    showProblem();
}

void LessonPanel::linesEdited() {
    // The editor's whole list replaces the draft's; the lesson's text is not touched.
    if (LessonItem* i = item()) i->lesson.lines = marks_->lines();
}

void LessonPanel::choosePicture() {
    LessonItem* i = item();
    if (!i) return;
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Choisir l'image de la leçon"), QFileInfo(i->lesson.source).path(),
        QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.PNG *.JPG *.JPEG *.GIF *.BMP)"));
    // A cancelled dialog gives an empty path, and the present picture stays.
    if (path.isEmpty()) return;
    i->lesson.picture = path;
    showPicture();
}

void LessonPanel::showPicture() {
    const LessonItem* i = item();
    const QString path = i ? i->lesson.picture : QString();
    dropPicture_->setEnabled(!path.isEmpty());
    picture_->clear();
    if (path.isEmpty()) {
        pictureName_->setText(QStringLiteral("Pas d'image."));
        return;
    }
    pictureName_->setText(QFileInfo(path).fileName());
    QImageReader reader(path);
    const QSize size = reader.size();
    // The size is asked for before decoding, so a large photo is read straight at label size: 1000
    // x 500 becomes 160 x 80. When the size is not known beforehand, the image is read unscaled.
    if (size.isValid()) reader.setScaledSize(size.scaled(picture_->size(), Qt::KeepAspectRatio));
    const QImage image = QFileInfo(path).isFile() ? reader.read() : QImage();
    // Covers a missing file, a path that is not a file and data that cannot be decoded; the name
    // stays visible beside it.
    if (image.isNull())
        picture_->setText(QStringLiteral("Image illisible"));
    else
        picture_->setPixmap(QPixmap::fromImage(image));
}

void LessonPanel::fillVocabulary() {
    // Without the block, the first setItem() would call vocabularyEdited(), which clears the very
    // vector this loop is reading.
    const QSignalBlocker hold(words_);
    const LessonItem* i = item();
    const int n = i ? int(i->lesson.vocabulary.size()) : 0;
    words_->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const VocabularyEntry& e = i->lesson.vocabulary[std::size_t(r)];
        words_->setItem(r, 0, new QTableWidgetItem(e.word));
        words_->setItem(r, 1, new QTableWidgetItem(e.meaning));
    }
}

// Rebuilds the lesson's vocabulary from the whole table. Rows with both cells blank are skipped
// but stay in the table, so a row number need not match a vocabulary index. A row with just a word
// or just a meaning is kept.
void LessonPanel::vocabularyEdited() {
    LessonItem* i = item();
    if (!i) return;
    i->lesson.vocabulary.clear();
    for (int r = 0; r < words_->rowCount(); ++r) {
        // A cell never filled has no item, so null is read as empty text.
        const QTableWidgetItem* w = words_->item(r, 0);
        const QTableWidgetItem* m = words_->item(r, 1);
        VocabularyEntry e{w ? w->text().trimmed() : QString(), m ? m->text().trimmed() : QString()};
        if (!e.word.isEmpty() || !e.meaning.isEmpty()) i->lesson.vocabulary.push_back(e);
    }
}

void LessonPanel::showProblem() {
    const LessonItem* i = item();
    problem_->setText(i ? i->problem : QString());
    problem_->setVisible(i && !i->problem.isEmpty());
    // Lines without a text come from the recording's pauses, and a text without lines is not timed
    // yet, so neither counts as stale. 11 parsed lines against 12 marks do.
    const bool stale = i && !i->lesson.lines.empty() && !i->lesson.text.trimmed().isEmpty() &&
                       parseLesson(i->lesson.text).size() != i->lesson.lines.size();
    stale_->setVisible(stale);
}

} // namespace atelier::window
