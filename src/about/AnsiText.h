#pragma once

#include <QByteArray>
#include <QString>

namespace about {

// Reads 8-bit text in the Windows-1252 code page. The five codes it leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same value, as
// Windows itself maps them.
QString fromWindows1252(const QByteArray& bytes);

} // namespace about
