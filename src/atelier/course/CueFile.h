// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/course/Course.h"

#include <QByteArray>
#include <vector>

namespace atelier::cuefile {

// The lines in the order the station needs them: by start (stable), no time
// below 0, no end before its start.
std::vector<CueLine> ordered(std::vector<CueLine> lines);

// A WebVTT file of `lines` (already ordered), UTF-8 without a byte order
// mark: cue ids l1, l2... (pages::cueId), times hh:mm:ss.ttt, each line's
// words on one line of text as the station shows them (no "-->", which
// would end the text).
QByteArray bytesFor(const std::vector<CueLine>& lines);

} // namespace atelier::cuefile
