#pragma once
// INI rules on the bytes of a design file: sections and keys matched without regard to case,
// untouched lines kept byte for byte, CR LF written, a new section after one blank line.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace karomat::ini {

// Value of key in the first section of that name, or nullopt.
std::optional<QString> readValue(const QByteArray &file, const QString &section, const QString &key);

// The whole file after writing key=value.
QByteArray writeValue(const QByteArray &file, const QString &section, const QString &key,
                      const QString &value);

// The whole file without the key's line; nullopt when there is nothing to remove.
std::optional<QByteArray> deleteKey(const QByteArray &file, const QString &section, const QString &key);

// Keys of the lines between the header line that equals header exactly and the next header,
// in file order; collecting starts again at a repeated header.
QStringList listKeys(const QByteArray &file, const QString &header);

} // namespace karomat::ini
