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

} // namespace player
