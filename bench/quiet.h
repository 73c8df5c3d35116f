#pragma once
// Seams that answer nothing, for benchmarks that build the main window.
#include "base/clipboard.h"
#include "base/dialogs.h"
#include "shell/form1.h"

#include <QApplication>
#include <benchmark/benchmark.h>

struct Quiet : karomat::Dialogs, karomat::Clipboard {
    void notice(const QString &) override {}
    bool ask(const QString &) override { return false; }
    void plain(const QString &) override {}
    void clear() override {}
    void setText(const QString &) override {}
    QString text() const override { return QString(); }
};

// A main window for benchmarks, shown, its seams answering nothing; its design file is the
// one beside executable.
inline karomat::Form1 *quietWindow(const QString &executable)
{
    static Quiet quiet;
    karomat::Services s;
    s.program = karomat::ProgramInfo::fromExecutable(executable);
    s.dialogs = &quiet;
    s.clipboard = &quiet;
    auto *w = new karomat::Form1(s);
    w->show();
    QApplication::processEvents();
    return w;
}

// The benchmarks' main for those that build widgets: offscreen when there is no display.
inline int runWidgetBenchmarks(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
