#pragma once
// "Karomat --pdf FILE [--banden ...] [--pro-seite N]": the training sheets without a window.
#include <QLocale>
#include <QString>

namespace karomat {

// Writes the sheets of the stored designs (of one cushion count, or all; perPage designs a page)
// into file. Returns the exit code (0 done, 1 nothing written, 2 a file the player did not mean)
// and says what it did in German on standard output or standard error.
int writePdf(const QString &file, const QString &designPath, const QString &cushions, const QLocale &locale,
             int perPage = 1);

} // namespace karomat
