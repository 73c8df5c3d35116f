// The practice log with 100,000 attempts over two years, on a real disk: a key recorded and
// committed (aim: 20 ms), the figures of a series of 20 designs (aim: 100 ms), opening the log
// as the first F7 does, the coach's copy in the process, and the progress chart shown (aim:
// 100 ms).
// "bench_training --make-log FILE" only makes such a log, for scripts/bench_training_csv.sh.
#include "geometry/tablegeometry.h"
#include "store/designrecord.h"
#include "training/practicelog.h"
#include "training/progresschart.h"
#include "training/tablefit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace karomat;

namespace {
constexpr int Designs = 20;
constexpr int PerDesign = 5;
constexpr int Sessions = 1000; // of 100 attempts each
const QString Drei = QStringLiteral("drei Banden");
const QDateTime Now = QDateTime(QDate(2025, 3, 14), QTime(18, 0));

// Series "Zwanzig" of 20 designs, played 1,000 times over the two years before Now, and a
// few other series of the same designs.
bool makeLog(const QString &path)
{
    QList<SeriesItem> items;
    for (int i = 0; i < Designs; ++i)
        items.append({Drei, QStringLiteral("Design %1").arg(i), PerDesign});
    {
        PracticeLog log;
        if (!log.open(path) || !log.createSeries(QStringLiteral("Zwanzig"), items))
            return false;
        for (int s = 0; s < 4; ++s)
            log.createSeries(QStringLiteral("Reihe %1").arg(s), items.mid(s * 5, 5));
    }
    // The rows go in one transaction through a connection of its own: made the slow way, one
    // commit a key, this would take minutes.
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        ok = db.open() && db.transaction();
        QSqlQuery session(db), attempt(db);
        ok = ok
             && session.prepare(QStringLiteral(
                 "INSERT INTO sessions(id, series_id, series_name, started, ended) VALUES (?, 1, 'Zwanzig', ?, ?)"))
             && attempt.prepare(QStringLiteral(
                 "INSERT INTO attempts(session_id, section, name, fingerprint, item_position, attempt_number, made, "
                 "arrival, recorded) VALUES (?, ?, ?, 'a1b2c3d4e5f6', ?, ?, ?, ?, ?)"));
        const qint64 first = Now.addDays(-730).toMSecsSinceEpoch();
        const qint64 step = (Now.toMSecsSinceEpoch() - first) / Sessions;
        quint32 seed = 12345;
        for (int s = 0; ok && s < Sessions; ++s) {
            const qint64 start = first + qint64(s) * step;
            int n = 0;
            for (int d = 0; ok && d < Designs; ++d)
                for (int a = 1; ok && a <= PerDesign; ++a, ++n) {
                    seed = seed * 1664525u + 1013904223u;
                    attempt.addBindValue(s + 1);
                    attempt.addBindValue(Drei);
                    attempt.addBindValue(QStringLiteral("Design %1").arg(d));
                    attempt.addBindValue(d);
                    attempt.addBindValue(a);
                    attempt.addBindValue(int(seed >> 16) % 100 < 40 + d ? 1 : 0);
                    attempt.addBindValue(seed % 3 ? QVariant(double(seed % 800) / 10) : QVariant(QMetaType(QMetaType::Double)));
                    attempt.addBindValue(start + n * 20000);
                    ok = attempt.exec();
                }
            session.addBindValue(s + 1);
            session.addBindValue(start);
            session.addBindValue(start + n * 20000);
            ok = ok && session.exec();
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return ok;
}

// Beside the benchmark, on the disk it runs from: not in memory.
const QString &logPath()
{
    static QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-training-XXXXXX"));
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("training.sqlite"));
        if (!makeLog(p))
            std::fprintf(stderr, "the log could not be made\n");
        return p;
    }();
    return path;
}

qint64 seriesId(PracticeLog &log) { return log.seriesByName(QStringLiteral("Zwanzig"))->id; }

// A key pressed: the attempt numbered, inserted and committed to the disk.
void BM_RecordAttempt(benchmark::State &state)
{
    PracticeLog log;
    if (!log.open(logPath())) {
        state.SkipWithError(qPrintable(log.message()));
        return;
    }
    const qint64 session = *log.startSession(seriesId(log), Now);
    int n = 0;
    for (auto _ : state) {
        const NewAttempt a{n % Designs, Drei, QStringLiteral("Design %1").arg(n % Designs), QStringLiteral("f"), n % 3 == 0,
                           std::nullopt};
        if (!log.recordAttempt(session, a, Now.addSecs(++n)))
            state.SkipWithError(qPrintable(log.message()));
    }
}
BENCHMARK(BM_RecordAttempt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// Backspace: the last attempt taken back, committed.
void BM_UndoAttempt(benchmark::State &state)
{
    PracticeLog log;
    log.open(logPath());
    const qint64 session = *log.startSession(seriesId(log), Now);
    for (auto _ : state) {
        state.PauseTiming();
        log.recordAttempt(session, {0, Drei, QStringLiteral("Design 0"), QStringLiteral("f"), true, std::nullopt}, Now);
        state.ResumeTiming();
        if (!log.undoLastAttempt(session))
            state.SkipWithError(qPrintable(log.message()));
    }
}
BENCHMARK(BM_UndoAttempt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

// What the training window shows for a series of 20 designs: the series and each design.
void BM_SeriesOverview(benchmark::State &state)
{
    PracticeLog log;
    log.open(logPath());
    const qint64 id = seriesId(log);
    for (auto _ : state)
        benchmark::DoNotOptimize(log.seriesOverview(id, Now)->designs.size());
    state.counters["attempts"] = log.seriesStats(id, Now).overall.attempts;
}
BENCHMARK(BM_SeriesOverview)->Unit(benchmark::kMillisecond)->UseRealTime();

// Its parts: one design of 5,000 attempts, and the series' 100,000.
void BM_DesignStats(benchmark::State &state)
{
    PracticeLog log;
    log.open(logPath());
    for (auto _ : state)
        benchmark::DoNotOptimize(log.designStats(Drei, QStringLiteral("Design 3"), Now).overall.attempts);
}
BENCHMARK(BM_DesignStats)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SeriesStats(benchmark::State &state)
{
    PracticeLog log;
    log.open(logPath());
    const qint64 id = seriesId(log);
    for (auto _ : state)
        benchmark::DoNotOptimize(log.seriesStats(id, Now).overall.attempts);
}
BENCHMARK(BM_SeriesStats)->Unit(benchmark::kMillisecond)->UseRealTime();

// The summary after the last key: the session against the one before and the best one.
void BM_SessionSummary(benchmark::State &state)
{
    PracticeLog log;
    log.open(logPath());
    for (auto _ : state)
        benchmark::DoNotOptimize(log.sessionSummary(Sessions).items.size());
}
BENCHMARK(BM_SessionSummary)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first F7: the log looked at, checked by SQLite and opened.
void BM_Open(benchmark::State &state)
{
    for (auto _ : state) {
        PracticeLog log;
        if (!log.open(logPath()))
            state.SkipWithError(qPrintable(log.message()));
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime();

// The coach's copy in the process, into /dev/null.
void BM_CsvCopy(benchmark::State &state)
{
    PracticeLog log;
    log.open(logPath(), PracticeLog::Access::ReadOnly);
    FILE *out = std::fopen("/dev/null", "w");
    for (auto _ : state)
        log.writeCsv(out);
    std::fclose(out);
}
BENCHMARK(BM_CsvCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The progress chart shown (aim: 100 ms): the per-session tallies read, the chart's figures and
// its drawing into an image of the window's chart, at device pixel ratio 1 and 2. The series'
// 1,000 sessions of 100 attempts, and one design's 5,000 attempts.
void BM_ChartShown(benchmark::State &state)
{
    PracticeLog log;
    log.open(logPath());
    const qint64 id = seriesId(log);
    const bool series = state.range(0) == 0;
    const double ratio = double(state.range(1));
    const QSize size(660, 240);
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        const QList<SessionTally> sessions =
            series ? log.seriesSessions(id) : log.designSessions(Drei, QStringLiteral("Design 3"));
        const ChartData data = chartDataOf(sessions, ChartKind::Rate, QStringLiteral("Reihe „Zwanzig“"), Now);
        QPainter p(&image);
        paintChart(p, QRectF(QPointF(0, 0), size), data);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        state.counters["sessions"] = double(data.points.size());
    }
}
BENCHMARK(BM_ChartShown)->ArgNames({"design", "ratio"})->Args({0, 1})->Args({0, 2})->Args({1, 1})->Args({1, 2})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
// ---- tables: the learned correction of a table (aim: 50 ms) over the same 100,000 attempts,
// three sessions of four played on "Heimtisch", two of three attempts with an arrival; every
// design the worked example (S − A = 20) but the last, which the design file no longer holds.
QString workedRecord()
{
    PiecePlaces pieces = geometry::homePlaces();
    pieces[0] = QPointF(242, 471.5);
    Lanes lanes;
    const QPointF p[] = {{250, 480}, {41, 232}, {202, 24}, {303, 154}, {41, 543}};
    for (int i = 0; i < 4; ++i)
        lanes[i] = Line{float(p[i].x()), float(p[i].y()), float(p[i + 1].x()), float(p[i + 1].y())};
    return buildDesignRecord(pieces, lanes, 4, QLocale::c()) + QStringLiteral("(Ecke)");
}

const QString &tablesLogPath()
{
    static const QString path = [] {
        const QString p = QFileInfo(logPath()).absolutePath() + QStringLiteral("/tables.sqlite");
        QFile::remove(p);
        bool ok = QFile::copy(logPath(), p);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tables"));
            db.setDatabaseName(p);
            QSqlQuery q(db);
            ok = ok && db.open()
                 && q.exec(QStringLiteral("UPDATE sessions SET table_name = CASE WHEN id % 4 = 0 THEN 'Verein' ELSE 'Heimtisch' END"))
                 && q.exec(QStringLiteral("UPDATE attempts SET fingerprint = '%1'").arg(designFingerprint(workedRecord())));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tables"));
        if (!ok)
            std::fprintf(stderr, "the tables' log could not be made\n");
        return p;
    }();
    return path;
}

void BM_TableFit(benchmark::State &state)
{
    PracticeLog log;
    if (!log.open(tablesLogPath(), PracticeLog::Access::ReadOnly)) {
        state.SkipWithError(qPrintable(log.message()));
        return;
    }
    const QString record = workedRecord();
    int asked = 0;
    const auto records = [&](const QList<SeriesItem> &designs) {
        asked += int(designs.size());
        QStringList r;
        for (const SeriesItem &d : designs)
            r << (d.name == QStringLiteral("Design 19") ? QString() : record);
        return r;
    };
    TableFit fit;
    for (auto _ : state) {
        fit = fitTable(log.tableArrivals(QStringLiteral("Heimtisch")), records, QLocale::c());
        benchmark::DoNotOptimize(fit.correction);
    }
    state.counters["shots"] = fit.shots;
    state.counters["designs_read"] = double(asked) / double(state.iterations());
}
BENCHMARK(BM_TableFit)->Unit(benchmark::kMillisecond)->UseRealTime();

// Its share read from the log.
void BM_TableArrivals(benchmark::State &state)
{
    PracticeLog log;
    log.open(tablesLogPath(), PracticeLog::Access::ReadOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(log.tableArrivals(QStringLiteral("Heimtisch")).size());
}
BENCHMARK(BM_TableArrivals)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    // The chart is drawn with fonts, without a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--make-log") == 0)
        return makeLog(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
