// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/ByteSource.h"

#include <QByteArray>

namespace audio {

// A reader of bytes held in memory. Clones share the bytes (no copy) and keep
// positions of their own. Never fails.
std::unique_ptr<ByteSource> memorySource(QByteArray bytes);

} // namespace audio
