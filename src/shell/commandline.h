#pragma once
// The command line: --help and --version answer at once, without a display and without the
// one-instance rule; --designs FILE opens another design file.
#include <QString>
#include <QStringList>

namespace karomat {

struct CommandLine {
    bool help = false;
    bool version = false;
    QString designs; // "" for the program's own design file
    QString pdf;     // write the training sheets into this file, no window
    QString cushions; // with --pdf: only this cushion count
    QString error;   // in German; "" when the line was understood
};

// Reads the arguments (the program's name first). Options that Qt itself takes (-platform,
// -style ...) are not known here: read them only after Qt has taken its own.
CommandLine parseCommandLine(const QStringList &arguments, bool ignoreUnknown = false);

QString helpText(const QString &programName);
QString versionText(const QString &programName);

} // namespace karomat
