#pragma once
// INI rules on the bytes of a design file: sections and keys matched without regard to case and
// surrounding blanks, untouched lines kept byte for byte (their line ends too), lines written by
// the program end in CR LF, a new section comes after one blank line.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace karomat::ini {

// Files from Windows are Windows-1252; a Linux editor writes UTF-8, with or without a mark.
enum class Encoding { Cp1252, Utf8, Utf8WithBom };

// UTF-8 when the file starts with the byte-order mark, or when it is valid UTF-8 and holds at
// least one non-ASCII byte; Windows-1252 otherwise.
Encoding detectEncoding(QByteArrayView file);
QString decode(QByteArrayView bytes, Encoding encoding);
QByteArray encode(const QString &text, Encoding encoding);

// Line breaks and the other control characters (C0, DEL, C1, the Unicode line and paragraph
// separators): no name may hold one, and no text box lets one in.
bool isControlCharacter(QChar c);

// A design line longer than this is damaged: reading it would only freeze the window.
constexpr qsizetype MaxLineBytes = 64 * 1024;

// Why section, key and value cannot be written so that they read back as exactly one header
// line and one key line; "" when they can.
QString refusal(const QString &section, const QString &key, const QString &value);

// Value of key in the section (the first line of that key, whichever copy of the section holds
// it), or nullopt. A line longer than MaxLineBytes is not read.
std::optional<QString> readValue(const QByteArray &file, const QString &section, const QString &key);

// readValue for many keys of one section in one pass over the file, in the order of keys;
// overlong, when given, says which of them were not read for a line longer than MaxLineBytes.
QList<std::optional<QString>> readValues(const QByteArray &file, const QString &section, const QStringList &keys,
                                         QList<bool> *overlong = nullptr);

// A new file as slices of the old one (raw data over its bytes, which must outlive them) and new
// bytes between them: a big file is written out without first being copied whole in memory.
using Pieces = QList<QByteArray>;
QByteArray joined(const Pieces &pieces);

// The whole file after writing key=value; refusal() must be empty for them.
QByteArray writeValue(const QByteArray &file, const QString &section, const QString &key,
                      const QString &value);
Pieces writeValuePieces(const QByteArray &file, const QString &section, const QString &key, const QString &value);

// Many writes in one pass over the file, giving the same file as writeValue() one after the
// other, encoding included: a write that turns the file into UTF-8 or back makes the next ones
// written in that encoding (they then take another pass). refusal() must be empty for each. For each entry, containsKeys says whether its key is in the file already.
struct Entry {
    QString section, key, value;
};
QByteArray writeValues(const QByteArray &file, const QList<Entry> &entries);
QList<bool> containsKeys(const QByteArray &file, const QList<Entry> &entries);

// The whole file without the key's lines in every copy of the section; nullopt when there is
// nothing to remove.
std::optional<QByteArray> deleteKey(const QByteArray &file, const QString &section, const QString &key);
std::optional<Pieces> deleteKeyPieces(const QByteArray &file, const QString &section, const QString &key);

// Keys of the lines between the header line that equals header exactly and the next header,
// in file order; collecting starts again at a repeated header.
QStringList listKeys(const QByteArray &file, const QString &header);

} // namespace karomat::ini
