// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <mutex>

namespace audio {

// SDL's audio subsystem is shared by the output (player thread) and the
// microphone (recorder thread), and neither its start count nor its device
// list, opening and closing of devices are safe from two threads at once:
// both take this lock around those calls.
std::mutex& sdlAudioMutex();

// With the lock held: starts SDL's audio subsystem (counted: each success
// needs one stopSdlAudio). False when it cannot start.
bool startSdlAudio();
void stopSdlAudio();

} // namespace audio
