// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/CourseBounds.h"

#include "content/MailAddress.h"

#include <QWebEngineUrlRequestInfo>

namespace player {

using content::isScheme;

CourseBounds::Reach CourseBounds::reach(const QUrl& url) const {
    return content::pageReach(url, folder_);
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
