// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/ViewerPage.h"

#include "content/Paths.h"
#include "player/CourseBounds.h"
#include "player/StationPages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <csignal>
#include <sys/types.h>

namespace {

// What the focus watcher writes to the console; a page that writes it too can
// only switch the station's keys off while it has the focus.
const QString kEditingMark = QStringLiteral("\u0001vellacor-editing:");
const QString kTranscriptMark = QStringLiteral("\u0001vellacor-cue:");

// Runs in a world of its own in every frame: says on the console, at each
// focus change, whether the focused element takes typing ("1"), is a link or
// a button that Enter follows ("2"), or neither ("0").
const char kFocusWatcher[] = R"(
(function () {
  var plain = ['button', 'checkbox', 'radio', 'submit', 'reset', 'image', 'range',
               'color', 'file', 'hidden'];
  function editing() {
    var e = document.activeElement;
    if (!e) return false;
    if (e.isContentEditable) return true;
    var tag = (e.tagName || '').toLowerCase();
    if (tag === 'textarea' || tag === 'select') return true;
    if (tag === 'input') return plain.indexOf((e.type || 'text').toLowerCase()) < 0;
    return false;
  }
  function activating() {
    var e = document.activeElement;
    if (!e || e === document.body) return false;
    var tag = (e.tagName || '').toLowerCase();
    if ((tag === 'a' || tag === 'area') && e.hasAttribute('href')) return true;
    if (tag === 'button' || tag === 'summary') return true;
    if (tag === 'input') return plain.indexOf((e.type || 'text').toLowerCase()) >= 0;
    var role = (e.getAttribute('role') || '').toLowerCase();
    return role === 'button' || role === 'link';
  }
  function state() { return editing() ? '1' : activating() ? '2' : '0'; }
  function report() { console.debug('\u0001vellacor-editing:' + state()); }
  window.vellacorEditing = editing;
  window.vellacorFocusState = state;
  document.addEventListener('focusin', report, true);
  document.addEventListener('focusout', function () { setTimeout(report, 0); }, true);
  window.addEventListener('focus', report);
})();
)";

} // namespace

ViewerPage::ViewerPage(QWebEngineProfile* profile,
                       std::shared_ptr<const player::CourseBounds> bounds, QObject* parent)
    : QWebEnginePage(profile, parent), bounds_(std::move(bounds)) {
    QWebEngineScript watcher;
    watcher.setName(QStringLiteral("focus-watcher"));
    watcher.setSourceCode(QString::fromLatin1(kFocusWatcher));
    watcher.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watcher.setWorldId(QWebEngineScript::ApplicationWorld);
    watcher.setRunsOnSubFrames(true);
    scripts().insert(watcher);
    // While a page loads, the reports of the one it replaces may still come:
    // none counts, and the new page is asked once it is there (it may have
    // put the focus in a field by itself).
    // (The answer may come while the page is being destroyed: it only
    // touches the shared state.)
    connect(this, &QWebEnginePage::loadStarted, this, [this, focus = focus_] {
        dialogs_ = 0;
        focus->editing = false;
        focus->activating = false;
        focus->loading = true;
    });
    // A hung page's process ended: the station's move runs in a new one.
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
        if (!retry_) return;
        QTimer::singleShot(0, this, [this, go = std::move(retry_)] { go(); });
        retry_ = {};
    });
    connect(this, &QWebEnginePage::loadFinished, this, [this, focus = focus_] {
        focus->loading = false;
        runJavaScript(
            QStringLiteral("window.vellacorFocusState ? window.vellacorFocusState() : '0'"),
            QWebEngineScript::ApplicationWorld, [focus](const QVariant& state) {
                if (!focus->loading) focus->set(state.toString());
            });
    });
}

void ViewerPage::stationNavigates(std::function<void()> go) {
    const quint64 move = ++move_;
    retry_ = {};
    // A live page answers at once, before the move replaces it; the end of
    // a load also says the process lives.
    auto alive = std::make_shared<bool>(false);
    runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                  [alive](const QVariant&) { *alive = true; });
    auto* loaded = new QObject(this);
    connect(this, &QWebEnginePage::loadFinished, loaded, [alive] { *alive = true; });
    go();
    QTimer::singleShot(kUnresponsiveMs, loaded, [this, alive, move, go, loaded] {
        loaded->deleteLater();
        if (*alive || move != move_) return;
        const qint64 pid = renderProcessPid();
        if (pid <= 0) return;
        retry_ = go;
        ::kill(pid_t(pid), SIGKILL);
    });
}

void ViewerPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                          const QString& message, int line, const QString& source) {
    if (message.startsWith(kEditingMark)) {
        if (!focus_->loading) focus_->set(message.mid(kEditingMark.size()));
        return;
    }
    if (message.startsWith(kTranscriptMark)) {
        Q_EMIT transcriptClicked(message.mid(kTranscriptMark.size()));
        return;
    }
    QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
}

void ViewerPage::startRenderer() {
    // Any script call makes the page; an empty one in the station's own world
    // does nothing else.
    runJavaScript(QString(), QWebEngineScript::ApplicationWorld);
}

QString ViewerPage::transcriptClickMark() {
    return kTranscriptMark;
}

QWebEnginePage* ViewerPage::createWindow(WebWindowType /*type*/) {
    // The station has one viewer: new windows and tabs load there.
    return this;
}

bool ViewerPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    using Reach = player::CourseBounds::Reach;
    const Reach reach = bounds_->reach(url);
    if (reach == Reach::Load && isMainFrame && url.isLocalFile() &&
        !content::isFile(url.toLocalFile())) {
        // A course page that is not on the disk: the station's own page in
        // its place, not the engine's English error page. Shown after this
        // request has been turned down.
        QTimer::singleShot(
            0, this, [this, path = url.toLocalFile()] { setHtml(player::missingPageHtml(path)); });
        return false;
    }
    if (reach == Reach::Load)
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // Only a mail link to a plain address reaches another program, as the
    // mail button's does.
    const QUrl mail = reach == Reach::Mail ? player::CourseBounds::plainMailLink(url) : QUrl();
    if (!mail.isEmpty())
        QDesktopServices::openUrl(mail);
    else if (isMainFrame)
        // A frame of the page is no link the pupil followed: only the page
        // itself is said, so that a page of many frames cannot fill the line.
        Q_EMIT notice(player::CourseBounds::refusal(reach));
    return false;
}

QStringList ViewerPage::chooseFiles(FileSelectionMode /*mode*/, const QStringList& /*oldFiles*/,
                                    const QStringList& /*acceptedMimeTypes*/) {
    // A file dialog would let the pupil browse, delete and make folders.
    return {};
}

// A page's dialogs are lines at the foot of the page area: a modal box would
// hold the station's own controls, and a page could show them forever.
void ViewerPage::pageSays(const QString& text) {
    if (dialogs_ >= kDialogsShown) return;
    ++dialogs_;
    Q_EMIT notice(QStringLiteral("La page dit : « %1 »").arg(text.simplified().left(200)));
}

void ViewerPage::javaScriptAlert(const QUrl& /*securityOrigin*/, const QString& msg) {
    pageSays(msg);
}

bool ViewerPage::javaScriptConfirm(const QUrl& /*securityOrigin*/, const QString& msg) {
    // The engine asks through here, in its own words, whether a page that
    // wants to stay (its beforeunload) may be left: the station always
    // leaves it, or a page could hold the pupil there.
    if (msg == QCoreApplication::translate("QWebEnginePage",
                                           "Are you sure you want to leave this page? Changes "
                                           "that you made may not be saved."))
        return true;
    pageSays(msg);
    return false;
}

bool ViewerPage::javaScriptPrompt(const QUrl& /*securityOrigin*/, const QString& msg,
                                  const QString& /*defaultValue*/, QString* /*result*/) {
    pageSays(msg);
    return false;
}
