// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF),
// shared by the settings text decoder and the file name conversion.
namespace content::utf8 {

// Length (1 to 4) of the valid sequence starting at data[0], or 0 when the
// bytes there do not start a valid sequence. size is how many bytes remain.
int sequenceLength(const uchar* data, qsizetype size);

// Code point of a sequence already checked by sequenceLength.
char32_t decode(const uchar* data, int length);

// True when every byte belongs to a valid sequence.
bool isValid(const uchar* data, qsizetype size);

} // namespace content::utf8
