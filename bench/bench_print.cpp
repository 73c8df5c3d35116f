// Writing the training sheets of 100 designs into a PDF file, as "Karomat --pdf" does, one a page
// (the reference) and four a page ("--pro-seite 4": a quarter of the pages, smaller tables);
// and drawing the same 100 sheets into a page-sized image (the drawing alone, without the file).
// A training series of 20 designs into a PDF in memory: its sheets with tally grids and the
// progress page (a chart of 1,000 sessions), against the same 20 plain sheets (aim: within 2x;
// the log's part is timed by scripts/bench_training_print.sh).
#include "editor/sheet.h"
#include "shell/print.h"
#include "shell/trainingprint.h"

#include <QBuffer>
#include <QPdfWriter>

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    static const bool ready = [] {
        QFile ini(dir.filePath(QStringLiteral("hundert.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[zwei Banden]\r\n");
        for (int i = 0; i < 100; ++i)
            ini.write("D" + QByteArray::number(i) + "={400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}"
                      "158|408|302|300;302|300|42|120;42|120|237|187;(Übung " + QByteArray::number(i) + ")\r\n");
        return true;
    }();
    (void)ready;
    return dir;
}

void BM_PdfHundredDesigns(benchmark::State &state)
{
    const QString designs = folder().filePath(QStringLiteral("hundert.ini"));
    const QString pdf = folder().filePath(QStringLiteral("blaetter.pdf"));
    for (auto _ : state)
        karomat::writePdf(pdf, designs, QStringLiteral("zwei Banden"), QLocale::c()); // says one line each time
    state.counters["bytes"] = double(QFile(pdf).size());
}

void BM_PdfHundredDesignsFourAPage(benchmark::State &state)
{
    const QString designs = folder().filePath(QStringLiteral("hundert.ini"));
    const QString pdf = folder().filePath(QStringLiteral("blaetter4.pdf"));
    for (auto _ : state)
        karomat::writePdf(pdf, designs, QStringLiteral("zwei Banden"), QLocale::c(), 4);
    state.counters["bytes"] = double(QFile(pdf).size());
}

void BM_DrawHundredSheets(benchmark::State &state)
{
    const auto sheets = karomat::sheetsOf(
        karomat::DesignLibrary(folder().filePath(QStringLiteral("hundert.ini"))).designsFor(QStringLiteral("zwei Banden")),
        QLocale::c());
    QImage page(2480 / 4, 3508 / 4, QImage::Format_RGB32);
    for (auto _ : state)
        for (const auto &s : sheets) {
            page.fill(Qt::white);
            QPainter p(&page);
            karomat::paintSheet(p, QRectF(page.rect()), s);
        }
}
// 20 designs of a series, each played in 1,000 sessions of 5 attempts.
const karomat::SeriesPrint &twentyDesigns()
{
    static const karomat::SeriesPrint print = [] {
        karomat::SeriesOverview o;
        o.series.name = QStringLiteral("Zwanzig");
        QStringList records;
        const QDateTime now(QDate(2025, 3, 14), QTime(18, 0));
        QList<karomat::SessionTally> sessions;
        for (int s = 0; s < 1000; ++s)
            sessions.append({s + 1, now.addDays(s - 1000), {100, 40 + s % 30}});
        for (int i = 0; i < 20; ++i) {
            const karomat::SeriesItem item{QStringLiteral("zwei Banden"), QStringLiteral("D%1").arg(i), 5};
            o.series.items.append(item);
            karomat::Stats stats;
            stats.overall = {5000, 2000 + i};
            stats.last30 = {150, 60};
            stats.bestSession = karomat::SessionTally{7, now.addDays(-40), {5, 5}};
            o.designs.append({item, stats});
            records << QStringLiteral("{400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}"
                                      "158|408|302|300;302|300|42|120;42|120|237|187;(Übung %1)")
                           .arg(i);
        }
        o.stats.overall = {100000, 45000};
        return karomat::seriesPrint(o, records, sessions, now, QLocale::c(), 0);
    }();
    return print;
}

template <typename Draw> void intoPdf(benchmark::State &state, const Draw &draw)
{
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&buffer);
            pdf.setPageLayout(karomat::sheetLayout());
            pdf.setResolution(300);
            draw(pdf);
        }
        state.counters["bytes"] = double(buffer.size());
    }
}

void BM_SeriesTwentyDesigns(benchmark::State &state)
{
    intoPdf(state, [](QPdfWriter &pdf) { karomat::writeSeriesPrint(pdf, twentyDesigns(), {}); });
}

void BM_SheetsTwentyDesigns(benchmark::State &state)
{
    intoPdf(state, [](QPdfWriter &pdf) { karomat::writeSheets(pdf, twentyDesigns().sheets, {}); });
}
} // namespace

BENCHMARK(BM_SeriesTwentyDesigns)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SheetsTwentyDesigns)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PdfHundredDesigns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfHundredDesignsFourAPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawHundredSheets)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // As "Karomat --pdf" draws them: the chart in the sheets' typeface.
    QGuiApplication::setFont(QFont(QStringLiteral("Liberation Sans")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
