// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>

namespace threads {

// Asks the scheduler to run the calling thread in short turns. A thread that
// works briefly after each wake-up (an engine answering a command, the sound
// server's client loop, the window's event loop) then runs soon after it is
// woken, even while busy programs share its cores: under 16 busy loops on two
// cores each wake-up of the player's thread otherwise waited up to 15 ms.
//
// Linux's EEVDF scheduler (6.12 and later) takes the requested slice of an
// ordinary thread as its turn length: a thread with a shorter slice has an
// earlier deadline and preempts longer ones when it wakes. Its priority and
// its share of the CPU stay as they were, and no privilege is needed. Older
// kernels accept the request and ignore it; other systems have no such call.
// A thread already raised to a real-time class is left as it is.
//
// Returns true when the system took the request.
bool requestShortSlice(std::chrono::microseconds slice);

// The slice asked for the threads that answer gestures and feed the sound.
inline constexpr std::chrono::microseconds kResponsiveSlice{500};

} // namespace threads
