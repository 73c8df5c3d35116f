// A club's design file of 1,000, 10,000 and 100,000 designs, a quarter under each of the four
// cushion counts (for BM_Delete also 100,000 under one), in Windows-1252 with German names and
// descriptions. Each name carries both counts: "file" the designs in the file, and "listed"
// those under the count a click works on or "pasted" those a paste brings.
//
//   BM_Floor / BM_ChooseCount / BM_ShowDesign / BM_Delete: a click's handler called directly
//     in this process, then the window repainted at once (on Qt's offscreen platform when no
//     DISPLAY is set); no input event is delivered and no window system is waited for. What a
//     player waits for, from the X event to the last drawing the X server sees, is measured by
//     scripts/bench_player.sh.
//   BM_FirstPasteQuestion: Ctrl+V of designs whose names the file holds, until the first
//     question is asked.
//   BM_ReadFileOnce / BM_ReadOneDesign: the file's bytes alone, then one design's record.
//   BM_Sheets/file:<designs in file>: the sheets of the 1,000 designs under "zwei Banden".
//   BM_ReadPeak: counter "peak_per_file" = extra resident memory of one read / file size.
#include "quiet.h"
#include "editor/sheet.h"
#include "shell/form1.h"
#include "store/designfile.h"
#include "store/designlibrary.h"
#include "store/safefile.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

const char *const Prefixes[] = {"Übung", "Abstoß", "Zweibänder", "Kreuz", "Mäander", "Öffnung", "Fächer", "Rückläufer"};

QByteArray recordFor(int section, int i)
{
    static const char *const Segments[] = {"158|408|302|300;", "302|300|42|120;", "42|120|237|187;", "237|187|300|500;",
                                           "300|500|100|560;"};
    QByteArray record = "{400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}";
    for (int s = 0; s < section + 2; ++s)
        record += Segments[s];
    return record + QStringLiteral("(Übung für den Verein Nr. %1, mit Effet und Gefühl gespielt)").arg(i).toLatin1();
}

QString nameFor(int i) { return QString::fromUtf8(Prefixes[i % 8]) + QString::number(i); }

// n designs, a quarter under each cushion count; sheetSection, when >= 0, holds only the first
// `inSheetSection` of them and the others share the rest.
QByteArray designFile(int n, int sheetSection = -1, int inSheetSection = 0)
{
    QList<QByteArray> sections(4);
    for (int i = 0; i < n; ++i) {
        int s = i % 4;
        if (sheetSection >= 0)
            s = i < inSheetSection ? sheetSection : (sheetSection + 1 + i % 3) % 4;
        sections[s] += nameFor(i).toLatin1() + '=' + recordFor(s, i) + "\r\n";
    }
    QByteArray file;
    for (int s = 0; s < 4; ++s)
        file += '[' + karomat::CushionCounts[s].toLatin1() + "]\r\n" + sections[s] + "\r\n";
    return file;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Dialogs that say yes (to the delete) and note when the first question came.
struct Answering : Quiet {
    bool yes = false;
    Clock::time_point firstQuestion;
    int questions = 0;
    bool ask(const QString &) override
    {
        if (questions++ == 0)
            firstQuestion = Clock::now();
        return yes;
    }
    void plain(const QString &text) override { lastPlain = text; }
    QString lastPlain;
};

struct Window {
    QTemporaryDir dir;
    QString program, path;
    Answering dialogs;
    karomat::Form1 *form = nullptr;
};

// One window per file size, on a file of that many designs: a quarter under each count, or
// (oneCount) all of them under "drei Banden", the count the clicks work on.
Window &window(int n, bool oneCount = false)
{
    static QHash<int, Window *> windows;
    Window *&w = windows[oneCount ? -n : n];
    if (!w) {
        w = new Window;
        w->program = w->dir.filePath(QStringLiteral("Karomat"));
        w->path = w->program + QStringLiteral(".ini");
        write(w->path, oneCount ? designFile(n, 2, n) : designFile(n));
        karomat::Services s;
        s.program = karomat::ProgramInfo::fromExecutable(w->program);
        s.dialogs = &w->dialogs;
        s.clipboard = &w->dialogs;
        w->form = new karomat::Form1(s);
        w->form->show();
        QApplication::processEvents();
    }
    return *w;
}

void choose(karomat::Form1 &f, int section)
{
    f.cmbBandenAnz->setCurrentIndex(f.cmbBandenAnz->findText(karomat::CushionCounts[section]));
    f.cmbBandenAnz_Click();
}

// The events the click left handled, and the window repainted at once.
void shown(karomat::Form1 &f)
{
    QApplication::processEvents();
    f.repaint();
}

void BM_Floor(benchmark::State &state)
{
    Window &w = window(int(state.range(0)));
    for (auto _ : state) {
        w.form->table->update();
        shown(*w.form);
    }
}

void BM_ChooseCount(benchmark::State &state)
{
    Window &w = window(int(state.range(0)));
    int section = 0;
    for (auto _ : state) {
        section = (section + 1) % 4;
        choose(*w.form, section);
        shown(*w.form);
    }
    state.counters["listed"] = double(w.form->lstDesign->count());
}

void BM_ShowDesign(benchmark::State &state)
{
    Window &w = window(int(state.range(0)));
    choose(*w.form, 3);
    shown(*w.form);
    auto *list = w.form->lstDesign;
    int row = 0;
    for (auto _ : state) {
        row = (row + 7919) % list->count();
        list->setCurrentRow(row);
        w.form->lstDesign_DblClick();
        shown(*w.form);
    }
}

void BM_Delete(benchmark::State &state)
{
    Window &w = window(int(state.range(0)), state.range(1) == state.range(0));
    choose(*w.form, 2);
    shown(*w.form);
    karomat::DesignLibrary library(w.path);
    auto *list = w.form->lstDesign;
    int row = 0;
    w.dialogs.yes = true;
    for (auto _ : state) {
        row = (row + 7919) % list->count();
        list->setCurrentRow(row);
        const QString name = list->selectedName();
        const QString record = library.record(karomat::CushionCounts[2], name);
        w.form->lstDesign_MouseDown(Qt::RightButton);
        shown(*w.form);
        state.PauseTiming();
        if (!library.save(karomat::CushionCounts[2], name, record).isEmpty())
            state.SkipWithError("not saved back");
        choose(*w.form, 2);
        shown(*w.form);
        state.ResumeTiming();
    }
    w.dialogs.yes = false;
}

// The designs a paste brings: those under "zwei Banden" (every fourth, from 1), at most 1,000.
int pastedFrom(int n) { return std::min(n / 4, 1000); }

// Ctrl+V of pastedFrom(n) designs whose names the file holds, until the first question is asked.
void BM_FirstPasteQuestion(benchmark::State &state)
{
    const int n = int(state.range(0));
    Window &w = window(n);
    QString text = QStringLiteral("[zwei Banden]\n");
    for (int i = 1; i < 4 * pastedFrom(n); i += 4)
        text += nameFor(i) + QLatin1Char('=') + QString::fromLatin1(recordFor(1, i)) + QLatin1Char('\n');
    for (auto _ : state) {
        w.dialogs.questions = 0;
        const auto start = Clock::now();
        w.form->MergeDesigns(text, QStringLiteral("Die Zwischenablage"));
        state.SetIterationTime(std::chrono::duration<double>(w.dialogs.firstQuestion - start).count());
        shown(*w.form);
    }
    if (w.dialogs.questions == 0)
        state.SkipWithError(qPrintable(w.dialogs.lastPlain));
    state.counters["questions"] = w.dialogs.questions;
}

QString &plainFile(int n)
{
    static QHash<int, QString> paths;
    static QTemporaryDir dir;
    QString &path = paths[n];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("designs%1.ini").arg(n));
        write(path, designFile(n));
    }
    return path;
}

void BM_ReadFileOnce(benchmark::State &state)
{
    const QString &path = plainFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(karomat::files::readRegularFile(path).bytes.size());
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_ReadOneDesign(benchmark::State &state)
{
    const int n = int(state.range(0));
    const karomat::DesignLibrary library(plainFile(n));
    const QString name = nameFor(n - 1); // the last one under "vier Banden"
    for (auto _ : state)
        benchmark::DoNotOptimize(library.record(karomat::CushionCounts[3], name).size());
    if (library.record(karomat::CushionCounts[3], name).isEmpty())
        state.SkipWithError("design not found");
}

// The sheets of the 1,000 designs under "zwei Banden", read from a file of range(0) designs
// and drawn on quarter-size pages.
void BM_Sheets(benchmark::State &state)
{
    const int n = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheets.ini"));
    write(path, designFile(n, 1, 1000));
    QImage page(2480 / 8, 3508 / 8, QImage::Format_RGB32);
    qsizetype count = 0;
    for (auto _ : state) {
        const auto sheets = karomat::sheetsOf(karomat::DesignLibrary(path).designsFor(karomat::CushionCounts[1]), QLocale::c());
        count = sheets.size();
        for (const auto &s : sheets) {
            QPainter p(&page);
            karomat::paintSheet(p, QRectF(page.rect()), s);
        }
    }
    state.counters["sheets"] = double(count);
}

long residentKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// The peak resident size during one read of a design, above what the process held before it,
// in KiB; run in a fresh process of its own, so that no heap of earlier work hides the read.
long readPeakHere(const QString &path, const QString &section, const QString &name)
{
    // What any first read sets up once (the code page's tables) is not the read's own.
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("klein.ini"));
    write(small, designFile(8));
    if (modIniFile::ReadIniValue(karomat::CushionCounts[3], nameFor(7), small).isEmpty())
        return -1;
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = residentKiB("VmRSS:");
    const QString record = modIniFile::ReadIniValue(section, name, path);
    const long peak = residentKiB("VmHWM:");
    return record.isEmpty() ? -1 : peak - before;
}

void BM_ReadPeak(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString path = plainFile(n);
    const double fileKiB = double(QFileInfo(path).size()) / 1024.0;
    double ratio = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QStringLiteral("/proc/self/exe"),
                    {QStringLiteral("--read-peak"), path, karomat::CushionCounts[3], nameFor(n - 1)});
        child.waitForFinished(-1);
        bool ok = false;
        const long extra = child.readAllStandardOutput().trimmed().toLong(&ok);
        if (!ok || extra < 0)
            state.SkipWithError("child failed");
        ratio = double(extra) / fileKiB;
    }
    state.counters["file_KiB"] = fileKiB;
    state.counters["peak_per_file"] = ratio;
}

// The names say how many designs the file holds, and for a click how many it lists or pastes.
void fileSizes(benchmark::internal::Benchmark *b)
{
    for (int n : {1000, 10000, 100000})
        b->Arg(n);
    b->ArgNames({"file"})->Unit(benchmark::kMillisecond);
}

void listed(benchmark::internal::Benchmark *b)
{
    for (int n : {1000, 10000, 100000})
        b->Args({n, n / 4});
    b->ArgNames({"file", "listed"})->Unit(benchmark::kMillisecond);
}

// listed, and a club's file of 100,000 designs all under the one count.
void listedAndOneCount(benchmark::internal::Benchmark *b)
{
    listed(b);
    b->Args({100000, 100000});
}

void pasted(benchmark::internal::Benchmark *b)
{
    for (int n : {1000, 10000, 100000})
        b->Args({n, pastedFrom(n)});
    b->ArgNames({"file", "pasted"})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Floor)->Apply(fileSizes);
BENCHMARK(BM_ChooseCount)->Apply(listed);
BENCHMARK(BM_ShowDesign)->Apply(listed);
BENCHMARK(BM_Delete)->Apply(listedAndOneCount)->Iterations(10);
BENCHMARK(BM_FirstPasteQuestion)->Apply(pasted)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ReadFileOnce)->Apply(fileSizes);
BENCHMARK(BM_ReadOneDesign)->Apply(fileSizes);
BENCHMARK(BM_Sheets)->Arg(1000)->Arg(100000)->ArgNames({"file"})->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadPeak)->Apply(fileSizes)->Iterations(1);

int main(int argc, char **argv)
{
    if (argc == 5 && std::string(argv[1]) == "--read-peak") {
        std::printf("%ld\n", readPeakHere(QString::fromLocal8Bit(argv[2]), QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4])));
        return 0;
    }
    return runWidgetBenchmarks(argc, argv);
}
