// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Mpg123Handle.h"

#include <limits>

namespace audio {
namespace {

// Builds libmpg123 handles that read through a ByteSource, and frees them. newMpg123Handle() sets
// the options and output formats first, then installs the two callbacks and opens the stream with
// the source as their user data; the first step to fail skips the later ones.
mpg123_ssize_t readCallback(void* handle, void* buffer, size_t size) {
    return static_cast<ByteSource*>(handle)->read(buffer, size);
}

off_t seekCallback(void* handle, off_t offset, int whence) {
    const std::int64_t r = static_cast<ByteSource*>(handle)->seek(offset, whence);
    // off_t may be narrower than 64 bits: with 32 bits, position 3000000000 is reported as a
    // failure instead of being truncated.
    return r < 0 || r > std::numeric_limits<off_t>::max() ? off_t(-1) : off_t(r);
}

} // namespace

Mpg123Ptr newMpg123Handle(ByteSource* source) {
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) return nullptr;
    bool ok = mpg123_param(mh, MPG123_ADD_FLAGS,
                           MPG123_QUIET | MPG123_GAPLESS | MPG123_FORCE_STEREO, 0) == MPG123_OK;
    // Enough pre-frames to refill the bit reservoir: decoding after a seek
    // gives the very samples a straight decode does.
    ok = ok && mpg123_param(mh, MPG123_PREFRAMES, 16, 0) == MPG123_OK;
    // Clears the accepted formats, so that the loop below leaves float stereo as the only choice
    // at each rate.
    ok = ok && mpg123_format_none(mh) == MPG123_OK;
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; ok && i < count; ++i)
        ok = mpg123_format(mh, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32) == MPG123_OK;
    // No cleanup callback is given: the source belongs to the caller and outlives the handle.
    ok = ok && mpg123_replace_reader_handle(mh, readCallback, seekCallback, nullptr) == MPG123_OK;
    ok = ok && mpg123_open_handle(mh, source) == MPG123_OK;
    if (!ok) {
        mpg123_delete(mh);
        return nullptr;
    }
    return Mpg123Ptr(mh);
}

void Mpg123Deleter::operator()(mpg123_handle* mh) const {
    mpg123_close(mh);
    mpg123_delete(mh);
}

} // namespace audio
