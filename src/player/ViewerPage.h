// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWebEnginePage>
#include <functional>
#include <memory>

namespace player {
class CourseBounds;
}

// The viewer's page: what a pupil expects of links inside the station's
// pages, and no way out of the kiosk. A link that asks for a new window opens
// in the viewer itself; a mail link to a plain address goes to the desktop's
// mail program; a link out of the course's bounds (CourseBounds) is not
// followed and says so; the page's dialogs never block the station, and its
// file inputs open no file dialog. It also knows whether the pupil is typing
// in a text field of the page, so that the station's keys leave such typing
// alone, and passes on the clicks that the transcript's script reports
// (Transcript).
class ViewerPage : public QWebEnginePage {
    Q_OBJECT

public:
    ViewerPage(QWebEngineProfile* profile, std::shared_ptr<const player::CourseBounds> bounds,
               QObject* parent);

    // How many of a page's alerts, confirmations and prompts are shown (at
    // the foot of the page area); the rest, until the next page, are not.
    static constexpr int kDialogsShown = 3;

    // A move the station asks for (a page, back, forward): `go` runs at
    // once. A page whose script never ends holds its process, and every page
    // after it would wait for that process: when the shown page does not
    // answer within kUnresponsiveMs, its process is ended and `go` runs again
    // in a new one.
    void stationNavigates(std::function<void()> go);
    static constexpr int kUnresponsiveMs = 2000;

    // Makes the page's renderer now, if no load did yet. The engine's first
    // page holds the UI thread some 50 ms: before the window shows, not just
    // after it, when a course has no home page.
    void startRenderer();

    // True while the focus of the page is in a field that takes typing (a
    // text input, a text area, a list, an editable element).
    bool editing() const { return focus_->editing; }
    // True while the focus of the page is on a link or a button: Enter is
    // the page's then, to follow or press it.
    bool activating() const { return focus_->activating; }

    // What the transcript's script writes on the console, followed by an
    // element's id, when the pupil clicks a line of the transcript.
    static QString transcriptClickMark();

Q_SIGNALS:
    // The page reported a click on the transcript's element with this id.
    void transcriptClicked(const QString& id);
    // A line for the pupil at the foot of the page area: a link not followed,
    // what a page's dialog says.
    void notice(const QString& text);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;

private:
    void pageSays(const QString& text);

    std::shared_ptr<const player::CourseBounds> bounds_;
    int dialogs_ = 0;
    // The station's last move, and what to run again once a hung page's
    // process has ended.
    quint64 move_ = 0;
    std::function<void()> retry_;
    struct FocusState {
        bool editing = false;
        bool activating = false;
        void set(const QString& state) {
            editing = state == QLatin1String("1");
            activating = state == QLatin1String("2");
        }
        bool loading = false; // reports of the page being replaced do not count
    };
    std::shared_ptr<FocusState> focus_ = std::make_shared<FocusState>();
};
