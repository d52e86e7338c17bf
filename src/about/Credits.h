// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string_view>

namespace about {

// The key of every scrambled text of the about box.
inline constexpr std::string_view CleCodage = "rossignol";

// The eight credit lines in display order (the second and seventh empty) and the author's
// mail link, stored only scrambled with CleCodage (tools/scramble.py makes them).
extern const std::array<std::string_view, 8> TextesCredits;
extern const std::string_view AdresseAuteurCodee;

} // namespace about
