// From exec to the main window shown, and the memory held a few seconds later, for Karomat's
// window and for a bare Qt window of the same size that shows one line in the interface font
// (so both pay for the first font load), at the scale factors 1 and 2 (each against the bare
// window at the same factor: at 2 the pictures are drawn at twice the resolution). This program runs itself as a child; the child reports
// when its window has first been painted, or its resident memory two seconds after that.
#include "base/widgetkit.h"
#include "quiet.h"
#include "shell/crc32.h"
#include "shell/form1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

double nowSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// Reports the time since start once the window has been painted (or, measuring memory, the
// resident size two seconds later), then quits.
class FirstPaint : public QObject {
public:
    FirstPaint(double start, bool memory) : m_start(start), m_memory(memory) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_done) {
            m_done = true;
            if (m_memory) {
                QTimer::singleShot(2000, qApp, [] {
                    std::printf("%ld\n", residentKiB());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                });
            } else {
                std::printf("%.9f\n", nowSeconds() - m_start);
                std::fflush(stdout);
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    double m_start;
    bool m_memory;
    bool m_done = false;
};

int child(int argc, char **argv)
{
    const bool karomatWindow = QByteArray(argv[2]) == "karomat";
    const double start = QByteArray(argv[3]).toDouble();
    const bool memory = argc > 5 && QByteArray(argv[5]) == "memory";
    QApplication app(argc, argv);
    FirstPaint probe(start, memory);
    if (karomatWindow) {
        Quiet quiet;
        karomat::Services s;
        s.program = karomat::ProgramInfo::fromExecutable(QString::fromLocal8Bit(argv[4]));
        s.programChecksum = modCRC::FileCrc32(s.program.executablePath);
        s.dialogs = &quiet;
        s.clipboard = &quiet;
        karomat::Form1 w(s);
        w.installEventFilter(&probe);
        w.show();
        return app.exec();
    }
    QWidget w;
    w.resize(848, 598);
    QLabel line(QStringLiteral("Karomat – Bandenstudio für Karambolage und Kegelbillard"), &w);
    line.setFont(karomat::interfaceFont());
    line.move(360, 575);
    w.installEventFilter(&probe);
    w.show();
    return app.exec();
}

QString self;
QString karomatExe;

QByteArray runChild(const char *kind, const char *what, const char *factor)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(factor));
    p.setProcessEnvironment(env);
    p.start(self, {QStringLiteral("--child"), QString::fromLatin1(kind), QString::number(nowSeconds(), 'f', 9),
                   karomatExe, QString::fromLatin1(what)});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed();
}

void startChild(benchmark::State &state, const char *kind, const char *factor)
{
    for (auto _ : state) {
        bool ok = false;
        const double seconds = runChild(kind, "time", factor).toDouble(&ok);
        if (!ok) {
            state.SkipWithError("the child reported nothing");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void idleMemory(benchmark::State &state, const char *kind, const char *factor)
{
    double total = 0;
    for (auto _ : state) {
        bool ok = false;
        total += runChild(kind, "memory", factor).toDouble(&ok);
        if (!ok) {
            state.SkipWithError("the child reported nothing");
            return;
        }
        state.SetIterationTime(1);
    }
    state.counters["rss_KiB"] = total / double(state.iterations());
}

void BM_StartBareWindow(benchmark::State &state) { startChild(state, "bare", "1"); }
void BM_StartKaromat(benchmark::State &state) { startChild(state, "karomat", "1"); }
void BM_IdleMemoryBareWindow(benchmark::State &state) { idleMemory(state, "bare", "1"); }
void BM_IdleMemoryKaromat(benchmark::State &state) { idleMemory(state, "karomat", "1"); }
void BM_StartBareWindowFactor2(benchmark::State &state) { startChild(state, "bare", "2"); }
void BM_StartKaromatFactor2(benchmark::State &state) { startChild(state, "karomat", "2"); }
void BM_IdleMemoryBareWindowFactor2(benchmark::State &state) { idleMemory(state, "bare", "2"); }
void BM_IdleMemoryKaromatFactor2(benchmark::State &state) { idleMemory(state, "karomat", "2"); }
} // namespace

BENCHMARK(BM_StartBareWindow)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartKaromat)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartBareWindowFactor2)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartKaromatFactor2)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMemoryBareWindow)->UseManualTime()->Iterations(3);
BENCHMARK(BM_IdleMemoryKaromat)->UseManualTime()->Iterations(3);
BENCHMARK(BM_IdleMemoryBareWindowFactor2)->UseManualTime()->Iterations(3);
BENCHMARK(BM_IdleMemoryKaromatFactor2)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 5 && QByteArray(argv[1]) == "--child")
        return child(argc, argv);
    {
        QCoreApplication app(argc, argv);
        self = QCoreApplication::applicationFilePath();
        karomatExe = QCoreApplication::applicationDirPath() + QStringLiteral("/../Karomat");
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
