#include "store/designfile.h"

#include "store/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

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

// Replaces the file with contents, or leaves it untouched and says why.
QString replaceFile(const QString &path, const QByteArray &contents)
{
    const QFileInfo info(path);
    if (info.isDir())
        return errorText(QFileDevice::OpenError, QStringLiteral("Der Pfad ist ein Ordner: ") + path);
    // Renaming over a write-protected file would bypass its protection.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return errorText(QFileDevice::PermissionsError,
                         QStringLiteral("Die Datei ist schreibgeschützt: ") + path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return errorText(file.error(), file.errorString());
    if (file.write(contents) != contents.size()) {
        const QString why = errorText(file.error(), file.errorString());
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return errorText(file.error(), file.errorString());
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
    QString error;
    const auto old = existingOrEmpty(path, error);
    if (!old)
        return error;
    return replaceFile(path, karomat::ini::writeValue(*old, section, key, value));
}

QString DeleteIniKey(const QString &section, const QString &key, const QString &path)
{
    QString error;
    const auto old = existingOrEmpty(path, error);
    if (!old)
        return error;
    const auto changed = karomat::ini::deleteKey(*old, section, key);
    if (!changed)
        return QString();
    return replaceFile(path, *changed);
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

} // namespace modIniFile
