#pragma once
// Laying the protractor over the table: a masked copy with one see-through colour.
#include <QImage>
#include <QRect>
#include <QRgb>

namespace karomat {

// Left, Top, Right, Bottom: the part of the source that is copied is (Right - Left) x
// (Bottom - Top) pixels from (Left, Top).
struct BlitRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Every source pixel that is not exactly the see-through colour replaces the destination pixel
// at (X, Y) + (sx - Left, sy - Top); a see-through pixel leaves it. Outside the destination
// nothing is drawn.
void TransparentBlit(QImage &destination, const QImage &source, const BlitRect &rect, int X, int Y,
                     QRgb seeThrough);

// The table pixels an overlay centred on (x, y) covers.
QRect overlayArea(const BlitRect &rect, int x, int y);

// The clean table with the protractor centred on (x, y): the protractor pixel (sx, sy) lands
// on (X + sx - 1, Y + sy - 1) with X = round(x - Right / 2), Y = round(y - Bottom / 2). The
// point and rect are in table pixels; the images have ratio device pixels to a table pixel, so
// that on a finer screen the same place is covered at the screen's resolution.
void layOverlay(QImage &table, const QImage &cleanTable, const QImage &protractor,
                const BlitRect &rect, int x, int y, double ratio = 1);

// layOverlay for a table that holds the overlay layOverlay or moveOverlay laid before, whose
// device pixels are laid (what the earlier call returned; an empty rect when there is none):
// only those pixels and the new overlay's are restored from the clean table and drawn anew,
// which gives the same picture as layOverlay. Returns the device pixels it laid now.
QRect moveOverlay(QImage &table, const QImage &cleanTable, const QImage &protractor, const BlitRect &rect,
                  const QRect &laid, int x, int y, double ratio = 1);

// rect in device pixels of a picture with ratio device pixels to a table pixel.
BlitRect deviceRect(const BlitRect &rect, double ratio);

} // namespace karomat
