#include "store/designfile.h"

#include "store/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace modIniFile {

namespace {

// The file's bytes, or nullopt when it cannot be opened for reading (a folder cannot).
std::optional<QByteArray> readWhole(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QString errorText(int number, const QString &description)
{
    return QString::number(number) + QLatin1Char(' ') + description;
}

// Makes the rename that replaced a file in folder survive a power loss.
void syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

// Writes contents into the file itself: for a file that may be written in a folder that may
// not, where no copy can be made beside it. A write that fails puts the previous bytes back.
QString writeInPlace(const QString &path, const QByteArray &contents, const QByteArray &previous)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return errorText(file.error(), file.errorString());
    const auto writeAll = [&file](const QByteArray &bytes) {
        return file.seek(0) && file.write(bytes) == bytes.size() && file.resize(bytes.size());
    };
    if (writeAll(contents))
        return QString();
    const QString why = errorText(file.error(), file.errorString());
    writeAll(previous);
    return why;
}

// Replaces the file with contents, or leaves it as it was (previous) and says why.
QString replaceFile(const QString &path, const QByteArray &contents, const QByteArray &previous)
{
    const QFileInfo info(path);
    if (info.isDir())
        return errorText(QFileDevice::OpenError, QStringLiteral("Der Pfad ist ein Ordner: ") + path);
    // Renaming over a write-protected file would bypass its protection.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return errorText(QFileDevice::PermissionsError,
                         QStringLiteral("Die Datei ist schreibgeschützt: ") + path);
    if (info.exists() && info.isWritable() && !QFileInfo(info.absolutePath()).isWritable())
        return writeInPlace(path, contents, previous);
    QSaveFile file(path);
    // Unbuffered, every write reaches the system at once and a full disk shows up here; a
    // buffered save would fail in the flush inside commit() and still rename the short copy.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return errorText(file.error(), file.errorString());
    qsizetype done = 0;
    while (done < contents.size()) {
        // A short write is followed by one that reports why the rest did not fit.
        const qint64 n = file.write(contents.constData() + done, contents.size() - done);
        if (n <= 0) {
            const QString why = errorText(file.error(), file.errorString());
            file.cancelWriting();
            return why;
        }
        done += n;
    }
    if (!file.commit())
        return errorText(file.error(), file.errorString());
    syncFolder(info.absolutePath());
    return QString();
}

std::optional<QByteArray> existingOrEmpty(const QString &path, QString &error)
{
    if (!QFileInfo::exists(path))
        return QByteArray();
    auto bytes = readWhole(path);
    if (!bytes)
        error = errorText(QFileDevice::ReadError,
                          QStringLiteral("Die Datei kann nicht gelesen werden: ") + path);
    return bytes;
}

} // namespace

QString WriteIniValue(const QString &section, const QString &key, const QString &value,
                      const QString &path)
{
    if (const QString why = karomat::ini::refusal(section, key, value); !why.isEmpty())
        return errorText(EINVAL, why);
    QString error;
    const auto old = existingOrEmpty(path, error);
    if (!old)
        return error;
    return replaceFile(path, karomat::ini::writeValue(*old, section, key, value), *old);
}

QString WriteIniValues(const QList<karomat::ini::Entry> &entries, const QString &path)
{
    for (const karomat::ini::Entry &e : entries)
        if (const QString why = karomat::ini::refusal(e.section, e.key, e.value); !why.isEmpty())
            return errorText(EINVAL, why);
    QString error;
    const auto old = existingOrEmpty(path, error);
    if (!old)
        return error;
    return replaceFile(path, karomat::ini::writeValues(*old, entries), *old);
}

QList<bool> ContainsIniKeys(const QList<karomat::ini::Entry> &entries, const QString &path)
{
    const auto bytes = readWhole(path);
    if (!bytes)
        return QList<bool>(entries.size(), false);
    return karomat::ini::containsKeys(*bytes, entries);
}

QString DeleteIniKey(const QString &section, const QString &key, const QString &path)
{
    QString error;
    const auto old = existingOrEmpty(path, error);
    if (!old)
        return error;
    const auto changed = karomat::ini::deleteKey(*old, section, key);
    if (!changed)
        return errorText(ENOENT, QStringLiteral("Unter „%1“ ist kein Design „%2“ gespeichert.").arg(section, key));
    return replaceFile(path, *changed, *old);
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
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

Listing ReadDesignNames(const QString &path, const QString &cushionText)
{
    Listing listing;
    // Opening the file is the existence test; it is read in the same go.
    const auto bytes = readWhole(path);
    if (!bytes)
        return listing;
    listing.fileFound = true;
    listing.names = karomat::ini::listKeys(*bytes, QLatin1Char('[') + cushionText + QLatin1Char(']'));
    return listing;
}

int RemoveStaleCopies(const QString &path, int minAgeSeconds)
{
    const QFileInfo design(path);
    const QRegularExpression copyName(QLatin1Char('^') + QRegularExpression::escape(design.fileName())
                                      + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minAgeSeconds);
    int removed = 0;
    const QDir folder = design.absoluteDir();
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (copyName.match(entry.fileName()).hasMatch() && entry.lastModified().toUTC() < before
            && QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace modIniFile
