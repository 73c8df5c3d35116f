#pragma once
// "Karomat --werte [--banden ...]": the diamond system's values of every stored design as
// semicolon-separated lines, and the table correction kept between runs.
#include "store/tablesettings.h"

#include <QLocale>
#include <QString>
#include <cstdio>

namespace karomat {

// The table correction in system units, added to every computed arrival; 0 until the player
// sets one. Each table the player plays on has its own (store/tablesettings.h); the one that
// counts is the current table's, which the settings file also keeps under CorrectionKey
// ("section/key") for a Karomat without tables.
inline const QString CorrectionKey = QStringLiteral("system/korrektur");

// $XDG_CONFIG_HOME/Karomat/Karomat.conf, by default ~/.config/Karomat/Karomat.conf: where the
// program's settings have always been (the file QSettings would use).
QString settingsFilePath();
// The tables kept in the settings file at path; a missing file, one that is no regular file or
// too big for one gives the single DefaultTableName with correction 0. A FIFO or a device there
// is never opened for reading: it would block.
TableSettings readTables(const QString &path);
// Keeps the tables in the settings file at path (made, with its folder, when missing); other
// lines of the file stay. "" when kept; otherwise why not, in German.
QString writeTables(const QString &path, const TableSettings &tables);
// The current table's correction in the settings file at path. Only a finite number within the
// question's range counts; anything else counts as 0.
double readCorrection(const QString &path);
// Keeps correction as the current table's in the settings file at path.
QString writeCorrection(const QString &path, double correction);
// The same for the user's settings file.
double storedCorrection();
QString storeCorrection(double correction);

// The header, then one line a stored design (of one cushion count, or all four in order; names
// in list order), each ending in "\n". The design file is read once.
QString valuesText(const QString &designPath, const QString &cushions, double correction, const QLocale &locale);
// Writes valuesText to out; returns the exit code (0, or 1 when out refused the text).
int writeValues(const QString &designPath, const QString &cushions, double correction, const QLocale &locale,
                FILE *out);

} // namespace karomat
