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
// click report and `mark`. Gives a flag per id: '1' where the page has it.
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
  // One flag per id, in the ids' order: a short answer for many ids.
  var flags = new Array(ids.length), found = 0;
  ids.forEach(function (id, i) {
    var el = document.getElementById(id);
    flags[i] = el ? '1' : '0';
    if (!el) return;
    t.ids[id] = true;
    el.classList.add(cueClass);
    ++found;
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
  if (found && !(t.style && t.style.isConnected)) {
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
  return flags.join('');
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

// The set-up script with the ids' JSON array as its argument.
QString setUpScript(const QByteArray& idsJson) {
    QString script = QString::fromLatin1(kSetUp);
    script.replace(QStringLiteral("@MARK@"), jsString(ViewerPage::transcriptClickMark()));
    script += QLatin1Char('(') + QString::fromUtf8(idsJson) + QLatin1Char(')');
    return script;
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
      handoff_(std::make_shared<Handoff>()), prepared_(std::make_shared<const Prepared>()) {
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
    forgetPage();
    heardCue_ = -1;
    album_ = album;
    albumPageShown_ = !loading_ && showsFile(loadedUrl_, album_.page);
    const quint64 generation = ++albumGeneration_;
    reader_->clear();
    // The last album's cues are let go on the reader's thread too.
    reader_->start([old = std::move(prepared_)]() mutable { old.reset(); });
    prepared_ = std::make_shared<const Prepared>();
    reader_->start([handoff = handoff_, generation, sound = album.soundPath] {
        auto prepared = std::make_shared<Prepared>();
        prepared->index = CueIndex(audio::readCueFile(sound).cues);
        if (prepared->index.idCount() > 0) prepared->setUp = setUpScript(prepared->index.idsJson());
        QMutexLocker lock(&handoff->mutex);
        Transcript* receiver = handoff->receiver;
        if (receiver == nullptr) return;
        QMetaObject::invokeMethod(
            receiver,
            [receiver, generation,
             prepared = std::shared_ptr<const Prepared>(std::move(prepared))] {
                receiver->cuesArrived(generation, prepared);
            },
            Qt::QueuedConnection);
    });
}

void Transcript::cuesArrived(quint64 generation, std::shared_ptr<const Prepared> prepared) {
    if (generation != albumGeneration_) return;
    prepared_ = std::move(prepared);
    Q_EMIT cuesRead(int(cues().size()));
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
    shown_.clear();
    shownCount_ = 0;
    markedId_.clear();
}

void Transcript::matchPage() {
    if (!albumPageShown_ || prepared_->index.idCount() == 0 || !page_) return;
    const quint64 album = albumGeneration_;
    const quint64 page = pageGeneration_;
    QPointer<Transcript> self(this);
    page_->runJavaScript(prepared_->setUp, QWebEngineScript::ApplicationWorld,
                         [self, album, page](const QVariant& found) {
                             if (!self || album != self->albumGeneration_ ||
                                 page != self->pageGeneration_ || !self->albumPageShown_)
                                 return;
                             self->pageMatchedWith(found.toString());
                         });
}

void Transcript::pageMatchedWith(const QString& flags) {
    shown_ = prepared_->index.shownFrom(flags);
    shownCount_ = int(std::count(shown_.begin(), shown_.end(), char(1)));
    markedId_.clear();
    Q_EMIT pageMatched(shownCount_);
    showMarked();
}

bool Transcript::shown(int idNumber) const {
    return idNumber >= 0 && std::size_t(idNumber) < shown_.size() && shown_[std::size_t(idNumber)];
}

int Transcript::cueAt(qint64 ms) const {
    const auto& all = cues();
    const auto after =
        std::upper_bound(all.begin(), all.end(), ms + kLeadMs,
                         [](qint64 t, const sentences::VttCue& cue) { return t < cue.startMs; });
    return int(after - all.begin()) - 1;
}

void Transcript::heard(qint64 ms) {
    if (cues().empty()) return;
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
    if (shown(prepared_->index.idOf(heardCue_))) id = cues()[std::size_t(heardCue_)].id;
    if (id == markedId_) return;
    markedId_ = id;
    runInPage((QString::fromLatin1(kOwnState) + QStringLiteral(".mark(%1)")).arg(jsString(id)));
}

void Transcript::cueClicked(const QString& id) {
    const int number = prepared_->index.idNumber(id);
    if (!shown(number)) return;
    const int cue = prepared_->index.firstCueOf(number);
    heardCue_ = cue;
    showMarked();
    Q_EMIT seekRequested(cues()[std::size_t(cue)].startMs);
}

void Transcript::runInPage(const QString& script) {
    if (page_) page_->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

} // namespace player
