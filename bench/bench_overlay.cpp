// ShowOverlayAt with the repaint of the table, against the floor of one copy of the clean table.
#include "quiet.h"
#include "shell/form1.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

karomat::Form1 &form()
{
    static karomat::Form1 *f = quietWindow(QStringLiteral("/tmp/KaromatBench"));
    return *f;
}

void BM_ShowOverlayAtWithRepaint(benchmark::State &state)
{
    karomat::Form1 &f = form();
    int x = 60;
    for (auto _ : state) {
        f.ShowOverlayAt(x, 300); // repaints the table where the overlay was and is
        x = x < 280 ? x + 1 : 60; // as the pointer moves
    }
}

void BM_CopyCleanTable(benchmark::State &state)
{
    karomat::Form1 &f = form();
    QImage target;
    for (auto _ : state) {
        target = f.protractorModel().Picture3Image();
        target.detach();
        benchmark::DoNotOptimize(target.bits());
    }
}
} // namespace

BENCHMARK(BM_ShowOverlayAtWithRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyCleanTable)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
