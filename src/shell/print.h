#pragma once
// Training sheets: one page a design, on a printer or into a PDF file.
#include "editor/sheet.h"

#include <QList>
#include <QLocale>
#include <QString>

class QPagedPaintDevice;

namespace karomat {

// The sheets of the stored designs of one cushion count, in file order (of all four when
// cushions is ""); with a name, of that design alone.
QList<SheetDesign> sheetsFor(const QString &designPath, const QString &cushions, const QString &name,
                             const QLocale &locale);

// One sheet a page; returns how many pages were drawn.
int writeSheets(QPagedPaintDevice &device, const QList<SheetDesign> &sheets);

// "Karomat --pdf FILE [--banden ...]": writes the sheets without a window. Returns the exit code
// and says what it did (or why not) in German on the given streams.
int writePdf(const QString &file, const QString &designPath, const QString &cushions, const QLocale &locale);

} // namespace karomat
