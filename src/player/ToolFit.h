// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>

namespace player {

// One place in the learner tools' row: a button, the speed group or a
// separator between groups.
struct ToolSlot {
    int width = 0;
    bool separator = false;
};

struct ToolFit {
    int shown = 0;      // the first `shown` slots are placed, left to right
    int overflowX = -1; // where the button of the others goes; -1: none needed
    int end = 0;        // right of the last slot placed (the overflow button excluded)
};

// Places the slots left to right from `left` so that all end by `right`.
// When they cannot all, it keeps as many as fit before an overflow button of
// `overflowWidth` that also ends by `right`, and never ends the row on a
// separator; when not even that button fits, nothing is placed.
ToolFit fitTools(std::span<const ToolSlot> slots, int left, int right, int overflowWidth);

} // namespace player
