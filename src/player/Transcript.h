// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/sentences/WebVtt.h"
#include "content/Catalogue.h"
#include "player/CueIndex.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

class QThreadPool;
class QWebEnginePage;

namespace player {

// The transcript of the album playing, followed on the album's own page.
//
// The cues are those of the WebVTT file beside the album's sound (its own
// name with ".vtt", else "index.vtt", in any letter case), read on a thread
// of its own: the content may be on a slow CD. When the viewer shows the
// album's own page (however it got there) and elements of that page have a
// cue's identifier as their id, a script run in the viewer's own world (the
// page's scripts cannot call it) gives those elements the class
// "vellacor-cue", and the element of the cue heard the class
// "vellacor-cue-playing", scrolled into view unless the pupil is scrolling
// the page. The page's own styles decide the look; a page without a rule for
// the playing class gets a plain one. A click on a cue's element asks to play
// from the cue's start. The file on disk is never touched.
//
// The cue heard is the last one started: in the pause after a line that line
// stays marked, and nothing is marked before the first cue.
class Transcript : public QObject {
    Q_OBJECT

public:
    // The classes given to the page's elements.
    static constexpr const char* kCueClass = "vellacor-cue";
    static constexpr const char* kPlayingClass = "vellacor-cue-playing";

    explicit Transcript(QWebEnginePage* page, QObject* parent = nullptr);
    ~Transcript() override;

    // A title was opened: what was marked goes, and its cues are read.
    void albumOpened(const content::Album& album);
    // The time heard, in milliseconds of the recording.
    void heard(qint64 ms);
    // The page's life: a load starts, its address changes, it has loaded.
    void pageLoading();
    void urlChanged(const QUrl& url);
    void pageLoaded(bool ok);
    // The page reported a click on the element with this id. Any script of
    // the page could report the same: only the ids of the current album's
    // cues, given to the page shown, are taken.
    void cueClicked(const QString& id);

    // The cues of the current album (none until read, or without a file).
    const std::vector<sentences::VttCue>& cues() const { return prepared_->index.cues(); }
    // True while the album's page is shown with elements of its cues.
    bool following() const { return shownCount_ > 0; }
    // The id of the element marked as heard; empty when none.
    QString markedId() const { return markedId_; }

Q_SIGNALS:
    // Play from here (ms of the recording): a cue's element was clicked.
    void seekRequested(qint64 ms);
    // The cues of the album just opened were read (count 0: none).
    void cuesRead(int count);
    // The page shown was looked at for the cues' elements: how many it has.
    void pageMatched(int elements);

private:
    struct Handoff;
    // What the reader's thread makes of a cue file: the index and the
    // page's set-up script with the ids in it.
    struct Prepared {
        CueIndex index;
        QString setUp;
    };

    void cuesArrived(quint64 generation, std::shared_ptr<const Prepared> prepared);
    void matchPage();
    void pageMatchedWith(const QString& flags);
    void forgetPage();
    bool shown(int idNumber) const;
    int cueAt(qint64 ms) const;
    void showMarked();
    void runInPage(const QString& script);

    QPointer<QWebEnginePage> page_;
    std::unique_ptr<QThreadPool> reader_;
    std::shared_ptr<Handoff> handoff_;
    content::Album album_;
    quint64 albumGeneration_ = 0;
    quint64 pageGeneration_ = 0;
    std::shared_ptr<const Prepared> prepared_; // never null
    QUrl loadedUrl_;                           // the document shown, without its fragment
    bool loading_ = false;
    bool albumPageShown_ = false;
    std::vector<char> shown_; // per id number: the page shown has its element
    int shownCount_ = 0;
    int heardCue_ = -1;
    QString markedId_;
};

} // namespace player
