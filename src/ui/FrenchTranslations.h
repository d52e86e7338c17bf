// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace ui {

// Puts Qt's own texts in French for the whole program, whatever the system's
// language, since every text of the station is French: the buttons of message
// boxes, the print, page setup and file dialogs. The catalogues are read from
// `folder` (Qt's translations folder when empty). A missing catalogue is no
// error: those texts stay in English. Calling it again installs nothing more.
// Returns true when Qt's French texts are in place.
bool installFrenchTranslations(const QString& folder = {});

} // namespace ui
