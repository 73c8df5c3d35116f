#include "store/safefile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <utility>
#include <vector>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace karomat::files {

namespace {

QString errorText(int number, const QString &description)
{
    return QString::number(number) + QLatin1Char(' ') + description;
}

// Why a call failed, in German for what a player's machine runs into; the system's words
// for the rest.
QString reason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("auf dem Datenträger ist kein Platz mehr");
    case EDQUOT:
        return QStringLiteral("das Speicherkontingent ist erschöpft");
    case EFBIG:
        return QStringLiteral("die Datei würde größer, als erlaubt ist");
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Berechtigung");
    case EROFS:
        return QStringLiteral("der Datenträger ist schreibgeschützt");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler");
    case ENOENT:
        return QStringLiteral("nicht vorhanden");
    case ENOTDIR:
        return QStringLiteral("ein Teil des Pfades ist kein Ordner");
    case ENAMETOOLONG:
        return QStringLiteral("der Name ist zu lang");
    case ELOOP:
        return QStringLiteral("die Verknüpfungen führen im Kreis");
    case EWOULDBLOCK:
        return QStringLiteral("die Datei wird gerade von einem anderen Vorgang geschrieben");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString saveError(int error, const QString &path)
{
    return errorText(error, QStringLiteral("Die Datei kann nicht gespeichert werden (%1): %2").arg(reason(error), path));
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 MiB = 1024 * 1024;
    return bytes % MiB == 0 ? QStringLiteral("%1 MiB").arg(bytes / MiB) : QStringLiteral("%1 Bytes").arg(bytes);
}

// Closes the descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Hands the descriptor over: it is no longer closed here.
    int release() { return std::exchange(m_fd, -1); }
    // Closes now and says whether the system took all of it (0) or why not.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd;
};

int openFile(const QString &path, int flags, mode_t mode = 0)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do
        fd = ::open(name.constData(), flags | O_CLOEXEC | O_NOCTTY, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes all of bytes at offset; 0, or why not. A short write is followed by one that says
// why the rest did not fit. In pieces of 64 KiB, each a step that can be watched (inotify
// reports every one), so a test can kill a save in the middle of writing a file.
int writeAll(int fd, QByteArrayView bytes, off_t offset)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const size_t chunk = size_t(std::min<qsizetype>(bytes.size() - done, 64 * 1024));
        const ssize_t n = ::pwrite(fd, bytes.data() + done, chunk, offset + off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

int syncFile(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

// Makes a rename or a removal in folder survive a power loss.
void syncFolder(const QString &folder)
{
    Fd fd(openFile(folder, O_RDONLY | O_DIRECTORY));
    if (fd.valid())
        ::fsync(fd.get());
}

// Reads from fd (at its start) at most maxBytes + 1 bytes, so that a file that grew past
// maxBytes shows as such. 0, or why not.
int readAll(int fd, qint64 sizeHint, qint64 maxBytes, QByteArray &out)
{
    // Reserved to the byte: resize() alone would round a big file up to the next power of two.
    out.reserve(qsizetype(std::min(sizeHint, maxBytes) + 1));
    out.resize(out.capacity());
    qsizetype filled = 0;
    for (;;) {
        if (filled == out.size()) {
            if (filled > maxBytes)
                break;
            out.resize(qsizetype(std::min<qint64>(qint64(out.size()) * 2, maxBytes + 1)));
        }
        const ssize_t n = ::pread(fd, out.data() + filled, size_t(out.size() - filled), off_t(filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        filled += n;
    }
    out.resize(filled);
    return 0;
}

ReadResult failed(ReadResult::Status status, int number, const QString &text)
{
    ReadResult r;
    r.status = status;
    r.errorNumber = number;
    r.error = text;
    return r;
}

ReadResult notRegular(mode_t mode, const QString &path)
{
    if (S_ISDIR(mode))
        return failed(ReadResult::NotRegular, EISDIR,
                      QStringLiteral("Der Pfad ist ein Ordner, keine gewöhnliche Datei: %1").arg(path));
    return failed(ReadResult::NotRegular, EINVAL, QStringLiteral("Der Pfad ist keine gewöhnliche Datei: %1").arg(path));
}

ReadResult tooLarge(qint64 maxBytes, const QString &path)
{
    return failed(ReadResult::TooLarge, EFBIG,
                  QStringLiteral("Die Datei ist zu groß (mehr als %1): %2").arg(sizeText(maxBytes), path));
}

ReadResult openFailed(int error, const QString &path)
{
    if (error == ENOENT || error == ENOTDIR)
        return failed(ReadResult::Missing, error, QStringLiteral("Die Datei gibt es nicht: %1").arg(path));
    if (error == ELOOP)
        return failed(ReadResult::NotRegular, error, QStringLiteral("Die Verknüpfung führt im Kreis: %1").arg(path));
    return failed(ReadResult::Unreadable, error,
                  QStringLiteral("Die Datei kann nicht gelesen werden (%1): %2").arg(reason(error), path));
}

QByteArray sha256(QByteArrayView bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// The journal folder, made private to the user when it is not there yet; "" when it cannot be
// or is not the user's alone (someone else could then forge the old bytes).
QString ensureJournalFolder()
{
    const QString folder = journalFolder();
    if (folder.isEmpty())
        return QString();
    const QString state = QFileInfo(folder).absolutePath(); // .../karomat
    for (const QString &dir : {state, folder}) {
        const QByteArray name = QFile::encodeName(dir);
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST && !QDir().mkpath(dir))
            return QString();
        struct stat st;
        if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            return QString();
        if ((st.st_mode & 0077) != 0 && ::chmod(name.constData(), 0700) != 0)
            return QString();
    }
    return folder;
}

constexpr QByteArrayView JournalMagic("KRMJRNL2");
constexpr QByteArrayView FirstJournalMagic("KRMJRNL1"); // with a hash of the new bytes only
constexpr qsizetype JournalFixed = 8 + 4 + 8 + 8; // up to the path
constexpr qsizetype FirstJournalFixed = JournalFixed + 32;
constexpr qsizetype HashSize = 32;   // the first layout's SHA-256
constexpr qsizetype CheckSize = 4;   // CRC-32: it finds a journal cut short or with a changed
                                     // byte, and only the user can write where it lies

quint32 crc32Of(quint32 crc, QByteArrayView bytes)
{
    // zlib takes at most 4 GiB a call; no journal comes near that, but the type says uInt.
    while (!bytes.isEmpty()) {
        const qsizetype n = std::min<qsizetype>(bytes.size(), 1 << 30);
        crc = quint32(::crc32(crc, reinterpret_cast<const Bytef *>(bytes.data()), uInt(n)));
        bytes = bytes.sliced(n);
    }
    return crc;
}

// The journal's head (magic, sizes, path); the old bytes, the new pieces and the checksum
// follow it, written straight from where they are.
QByteArray journalHead(const QByteArray &canonical, qint64 oldSize, qint64 newSize)
{
    QByteArray out;
    out += JournalMagic;
    char number[8];
    qToLittleEndian<quint32>(quint32(canonical.size()), number);
    out.append(number, 4);
    qToLittleEndian<quint64>(quint64(oldSize), number);
    out.append(number, 8);
    qToLittleEndian<quint64>(quint64(newSize), number);
    out.append(number, 8);
    out += canonical;
    return out;
}

struct Journal {
    QByteArray path, old;
    std::optional<QByteArray> written; // the new bytes; a journal of the first layout has only
    QByteArray writtenHash;            // their hash
    qint64 writtenSize = 0;
};

// The journal's parts, or nothing when it is torn: cut short, or its checksum does not fit.
std::optional<Journal> parseJournal(const QByteArray &bytes)
{
    const bool first = bytes.startsWith(FirstJournalMagic);
    const qsizetype fixed = first ? FirstJournalFixed : JournalFixed;
    const qsizetype check = first ? HashSize : CheckSize;
    if (bytes.size() < fixed + check || !(first || bytes.startsWith(JournalMagic)))
        return std::nullopt;
    const char *d = bytes.constData();
    const quint64 pathSize = qFromLittleEndian<quint32>(d + 8);
    const quint64 oldSize = qFromLittleEndian<quint64>(d + 12);
    const quint64 newSize = qFromLittleEndian<quint64>(d + 20);
    const quint64 body = quint64(bytes.size() - fixed - check);
    if (pathSize > body || oldSize > body - pathSize || newSize > quint64(MaxDesignFileBytes)
        || body - pathSize - oldSize != (first ? 0 : newSize))
        return std::nullopt;
    const QByteArrayView all(bytes);
    const QByteArrayView covered = all.first(bytes.size() - check);
    if (first ? sha256(covered) != all.last(HashSize)
              : crc32Of(0, covered) != qFromLittleEndian<quint32>(all.last(CheckSize).data()))
        return std::nullopt;
    Journal j;
    j.writtenSize = qint64(newSize);
    j.path = all.sliced(fixed, qsizetype(pathSize)).toByteArray();
    j.old = all.sliced(fixed + qsizetype(pathSize), qsizetype(oldSize)).toByteArray();
    if (first)
        j.writtenHash = all.sliced(28, HashSize).toByteArray();
    else
        j.written = all.sliced(fixed + qsizetype(pathSize + oldSize), qsizetype(newSize)).toByteArray();
    return j;
}

// Whether folder is one saving would put a journal in: a folder (no link to one) of the
// user's own that nobody else may write.
bool isOwnPrivateFolder(const QString &folder)
{
    struct stat st;
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

void removeJournal(const QString &journal)
{
    ::unlink(QFile::encodeName(journal).constData());
    syncFolder(QFileInfo(journal).absolutePath());
}

NoticeHandler &noticeHandler()
{
    static NoticeHandler handler;
    return handler;
}

void tell(const QString &text)
{
    if (const NoticeHandler &handler = noticeHandler())
        handler(text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Moves a journal that no longer fits its file out of recover()'s way, keeping its bytes.
QString keepAside(const QString &journal)
{
    const QString base = journal.chopped(int(qstrlen(".journal")));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < 100; ++n) {
        const QString aside = base + QLatin1Char('.') + stamp + (n ? QStringLiteral("-%1").arg(n) : QString())
                              + QStringLiteral(".beiseite");
        // link + unlink rather than rename: an older copy of the same second is not replaced.
        if (::link(QFile::encodeName(journal).constData(), QFile::encodeName(aside).constData()) == 0) {
            removeJournal(journal);
            return aside;
        }
        if (errno != EEXIST)
            break;
    }
    return QString();
}

// Puts old back into the open file fd; 0, or why not.
int putBack(int fd, const QByteArray &old)
{
    if (const int e = writeAll(fd, old, 0))
        return e;
    if (::ftruncate(fd, off_t(old.size())) != 0)
        return errno;
    return syncFile(fd);
}

QString randomSuffix()
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
    return s;
}

const QString TemporaryMarker = QStringLiteral(".karomat-tmp-");

} // namespace

ReadResult readRegularFile(const QString &path, qint64 maxBytes)
{
    // Looked at before it is opened: opening a device can already do something.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return openFailed(errno, path);
    if (!S_ISREG(st.st_mode))
        return notRegular(st.st_mode, path);
    if (st.st_size > maxBytes)
        return tooLarge(maxBytes, path);
    // Not blocking: the file may have been swapped for a FIFO since.
    Fd fd(openFile(path, O_RDONLY | O_NONBLOCK));
    if (!fd.valid())
        return openFailed(errno, path);
    if (::fstat(fd.get(), &st) != 0)
        return openFailed(errno, path);
    if (!S_ISREG(st.st_mode))
        return notRegular(st.st_mode, path);
    if (st.st_size > maxBytes)
        return tooLarge(maxBytes, path);
    ReadResult r;
    if (const int e = readAll(fd.get(), st.st_size, maxBytes, r.bytes))
        return openFailed(e, path);
    if (r.bytes.size() > maxBytes)
        return tooLarge(maxBytes, path);
    r.status = ReadResult::Ok;
    return r;
}

QString canonicalOrAbsolute(const QString &target)
{
    const QFileInfo info(target);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A file that is not there: its folder may still be reached through links.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

QString resolveLinks(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    // realpath, not QFileInfo: that one gives a path even for a link in a circle.
    if (char *real = ::realpath(QFile::encodeName(path).constData(), nullptr)) {
        const QString resolved = QFile::decodeName(real);
        std::free(real);
        return resolved;
    }
    const int why = errno == ELOOP ? ELOOP : ENOENT;
    if (error)
        *error = errorText(why, why == ELOOP
                                    ? QStringLiteral("Die Verknüpfung führt im Kreis und wird nicht überschrieben: %1").arg(path)
                                    : QStringLiteral("Die Verknüpfung führt ins Leere und wird nicht überschrieben: %1").arg(path));
    return QString();
}

bool isTemporaryCopyName(const QString &name, const QString &fileName)
{
    const qsizetype prefix = 1 + fileName.size() + TemporaryMarker.size();
    if (name.size() != prefix + 6 || !name.startsWith(QLatin1Char('.'))
        || QStringView(name).sliced(1, fileName.size()) != fileName
        || QStringView(name).sliced(1 + fileName.size(), TemporaryMarker.size()) != TemporaryMarker)
        return false;
    const QStringView suffix = QStringView(name).sliced(prefix);
    return std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}

QString replaceWhole(const QString &path, const QByteArray &contents)
{
    return replaceWhole(path, QList<QByteArray>{contents});
}

struct ReplacingFile::Private {
    QString target, temporary, folder;
    Fd fd;
    std::optional<QFile> device;
    QString error;
    bool committed = false;

    QString fail(int why)
    {
        device.reset();
        fd.reset();
        if (!temporary.isEmpty())
            ::unlink(QFile::encodeName(temporary).constData());
        temporary.clear();
        error = saveError(why, target);
        return error;
    }
};

ReplacingFile::ReplacingFile(const QString &path) : d(std::make_unique<Private>())
{
    d->target = resolveLinks(path, &d->error);
    if (d->target.isEmpty())
        return;
    const QByteArray targetName = QFile::encodeName(d->target);
    struct stat st;
    const bool exists = ::lstat(targetName.constData(), &st) == 0;
    if (!exists && errno != ENOENT) {
        d->error = saveError(errno, d->target);
        return;
    }
    if (exists) {
        if (!S_ISREG(st.st_mode)) {
            const ReadResult why = notRegular(st.st_mode, d->target);
            d->error = errorText(why.errorNumber, why.error);
            return;
        }
        // Renaming over a write-protected file would bypass its protection.
        if (!(st.st_mode & S_IWUSR) || ::access(targetName.constData(), W_OK) != 0) {
            d->error = errorText(EACCES, QStringLiteral("Die Datei ist schreibgeschützt: %1").arg(d->target));
            return;
        }
    }

    const QFileInfo info(d->target);
    d->folder = info.absolutePath();
    for (int attempt = 0; attempt < 100 && !d->fd.valid(); ++attempt) {
        const QString candidate = d->folder + QStringLiteral("/.") + info.fileName() + TemporaryMarker + randomSuffix();
        // A new file gets the usual permissions; an old one's are set below.
        d->fd.reset(openFile(candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, exists ? 0600 : 0666));
        if (d->fd.valid())
            d->temporary = candidate;
        else if (errno != EEXIST) {
            d->error = saveError(errno, d->target);
            return;
        }
    }
    if (!d->fd.valid()) {
        d->error = saveError(EEXIST, d->target);
        return;
    }
    if (exists) {
        // Another owner's file stays theirs where we may say so (as root); its group stays
        // where we are a member of it, so a club's members keep their access. The bits after
        // that, as changing the owner or group clears some of them.
        if (::geteuid() == 0) {
            if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
                (void)!::fchown(d->fd.get(), st.st_uid, st.st_gid);
        } else if (st.st_gid != ::getegid()) {
            (void)!::fchown(d->fd.get(), uid_t(-1), st.st_gid);
        }
        if (::fchmod(d->fd.get(), st.st_mode & 07777) != 0)
            d->fail(errno);
    }
}

ReplacingFile::~ReplacingFile()
{
    if (!d->committed && !d->temporary.isEmpty()) {
        d->device.reset();
        d->fd.reset();
        ::unlink(QFile::encodeName(d->temporary).constData());
    }
}

const QString &ReplacingFile::error() const { return d->error; }

QIODevice *ReplacingFile::device()
{
    if (!d->error.isEmpty())
        return nullptr;
    if (!d->device) {
        d->device.emplace();
        if (!d->device->open(d->fd.get(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            d->fail(EIO);
            return nullptr;
        }
    }
    return &*d->device;
}

QString ReplacingFile::write(QByteArrayView bytes, qint64 offset)
{
    if (!d->error.isEmpty())
        return d->error;
    if (const int e = writeAll(d->fd.get(), bytes, off_t(offset)))
        return d->fail(e);
    return QString();
}

QString ReplacingFile::commit()
{
    if (!d->error.isEmpty())
        return d->error;
    if (d->device) {
        // A write the device only buffered may fail here: then nothing is put in place.
        const bool written = d->device->flush() && d->device->error() == QFileDevice::NoError;
        d->device.reset();
        if (!written)
            return d->fail(errno ? errno : EIO);
    }
    if (const int e = syncFile(d->fd.get()))
        return d->fail(e);
    if (const int e = d->fd.close())
        return d->fail(e);
    if (::rename(QFile::encodeName(d->temporary).constData(), QFile::encodeName(d->target).constData()) != 0)
        return d->fail(errno);
    d->committed = true;
    syncFolder(d->folder);
    return QString();
}

QString replaceWhole(const QString &path, const QList<QByteArray> &pieces)
{
    ReplacingFile file(path);
    qint64 offset = 0;
    for (const QByteArray &piece : pieces) {
        if (const QString error = file.write(piece, offset); !error.isEmpty())
            return error;
        offset += piece.size();
    }
    return file.commit();
}

QString journalFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        const QString home = QDir::homePath();
        if (home.isEmpty())
            return QString();
        base = home + QStringLiteral("/.local/state");
    }
    return QDir::cleanPath(base + QStringLiteral("/karomat/journal"));
}

namespace {
QString journalOf(const QString &canonical)
{
    const QString folder = journalFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + QString::fromLatin1(sha256(QFile::encodeName(canonical)).toHex().left(32))
           + QStringLiteral(".journal");
}
} // namespace

QString journalPath(const QString &path)
{
    const QString target = resolveLinks(path);
    return journalOf(canonicalOrAbsolute(target.isEmpty() ? path : target));
}

bool isCutOffWrite(QByteArrayView file, QByteArrayView old, QByteArrayView written)
{
    // The longest stretch of old bytes from the start, then of written ones, then old ones to
    // the end: a longer first stretch never hides a shorter one that would fit too.
    const auto matching = [&file](QByteArrayView with, qsizetype from) {
        const qsizetype end = std::min(file.size(), with.size());
        while (from < end && file[from] == with[from])
            ++from;
        return from;
    };
    const qsizetype oldPart = matching(old, 0);
    const qsizetype writtenPart = matching(written, oldPart);
    return matching(old, writtenPart) == file.size();
}

bool hasJournal(const QString &path)
{
    const QString target = resolveLinks(path);
    if (target.isEmpty())
        return false;
    const QString journal = journalOf(canonicalOrAbsolute(target));
    struct stat st;
    return !journal.isEmpty() && ::lstat(QFile::encodeName(journal).constData(), &st) == 0;
}

void setNoticeHandler(NoticeHandler handler) { noticeHandler() = std::move(handler); }

bool recover(const QString &path)
{
    const QString target = resolveLinks(path);
    if (target.isEmpty())
        return true;
    const QString canonical = canonicalOrAbsolute(target);
    const QString journal = journalOf(canonical);
    struct stat st;
    if (journal.isEmpty() || ::lstat(QFile::encodeName(journal).constData(), &st) != 0)
        return true; // the usual case: nothing was cut off

    // Only what the user alone can have written is applied: a journal planted in a folder
    // others may write, or reached through a link, could replace the file with anything.
    const QString folder = journalFolder();
    if (!isOwnPrivateFolder(QFileInfo(folder).absolutePath()) || !isOwnPrivateFolder(folder))
        return true;
    QByteArray bytes;
    {
        Fd j(openFile(journal, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
        if (!j.valid())
            return errno == ELOOP || errno == ENOENT; // a link is not applied, a missing one is gone
        if (::fstat(j.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
            || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return true;
        const qint64 limit = 2 * MaxDesignFileBytes + FirstJournalFixed + HashSize + 64 * 1024;
        if (readAll(j.get(), st.st_size, limit, bytes) != 0)
            return false;
    }
    const auto parsed = parseJournal(bytes);
    if (!parsed) {
        // Torn: it was cut off while it was written, before the file itself was touched.
        removeJournal(journal);
        return true;
    }
    if (parsed->path != QFile::encodeName(canonical))
        return true; // another file's, under the same name by chance: not ours to apply

    Fd fd(openFile(target, O_RDWR | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno != ENOENT)
            return false;
        removeJournal(journal); // the file was removed since: nothing to put back into
        return true;
    }
    if (::fstat(fd.get(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        removeJournal(journal);
        return true;
    }
    QByteArray now;
    if (readAll(fd.get(), st.st_size, MaxDesignFileBytes, now) != 0)
        return false;
    const bool whole = now == parsed->old
                       || (parsed->written ? now == *parsed->written
                                           : now.size() == parsed->writtenSize && sha256(now) == parsed->writtenHash);
    if (!whole) {
        if (!parsed->written || !isCutOffWrite(now, parsed->old, *parsed->written)) {
            // Changed since the save was cut off: by hand, or by a club mate whose save
            // finished. Putting the old bytes back would undo that.
            const QString aside = keepAside(journal);
            if (aside.isEmpty())
                return false;
            tell(QStringLiteral("Eine Speicherung in die Design-Datei %1 wurde abgebrochen, und die Datei wurde "
                                "seither geändert (von Hand oder von einem anderen Programm). Die Datei bleibt, wie "
                                "sie ist. Die Sicherung von damals liegt unter %2.")
                     .arg(target, aside));
            return true;
        }
        if (putBack(fd.get(), parsed->old) != 0)
            return false;
    }
    removeJournal(journal);
    return true;
}

QString replaceInPlace(const QString &path, const QByteArray &contents)
{
    QString error;
    const QString target = resolveLinks(path, &error);
    if (target.isEmpty())
        return error;
    if (!recover(target))
        return errorText(EAGAIN, QStringLiteral("Eine abgebrochene Speicherung kann noch nicht zurückgenommen werden: %1")
                                     .arg(target));
    const ReadResult read = readRegularFile(target);
    if (!read.ok())
        return errorText(read.errorNumber, read.error);
    return replaceInPlace(target, read.bytes, QList<QByteArray>{contents});
}

QString replaceInPlace(const QString &path, const QByteArray &old, const QList<QByteArray> &pieces)
{
    QString error;
    const QString target = resolveLinks(path, &error);
    if (target.isEmpty())
        return error;
    Fd fd(openFile(target, O_RDWR | O_NONBLOCK));
    if (!fd.valid())
        return saveError(errno, target);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return saveError(errno, target);
    if (!S_ISREG(st.st_mode)) {
        const ReadResult why = notRegular(st.st_mode, target);
        return errorText(why.errorNumber, why.error);
    }
    // The file must still be what the caller read, or the journal would put back other bytes.
    if (st.st_size != old.size())
        return errorText(EAGAIN, QStringLiteral("Die Datei wurde während des Speicherns geändert: %1").arg(target));
    qint64 newSize = 0;
    for (const QByteArray &piece : pieces)
        newSize += piece.size();

    // The old bytes are safe on the disk before the first byte of the file changes; the new
    // ones too, so that recovery can tell a cut-off write from a change made since.
    const QString folder = ensureJournalFolder();
    if (folder.isEmpty())
        return errorText(EACCES, QStringLiteral("Der eigene Ordner für die Sicherung beim Speichern fehlt oder gehört "
                                                "nicht Ihnen: %1")
                                     .arg(journalFolder()));
    const QString canonical = canonicalOrAbsolute(target);
    const QString journal = journalOf(canonical);
    {
        // Whatever lies under that name in the private folder (a journal recovery did not
        // accept) is replaced, not written into.
        ::unlink(QFile::encodeName(journal).constData());
        Fd j(openFile(journal, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
        int e = j.valid() ? 0 : errno;
        const QByteArray head = journalHead(QFile::encodeName(canonical), old.size(), newSize);
        quint32 crc = 0;
        off_t at = 0;
        const auto put = [&](QByteArrayView bytes) {
            if (!e)
                e = writeAll(j.get(), bytes, at);
            crc = crc32Of(crc, bytes);
            at += off_t(bytes.size());
        };
        put(head);
        put(old);
        for (const QByteArray &piece : pieces)
            put(piece);
        char check[CheckSize];
        qToLittleEndian<quint32>(crc, check);
        put(QByteArrayView(check, CheckSize));
        if (!e)
            e = syncFile(j.get());
        if (!e)
            e = j.close();
        if (e) {
            j.reset();
            ::unlink(QFile::encodeName(journal).constData());
            return errorText(e, QStringLiteral("Die Sicherung beim Speichern kann nicht angelegt werden (%1): %2")
                                    .arg(reason(e), journal));
        }
        syncFolder(folder);
    }

    int e = 0;
    off_t offset = 0;
    for (const QByteArray &piece : pieces) {
        if ((e = writeAll(fd.get(), piece, offset)))
            break;
        offset += off_t(piece.size());
    }
    if (!e && ::ftruncate(fd.get(), off_t(newSize)) != 0)
        e = errno;
    if (!e)
        e = syncFile(fd.get());
    // The journal goes once the file is whole again, new or old; otherwise it stays for
    // recover() to try once more.
    if (!e || putBack(fd.get(), old) == 0)
        removeJournal(journal);
    return e ? saveError(e, target) : QString();
}

FileLock::FileLock(FileLock &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // which releases the lock
}

FileLock lockFile(const QString &path, FileLock::Kind kind, int waitMs, QString *error)
{
    const QString target = resolveLinks(path);
    if (target.isEmpty())
        return FileLock();
    const QString folder = QFileInfo(target).absolutePath();
    const QByteArray targetName = QFile::encodeName(target);
    const int operation = (kind == FileLock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    QElapsedTimer waited;
    waited.start();
    for (int pause = 1;; pause = std::min(pause * 2, 10)) {
        // The file itself, or its folder while it is not there: whoever makes it holds that.
        bool onFolder = false;
        Fd fd(openFile(target, O_RDONLY | O_NONBLOCK));
        if (!fd.valid()) {
            if (errno != ENOENT)
                return FileLock();
            onFolder = true;
            fd.reset(openFile(folder, O_RDONLY | O_DIRECTORY));
            if (!fd.valid())
                return FileLock();
        }
        struct stat held;
        if (::fstat(fd.get(), &held) != 0 || !(onFolder ? S_ISDIR(held.st_mode) : S_ISREG(held.st_mode)))
            return FileLock();
        if (::flock(fd.get(), operation) == 0) {
            // A save that renamed a new file over the one locked, or made the file while we
            // waited on the folder, leaves a lock on something no longer in use: take the new one.
            struct stat now;
            const int found = ::stat(targetName.constData(), &now);
            if (onFolder ? found != 0 && errno == ENOENT
                         : found == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
                const int locked = fd.get();
                fd.release();
                return FileLock(locked);
            }
            continue;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return FileLock(); // a file system without locks: as before there were any
        if (waited.elapsed() >= waitMs) {
            if (error)
                *error = errorText(EWOULDBLOCK,
                                   QStringLiteral("Die Design-Datei wird gerade von einem anderen Programm gespeichert "
                                                  "und ist nach %1 Sekunden noch nicht frei. Bitte gleich noch einmal "
                                                  "versuchen: %2")
                                       .arg(waitMs / 1000)
                                       .arg(target));
            return FileLock();
        }
        ::usleep(useconds_t(pause) * 1000);
    }
}

bool canKeepGroup(const QString &path)
{
    const QString target = resolveLinks(path);
    struct stat st;
    if (target.isEmpty() || ::stat(QFile::encodeName(target).constData(), &st) != 0)
        return true; // nothing there to keep
    if (::geteuid() == 0 || st.st_gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int n = ::getgroups(count, groups.data());
    return n > 0 && std::find(groups.begin(), groups.begin() + n, st.st_gid) != groups.begin() + n;
}

} // namespace karomat::files
