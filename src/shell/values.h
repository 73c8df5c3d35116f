#pragma once
// "Karomat --werte [--banden ...]": the diamond system's values of every stored design as
// semicolon-separated lines, and the table correction kept between runs.
#include <QLocale>
#include <QString>
#include <cstdio>

namespace karomat {

// The table correction in system units, added to every computed arrival; 0 until the player
// sets one. Kept in the user's settings (organisation and application "Karomat").
double storedCorrection();
void storeCorrection(double correction);
inline const QString CorrectionKey = QStringLiteral("system/korrektur");

// The header, then one line a stored design (of one cushion count, or all four in order; names
// in list order), each ending in "\n". The design file is read once.
QString valuesText(const QString &designPath, const QString &cushions, double correction, const QLocale &locale);
// Writes valuesText to out; returns the exit code (0, or 1 when out refused the text).
int writeValues(const QString &designPath, const QString &cushions, double correction, const QLocale &locale,
                FILE *out);

} // namespace karomat
