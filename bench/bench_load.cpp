// Showing a stored design (a double-click in the list) whose description is 150 characters,
// as the program writes it, against hand-made ones of 60 KiB, 1 MiB and 10 MiB.
#include "quiet.h"
#include "shell/form1.h"

#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

karomat::Form1 &form()
{
    static QTemporaryDir dir;
    static karomat::Form1 *f = [] {
        QFile ini(dir.filePath(QStringLiteral("KaromatBench.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[zwei Banden]\r\n");
        for (int length : {150, 60 * 1024, 1 << 20, 10 << 20})
            ini.write("D" + QByteArray::number(length) + "={400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}"
                      "158|408|302|300;302|300|42|120;42|120|237|187;(" + QByteArray(length, 'x') + ")\r\n");
        ini.close();
        karomat::Form1 *w = quietWindow(dir.filePath(QStringLiteral("KaromatBench")));
        w->cmbBandenAnz->setCurrentIndex(1);
        w->cmbBandenAnz_Click();
        QApplication::processEvents();
        return w;
    }();
    return *f;
}

void BM_ShowDesign(benchmark::State &state)
{
    karomat::Form1 &f = form();
    f.lstDesign->setCurrentRow(f.lstDesign->rowOf(QStringLiteral("D") + QString::number(state.range(0))));
    for (auto _ : state) {
        f.lstDesign_DblClick();
        QApplication::processEvents(); // the description box lays out and paints its text
    }
    state.counters["shown"] = double(f.txtDesignInfo->toPlainText().size());
}
} // namespace

BENCHMARK(BM_ShowDesign)->Arg(150)->Arg(60 * 1024)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
