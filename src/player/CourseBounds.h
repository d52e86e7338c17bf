#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <memory>

namespace player {

// What a course's pages may reach: the files of the course folder and the
// web, nothing else of the machine. Every page and content folder is
// untrusted input, so every request of the viewer, the page's own, its
// frames' and its scripts', passes here.
class CourseBounds {
public:
    enum class Reach {
        Load,    // a web address, or a regular file inside the course folder
        Mail,    // a mail link: the desktop's mail program, for a plain address only
        Outside, // a file outside the folder, a folder, a pipe, a device
        Refused  // any other scheme: no other program is ever started
    };

    // The course folder (the station's base folder). Until it is set, no file
    // is inside.
    void setFolder(const QString& folder) { folder_ = folder; }
    const QString& folder() const { return folder_; }

    Reach reach(const QUrl& url) const;

    // The address a mail link may hand to the desktop: "mailto:" and a plain
    // address, nothing after it; empty when the link holds anything else
    // (other recipients, a subject, a body, an attachment).
    static QUrl plainMailLink(const QUrl& url);

    // The line shown at the foot of the page area when a link is not followed.
    static QString refusal(Reach reach);

private:
    QString folder_;
};

// Blocks every request of the viewer that the bounds do not let load: a
// page's images, styles, scripts, frames, fetches and the pages themselves.
// Called on the UI thread, where the bounds live.
class CourseInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    CourseInterceptor(std::shared_ptr<const CourseBounds> bounds, QObject* parent);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    std::shared_ptr<const CourseBounds> bounds_;
};

} // namespace player
