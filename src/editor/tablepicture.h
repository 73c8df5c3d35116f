#pragma once
// The table picture, drawn: the rail, the cushions, the diamonds and the coloured scales, in
// table pixels. The window shows the picture drawn once into assets/table.png; a printed sheet
// draws it at the printer's resolution.
class QPainter;

namespace karomat {

// Draws the table into the 343 x 581 table pixels of the painter's current coordinates; scale
// the painter for any other size.
void paintTablePicture(QPainter &p);

} // namespace karomat
