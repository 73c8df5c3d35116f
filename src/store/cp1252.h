#pragma once
// The design file's 8-bit code page, Windows-1252, both ways.
#include <QByteArray>
#include <QString>

namespace karomat {

QString fromCp1252(QByteArrayView bytes);
// Whether the character is written as itself and reads back as itself.
bool inCp1252(QChar c);
// A character the code page lacks becomes "?".
QByteArray toCp1252(const QString &text);

} // namespace karomat
