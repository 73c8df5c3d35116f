#pragma once
// A training sheet: a design's name, cushion count and description above the table with the
// design's path and pieces, and the diamond system's reading line under it, drawn at whatever
// resolution the page has.
#include "store/designlibrary.h"
#include "store/designrecord.h"

#include <QList>
#include <QLocale>
#include <QPageLayout>
#include <QRectF>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace karomat {

struct SheetDesign {
    QString name, cushions;
    LoadedDesign design;
    double correction = 0; // the table correction the reading line adds
    QLocale locale = QLocale(); // the reading line's number format
};

// Draws one sheet into page (in the painter's coordinates); returns where the table went.
QRectF paintSheet(QPainter &p, const QRectF &page, const SheetDesign &sheet);

// The stored designs as sheets, in the same order.
QList<SheetDesign> sheetsOf(const QList<StoredDesign> &designs, const QLocale &locale, double correction = 0);

// The diamond system's reading line a sheet shows under its table.
QString sheetReadingLine(const SheetDesign &sheet);

// One sheet a page; returns how many pages were drawn.
int writeSheets(QPagedPaintDevice &device, const QList<SheetDesign> &sheets);

// A4 with margins of 15 mm all round, for the printer and the PDF file alike.
QPageLayout sheetLayout();

// Writes the sheets as a PDF file, replacing the file whole or not at all; never over the design
// file or a file that is no PDF. "" when done, otherwise why not, in German.
QString saveSheetsPdf(const QString &file, const QList<SheetDesign> &sheets, const QString &title,
                      const QPageLayout &layout, const QString &designPath);

} // namespace karomat
