// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/ByteSource.h"
#include "audio/Mpg123Ptr.h"

#include <mpg123.h>

namespace audio {

// A libmpg123 handle set up the way the player needs it (float stereo output
// at the stream's rate, gapless, quiet, frame index with pre-frames for
// sample-accurate seeks) and reading `source` through our callbacks, so that
// read errors are seen. Null when libmpg123 cannot make one. The source must
// outlive the handle.
Mpg123Ptr newMpg123Handle(ByteSource* source);

} // namespace audio
