// The overlay's own work for one pointer position: ShowOverlayAt called directly, with the
// table's immediate repaint of where the overlay was and is (on Qt's offscreen platform when no
// DISPLAY is set), against the floor of one copy of the clean table; at the scale factors 1 and
// 2: the run at 1 starts itself again at 2 (QT_SCALE_FACTOR is read once, when the application
// starts), and the names carry the factor. No pointer event is delivered and no window system
// is waited for: what following the pointer costs a player, moves sent as X events and the
// program's CPU time per move, is measured by scripts/bench_player.sh.
#include "quiet.h"
#include "shell/form1.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <string>

namespace {

karomat::Form1 &form()
{
    static karomat::Form1 *f = quietWindow(QStringLiteral("/tmp/KaromatBench"));
    return *f;
}

void ShowOverlayAtWithRepaint(benchmark::State &state)
{
    karomat::Form1 &f = form();
    int x = 60;
    for (auto _ : state) {
        f.ShowOverlayAt(x, 300); // repaints the table where the overlay was and is
        x = x < 280 ? x + 1 : 60; // as the pointer moves
    }
    state.counters["ratio"] = f.devicePixelRatioF();
}

void CopyCleanTable(benchmark::State &state)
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

int main(int argc, char **argv)
{
    const bool second = qEnvironmentVariable("KAROMAT_BENCH_FACTOR_RUN") == QStringLiteral("2");
    qputenv("QT_SCALE_FACTOR", second ? "2" : "1");
    const std::string factor = second ? "/factor:2" : "/factor:1";
    benchmark::RegisterBenchmark(("BM_ShowOverlayAtWithRepaint" + factor).c_str(), ShowOverlayAtWithRepaint)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_CopyCleanTable" + factor).c_str(), CopyCleanTable)->Unit(benchmark::kMicrosecond);
    // Taken before the benchmark library removes the flags it reads from argv.
    QStringList args; // for the run at factor 2
    for (int i = 1; i < argc; ++i) {
        QString arg = QString::fromLocal8Bit(argv[i]);
        // Its results go into a file of their own beside the first run's: out.json, out-factor2.json.
        const QString out = QStringLiteral("--benchmark_out=");
        if (arg.startsWith(out)) {
            const QFileInfo file(arg.mid(out.size()));
            const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
            arg = out + file.dir().filePath(file.completeBaseName() + QStringLiteral("-factor2") + suffix);
        }
        args << arg;
    }
    const int result = runWidgetBenchmarks(argc, argv);
    if (second)
        return result;
    // The same benchmarks at factor 2, in a run of their own.
    QProcess again;
    again.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAROMAT_BENCH_FACTOR_RUN"), QStringLiteral("2"));
    again.setProcessEnvironment(env);
    again.start(QString::fromLocal8Bit(argv[0]), args);
    again.waitForFinished(-1);
    return result != 0 ? result : again.exitCode();
}
