// The diamond system read off the worked example, a CSV sheet of 10,000 readings, and
// "--werte" over a design file of 10,000 designs against reading that file once.
#include "diamond/diamond.h"
#include "shell/values.h"
#include "store/designlibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace karomat;

namespace {
Lanes worked()
{
    Lanes lanes;
    lanes[0] = Line{250, 480, 41, 232};
    lanes[1] = Line{41, 232, 202, 24};
    lanes[2] = Line{202, 24, 303, 154};
    lanes[3] = Line{303, 154, 41, 543};
    return lanes;
}

void BM_ReadPath(benchmark::State &state)
{
    const Lanes lanes = worked();
    for (auto _ : state)
        benchmark::DoNotOptimize(diamond::readPath(lanes, 4, QPointF(250, 480)));
}

void BM_CsvLines10000(benchmark::State &state)
{
    // Inside the system, outside it, and a name that needs quotes.
    const Lanes lanes = worked();
    const diamond::Reading readings[] = {diamond::readPath(lanes, 4, QPointF(250, 480)),
                                         diamond::readPath(lanes, 2, std::nullopt)};
    const QString names[] = {QStringLiteral("Ecke"), QStringLiteral("lang;\"kurz\"")};
    const QString cushions = QStringLiteral("drei Banden");
    for (auto _ : state) {
        QString sheet = diamond::csvHeader();
        for (int i = 0; i < 10000; ++i) {
            sheet += QLatin1String("\r\n");
            sheet += diamond::csvLine(cushions, names[i % 2], readings[i % 2], 3);
        }
        benchmark::DoNotOptimize(sheet);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
// 10,000 designs, 2,500 under each cushion count, made once for every benchmark.
const QString &bigDesignFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("Karomat.ini"));
        QByteArray bytes;
        const QByteArray record = "={472|242|510|2|530|2|565|4|565|4|565|4|565|4|565|4}"
                                  "250|480|41|232;41|232|202|24;202|24|303|154;303|154|41|543;41|543|170|420;(Ecke)\r\n";
        for (const char *section : {"eine Bande", "zwei Banden", "drei Banden", "vier Banden"}) {
            bytes += QByteArray("[") + section + "]\r\n";
            for (int i = 0; i < 2500; ++i)
                bytes += "Design" + QByteArray::number(i) + record;
            bytes += "\r\n";
        }
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return file;
    }();
    return path;
}

// The file read once, as --werte reads it: the floor for the whole run.
void BM_ReadDesigns10000(benchmark::State &state)
{
    const QString &file = bigDesignFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(DesignLibrary(file).designsFor(QString()));
    state.SetItemsProcessed(state.iterations() * 10000);
}

// What "Karomat --werte" does: read, parse and read off every design, one line each.
void BM_Values10000(benchmark::State &state)
{
    const QString &file = bigDesignFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(valuesText(file, QString(), 3, QLocale::c()));
    state.SetItemsProcessed(state.iterations() * 10000);
}
} // namespace

BENCHMARK(BM_ReadPath);
BENCHMARK(BM_ReadDesigns10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Values10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvLines10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
