#pragma once
// Designs as text, to pass between players: the section header line and the design's line, as
// the design file holds them. Reading such text (or a whole design file) checks every design
// before anything is written.
#include "store/inifile.h"

#include <QList>
#include <QString>

namespace karomat {

// "[section]" and "name=record", each on a line of its own.
QString designText(const QString &section, const QString &name, const QString &record);

// A name the save dialog would accept: 1 to 20 characters, none it refuses.
bool acceptableName(const QString &name);
// A record that reads back whole for its cushion count: the 16 piece numbers, one group of four
// numbers per segment, and a description the save dialog would accept.
bool completeRecord(const QString &record, const QString &cushionText);

struct IncomingDesign {
    QString section, name, record;
};
struct IncomingDesigns {
    QList<IncomingDesign> designs;
    int damaged = 0; // design lines that were not whole, counted and left out
};
// The designs of a text under its section headers; blank lines and comments are passed over.
// A section that is not one of the four cushion counts holds only damaged lines.
IncomingDesigns readDesignText(const QString &text);

// A design file's bytes as text, in the file's own encoding.
QString designFileText(const QByteArray &bytes);

// More than this is no design text a player would paste or drop.
constexpr qsizetype MaxDesignTextBytes = 4 * 1024 * 1024;

} // namespace karomat
