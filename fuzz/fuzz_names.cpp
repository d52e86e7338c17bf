// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Native names: bytes -> QString -> bytes is the identity, shown names hold
// no escape, and a file URL carries the exact bytes.
#include "content/Paths.h"

#include <QUrl>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString name = content::fromNativeName(bytes);
    check(content::nativeName(name) == bytes);

    for (const QChar c : content::displayName(name))
        check(c.unicode() < 0xDC80 || c.unicode() > 0xDCFF);

    if (!bytes.contains('\0')) {
        const QUrl url = content::fileUrl(QStringLiteral("/") + name);
        check(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()) ==
              QByteArray("/") + bytes);
    }
    return 0;
}
