// Writing the training sheets of 100 designs into a PDF file, as "Karomat --pdf" does, one a page
// (the reference) and four a page ("--pro-seite 4": a quarter of the pages, smaller tables);
// and drawing the same 100 sheets into a page-sized image (the drawing alone, without the file).
#include "editor/sheet.h"
#include "shell/print.h"

#include <QFile>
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
} // namespace

BENCHMARK(BM_PdfHundredDesigns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfHundredDesignsFourAPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawHundredSheets)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
