// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace check {

// Why Windows would refuse a file or folder name, in French; empty when it
// takes it. Refused: the device names CON, PRN, AUX, NUL, COM1 to COM9 and
// LPT1 to LPT9 in any letter case, alone or with an extension; the characters
// < > : " / \ | ? * and control characters; a name ending in a dot or a space.
QString windowsRefusal(const QString& name);

// The key under which Windows sees two names as one: letter case folded.
QString windowsCaseKey(const QString& name);

} // namespace check
