#pragma once

#include <QWebEnginePage>
#include <memory>

// The viewer's page: what a pupil expects of links inside the station's
// pages. A link that asks for a new window opens in the viewer itself, and a
// mail link goes to the desktop's mail program. It also knows whether the
// pupil is typing in a text field of the page, so that the station's keys
// leave such typing alone, and passes on the clicks that the transcript's
// script reports (Transcript).
class ViewerPage : public QWebEnginePage {
    Q_OBJECT

public:
    ViewerPage(QWebEngineProfile* profile, QObject* parent);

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

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override;

private:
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
