#pragma once
// The table picture, drawn: the rail, the cushions, the diamonds and the coloured scales, in
// table pixels. The window shows the picture drawn once into assets/table.png, or on a screen
// with more pixels to a table pixel the picture drawn at the screen's resolution; a printed
// sheet draws it at the printer's resolution.
#include <QImage>

class QPainter;

namespace karomat {

// Draws the table into the 343 x 581 table pixels of the painter's current coordinates; scale
// the painter for any other size. numberSize is the scales' type in table pixels: a small table
// on a sheet takes larger numbers (up to 12) to stay readable.
void paintTablePicture(QPainter &p, double numberSize = 8);

// The table picture for a screen with ratio device pixels to a table pixel: at 1 the picture
// kept in the assets, at any other ratio drawn anew; the image carries the ratio.
QImage tablePicture(double ratio);

} // namespace karomat
