#include "player/PageAddress.h"

#include "content/Paths.h"

#include <QRegularExpression>

namespace player {

bool hasScheme(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

QUrl pageAddress(const QString& page, const QString& base) {
    if (page.isEmpty()) return {};
    if (hasScheme(page)) return QUrl(page, QUrl::TolerantMode);

    QString path = page;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char('/'))) {
        QString folder = base;
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        path.prepend(folder);
    }
    return content::fileUrl(content::resolve(QStringLiteral("/"), path.mid(1)));
}

} // namespace player
