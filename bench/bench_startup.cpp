// From exec to the main window shown, for Karomat's window and for a bare Qt window, both
// started the same way: this program runs itself as a child and the child reports when its
// window has first been painted.
#include "shell/crc32.h"
#include "quiet.h"
#include "shell/form1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace {

double nowSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Reports the time since start once the window has been painted, then quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(double start) : m_start(start) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::printf("%.9f\n", nowSeconds() - m_start);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(o, e);
    }

private:
    double m_start;
    bool m_done = false;
};

int child(int argc, char **argv)
{
    const bool karomatWindow = QByteArray(argv[2]) == "karomat";
    const double start = QByteArray(argv[3]).toDouble();
    QApplication app(argc, argv);
    FirstPaint probe(start);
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
    w.installEventFilter(&probe);
    w.show();
    return app.exec();
}

QString self;
QString karomatExe;

void startChild(benchmark::State &state, const char *kind)
{
    for (auto _ : state) {
        QProcess p;
        p.start(self, {QStringLiteral("--child"), QString::fromLatin1(kind), QString::number(nowSeconds(), 'f', 9), karomatExe});
        p.waitForFinished(-1);
        bool ok = false;
        const double seconds = p.readAllStandardOutput().trimmed().toDouble(&ok);
        if (!ok) {
            state.SkipWithError("the child reported nothing");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartBareWindow(benchmark::State &state) { startChild(state, "bare"); }
void BM_StartKaromat(benchmark::State &state) { startChild(state, "karomat"); }
} // namespace

BENCHMARK(BM_StartBareWindow)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartKaromat)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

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
