// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/MailAddress.h"

#include <QStringList>

namespace content {
namespace {

// Checks one mail address and gives back either the address or a French phrase saying why it is
// refused. checkMailAddress leaves empty text alone and hands the rest to refusalOf, whose empty
// result means accepted. The tests go from the whole text to its two halves around the single "@",
// and the first that fails decides the message, so later tests can rely on earlier ones.
bool isAsciiAlnum(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isNameCharacter(QChar c) {
    return isAsciiAlnum(c) || QStringView(u".-_+").contains(c);
}

bool isLabel(QStringView label) {
    // The empty test comes first because front() and back() need at least one character.
    if (label.isEmpty() || label.front() == u'-' || label.back() == u'-') return false;
    for (QChar c : label)
        if (!isAsciiAlnum(c) && c != u'-') return false;
    return true;
}

QString quoted(QChar c) {
    if (c == u' ') return QStringLiteral("une espace");
    if (c == u'\t') return QStringLiteral("une tabulation");
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return QStringLiteral("un caractère de contrôle");
    return QStringLiteral("le caractère « %1 »").arg(c);
}

QString refusalOf(const QString& text) {
    if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return QStringLiteral("écrire l'adresse seule, sans « mailto: »");
    for (QChar c : text) {
        if (c.unicode() > 0x7E) return QStringLiteral("seuls les caractères ASCII sont acceptés");
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || QStringView(u"?&#,;").contains(c))
            return QStringLiteral("une adresse seule est acceptée, sans %1").arg(quoted(c));
    }
    const qsizetype at = text.indexOf(u'@');
    if (at < 0 || text.indexOf(u'@', at + 1) >= 0)
        return QStringLiteral("une adresse contient un seul « @ »");
    const QStringView name = QStringView(text).first(at);
    const QStringView domain = QStringView(text).sliced(at + 1);
    if (name.isEmpty()) return QStringLiteral("il manque le nom avant « @ »");
    for (QChar c : name)
        if (!isNameCharacter(c))
            return QStringLiteral("le nom avant « @ » contient %1").arg(quoted(c));
    if (name.front() == u'.' || name.back() == u'.' || name.contains(u".."))
        return QStringLiteral("le nom avant « @ » a un point mal placé");
    // Empty parts are kept, so "b..fr" gives "b", "" and "fr" and isLabel refuses the middle one.
    const QList<QStringView> labels = domain.split(u'.');
    if (labels.size() < 2)
        return QStringLiteral("le domaine après « @ » doit avoir la forme domaine.fr");
    for (QStringView label : labels)
        if (!isLabel(label)) return QStringLiteral("le domaine après « @ » n'est pas valide");
    return {};
}

} // namespace

MailAddress checkMailAddress(const QString& text) {
    if (text.isEmpty()) return {};
    QString refusal = refusalOf(text);
    if (refusal.isEmpty()) return {text, {}};
    return {{}, refusal};
}

} // namespace content
