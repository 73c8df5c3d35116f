#pragma once
// "Karomat --werte [--banden ...]": the diamond system's values of every stored design as
// semicolon-separated lines, and the table correction kept between runs.
#include <QLocale>
#include <QString>
#include <cstdio>

namespace karomat {

// The table correction in system units, added to every computed arrival; 0 until the player
// sets one. It is kept in the user's settings file, under CorrectionKey ("section/key").
inline const QString CorrectionKey = QStringLiteral("system/korrektur");
// The Ctrl+F6 question takes a correction from −CorrectionLimit to CorrectionLimit.
constexpr double CorrectionLimit = 80;

// $XDG_CONFIG_HOME/Karomat/Karomat.conf, by default ~/.config/Karomat/Karomat.conf: where the
// program's settings have always been (the file QSettings would use).
QString settingsFilePath();
// The correction kept in the settings file at path. Only a finite number within the question's
// range counts; anything else, a missing file or one that is no regular file, counts as 0. A
// FIFO or a device there is never opened for reading: it would block.
double readCorrection(const QString &path);
// Keeps correction in the settings file at path (made, with its folder, when missing); other
// lines of the file stay. "" when kept; otherwise why not, in German.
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
