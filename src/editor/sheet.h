#pragma once
// Training sheets as a coach hands them out: a header ("Karomat", the cushion count, the date)
// and a footer ("Seite x von y") on every page, and one, two or four designs a page, each with
// its name, cushion count, description, ruled lines for notes, the table with the path and the
// pieces, where the pieces stand in diamonds and the diamond system's reading line. Everything
// is laid out as rectangles by plain functions and drawn at whatever resolution the page has.
#include "store/designlibrary.h"
#include "store/designrecord.h"
#include "editor/tallygrid.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <functional>

class QFont;
class QPainter;
class QPagedPaintDevice;

namespace karomat {

// A tally grid beside the design, for a series taken to the table.
struct SheetTally {
    int attempts = 10;               // rows: the design's attempts in the series
    int sessions = TallySessions;    // columns
    QString figure;                  // the player's figure so far, "Bisher: 62,5 %"
};

// The printed pages' typeface at a size in the painter's pixels, the same on every machine.
QFont sheetFont(double pixels, bool bold = false);

struct SheetDesign {
    QString name, cushions;
    LoadedDesign design;
    double correction = 0; // the table correction the reading line adds
};

// The stored designs as sheets, in the same order; locale reads the numbers of the design file.
// One too long to be read has none.
QList<SheetDesign> sheetsOf(const QList<StoredDesign> &designs, const QLocale &locale, double correction = 0);
// One line for each design too long to be read: "„Name“ (drei Banden): zu lang, übersprungen".
QStringList leftOutOfSheets(const QList<StoredDesign> &designs);

// How many designs share a page: one of these, nothing else.
inline constexpr std::array<int, 3> SheetsPerPageChoices{1, 2, 4};
bool validSheetsPerPage(int perPage);
int sheetPageCount(qsizetype designs, int perPage);

struct SheetOptions {
    int perPage = 1;
    QDate printed = QDate::currentDate(); // the header's date
    // Asked before each page is drawn (page counts from 1); false stops the run there.
    std::function<bool(int page, int pages)> beforePage;
};

// A page's parts in the painter's coordinates; mm is how many of its units make a millimetre.
// The cells, one a design in reading order, lie between header and footer and never overlap.
struct PageParts {
    QRectF header, footer;
    QList<QRectF> cells;
};
PageParts pageParts(const QRectF &page, double mm, int perPage);

// A piece that stands on the table of a sheet; pieces still at their home places beside the
// table are left out.
struct SheetPiece {
    int index = 0;
    QString name;  // "Weiß", "Gelb", "Rot", "Pin 5" ... "Pin 1"
    QString place; // in diamonds, "2,5 / 6,0"
};
QList<SheetPiece> sheetPieces(const LoadedDesign &design);
// The legend's heading of a piece's group: "Spielball", "Objektball", "Pin" (plural for many).
QString sheetPieceGroup(int index, int countInGroup);

// A design's parts within its cell; pieces is empty when no piece stands on the table.
struct CellParts {
    QRectF title, description, notes, table, reading, pieces;
    QRectF tally; // the tally grid's room at the right, beside the table; empty without one
    int noteLines = 0;
    double tableScale = 0; // paper units a table pixel
    double pieceScale = 1; // the pieces block's type size, as a share of its usual one
};
CellParts cellParts(const QRectF &cell, double mm, int perPage, const SheetDesign &sheet,
                    const SheetTally *tally = nullptr);

// Draws one design into its cell; returns where the table went. Without mm the cell stands for
// a whole A4 page inside its margins (180 mm wide).
QRectF paintSheet(QPainter &p, const QRectF &cell, const SheetDesign &sheet, double mm = 0, int perPage = 1,
                  const SheetTally *tally = nullptr);

// The header's cushion count for the designs of one page: each count once, in order.
QString sheetPageCushions(const QList<SheetDesign> &onPage);
void paintPageFrame(QPainter &p, const PageParts &parts, double mm, const QString &cushions, QDate printed, int page,
                    int pages);

// The diamond system's reading line a sheet shows under its table.
QString sheetReadingLine(const SheetDesign &sheet);

// One page of the sheets (pageIndex from 0) in the painter's page rectangle; the footer counts
// pages in all, which may be more than the sheets' own. tallies: a tally grid beside each
// design, one a sheet in the same order; none on the plain sheets.
void paintSheetsPage(QPainter &p, const QRectF &page, double mm, const QList<SheetDesign> &sheets,
                     const SheetOptions &options, int pageIndex, int pages, const QList<SheetTally> &tallies = {});
// Paper units a millimetre on a paged device.
double deviceMm(const QPagedPaintDevice &device);

// The sheets as the options say; returns how many pages were drawn.
// Returns the pages drawn: 0 when the device can't be painted on, -1 when beforePage stopped the run.
int writeSheets(QPagedPaintDevice &device, const QList<SheetDesign> &sheets, const SheetOptions &options = {});

// The sheets as the options say, into the full page of an image standing for a paper of paperMm
// millimetres inside its margins (what the tests and the benchmark look at); returns the pages.
QList<QImage> sheetImages(const QList<SheetDesign> &sheets, const SheetOptions &options, QSizeF paperMm, double dotsPerMm);

// A4 with margins of 15 mm all round, for the printer and the PDF file alike.
QPageLayout sheetLayout();

// Writes the sheets as a PDF file, replacing the file whole or not at all; never over the design
// file or a file that is no PDF. The pages go to the disk as they are drawn, so memory stays flat
// however many there are. "" when done or stopped by beforePage (the file then stays as it was),
// otherwise why not, in German.
QString saveSheetsPdf(const QString &file, const QList<SheetDesign> &sheets, const QString &title,
                      const QPageLayout &layout, const QString &designPath, const SheetOptions &options = {});

// The same safe writer for any pages: draw paints them into the PDF and returns what
// writeSheets returns (pages drawn, 0 when it could not, -1 when stopped).
QString savePdf(const QString &file, const QString &title, const QPageLayout &layout, const QString &designPath,
                const std::function<int(QPagedPaintDevice &)> &draw);

// The table's picture for a chat message: the design's name (title) and description in a band
// under the table, as wide as the picture. Both empty: the picture as it is.
QImage captionedPicture(const QImage &table, const QString &title, const QString &description);

} // namespace karomat
