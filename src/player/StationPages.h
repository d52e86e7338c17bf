// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace player {

// The station's own pages, in French: what happened and what the pupil can
// do, and a name (never a path) in small print for the teacher.

// For a course page that is not on the disk.
QString missingPageHtml(const QString& path);
inline constexpr char16_t kMissingPageHeading[] = u"Cette page n'est pas dans le cours.";

// For a content folder that holds no album.
QString emptyFolderHtml(const QString& folder);
inline constexpr char16_t kEmptyFolderHeading[] = u"Ce dossier ne contient aucune leçon.";

} // namespace player
