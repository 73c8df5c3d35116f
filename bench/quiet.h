#pragma once
// Seams that answer nothing, for benchmarks that build the main window.
#include "base/clipboard.h"
#include "base/dialogs.h"

struct Quiet : karomat::Dialogs, karomat::Clipboard {
    void notice(const QString &) override {}
    bool ask(const QString &) override { return false; }
    void plain(const QString &) override {}
    void clear() override {}
    void setText(const QString &) override {}
    QString text() const override { return QString(); }
};
