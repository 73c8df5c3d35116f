#pragma once
// Files the program reads and replaces: only regular files are read, never past a size that
// makes sense; a file is replaced whole or not at all.
#include <QByteArray>
#include <QList>
#include <QString>

namespace karomat::files {

// No design file, picture or sheet of a player comes near this; /dev/zero would.
constexpr qint64 MaxDesignFileBytes = 256LL * 1024 * 1024;

struct ReadResult {
    enum Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Missing;
    QByteArray bytes; // with Ok
    QString error;    // German, naming the path; "" with Ok
    int errorNumber = 0; // the system's error number for error; 0 with Ok
    bool ok() const { return status == Ok; }
};

// Reads a regular file (a link to one counts) of at most maxBytes, opened without blocking, so
// a FIFO, a device or a folder is refused at once and never read.
ReadResult readRegularFile(const QString &path, qint64 maxBytes = MaxDesignFileBytes);

// Replaces the file at path with contents: written beside it under a name the program alone
// uses, every write checked, synced, then renamed over it. "" when done; otherwise an error
// number, one blank and a German description, and the file is as it was.
// A link is followed: its target is replaced and the link stays. A link that leads in a circle
// or nowhere, a folder or any other file that is not a regular one is refused, and so is a
// file without write permission for its owner. The new file keeps the old one's permissions.
QString replaceWhole(const QString &path, const QByteArray &contents);
// The same for contents given as pieces, written one after the other.
QString replaceWhole(const QString &path, const QList<QByteArray> &pieces);

// The file a path names, links followed to their end; for a path that is no link, the path
// itself (whether it exists or not). "" when a link leads in a circle or nowhere; then error
// holds the error number and a German description.
QString resolveLinks(const QString &path, QString *error = nullptr);

// The path with every link and "." or ".." resolved; for a file that is not there, its folder
// resolved as far as it exists and the name added.
QString canonicalOrAbsolute(const QString &path);

// Whether name is one of replaceWhole's temporary copies of the file named fileName:
// "." + fileName + ".karomat-tmp-" + six letters or digits. No player names a file like that.
bool isTemporaryCopyName(const QString &name, const QString &fileName);

// Writes contents into the file itself, for a file that may be written in a folder that may
// not, where no copy can be made beside it. The old bytes go to a journal in the user's own
// folder first (see journalPath), so a save cut off at any moment leaves a file that
// recover() turns back into the old one. A write that fails puts the old bytes back at once.
// Same result text as replaceWhole.
QString replaceInPlace(const QString &path, const QByteArray &contents);

// Finishes what an in-place write that was cut off left: a whole journal puts the old bytes
// back (unless the file is whole new already), a torn one is removed, as the write had not
// begun. Costs one stat when there is no journal. False when a journal is left that could not
// be applied (the file cannot be written now; a later call tries again).
bool recover(const QString &path);

// The user's private journal folder: $XDG_STATE_HOME/karomat/journal, by default
// ~/.local/state/karomat/journal.
QString journalFolder();
// The journal of the file at path: the folder above, the SHA-256 of the file's canonical path
// (first 32 hex digits) and ".journal". Its layout, numbers little-endian:
//   "KRMJRNL1", u32 path length P, u64 old size O, u64 new size N, 32 bytes SHA-256 of the new
//   contents, P bytes canonical path, O old bytes, 32 bytes SHA-256 of everything before.
QString journalPath(const QString &path);

} // namespace karomat::files
