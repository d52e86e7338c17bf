// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/ToolFit.h"

namespace player {

ToolFit fitTools(std::span<const ToolSlot> slots, int left, int right, int overflowWidth) {
    int total = left;
    for (const ToolSlot& s : slots)
        total += s.width;
    if (total <= right) return {int(slots.size()), -1, total};
    // Here the slots overflow and their button has no room either, so overflowX stays -1.
    if (left + overflowWidth > right) return {0, -1, left};

    ToolFit fit{0, -1, left};
    int x = left;
    for (const ToolSlot& s : slots) {
        // Each slot must leave room for the button after it: five slots of 25 in 0..100 with a
        // button of 18 stop at three (75 + 18 = 93).
        if (x + s.width + overflowWidth > right) break;
        x += s.width;
        ++fit.shown;
        // Separators don't move the end, so dropping trailing ones below needs no correction.
        if (!s.separator) fit.end = x;
    }
    // A separator with nothing after it is dropped.
    while (fit.shown > 0 && slots[std::size_t(fit.shown - 1)].separator)
        --fit.shown;
    if (fit.shown == 0) fit.end = left;
    fit.overflowX = fit.end;
    return fit;
}

} // namespace player
