// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "content/PageReach.h"

#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <memory>

namespace player {

// The course's bounds for the viewer (content::pageReach, on the station's
// base folder). Every page and content folder is untrusted input, so every
// request of the viewer, the page's own, its frames' and its scripts', passes
// here.
class CourseBounds {
public:
    using Reach = content::PageReach;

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
