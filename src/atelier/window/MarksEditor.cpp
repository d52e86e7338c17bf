// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/MarksEditor.h"

#include "atelier/window/SpanPlayer.h"
#include "atelier/window/WaveformView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace atelier::window {
namespace {
// Ties together a table of lines, a waveform, a scroll bar and a sound player around one set of
// marks. setLesson() loads a recording and its lines, puts the marks in order and hands them to
// the waveform; a mark moved there comes back through markMoved(), which copies the times into
// lines_, refreshes the table and emits linesChanged(). Selection runs both ways between table and
// waveform. Playing goes through play(), after which the follow_ timer polls the player to move
// the playhead until the sound ends. The enumerators are the table's column indexes, with Columns
// as their count.
enum Column { Number, Start, Speaker, Text, Columns };
}

// Works in hundredths of a second, rounded down: 62350 ms is 6235 hundredths, shown as 1:02,35.
// Minutes run on past 59, and a negative time shows as 0:00,00.
QString formatTime(qint64 ms) {
    const qint64 cs = std::max<qint64>(0, ms) / 10;
    return QStringLiteral("%1:%2,%3")
        .arg(cs / 6000)
        .arg((cs / 100) % 60, 2, 10, QLatin1Char('0'))
        .arg(cs % 100, 2, 10, QLatin1Char('0'));
}

MarksEditor::MarksEditor(SpanPlayer* player, QWidget* parent)
    : QWidget(parent), player_(player), wave_(new WaveformView(this)),
      scroll_(new QScrollBar(Qt::Horizontal, this)), table_(new QTableWidget(this)),
      hint_(new QLabel(this)), noSound_(new QLabel(this)),
      playLine_(new QPushButton(QStringLiteral("Écouter la ligne"), this)),
      playMark_(new QPushButton(QStringLiteral("Depuis le repère (Espace)"), this)),
      stop_(new QPushButton(QStringLiteral("Arrêter"), this)) {
    auto* zoomIn = new QPushButton(QStringLiteral("+"), this);
    auto* zoomOut = new QPushButton(QStringLiteral("−"), this);
    auto* whole = new QPushButton(QStringLiteral("Tout"), this);
    zoomIn->setToolTip(QStringLiteral("Agrandir l'onde (Ctrl+molette)"));
    zoomOut->setToolTip(QStringLiteral("Réduire l'onde (Ctrl+molette)"));
    whole->setToolTip(QStringLiteral("Voir tout l'enregistrement"));
    zoomIn->setAccessibleName(QStringLiteral("Agrandir l'onde"));
    zoomOut->setAccessibleName(QStringLiteral("Réduire l'onde"));
    for (QPushButton* b : {zoomIn, zoomOut})
        b->setFixedWidth(32);
    hint_->setWordWrap(true);
    hint_->setText(QStringLiteral(
        "Cliquez une ligne pour l'écouter. Tirez un repère avec la souris, ou déplacez le "
        "repère choisi : ← → de 10 ms, Maj+← → de 100 ms. Espace : écouter depuis 1 s avant "
        "le repère."));
    playMark_->setToolTip(QStringLiteral("Écouter depuis 1 s avant le repère choisi (Espace)"));

    table_->setColumnCount(Columns);
    table_->setHorizontalHeaderLabels({QStringLiteral("N°"), QStringLiteral("Début"),
                                       QStringLiteral("Qui"), QStringLiteral("Texte")});
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setSectionResizeMode(Number, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(Start, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(Speaker, QHeaderView::ResizeToContents);
    table_->setAccessibleName(QStringLiteral("Lignes de la leçon"));
    // Lets eventFilter() take the marks' keys before the table uses them for its own navigation.
    table_->installEventFilter(this);

    auto* tools = new QHBoxLayout;
    tools->addWidget(playLine_);
    tools->addWidget(playMark_);
    tools->addWidget(stop_);
    tools->addStretch();
    tools->addWidget(zoomOut);
    tools->addWidget(zoomIn);
    tools->addWidget(whole);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(wave_, 2);
    box->addWidget(scroll_);
    box->addLayout(tools);
    box->addWidget(table_, 3);
    box->addWidget(hint_);
    box->addWidget(noSound_);
    noSound_->setText(QStringLiteral(
        "Aucune sortie son : branchez un casque ou des haut-parleurs, puis réessayez."));
    noSound_->setStyleSheet(QStringLiteral("color: #b00020;"));
    noSound_->hide();

    // Selecting the row makes the table report its selection in turn; the comparison in the
    // itemSelectionChanged handler below ends that round trip.
    connect(wave_, &WaveformView::selectedChanged, this, [this](int line) {
        if (line >= 0)
            table_->selectRow(line);
        else
            table_->clearSelection();
    });
    connect(wave_, &WaveformView::markMoved, this, &MarksEditor::markMoved);
    connect(wave_, &WaveformView::playFromMarkRequested, this, &MarksEditor::playFromMark);
    connect(wave_, &WaveformView::viewChanged, this, &MarksEditor::syncScrollBar);
    // The scroll bar counts in steps of 10 ms, here and in syncScrollBar(); both must use the same
    // unit.
    connect(scroll_, &QScrollBar::valueChanged, this,
            [this](int v) { wave_->setView(qint64(v) * 10, wave_->viewSpan()); });
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = selected();
        if (row != wave_->selected()) wave_->setSelected(row);
    });
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) { playLine(row); });
    // Activation lets a row be played from the keyboard as well as by a click.
    connect(table_, &QTableWidget::cellActivated, this, [this](int row, int) { playLine(row); });
    connect(playLine_, &QPushButton::clicked, this, [this] { playLine(selected()); });
    connect(playMark_, &QPushButton::clicked, this, [this] { playFromMark(selected()); });
    connect(stop_, &QPushButton::clicked, this, &MarksEditor::stopPlaying);
    connect(zoomIn, &QPushButton::clicked, this, [this] { wave_->zoom(0.5); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { wave_->zoom(2.0); });
    connect(whole, &QPushButton::clicked, this, [this] { wave_->setView(0, wave_->totalMs()); });
    // The player's position is polled, so this interval sets how smoothly the playhead moves.
    follow_.setInterval(30);
    connect(&follow_, &QTimer::timeout, this, &MarksEditor::followPlayer);
    // Starts from an empty lesson, which leaves the play buttons disabled until a recording with
    // samples arrives.
    setLesson({}, {});
}

void MarksEditor::setLesson(std::shared_ptr<const Recording> recording,
                            const std::vector<CueLine>& lines) {
    // Compared before recording_ is replaced below. An empty recording never counts as the same
    // one, so the view is reset for it.
    const bool same = recording == recording_ && recording;
    stopPlaying();
    recording_ = std::move(recording);
    lines_ = lines;
    // While the recording is not there yet, a duration of 0 tells Marks that the length is
    // unknown, so late marks are not pulled back.
    marks_ = Marks(lines_, recording_ ? recording_->durationMs() : 0);
    // The ordered times go back into the copy, so that the table and lines() agree with the marks.
    // No linesChanged() is emitted for this adjustment.
    marks_.applyTo(lines_);
    // marks_ is a member assigned in place, so the waveform gets the same address for each lesson.
    wave_->setMarks(&marks_);
    wave_->setRecording(recording_ ? recording_->peaks : nullptr);
    // New lines for the same recording keep the teacher's zoom and position; another recording
    // opens on its first 20 seconds.
    if (!same) wave_->setView(0, 20000);
    fillTable();
    syncScrollBar();
    // Peaks are enough to draw the waveform, but playing needs the samples themselves.
    const bool audible = recording_ && recording_->samples;
    playLine_->setEnabled(audible);
    playMark_->setEnabled(audible);
    stop_->setEnabled(audible);
}

// Only speaker and text are taken over. The times in `lines` are ignored, so marks corrected here
// are not overwritten by older ones.
void MarksEditor::setLineTexts(const std::vector<CueLine>& lines) {
    if (lines.size() != lines_.size()) return;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines_[i].speaker = lines[i].speaker;
        lines_[i].text = lines[i].text;
        if (QTableWidgetItem* who = table_->item(int(i), Speaker)) who->setText(lines[i].speaker);
        if (QTableWidgetItem* what = table_->item(int(i), Text)) what->setText(lines[i].text);
    }
}

// Rows are selected whole and one at a time, so the first selected cell gives the line; -1 means
// that none is selected.
int MarksEditor::selected() const {
    const QList<QTableWidgetItem*> items = table_->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

// An index out of range, such as the -1 of selected(), clears the selection.
void MarksEditor::select(int line) {
    if (line < 0 || line >= int(lines_.size())) return table_->clearSelection();
    table_->selectRow(line);
}

void MarksEditor::fillTable() {
    table_->setRowCount(int(lines_.size()));
    for (int i = 0; i < int(lines_.size()); ++i) {
        const CueLine& l = lines_[std::size_t(i)];
        const QStringList cells{QString::number(i + 1), formatTime(l.startMs), l.speaker, l.text};
        for (int c = 0; c < Columns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == Start) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns its items and deletes the one replaced, so refilling leaks nothing.
            table_->setItem(i, c, item);
        }
    }
}

void MarksEditor::updateRow(int line) {
    if (QTableWidgetItem* item = table_->item(line, Start))
        item->setText(formatTime(lines_[std::size_t(line)].startMs));
}

// The waveform has already changed marks_ when this runs. All times are copied, since a move can
// also shorten the previous line, and the signal goes last so that a listener reading lines()
// finds the new times.
void MarksEditor::markMoved(int line) {
    marks_.applyTo(lines_);
    updateRow(line);
    if (line > 0) updateRow(line - 1);
    Q_EMIT linesChanged();
}

void MarksEditor::playLine(int line) {
    if (line < 0 || line >= marks_.count()) return;
    select(line);
    play(marks_.start(line), marks_.end(line));
}

// Differs from playLine() only in its start, up to a second before the mark; both stop at the
// line's end.
void MarksEditor::playFromMark(int line) {
    if (line < 0 || line >= marks_.count()) return;
    select(line);
    play(marks_.playFrom(line), marks_.end(line));
}

void MarksEditor::play(qint64 fromMs, qint64 toMs) {
    if (!player_ || !recording_ || !recording_->samples) return;
    const qint64 rate = recording_->rate;
    noSound_->hide();
    // The player counts in samples: 1500 ms at 44100 Hz becomes sample 66150. play() reports
    // Playing at once, so the first tick of the timer started next does not take the player for
    // idle.
    player_->play(recording_->samples, recording_->rate, fromMs * rate / 1000, toMs * rate / 1000);
    follow_.start();
}

void MarksEditor::stopPlaying() {
    // The player is handed in from outside, so it is told to stop only while this editor is
    // following a stretch of its own.
    if (player_ && follow_.isActive()) player_->stop();
    follow_.stop();
    wave_->setPlayhead(-1);
}

// A negative position means that nothing is being heard. The timer goes on while the state is
// still Playing, because the player clears the position just before it stores the final state; the
// next tick then sees whether it was Stopped or NoDevice.
void MarksEditor::followPlayer() {
    const qint64 at = player_ ? player_->heardSample() : -1;
    if (at < 0 || !recording_ || recording_->rate <= 0) {
        wave_->setPlayhead(-1);
        if (!player_ || player_->state() != SpanPlayer::State::Playing) follow_.stop();
        noSound_->setVisible(player_ && player_->state() == SpanPlayer::State::NoDevice);
        return;
    }
    wave_->setPlayhead(at * 1000 / recording_->rate);
}

void MarksEditor::syncScrollBar() {
    const qint64 total = wave_->totalMs();
    // Without the blocker, setting the range or value would call setView() with a start rounded to
    // 10 ms and so shift the view being shown.
    const QSignalBlocker hold(scroll_);
    // For a 60 s recording seen 20 s at a time, the range is 0 to 4000, a page is 2000 and a
    // single step is 200, a tenth of the view.
    scroll_->setRange(0, int(std::max<qint64>(0, total - wave_->viewSpan()) / 10));
    scroll_->setPageStep(int(wave_->viewSpan() / 10));
    scroll_->setSingleStep(std::max(1, int(wave_->viewSpan() / 100)));
    scroll_->setValue(int(wave_->viewStart() / 10));
}

// The keys of the marks work from the list too.
bool MarksEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Space) {
            // Delivered at once to the waveform; returning true keeps the table from also acting
            // on the key. Other keys, such as up and down, still reach the table.
            QCoreApplication::sendEvent(wave_, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace atelier::window
