#pragma once
// modIniFile: the design file operations. Each opens and closes the file by itself.
#include "store/inifile.h"
#include "store/safefile.h"

#include <QString>
#include <QStringList>

namespace modIniFile {

// The design names under the header "[" + cushionText + "]", in file order.
struct Listing {
    bool fileFound = false;
    QStringList names;
};

// What a write hands back on request: the names under one cushion count as the file holds them
// once written, in list order. They are read from the written bytes while the disk takes them,
// so a list shown anew after a save reads nothing twice and waits for the disk once.
struct NamesAfterWrite {
    QString section;
    Listing listing; // filled when the write succeeded
};

// "" when written; otherwise an error number, one blank and a description, and the file is
// left as it was. The new file is written beside the old one, checked to be whole on the disk
// and only then renamed over it, so a crash or a full disk never leaves a torn file. In a
// folder that may not be written, a file that may is written in place under a journal of its
// old bytes, so that a cut-off save is put back the next time the file is used. A link is
// followed; a link in a circle or to nowhere, a folder, a FIFO or a device is refused. A
// section, key or value that would not read back as itself is refused. A club's file that
// several members save: each change holds the file's lock from reading it to writing it back,
// so no save undoes another; while another process holds it longer than a few seconds, the
// text says so and nothing is written.
QString WriteIniValue(const QString &section, const QString &key, const QString &value,
                      const QString &path, NamesAfterWrite *after = nullptr);
// Many designs in one write of the file, by the same rules as WriteIniValue.
QString WriteIniValues(const QList<karomat::ini::Entry> &entries, const QString &path,
                       NamesAfterWrite *after = nullptr);
// For each entry, whether its section holds its key already; all false when the file is missing.
QList<bool> ContainsIniKeys(const QList<karomat::ini::Entry> &entries, const QString &path);

// Removes the key from every copy of the section. Same rule; when there is nothing to remove,
// the text says so and nothing changes.
QString DeleteIniKey(const QString &section, const QString &key, const QString &path,
                     NamesAfterWrite *after = nullptr);
// The whole stored value, or "" when the file, section or key is missing or the line is damaged.
// Reading never blocks and never takes more than karomat::files::MaxDesignFileBytes: a FIFO,
// a device or a folder counts as no file.
QString ReadIniValue(const QString &section, const QString &key, const QString &path);
bool FileExists(const QString &path);
// The whole design file, as every operation above sees it: a save that was cut off is put back
// first. For callers that look at the bytes themselves (the encoding, say).
karomat::files::ReadResult ReadDesignFile(const QString &path);

// The names under "[" + cushionText + "]", in file order.
Listing ReadDesignNames(const QString &path, const QString &cushionText);
// The names under "[" + cushionText + "]" in bytes of a design file, in file order.
QStringList DesignNamesIn(const QByteArray &file, const QString &cushionText);

// Puts back a design file whose in-place save was cut off, then removes the temporary copies
// that a save killed halfway left beside it (".<file name>.karomat-tmp-" and six letters or
// digits; regular files only), once they are older than minAgeSeconds. Nothing else.
// Returns how many copies were removed.
int RemoveStaleCopies(const QString &path, int minAgeSeconds = 300);

} // namespace modIniFile
