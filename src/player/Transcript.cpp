// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/Transcript.h"

#include "audio/CueFile.h"
#include "content/Paths.h"
#include "player/ViewerPage.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>
#include <QThreadPool>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <algorithm>

namespace player {

namespace {

// As the audio engine takes them: a larger file is no cue file.

// The time reported trails a seek to a cue's start by up to the time code's
// resolution and the sample rounding: a cue counts as heard this much early.
constexpr qint64 kLeadMs = 30;

// Run in the viewer's own world on the album's page, with the ids of the
// cues: gives their elements the cue class, adds the plain look unless the
// page styles the playing class itself, and sets up, once per document, the
// click report and `mark`. Gives the ids found in the page.
const char kSetUp[] = R"JS((function (ids) {
  var cueClass = 'vellacor-cue', playingClass = 'vellacor-cue-playing';
  // The state lives on this world's own window: an element of the page whose
  // id is the same name is only seen through the window's named properties.
  var t = Object.prototype.hasOwnProperty.call(window, 'vellacorTranscript') ?
    window.vellacorTranscript : null;
  if (!t) {
    t = {
      ids: Object.create(null), marked: null, readingAt: -1e9, scrolledAt: -1e9, style: null
    };
    Object.defineProperty(window, 'vellacorTranscript', { value: t });
    // The pupil reading elsewhere in the page: no scrolling under them.
    var reading = function () { t.readingAt = Date.now(); };
    var quiet = { capture: true, passive: true };
    window.addEventListener('wheel', reading, quiet);
    window.addEventListener('touchmove', reading, quiet);
    window.addEventListener('keydown', reading, true);
    window.addEventListener('scroll', function () {
      if (Date.now() - t.scrolledAt > 1500) reading();
    }, quiet);
    document.addEventListener('click', function (e) {
      if (e.button !== 0 || e.defaultPrevented) return;
      var node = e.target;
      if (node && node.nodeType !== 1) node = node.parentElement;
      if (!node || node.closest('a[href], button, input, select, textarea, label, summary, ' +
                                '[contenteditable]')) return;
      var selection = window.getSelection();
      if (selection && !selection.isCollapsed) return;
      for (; node; node = node.parentElement) {
        if (node.id && t.ids[node.id]) { console.debug(@MARK@ + node.id); return; }
      }
    });
    var visible = function (el) {
      var r = el.getBoundingClientRect();
      var h = window.innerHeight || document.documentElement.clientHeight;
      if (r.bottom <= 0 || r.top >= h) return false;
      return (r.top >= 0 && r.bottom <= h) || r.height > h;
    };
    t.mark = function (id) {
      if (t.marked) t.marked.classList.remove(playingClass);
      t.marked = null;
      var el = id && t.ids[id] ? document.getElementById(id) : null;
      if (!el) return;
      el.classList.add(playingClass);
      t.marked = el;
      if (Date.now() - t.readingAt > 4000 && !visible(el)) {
        t.scrolledAt = Date.now();
        el.scrollIntoView({ behavior: 'smooth', block: 'center' });
      }
    };
    t.clear = function () {
      t.mark('');
      for (var id in t.ids) {
        var el = document.getElementById(id);
        if (el) el.classList.remove(cueClass);
      }
      t.ids = Object.create(null);
    };
  }
  t.clear();
  var found = [];
  ids.forEach(function (id) {
    var el = document.getElementById(id);
    if (!el) return;
    t.ids[id] = true;
    el.classList.add(cueClass);
    found.push(id);
  });
  var styled = function (rules) {
    for (var i = 0; i < rules.length; i++) {
      var r = rules[i];
      if (r.selectorText && r.selectorText.indexOf(playingClass) >= 0) return true;
      if (r.cssRules && styled(r.cssRules)) return true;
    }
    return false;
  };
  // Its own style element is known by reference: a page's element of the same
  // id takes nothing away.
  if (found.length && !(t.style && t.style.isConnected)) {
    var own = false;
    for (var i = 0; i < document.styleSheets.length && !own; i++) {
      try { own = styled(document.styleSheets[i].cssRules); } catch (e) { /* another origin */ }
    }
    var style = document.createElement('style');
    style.id = 'vellacor-transcript-style';
    // No weight of their own: any rule of the page wins.
    style.textContent = ':where(.' + cueClass + ') { cursor: pointer; }\n' +
      (own ? '' : ':where(.' + playingClass + ') { background-color: #fff3b0; }\n');
    var head = document.head || document.documentElement;
    head.insertBefore(style, head.firstChild);
    t.style = style;
  }
  return found;
}))JS";

// The set-up's state in the viewer's world, or a stand-in that does nothing
// before the set-up ran (a page's element of that id is not it).
const char kOwnState[] = "(Object.prototype.hasOwnProperty.call(window, 'vellacorTranscript') ? "
                         "window.vellacorTranscript : { clear() {}, mark() {} })";

// A text as a JavaScript string literal.
QString jsString(const QString& text) {
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QUrl withoutFragment(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment);
}

// True when the address is that of the file at `path` (an absolute path).
bool showsFile(const QUrl& url, const QString& path) {
    if (path.isEmpty() || !url.isLocalFile()) return false;
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return QDir::cleanPath(content::fromNativeName(bytes)) == QDir::cleanPath(path);
}

} // namespace

// What the reader's thread hands its cues to: nobody once the transcript
// has gone.
struct Transcript::Handoff {
    QMutex mutex;
    Transcript* receiver = nullptr;
};

Transcript::Transcript(QWebEnginePage* page, QObject* parent)
    : QObject(parent), page_(page), reader_(std::make_unique<QThreadPool>()),
      handoff_(std::make_shared<Handoff>()) {
    reader_->setMaxThreadCount(1);
    handoff_->receiver = this;
}

Transcript::~Transcript() {
    {
        QMutexLocker lock(&handoff_->mutex);
        handoff_->receiver = nullptr;
    }
    reader_->clear();
    reader_.reset(); // waits for a read under way
}

void Transcript::albumOpened(const content::Album& album) {
    if (following()) runInPage(QString::fromLatin1(kOwnState) + QStringLiteral(".clear()"));
    shownIds_.clear();
    markedId_.clear();
    heardCue_ = -1;
    cues_.clear();
    cueOfId_.clear();
    album_ = album;
    albumPageShown_ = !loading_ && showsFile(loadedUrl_, album_.page);
    const quint64 generation = ++albumGeneration_;
    reader_->clear();
    reader_->start([handoff = handoff_, generation, sound = album.soundPath] {
        std::vector<learner::VttCue> cues = audio::readCueFile(sound).cues;
        QMutexLocker lock(&handoff->mutex);
        Transcript* receiver = handoff->receiver;
        if (receiver == nullptr) return;
        QMetaObject::invokeMethod(
            receiver,
            [receiver, generation, cues = std::move(cues)]() mutable {
                receiver->cuesArrived(generation, std::move(cues));
            },
            Qt::QueuedConnection);
    });
}

void Transcript::cuesArrived(quint64 generation, std::vector<learner::VttCue> cues) {
    if (generation != albumGeneration_) return;
    cues_ = std::move(cues);
    for (int i = int(cues_.size()) - 1; i >= 0; --i)
        if (!cues_[std::size_t(i)].id.isEmpty()) cueOfId_.insert(cues_[std::size_t(i)].id, i);
    Q_EMIT cuesRead(int(cues_.size()));
    matchPage();
}

void Transcript::pageLoading() {
    loading_ = true;
    ++pageGeneration_;
    albumPageShown_ = false;
    forgetPage();
}

void Transcript::urlChanged(const QUrl& url) {
    // A move inside the same document (a fragment) keeps its marks.
    if (withoutFragment(url) == loadedUrl_) return;
    loadedUrl_ = withoutFragment(url);
    ++pageGeneration_;
    albumPageShown_ = false;
    forgetPage();
}

void Transcript::pageLoaded(bool ok) {
    loading_ = false;
    if (!page_) return;
    loadedUrl_ = withoutFragment(page_->url());
    albumPageShown_ = ok && showsFile(loadedUrl_, album_.page);
    matchPage();
}

// The page's document is gone or no longer the album's: nothing of it holds.
void Transcript::forgetPage() {
    shownIds_.clear();
    markedId_.clear();
}

void Transcript::matchPage() {
    if (!albumPageShown_ || cueOfId_.isEmpty() || !page_) return;
    // Each id once, in the cues' order (a set: a cue file may hold a hundred
    // thousand of them).
    QStringList ids;
    ids.reserve(cueOfId_.size());
    QSet<QString> listed;
    listed.reserve(cueOfId_.size());
    for (const learner::VttCue& cue : cues_) {
        if (cue.id.isEmpty() || listed.contains(cue.id)) continue;
        listed.insert(cue.id);
        ids << cue.id;
    }
    const QByteArray list =
        QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact);
    QString script = QString::fromLatin1(kSetUp);
    script.replace(QStringLiteral("@MARK@"), jsString(ViewerPage::transcriptClickMark()));
    script += QLatin1Char('(') + QString::fromUtf8(list) + QLatin1Char(')');
    const quint64 album = albumGeneration_;
    const quint64 page = pageGeneration_;
    QPointer<Transcript> self(this);
    page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                         [self, album, page](const QVariant& found) {
                             if (!self || album != self->albumGeneration_ ||
                                 page != self->pageGeneration_ || !self->albumPageShown_)
                                 return;
                             self->pageMatchedWith(found.toStringList());
                         });
}

void Transcript::pageMatchedWith(const QStringList& ids) {
    shownIds_ = QSet<QString>(ids.begin(), ids.end());
    markedId_.clear();
    Q_EMIT pageMatched(int(shownIds_.size()));
    showMarked();
}

int Transcript::cueAt(qint64 ms) const {
    const auto after =
        std::upper_bound(cues_.begin(), cues_.end(), ms + kLeadMs,
                         [](qint64 t, const learner::VttCue& cue) { return t < cue.startMs; });
    return int(after - cues_.begin()) - 1;
}

void Transcript::heard(qint64 ms) {
    if (cues_.empty()) return;
    const int cue = cueAt(ms);
    if (cue == heardCue_) return;
    heardCue_ = cue;
    showMarked();
}

// Marks the element of the cue heard, when it changed: the one call into
// the page while playing.
void Transcript::showMarked() {
    if (!following()) return;
    QString id;
    if (heardCue_ >= 0) id = cues_[std::size_t(heardCue_)].id;
    if (!shownIds_.contains(id)) id.clear();
    if (id == markedId_) return;
    markedId_ = id;
    runInPage((QString::fromLatin1(kOwnState) + QStringLiteral(".mark(%1)")).arg(jsString(id)));
}

void Transcript::cueClicked(const QString& id) {
    if (!shownIds_.contains(id)) return;
    const auto cue = cueOfId_.constFind(id);
    if (cue == cueOfId_.constEnd()) return;
    heardCue_ = *cue;
    showMarked();
    Q_EMIT seekRequested(cues_[std::size_t(*cue)].startMs);
}

void Transcript::runInPage(const QString& script) {
    if (page_) page_->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

} // namespace player
