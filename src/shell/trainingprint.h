#pragma once
// A series taken to the table: each of its designs on a training sheet with a tally grid and the
// player's figure so far, then a progress page with the series' chart and a table of each
// design's figures. The same pages for the printer, the PDF file of the print dialog and
// "Karomat --pdf FILE --reihe NAME". Built from plain values, laid out as rectangles, drawn
// separately.
#include "editor/sheet.h"
#include "training/practicelog.h"
#include "training/progresschart.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QRectF>
#include <QString>
#include <cstdio>
#include <optional>

class QPainter;
class QPagedPaintDevice;

namespace karomat {

// What a printed figure stands for: makes over attempts, or (five-pins) points per attempt; the
// same as the chart's, so that the sheets, the table and the chart always agree.
using FigureKind = ChartKind;
// The printed figure of a tally, the chart's own; nullopt when nothing was played.
std::optional<double> tallyFigure(const Tally &tally, FigureKind kind);
// "62,5 %" or, as points per attempt, "3,25"; "–" for none. Decimal comma whatever the locale.
QString figureText(std::optional<double> value, FigureKind kind);
// The figure above a tally grid: "Bisher: 62,5 %".
QString tallyHeading(const Tally &tally, FigureKind kind);

// A line of the progress table: a design (or the series as a whole) and its figures.
struct ProgressRow {
    QString label; // the design's name, or "Reihe gesamt"
    Stats stats;
};
// The table's headings and a row's cells, in the same order.
QStringList progressHeadings(FigureKind kind);
QStringList progressCells(const ProgressRow &row, FigureKind kind);

struct SeriesPrint {
    QString seriesName;
    FigureKind kind = FigureKind::Rate;
    QList<SheetDesign> sheets;  // the designs the design file holds
    QList<SheetTally> tallies;  // a tally grid for each of them
    QStringList leftOut;        // one line a design of the series without a sheet
    QList<ProgressRow> rows;    // every design of the series, then the series as a whole
    ChartData chart;            // the series' sessions
};
// What the design file holds for each design of a series, "" where it holds none; read once.
QStringList seriesRecords(const DesignLibrary &designs, const QList<SeriesItem> &items);

// records: what the design file holds for each of the overview's designs ("" for none);
// sessions: the series' own, in the order played.
SeriesPrint seriesPrint(const SeriesOverview &overview, const QStringList &records, const QList<SessionTally> &sessions,
                        const QDateTime &now, const QLocale &locale, double correction,
                        FigureKind kind = FigureKind::Rate);

// The progress pages' parts in the painter's coordinates. The first page has the title and the
// chart above its rows; the table's rows go on over as many pages as they need, each page
// with the headings again.
struct ProgressPage {
    QRectF header, footer; // as on the sheets
    QRectF title, chart;   // chart empty after the first page
    QRectF headings;
    QList<QRectF> rows;    // this page's rows
    int firstRow = 0;      // index of its first row in SeriesPrint::rows
};
QList<ProgressPage> progressPages(const QRectF &page, double mm, int rows);
// The table's columns within a row: the design's name, then the figures.
QList<QRectF> progressColumns(const QRectF &row);

// The sheets' pages, then the progress pages; "Seite x von y" counts them all.
int seriesPrintPageCount(const SeriesPrint &print, int perPage, const QRectF &page, double mm);
int writeSeriesPrint(QPagedPaintDevice &device, const SeriesPrint &print, const SheetOptions &options);
QList<QImage> seriesPrintImages(const SeriesPrint &print, const SheetOptions &options, QSizeF paperMm, double dotsPerMm);
// The document's title, "Karomat – Trainingsreihe Name".
QString seriesPrintTitle(const QString &seriesName);

// "Karomat --pdf FILE --reihe NAME [--training LOG]": opens the log read-only ("" the player's
// own), writes the pages into file and says so on out; errors in German on err. Exit code 0
// done, 1 nothing written, 2 a file the player did not mean.
int writeSeriesPdf(const QString &file, const QString &designPath, const QString &logPath, const QString &seriesName,
                   const QLocale &locale, double correction, int perPage, const QDateTime &now, FILE *out, FILE *err);

} // namespace karomat
