#pragma once
// A training sheet: a design's name, cushion count and description above the table with the
// design's path and pieces, drawn at whatever resolution the page has.
#include "store/designrecord.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace karomat {

struct SheetDesign {
    QString name, cushions;
    LoadedDesign design;
};

// Draws one sheet into page (in the painter's coordinates); returns where the table went.
QRectF paintSheet(QPainter &p, const QRectF &page, const SheetDesign &sheet);

} // namespace karomat
