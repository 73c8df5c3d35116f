#pragma once
// The command line: --help and --version answer at once, without a display and without the
// one-instance rule; --designs FILE opens another design file, --training FILE another practice
// log; --pdf FILE writes the training sheets, --werte prints the diamond system's values,
// --training-csv prints the practice log and --training-import FILE takes such a print back,
// all without a window. Every mistake on it is found before anything needs a display.
#include <QString>
#include <QStringList>

namespace karomat {

struct CommandLine {
    bool help = false;
    bool version = false;
    QString designs;  // "" for the program's own design file
    QString pdf;      // write the training sheets into this file, no window
    bool values = false; // print the diamond system's values of the stored designs, no window
    QString cushions; // with --pdf or --werte: only this cushion count
    int perPage = 1;  // with --pdf: designs a page, 1, 2 or 4
    QString training; // --training FILE: this practice log; "" for the user's own
    bool trainingCsv = false; // print every attempt of the practice log, no window
    QString trainingImport;   // take the attempts of this file into the practice log, no window
    QString series;   // with --pdf: the sheets of this training series, with tally grids and its progress
    QString error;    // in German; "" when the line was understood
};

// Reads the arguments (the program's name first). Qt's own options (-platform, -style ...) are
// known and left for Qt; anything else unknown is an error.
CommandLine parseCommandLine(const QStringList &arguments);

QString helpText(const QString &programName);
QString versionText(const QString &programName);

} // namespace karomat
