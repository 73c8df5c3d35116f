#include "store/designfile.h"

#include "store/transfer.h"

#include "store/inifile.h"
#include "store/listorder.h"
#include "store/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <ctime>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace modIniFile {

using karomat::files::ReadResult;

namespace {

QString errorText(int number, const QString &description)
{
    return QString::number(number) + QLatin1Char(' ') + description;
}

using karomat::files::FileLock;

// The file as every operation sees it, for a caller that holds its lock: a save that was cut
// off is put back first. Without the lock nothing is put back: the save may be under way.
ReadResult readHeld(const QString &path, const FileLock &lock)
{
    if (lock.held())
        karomat::files::recover(path);
    return karomat::files::readRegularFile(path);
}

// The lock for reading: exclusive while a journal waits, as putting it back writes. When
// another process holds the file past the wait, it is read all the same: a save beside the
// file is never seen half-written, and the file only goes unrepaired this once.
FileLock lockForReading(const QString &path)
{
    return karomat::files::lockFile(path, karomat::files::hasJournal(path) ? FileLock::Exclusive : FileLock::Shared);
}

// The file's bytes, or nullopt when it is no regular file that can be read.
std::optional<QByteArray> readWhole(const QString &path)
{
    ReadResult read = ReadDesignFile(path);
    if (!read.ok())
        return std::nullopt;
    return std::move(read.bytes);
}

// Replaces the file, read as old, with contents, or leaves it as it was and says why. A link
// is followed: the file it leads to is the design file.
QString replaceFile(const QString &path, const QByteArray &old, const karomat::ini::Pieces &contents)
{
    QString error;
    const QString target = karomat::files::resolveLinks(path, &error);
    if (target.isEmpty())
        return error;
    // In a folder that may not be written (a club's shared folder), no copy can be made beside
    // the file; a file that may be written is then written in place, under a journal.
    const QByteArray name = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    // So is a club's file whose group a new copy could not keep (it is not ours): written
    // in place, it stays readable and writable for the club's members.
    struct stat st;
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR)
        && ::access(name.constData(), W_OK) == 0
        && (::access(folder.constData(), W_OK) != 0 || !karomat::files::canKeepGroup(target)))
        return karomat::files::replaceInPlace(target, old, contents);
    return karomat::files::replaceWhole(target, contents);
}

// replaceFile, and the names the file holds once written, listed while the disk takes the bytes.
QString replaceFile(const QString &path, const QByteArray &old, const karomat::ini::Pieces &contents,
                    NamesAfterWrite *after)
{
    if (!after)
        return replaceFile(path, old, contents);
    auto written = std::async(std::launch::async, [&] { return replaceFile(path, old, contents); });
    QStringList names = karomat::inListOrder(DesignNamesIn(karomat::ini::joined(contents), after->section));
    const QString error = written.get();
    if (error.isEmpty())
        after->listing = {true, std::move(names)};
    return error;
}

// The lock for a change: from reading the file to writing it back, no other process or user
// changes it in between. "" in error, or why the file stayed taken.
FileLock lockForChange(const QString &path, QString &error)
{
    return karomat::files::lockFile(path, FileLock::Exclusive, karomat::files::LockWaitMilliseconds, &error);
}

// The file's bytes, empty when there is none yet; nullopt with error when it cannot be read.
std::optional<QByteArray> existingOrEmpty(const QString &path, const FileLock &lock, QString &error)
{
    ReadResult read = readHeld(path, lock);
    if (read.status == ReadResult::Missing) {
        // A link that leads nowhere is not a missing file: saving would not make one.
        if (karomat::files::resolveLinks(path, &error).isEmpty())
            return std::nullopt;
        return QByteArray();
    }
    if (!read.ok()) {
        error = errorText(read.errorNumber, read.error);
        return std::nullopt;
    }
    return std::move(read.bytes);
}

} // namespace

QString WriteIniValue(const QString &section, const QString &key, const QString &value,
                      const QString &path, NamesAfterWrite *after)
{
    if (const QString why = karomat::ini::refusal(section, key, value); !why.isEmpty())
        return errorText(EINVAL, why);
    QString error;
    const FileLock lock = lockForChange(path, error);
    if (!error.isEmpty())
        return error;
    const auto old = existingOrEmpty(path, lock, error);
    if (!old)
        return error;
    const karomat::ini::Encoding encoding = karomat::ini::detectEncoding(*old);
    if (const QString why = karomat::encodingProblem(key, encoding); !why.isEmpty())
        return errorText(EINVAL, why);
    if (const QString why = karomat::recordEncodingProblem(value, encoding); !why.isEmpty())
        return errorText(EINVAL, why);
    return replaceFile(path, *old, karomat::ini::writeValuePieces(*old, section, key, value), after);
}

QString WriteIniValues(const QList<karomat::ini::Entry> &entries, const QString &path, NamesAfterWrite *after)
{
    for (const karomat::ini::Entry &e : entries)
        if (const QString why = karomat::ini::refusal(e.section, e.key, e.value); !why.isEmpty())
            return errorText(EINVAL, why);
    QString error;
    const FileLock lock = lockForChange(path, error);
    if (!error.isEmpty())
        return error;
    const auto old = existingOrEmpty(path, lock, error);
    if (!old)
        return error;
    const karomat::ini::Encoding encoding = karomat::ini::detectEncoding(*old);
    for (const karomat::ini::Entry &e : entries) {
        if (const QString why = karomat::encodingProblem(e.key, encoding); !why.isEmpty())
            return errorText(EINVAL, why);
        if (const QString why = karomat::recordEncodingProblem(e.value, encoding); !why.isEmpty())
            return errorText(EINVAL, why);
    }
    return replaceFile(path, *old, {karomat::ini::writeValues(*old, entries)}, after);
}

QList<bool> ContainsIniKeys(const QList<karomat::ini::Entry> &entries, const QString &path)
{
    const auto bytes = readWhole(path);
    if (!bytes)
        return QList<bool>(entries.size(), false);
    return karomat::ini::containsKeys(*bytes, entries);
}

QString DeleteIniKey(const QString &section, const QString &key, const QString &path, NamesAfterWrite *after)
{
    QString error;
    const FileLock lock = lockForChange(path, error);
    if (!error.isEmpty())
        return error;
    const auto old = existingOrEmpty(path, lock, error);
    if (!old)
        return error;
    const auto changed = karomat::ini::deleteKeyPieces(*old, section, key);
    if (!changed)
        return errorText(ENOENT, QStringLiteral("Unter „%1“ ist kein Design „%2“ gespeichert.").arg(section, key));
    return replaceFile(path, *old, *changed, after);
}

QString ReadIniValue(const QString &section, const QString &key, const QString &path)
{
    const auto bytes = readWhole(path);
    if (!bytes)
        return QString();
    return karomat::ini::readValue(*bytes, section, key).value_or(QString());
}

bool FileExists(const QString &path)
{
    return ReadDesignFile(path).ok();
}

// Every operation on the file comes here first, so none sees a file half written in place.
ReadResult ReadDesignFile(const QString &path)
{
    const FileLock lock = lockForReading(path);
    return readHeld(path, lock);
}

Listing ReadDesignNames(const QString &path, const QString &cushionText)
{
    Listing listing;
    // Reading the file is the existence test.
    const auto bytes = readWhole(path);
    if (!bytes)
        return listing;
    listing.fileFound = true;
    listing.names = DesignNamesIn(*bytes, cushionText);
    return listing;
}

QStringList DesignNamesIn(const QByteArray &file, const QString &cushionText)
{
    return karomat::ini::listKeys(file, QLatin1Char('[') + cushionText + QLatin1Char(']'));
}

int RemoveStaleCopies(const QString &path, int minAgeSeconds)
{
    if (karomat::files::hasJournal(path)) {
        const FileLock lock = karomat::files::lockFile(path, FileLock::Exclusive);
        if (lock.held())
            karomat::files::recover(path);
    }
    // The copies lie beside the file a link leads to.
    const QString target = karomat::files::resolveLinks(path);
    const QFileInfo design(target.isEmpty() ? path : target);
    const QDir folder = design.absoluteDir();
    const time_t before = std::time(nullptr) - minAgeSeconds;
    int removed = 0;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!karomat::files::isTemporaryCopyName(name, design.fileName()))
            continue;
        // Regular files only, not links to one, and only once a save can no longer be at work.
        const QByteArray entry = QFile::encodeName(folder.filePath(name));
        struct stat st;
        if (::lstat(entry.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < before
            && ::unlink(entry.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace modIniFile
