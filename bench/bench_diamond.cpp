// The diamond system read off the worked example, and a CSV sheet of 10,000 readings.
#include "diamond/diamond.h"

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
} // namespace

BENCHMARK(BM_ReadPath);
BENCHMARK(BM_CsvLines10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
