#include "shell/trainingprint.h"

#include "base/numbers.h"
#include "store/designlibrary.h"
#include "store/designrecord.h"
#include "store/outputfile.h"

#include <QFont>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <future>

namespace karomat {

namespace {

constexpr double RowMm = 6.5, TitleMm = 10, ChartMm = 85, GapMm = 5;

int sheetPages(const SeriesPrint &print, int perPage) { return sheetPageCount(print.sheets.size(), perPage); }

void paintProgressPage(QPainter &p, const ProgressPage &part, double mm, const SeriesPrint &print, QDate printed,
                       int page, int pages)
{
    PageParts frame;
    frame.header = part.header;
    frame.footer = part.footer;
    paintPageFrame(p, frame, mm, QStringLiteral("Trainingsreihe „%1“").arg(print.seriesName), printed, page, pages);
    p.save();
    p.setPen(Qt::black);
    p.setFont(sheetFont(5.5 * mm, true));
    p.drawText(part.title, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(QStringLiteral("Fortschritt: ") + print.seriesName, Qt::ElideRight,
                                                  part.title.width()));
    if (!part.chart.isEmpty())
        paintChart(p, part.chart, print.chart, mm);
    const auto paintRow = [&](const QRectF &row, const QStringList &cells, bool bold) {
        const QList<QRectF> columns = progressColumns(row);
        p.setFont(sheetFont(3.4 * mm, bold));
        for (qsizetype c = 0; c < columns.size() && c < cells.size(); ++c) {
            const QRectF in = columns[c].adjusted(1 * mm, 0, -1 * mm, 0);
            p.drawText(in, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       QFontMetricsF(p.font()).elidedText(cells[c], Qt::ElideRight, in.width()));
        }
    };
    p.setPen(Qt::black);
    paintRow(part.headings, progressHeadings(print.kind), true);
    p.setPen(QPen(Qt::black, std::max(1.0, 0.3 * mm)));
    p.drawLine(part.headings.bottomLeft(), part.headings.bottomRight());
    for (qsizetype k = 0; k < part.rows.size(); ++k) {
        const int index = part.firstRow + int(k);
        const bool total = index == print.rows.size() - 1;
        if (total) { // the series as a whole, under a line of its own
            p.setPen(QPen(Qt::black, std::max(1.0, 0.3 * mm)));
            p.drawLine(part.rows[k].topLeft(), part.rows[k].topRight());
        } else if (k % 2 == 1) {
            p.fillRect(part.rows[k], QColor(0xEE, 0xEE, 0xEE));
        }
        p.setPen(Qt::black);
        paintRow(part.rows[k], progressCells(print.rows[index], print.kind), total);
    }
    p.restore();
}

void paintSeriesPage(QPainter &p, const QRectF &page, double mm, const SeriesPrint &print, const SheetOptions &options,
                     int index, int pages)
{
    const int sheetsPages = sheetPages(print, options.perPage);
    if (index < sheetsPages) {
        paintSheetsPage(p, page, mm, print.sheets, options, index, pages, print.tallies);
        return;
    }
    const QList<ProgressPage> progress = progressPages(page, mm, int(print.rows.size()));
    paintProgressPage(p, progress.value(index - sheetsPages), mm, print, options.printed, index + 1, pages);
}

} // namespace

std::optional<double> tallyFigure(const Tally &tally, FigureKind kind)
{
    return chartValue(tally, kind);
}

QString figureText(std::optional<double> value, FigureKind kind)
{
    if (!value)
        return QStringLiteral("–");
    if (kind == FigureKind::PointsPerAttempt)
        return decimalText(*value, 2);
    return decimalText(*value * 100, 1) + QStringLiteral(" %");
}

QString tallyHeading(const Tally &tally, FigureKind kind)
{
    return QStringLiteral("Bisher: ") + figureText(tallyFigure(tally, kind), kind);
}

QStringList progressHeadings(FigureKind kind)
{
    const QString figure = kind == FigureKind::Rate ? QStringLiteral("Quote") : QStringLiteral("Punkte/Versuch");
    const QString count = kind == FigureKind::Rate ? QStringLiteral("Treffer") : QStringLiteral("Punkte");
    return {QStringLiteral("Design"), QStringLiteral("Versuche"), count, figure,
            QStringLiteral("Letzte 30 Tage"), QStringLiteral("Beste Sitzung")};
}

QStringList progressCells(const ProgressRow &row, FigureKind kind)
{
    const Stats &s = row.stats;
    const QString last30 = s.last30.attempts == 0 ? QStringLiteral("–")
                                                   : QStringLiteral("%1 (%2)").arg(figureText(tallyFigure(s.last30, kind), kind))
                                                         .arg(s.last30.attempts);
    const QString best = !s.bestSession ? QStringLiteral("–")
                                        : QStringLiteral("%1 am %2")
                                              .arg(figureText(tallyFigure(s.bestSession->tally, kind), kind),
                                                   s.bestSession->started.date().toString(QStringLiteral("dd.MM.yyyy")));
    const int count = kind == FigureKind::Rate ? s.overall.makes : s.overall.points;
    return {row.label, QString::number(s.overall.attempts), QString::number(count),
            figureText(tallyFigure(s.overall, kind), kind), last30, best};
}

QStringList seriesRecords(const DesignLibrary &designs, const QList<SeriesItem> &items)
{
    QList<std::pair<QString, QString>> named;
    named.reserve(items.size());
    for (const SeriesItem &item : items)
        named.append({item.section, item.name});
    return designs.records(named);
}

SeriesPrint seriesPrint(const SeriesOverview &overview, const QStringList &records, const QList<SessionTally> &sessions,
                        const QDateTime &now, const QLocale &locale, double correction, FigureKind kind)
{
    SeriesPrint print;
    print.seriesName = overview.series.name;
    print.kind = kind;
    for (qsizetype k = 0; k < overview.designs.size(); ++k) {
        const DesignStats &d = overview.designs[k];
        print.rows.append({d.item.name, d.stats});
        const QString record = records.value(k);
        if (record.isEmpty()) {
            print.leftOut << QStringLiteral("„%1“ (%2): nicht in der Design-Datei, übersprungen").arg(d.item.name, d.item.section);
            continue;
        }
        print.sheets.append({d.item.name, d.item.section, parseDesignRecord(record, d.item.section, locale), correction});
        print.tallies.append({d.item.attempts, TallySessions, tallyHeading(d.stats.overall, kind)});
    }
    print.rows.append({QStringLiteral("Reihe gesamt"), overview.stats});
    print.chart = chartDataOf(sessions, kind, QStringLiteral("Verlauf je Sitzung"), now);
    return print;
}

QList<ProgressPage> progressPages(const QRectF &page, double mm, int rows)
{
    const PageParts frame = pageParts(page, mm, 1);
    const QRectF body = frame.cells.constFirst();
    QList<ProgressPage> pages;
    int done = 0;
    do {
        ProgressPage part;
        part.header = frame.header;
        part.footer = frame.footer;
        part.title = QRectF(body.left(), body.top(), body.width(), TitleMm * mm);
        double y = part.title.bottom() + 2 * mm;
        if (pages.isEmpty()) {
            // The chart takes at most a third of the page, less on a low one.
            part.chart = QRectF(body.left(), y, body.width(), std::min(ChartMm * mm, body.height() / 2.5));
            y = part.chart.bottom() + GapMm * mm;
        }
        part.headings = QRectF(body.left(), y, body.width(), RowMm * mm);
        y = part.headings.bottom();
        part.firstRow = done;
        while (done < rows && y + RowMm * mm <= body.bottom() + 1e-6) {
            part.rows.append(QRectF(body.left(), y, body.width(), RowMm * mm));
            y += RowMm * mm;
            ++done;
        }
        pages.append(part);
        if (part.rows.isEmpty()) // a page too low for a single row: no endless run of pages
            break;
    } while (done < rows);
    return pages;
}

QList<QRectF> progressColumns(const QRectF &row)
{
    // The name gets what the figures leave; the best session's column holds a date as well.
    static const double shares[] = {0.30, 0.10, 0.10, 0.12, 0.16, 0.22};
    QList<QRectF> columns;
    double x = row.left();
    for (double share : shares) {
        columns.append(QRectF(x, row.top(), row.width() * share, row.height()));
        x += row.width() * share;
    }
    return columns;
}

int seriesPrintPageCount(const SeriesPrint &print, int perPage, const QRectF &page, double mm)
{
    return sheetPages(print, perPage) + int(progressPages(page, mm, int(print.rows.size())).size());
}

int writeSeriesPrint(QPagedPaintDevice &device, const SeriesPrint &print, const SheetOptions &options)
{
    QPainter p(&device);
    if (!p.isActive())
        return 0;
    const QRectF page(0, 0, device.width(), device.height());
    const double mm = deviceMm(device);
    const int pages = seriesPrintPageCount(print, options.perPage, page, mm);
    for (int i = 0; i < pages; ++i) {
        if (options.beforePage && !options.beforePage(i + 1, pages))
            return -1;
        if (i > 0)
            device.newPage();
        paintSeriesPage(p, page, mm, print, options, i, pages);
    }
    return pages;
}

QList<QImage> seriesPrintImages(const SeriesPrint &print, const SheetOptions &options, QSizeF paperMm, double dotsPerMm)
{
    QList<QImage> images;
    const QSize size = (paperMm * dotsPerMm).toSize();
    const QRectF page(QPointF(0, 0), size);
    const int pages = seriesPrintPageCount(print, options.perPage, page, dotsPerMm);
    for (int i = 0; i < pages; ++i) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        paintSeriesPage(p, page, dotsPerMm, print, options, i, pages);
        p.end();
        images.append(image);
    }
    return images;
}

QString seriesPrintTitle(const QString &seriesName)
{
    return QStringLiteral("Karomat – Trainingsreihe ") + seriesName;
}

int writeSeriesPdf(const QString &file, const QString &designPath, const QString &logPath, const QString &seriesName,
                   const QLocale &locale, double correction, int perPage, const QDateTime &now, FILE *out, FILE *err)
{
    if (const QString why = files::outputRefusal(file, designPath, files::OutputKind::Pdf); !why.isEmpty()) {
        std::fprintf(err, "%s\n", qPrintable(why));
        return 2;
    }
    const QString path = logPath.isEmpty() ? defaultPracticeLogPath() : logPath;
    if (path.isEmpty()) {
        std::fprintf(err, "Für das Trainingsprotokoll gibt es keinen Ordner: weder XDG_DATA_HOME noch HOME ist gesetzt.\n");
        return 1;
    }
    // The series' sessions for the chart are read on a connection of their own while the
    // figures are counted: two passes over the log at once.
    std::future<QList<SessionTally>> sessions = std::async(std::launch::async, [path, seriesName] {
        PracticeLog other;
        std::optional<Series> s;
        if (other.open(path, PracticeLog::Access::ReadOnly))
            s = other.seriesByName(seriesName);
        return s ? other.seriesSessions(s->id) : QList<SessionTally>();
    });
    PracticeLog log;
    if (!log.open(path, PracticeLog::Access::ReadOnly)) {
        std::fprintf(err, "%s\n", qPrintable(log.message()));
        return 1;
    }
    const std::optional<Series> series = log.seriesByName(seriesName);
    if (!series) {
        std::fprintf(err, "%s\n", qPrintable(QStringLiteral("Es gibt keine Trainingsreihe „%1“.").arg(seriesName)));
        return 1;
    }
    const std::optional<SeriesOverview> overview = log.seriesOverview(series->id, now);
    if (!overview) {
        std::fprintf(err, "%s\n", qPrintable(log.message()));
        return 1;
    }
    const SeriesPrint print = seriesPrint(*overview, seriesRecords(DesignLibrary(designPath), series->items), sessions.get(), now,
                                          locale, correction, chartKindOf(overview->series.counting));
    for (const QString &line : print.leftOut)
        std::fprintf(err, "%s\n", qPrintable(line));
    SheetOptions options;
    options.perPage = perPage;
    options.printed = now.date();
    // No window here: the chart takes the sheets' typeface, one font fewer in the file.
    QGuiApplication::setFont(QFont(QStringLiteral("Liberation Sans")));
    int pages = 0;
    const QString error = savePdf(file, seriesPrintTitle(print.seriesName), sheetLayout(), designPath,
                                  [&](QPagedPaintDevice &device) { return pages = writeSeriesPrint(device, print, options); });
    if (!error.isEmpty() || pages <= 0) {
        std::fprintf(err, "%s\n", qPrintable(error.isEmpty() ? QStringLiteral("Die PDF-Datei %1 konnte nicht geschrieben werden.").arg(file) : error));
        return 1;
    }
    std::fprintf(out, "%d %s geschrieben: %s\n", pages, pages == 1 ? "Seite" : "Seiten", qPrintable(file));
    return 0;
}

} // namespace karomat
