#include "player/CourseBounds.h"

#include "content/MailAddress.h"
#include "content/Paths.h"

#include <QWebEngineUrlRequestInfo>

namespace player {

namespace {

bool isScheme(const QUrl& url, const char* scheme) {
    return url.scheme().compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0;
}

} // namespace

CourseBounds::Reach CourseBounds::reach(const QUrl& url) const {
    // The web, and what a page makes for itself (its blank frames, inline
    // data and the blobs of its scripts).
    for (const char* web : {"http", "https", "ws", "wss", "data", "blob", "about"})
        if (isScheme(url, web)) return Reach::Load;
    if (isScheme(url, "mailto")) return Reach::Mail;
    if (!isScheme(url, "file")) return Reach::Refused;
    // A file on another host is a network share, never the course's.
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost")) return Reach::Refused;
    if (folder_.isEmpty()) return Reach::Outside;
    const QString path = url.toLocalFile();
    if (content::isFileInside(path, folder_)) return Reach::Load;
    // A page missing from a folder of the course: the engine says it is not
    // found, as for any missing page.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !content::exists(path) && content::isFolderInside(path.left(slash), folder_))
        return Reach::Load;
    return Reach::Outside;
}

QUrl CourseBounds::plainMailLink(const QUrl& url) {
    if (!isScheme(url, "mailto") || url.hasQuery() || url.hasFragment()) return {};
    const content::MailAddress mail = content::checkMailAddress(url.path(QUrl::FullyDecoded));
    if (mail.address.isEmpty()) return {};
    return QUrl(QStringLiteral("mailto:") + mail.address);
}

QString CourseBounds::refusal(Reach reach) {
    switch (reach) {
    case Reach::Mail:
        return QStringLiteral(
            "Ce lien de courrier n'est pas une simple adresse : il ne s'ouvre pas.");
    case Reach::Outside:
        return QStringLiteral("Ce lien ne mène pas à une page du cours : il ne s'ouvre pas.");
    case Reach::Refused:
        return QStringLiteral(
            "Ce lien ne mène ni au cours ni au Web : il ne s'ouvre pas dans la station.");
    case Reach::Load:
        break;
    }
    return {};
}

CourseInterceptor::CourseInterceptor(std::shared_ptr<const CourseBounds> bounds, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), bounds_(std::move(bounds)) {}

void CourseInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // Also keeps the engine from opening a named pipe or a device, which
    // would hold one of its threads, and the station's quit, for good.
    if (bounds_->reach(info.requestUrl()) != CourseBounds::Reach::Load) return info.block(true);
    // A web page never reads the machine's files, the course's included.
    const QUrl from = info.firstPartyUrl();
    if (isScheme(info.requestUrl(), "file") && (isScheme(from, "http") || isScheme(from, "https")))
        info.block(true);
}

} // namespace player
