#pragma once
// The pictures of the pieces (three balls, five pins) and the help figure. The program keeps
// them drawn once at table pixels in assets/; a screen with more pixels to a table pixel gets
// them drawn anew at its own resolution, with the same drawing.
#include <QColor>
#include <QImage>
#include <QSize>

namespace karomat {

// Piece 0 to 7 (white, yellow, red ball; green, black, magenta, blue, red pin) drawn at ratio
// device pixels to a table pixel; the image carries that ratio.
QImage drawPiecePicture(int piece, double ratio);
// The help figure, 52 x 80 table pixels, likewise.
QImage drawHelpFigure(double ratio);

// What the window shows: at ratio 1 the pictures kept in the assets, otherwise drawn.
QImage piecePicture(int piece, double ratio);
QImage helpFigure(double ratio);

// A piece's face at a ratio other than 1: its picture on the back colour inside the ellipse
// inscribed in size (table pixels), see-through outside, at ratio device pixels a table pixel.
QImage pieceFace(const QImage &picture, const QColor &back, QSize size, double ratio);

} // namespace karomat
