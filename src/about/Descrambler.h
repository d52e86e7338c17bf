// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace about {

// Restores a text scrambled by adding, byte by byte and modulo 256, the bytes of a repeating
// key (the key starting over after its last byte). Every byte value may occur, 0 included;
// the result has exactly as many bytes as `text`. An empty text gives an empty text and an
// empty key gives `text` unchanged. Each call starts again at the key's first byte.
QByteArray DecoderTexte(const QByteArray& key, const QByteArray& text);

} // namespace about
