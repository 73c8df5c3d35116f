// The design file operations on a file of 10,000 designs, and listing against Python's
// configparser reading the same file.
#include "store/designfile.h"
#include "store/listorder.h"
#include "store/transfer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace modIniFile;

namespace {
const QStringList Sections = {QStringLiteral("eine Bande"), QStringLiteral("zwei Banden"),
                              QStringLiteral("drei Banden"), QStringLiteral("vier Banden")};

const QString &designFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("Karomat.ini"));
        QByteArray text;
        for (int s = 0; s < 4; ++s) {
            if (s)
                text += "\r\n";
            text += "[" + Sections[s].toLatin1() + "]\r\n";
            for (int i = 0; i < 2500; ++i) {
                text += QStringLiteral("Design%1_%2={%3|42|510|2|530|2|565|4|565|4|565|4|565|4|565|4}")
                            .arg(s).arg(i).arg(100 + i % 400).toLatin1();
                for (int g = 0; g < s + 2; ++g)
                    text += "158|408|302|300;";
                text += "(Eine kurze Beschreibung des Stoßes)\r\n";
            }
        }
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return p;
    }();
    return path;
}

const QString Value = QStringLiteral("{1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}1|2|3|4;5|6|7|8;(neu)");

void BM_ListDesigns(benchmark::State &state)
{
    const QString path = designFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadDesignNames(path, Sections[3]).names.size());
    state.counters["bytes"] = double(QFile(path).size());
}

// The list's order of 100,000 names of a club (most with an umlaut or ß), the first time and
// again, as after a save: the second listing reuses the sort keys of the first.
QStringList clubNames()
{
    const QStringList stems = {QStringLiteral("Übung"), QStringLiteral("Abstoß"), QStringLiteral("Zweibänder"),
                               QStringLiteral("Kreuz"), QStringLiteral("Mäander"), QStringLiteral("Öffnung"),
                               QStringLiteral("Fächer"), QStringLiteral("Rückläufer")};
    QStringList names;
    for (int i = 0; i < 100000; ++i)
        names << stems[(i * 7919) % 8] + QString::number((qint64(i) * 104729) % 100000);
    return names;
}

void BM_ListOrderFirst(benchmark::State &state)
{
    const QStringList names = clubNames();
    int round = 0;
    for (auto _ : state) {
        // New names each round: no key is known yet.
        state.PauseTiming();
        QStringList fresh = names;
        for (QString &n : fresh)
            n += QString::number(round);
        ++round;
        state.ResumeTiming();
        benchmark::DoNotOptimize(karomat::inListOrder(fresh).size());
    }
    state.counters["names"] = double(names.size());
}

void BM_ListOrderAgain(benchmark::State &state)
{
    const QStringList names = clubNames();
    karomat::inListOrder(names);
    for (auto _ : state)
        benchmark::DoNotOptimize(karomat::inListOrder(names).size());
    state.counters["names"] = double(names.size());
}

// A club's file of 100,000 designs all under one count, in Windows-1252: its names read and put
// in the list's order, as choosing the count does before the list shows them.
void BM_ListOneCount(benchmark::State &state)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("verein.ini"));
    if (!QFile::exists(path)) {
        QByteArray text = "[eine Bande]\r\n";
        for (const QString &name : clubNames())
            text += name.toLatin1() + "={400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}158|408|302|300;"
                                      "302|300|42|120;(" + QStringLiteral("Übung für den Verein, mit Effet gespielt").toLatin1() + ")\r\n";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(karomat::inListOrder(ReadDesignNames(path, QStringLiteral("eine Bande")).names).size());
    state.counters["names"] = double(ReadDesignNames(path, QStringLiteral("eine Bande")).names.size());
}

void BM_ReadIniValue(benchmark::State &state)
{
    const QString path = designFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadIniValue(Sections[3], QStringLiteral("design3_2499"), path).size());
}

void BM_WriteIniValueReplace(benchmark::State &state)
{
    const QString path = designFile();
    for (auto _ : state)
        WriteIniValue(Sections[2], QStringLiteral("Design2_1000"), Value, path);
}

void BM_WriteIniValueAdd(benchmark::State &state)
{
    const QString path = designFile();
    for (auto _ : state) {
        WriteIniValue(Sections[1], QStringLiteral("Neu"), Value, path);
        state.PauseTiming();
        DeleteIniKey(Sections[1], QStringLiteral("Neu"), path);
        state.ResumeTiming();
    }
}

void BM_DeleteIniKey(benchmark::State &state)
{
    const QString path = designFile();
    for (auto _ : state) {
        state.PauseTiming();
        WriteIniValue(Sections[0], QStringLiteral("Weg"), Value, path);
        state.ResumeTiming();
        DeleteIniKey(Sections[0], QStringLiteral("Weg"), path);
    }
}

// 1,000 pasted designs (half of them new, half replacing stored ones) merged into the file of
// 10,000: reading the text, checking each design, and the one write; against writing them one
// by one, which the single write replaces.
QString pastedText()
{
    QString text;
    for (int s = 0; s < 4; ++s) {
        text += QLatin1Char('[') + Sections[s] + QStringLiteral("]\n");
        for (int i = 0; i < 250; ++i) {
            const QString name = (i % 2 ? QStringLiteral("Design%1_%2") : QStringLiteral("Neu%1_%2")).arg(s).arg(i);
            text += name + QStringLiteral("={1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}");
            for (int g = 0; g < s + 2; ++g)
                text += QStringLiteral("158|408|302|300;");
            text += QStringLiteral("(eingefügt)\n");
        }
    }
    return text;
}

void BM_PasteThousandDesigns(benchmark::State &state)
{
    const QString path = designFile();
    const QString text = pastedText();
    for (auto _ : state) {
        const karomat::IncomingDesigns in = karomat::readDesignText(text);
        QList<karomat::ini::Entry> entries;
        for (const auto &d : in.designs)
            entries.append({d.section, d.name, d.record});
        benchmark::DoNotOptimize(ContainsIniKeys(entries, path));
        WriteIniValues(entries, path);
    }
}

void BM_WriteThousandOneByOne(benchmark::State &state)
{
    const QString path = designFile();
    const karomat::IncomingDesigns in = karomat::readDesignText(pastedText());
    for (auto _ : state)
        for (const auto &d : in.designs)
            WriteIniValue(d.section, d.name, d.record, path);
}

void BM_ConfigParserList(benchmark::State &state)
{
    const QString path = designFile();
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("python3"), {QStringLiteral(KAROMAT_BENCH_DIR "/configparser_list.py"), path,
                                                 Sections[3], QStringLiteral("5")});
        python.waitForFinished(-1);
        const QList<QByteArray> out = python.readAllStandardOutput().trimmed().split(' ');
        if (out.size() != 2) {
            state.SkipWithError("python3 with configparser did not answer");
            return;
        }
        state.SetIterationTime(out[0].toDouble());
    }
}
} // namespace

BENCHMARK(BM_ListDesigns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOrderFirst)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListOrderAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOneCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIniValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteIniValueReplace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteIniValueAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteIniKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteThousandDesigns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteThousandOneByOne)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfigParserList)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
