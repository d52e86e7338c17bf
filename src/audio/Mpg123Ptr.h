// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

struct mpg123_handle_struct;

namespace audio {

// Closes and frees a libmpg123 handle.
struct Mpg123Deleter {
    void operator()(mpg123_handle_struct* mh) const;
};

// The one owner of a libmpg123 handle. A holder declares it after the source
// the handle reads, so that the handle goes first.
using Mpg123Ptr = std::unique_ptr<mpg123_handle_struct, Mpg123Deleter>;

} // namespace audio
