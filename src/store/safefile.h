#pragma once
// Files the program reads and replaces: only regular files are read, never past a size that
// makes sense; a file is replaced whole or not at all.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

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
// file without write permission for its owner. The new file keeps the old one's permissions
// and its group (where we may give it that group; see canKeepGroup); its owner only as root.
QString replaceWhole(const QString &path, const QByteArray &contents);
// The same for contents given as pieces, written one after the other.
QString replaceWhole(const QString &path, const QList<QByteArray> &pieces);

// A file made piece by piece that replaces the one at path whole, by replaceWhole's rules: the
// pieces go to its hidden temporary copy beside the file, and only commit() puts that in
// place. Without a commit (an error, a cancel) the copy goes and the file stays as it was.
// Memory stays flat however much is written.
class ReplacingFile {
public:
    explicit ReplacingFile(const QString &path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;
    // "" while all is well; otherwise replaceWhole's kind of text.
    const QString &error() const;
    // Where a writer such as QPdfWriter puts its bytes; nullptr after an error.
    QIODevice *device();
    // Writes bytes at offset, without the device. "" or why not.
    QString write(QByteArrayView bytes, qint64 offset);
    // Everything written reached the disk and the copy replaced the file: "", or why not (the
    // file is then as it was).
    QString commit();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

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
// not, where no copy can be made beside it. The old and the new bytes go to a journal in the
// user's own folder first (see journalPath), so a save cut off at any moment leaves a file
// that recover() turns back into the old one. A write that fails puts the old bytes back at
// once. Same result text as replaceWhole. Call it with the file locked (lockFile, Exclusive).
QString replaceInPlace(const QString &path, const QByteArray &contents);
// The same for a caller that has read the file already (old, after recover(), under the lock)
// and gives the new contents as pieces: nothing is read again or joined.
QString replaceInPlace(const QString &path, const QByteArray &old, const QList<QByteArray> &pieces);

// Whether file is what writing written over old in place left when it was cut off, or what
// putting old back over that left: the old bytes, then written ones, then old ones again, each
// at its own offset. The old and the written bytes themselves count too.
bool isCutOffWrite(QByteArrayView file, QByteArrayView old, QByteArrayView written);

// Finishes what an in-place write that was cut off left. The journal is applied only to the
// file it was written for while that file is still what the write left (isCutOffWrite): a
// cut-off write is turned back into the old bytes, the old or the new file stays. A file
// changed since (by hand, or by a club mate's save) is left alone; the journal is then kept
// aside under another name, and the player is told once (see setNoticeHandler). A journal
// that is torn goes, as the write had not begun. A journal in a folder or of a file that
// saving would not accept (a link, someone else's, writable by others) is neither read nor
// touched. Costs one stat when there is no journal. Call it with the file locked (lockFile,
// Exclusive). False when a journal is left that could not be applied (the file cannot be
// written now; a later call tries again).
bool recover(const QString &path);
// Whether an in-place write of this file left a journal (one stat).
bool hasJournal(const QString &path);

// What the player should hear of that no operation's result can carry: a journal kept aside.
// By default it goes to standard error; the window shows it in a message box.
using NoticeHandler = std::function<void(const QString &text)>;
void setNoticeHandler(NoticeHandler handler);

// The user's private journal folder: $XDG_STATE_HOME/karomat/journal, by default
// ~/.local/state/karomat/journal.
QString journalFolder();
// The journal of the file at path: the folder above, the SHA-256 of the file's canonical path
// (first 32 hex digits) and ".journal". Its layout, numbers little-endian:
//   "KRMJRNL2", u32 path length P, u64 old size O, u64 new size N, P bytes canonical path,
//   O old bytes, N new bytes, CRC-32 (u32) of everything before.
// Journals of the first layout ("KRMJRNL1": a SHA-256 of the new bytes instead of the bytes
// themselves) are still read.
QString journalPath(const QString &path);

// A lock that several processes and users take on one design file, so that each
// read-modify-write of it follows the one before instead of undoing it. It is an advisory
// lock (flock) on the file itself, which works in folders that may not be written; while the
// file does not exist yet, on its folder. Released when it goes out of scope.
class FileLock {
public:
    enum Kind { Shared, Exclusive };
    FileLock() = default;
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    ~FileLock();
    bool held() const { return m_fd >= 0; }

private:
    friend FileLock lockFile(const QString &, FileLock::Kind, int, QString *);
    explicit FileLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// How long an operation waits for another one's lock before it tells the player.
constexpr int LockWaitMilliseconds = 5000;

// Takes the lock on the file that path names (links followed), waiting at most waitMs while
// another process holds it. Without error, a lock that is not held means there is nothing to
// lock (no such folder, a file that cannot be opened): the operation then reports that itself.
// When the wait runs out, error holds an error number and a German description.
FileLock lockFile(const QString &path, FileLock::Kind kind, int waitMs = LockWaitMilliseconds,
                  QString *error = nullptr);

// Whether replaceWhole can keep the group of the existing file at path: the file is ours to
// give any group (as root), already has our group, or has one we are a member of.
bool canKeepGroup(const QString &path);

} // namespace karomat::files
