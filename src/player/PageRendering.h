// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace player {

// Draws the page view in software, as a plain part of the window.
//
// The web view otherwise draws through OpenGL, and a window that holds such a
// view is composed whole through OpenGL at every repaint of any of its
// widgets: on the school machines without a GPU (Mesa's software renderer)
// each move of the position slider then costs a full-window composition,
// about ten times the CPU of the playing itself. Drawn in software, the page
// is a raster widget like the others, a repaint of the slider flushes the
// slider alone, and the lesson pages (text and pictures) draw as fast.
//
// Call before the first web view is made (before the main window).
void drawPagesInSoftware();

// Lets the page view show its content (headings, links, text) to a screen
// reader. Qt WebEngine 6.4 keeps it from the accessibility tree on Linux
// unless QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY is set; with it set, the
// engine still builds that tree only while a screen reader (any assistive
// tool) is on, so the station costs nothing more without one. A value the
// user set is kept (6.4 reads any value as on; later versions read "0" as
// off).
//
// Call before the first web view is made.
void exposePagesToScreenReaders();

} // namespace player
