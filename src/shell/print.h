#pragma once
// Training sheets: one page a design, on a printer or into a PDF file.
#include "editor/sheet.h"

#include <QList>
#include <QLocale>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

namespace karomat {

// The sheets of the stored designs of one cushion count, in the list's order (of all four, one
// after the other, when cushions is ""); with a name, of that design alone.
QList<SheetDesign> sheetsFor(const QString &designPath, const QString &cushions, const QString &name,
                             const QLocale &locale);

// One sheet a page; returns how many pages were drawn.
int writeSheets(QPagedPaintDevice &device, const QList<SheetDesign> &sheets);

// A4 with margins of 15 mm all round, for the printer and the PDF file alike.
QPageLayout sheetLayout();

// Writes the sheets as a PDF file, replacing the file whole or not at all; never over the design
// file or a file that is no PDF. "" when done, otherwise why not, in German.
QString saveSheetsPdf(const QString &file, const QList<SheetDesign> &sheets, const QString &title,
                      const QPageLayout &layout, const QString &designPath);

// "Karomat --pdf FILE [--banden ...]": writes the sheets without a window. Returns the exit code
// (0 done, 1 nothing written, 2 a file the player did not mean) and says what it did in German.
int writePdf(const QString &file, const QString &designPath, const QString &cushions, const QLocale &locale);

} // namespace karomat
