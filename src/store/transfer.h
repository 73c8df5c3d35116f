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

// Why the save dialog would not take the name (German, for a message); "" when it would.
QString nameProblem(const QString &name);
// Why a record does not read back whole for its cushion count (the 16 piece numbers, one group
// of four numbers per segment, a description the save dialog would accept); "" when it does.
QString recordProblem(const QString &record, const QString &cushionText);
bool acceptableName(const QString &name);
bool completeRecord(const QString &record, const QString &cushionText);

// Why a name cannot be stored in a file of this encoding (it holds a character the encoding
// lacks, which would come back as "?" and meet other names); "" when it can.
QString encodingProblem(const QString &name, ini::Encoding encoding);
// The same for a design record: a description the encoding cannot hold would be stored with
// "?" in its place, and the player would not learn of it.
QString recordEncodingProblem(const QString &record, ini::Encoding encoding);

struct IncomingDesign {
    QString section, name, record;
    int line = 0; // where it stood in the text, from 1
};
struct IncomingDesigns {
    QList<IncomingDesign> designs;
    int damaged = 0;        // lines that looked like designs but were not whole, left out
    int firstDamagedLine = 0; // from 1; 0 when none
    QString firstDamagedReason; // German, for a message
};
// The designs of a text under its section headers. Lines that do not look like designs (a
// greeting around them, blank lines, comments) are passed over; a line that does ("name=" with
// a "{") but is not whole counts as damaged, and so does a header that is not closed. A
// section that is not one of the four cushion counts holds only damaged lines.
IncomingDesigns readDesignText(const QString &text);

// A design file's bytes as text, in the file's own encoding.
QString designFileText(const QByteArray &bytes);

// More than this is no design text a player would paste or drop.
constexpr qsizetype MaxDesignTextBytes = 4 * 1024 * 1024;

} // namespace karomat
