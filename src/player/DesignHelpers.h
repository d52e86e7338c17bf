// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widgets/Classic.h"
#include "widgets/Place.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

// Small helpers that apply design values to controls.
namespace design {

inline const QColor& clSilver = widgets::classic::silver;
inline const QColor clBlack{0, 0, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clMaroon{128, 0, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clNavy{0, 0, 128};

// A font given by its face and character height in pixels.
QFont typeface(const QString& family, int pixelHeight, bool bold = false, bool italic = false);

// One of the window's pictures, from the application's resources.
QImage picture(const QString& name);

using widgets::place;

} // namespace design
