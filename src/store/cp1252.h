#pragma once
// The design file's 8-bit code page, Windows-1252, both ways.
#include <QByteArray>
#include <QString>

namespace karomat {

QString fromCp1252(QByteArrayView bytes);
// A character the code page lacks becomes "?".
QByteArray toCp1252(const QString &text);

} // namespace karomat
