// One save of a design into a club's file that lies in a folder the player may not write
// (written in place, under the journal) against the same save into a file whose folder may
// be written (a new copy renamed over it), at 10,000 and 100,000 designs under one cushion
// count. Permissions hold only for an unprivileged user: run as root, the program first
// becomes "nobody".
#include "store/designfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <grp.h>
#include <unistd.h>

using namespace modIniFile;

namespace {

const QString Drei = QStringLiteral("drei Banden");

QByteArray designFile(int count)
{
    QByteArray text("[drei Banden]\r\n");
    for (int i = 0; i < count; ++i)
        text += "Design" + QByteArray::number(i) + "={" + QByteArray::number(100 + i % 400)
                + "|42|510|2|530|2|565|4|565|4|565|4|565|4|565|4}158|408|302|300;302|300|42|120;42|120|237|187;"
                  "237|187|300|90;(Eine kurze Beschreibung des Stoßes)\r\n";
    return text;
}

// A folder with the design file; when inPlace, the folder is then made read-only.
struct Club {
    QTemporaryDir dir;
    QString file;
    Club(int designs, bool inPlace)
    {
        file = dir.filePath(QStringLiteral("verein.ini"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(designFile(designs));
        f.close();
        if (inPlace)
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~Club() { QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }
};

const QString Value = QStringLiteral("{1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}1|2|3|4;5|6|7|8;9|10|11|12;13|14|15|16;(neu)");

void save(benchmark::State &state, bool inPlace)
{
    Club club(int(state.range(0)), inPlace);
    int n = 0;
    for (auto _ : state) {
        // Replaces a design in the middle, so the file keeps its size from save to save.
        const QString error = WriteIniValue(Drei, QStringLiteral("Design%1").arg(state.range(0) / 2),
                                            Value + QString::number(n++ % 10), club.file);
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["designs"] = double(state.range(0));
    state.counters["bytes"] = double(QFile(club.file).size());
}

void BM_SaveBesideTheFile(benchmark::State &state) { save(state, false); }
void BM_SaveInPlace(benchmark::State &state) { save(state, true); }

} // namespace

BENCHMARK(BM_SaveBesideTheFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveInPlace)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (::geteuid() == 0) {
        constexpr uid_t Nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 || setresuid(Nobody, Nobody, Nobody) != 0)
            return 1;
    }
    // The journal lies in the user's own folder; "nobody" has no home of its own.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
