// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace app {

// What the station's process sets before its application object exists:
// - as root, the web view's sandbox is off (Chromium refuses to start it
//   as root, and the window would stay black), said in one line on stderr;
// - the web engine's and Qt's start-up chatter (settings dumps, a missing
//   runtime folder) stays off stderr unless VELLACOR_DEBUG is set;
// - Qt's own settings (a file dialog's history) go to a private temporary
//   folder removed at exit, never under $HOME.
void prepareStationProcess();

// True when VELLACOR_DEBUG asks for the start-up chatter.
bool debugWanted();

} // namespace app
