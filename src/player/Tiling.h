// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QSize>
#include <vector>

// Top-left corners of the tiles that cover an area with a picture: rows
// 0..area.height/picture.height and columns 0..area.width/picture.width, both
// ends included, rows top to bottom and columns left to right. The last row
// and column may run past the area. An empty picture gives no tile.
std::vector<QPoint> tileOrigins(QSize picture, QSize area);
