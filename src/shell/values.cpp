#include "shell/values.h"

#include "base/numbers.h"
#include "diamond/diamond.h"
#include "store/designlibrary.h"
#include "store/designrecord.h"
#include "store/inifile.h"
#include "store/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

namespace karomat {

namespace {
// A settings file holds a few short lines; anything bigger is not one.
constexpr qint64 MaxSettingsBytes = 64 * 1024;
} // namespace

QString settingsFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Karomat/Karomat.conf");
}

TableSettings readTables(const QString &path)
{
    const files::ReadResult file = path.isEmpty() ? files::ReadResult{} : files::readRegularFile(path, MaxSettingsBytes);
    return readTableSettings(file.ok() ? file.bytes : QByteArray());
}

QString writeTables(const QString &path, const TableSettings &tables)
{
    if (path.isEmpty())
        return QStringLiteral("Es gibt keinen Ordner für die Einstellungen.");
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(folder);
    const files::ReadResult old = files::readRegularFile(path, MaxSettingsBytes);
    if (!old.ok() && old.status != files::ReadResult::Missing)
        return old.error;
    return files::replaceWhole(path, writeTableSettings(old.bytes, tables));
}

double readCorrection(const QString &path) { return readTables(path).currentCorrection(); }

QString writeCorrection(const QString &path, double correction)
{
    // The first write after an older Karomat moves its single correction over to a first table.
    TableSettings tables = readTables(path);
    tables.tables[tables.current].correction = correction;
    return writeTables(path, tables);
}

double storedCorrection() { return readCorrection(settingsFilePath()); }

QString storeCorrection(double correction) { return writeCorrection(settingsFilePath(), correction); }

QString valuesText(const QString &designPath, const QString &cushions, double correction, const QLocale &locale)
{
    QString text = diamond::csvHeader() + QLatin1Char('\n');
    for (const StoredDesign &d : DesignLibrary(designPath).designsFor(cushions)) {
        diamond::Reading reading;
        if (d.tooLong)
            reading.reason = TooLongNote;
        else
            reading = diamond::readDesign(parseDesignRecord(d.record, d.section, locale), d.section);
        text += diamond::csvLine(d.section, d.name, reading, correction) + QLatin1Char('\n');
    }
    return text;
}

int writeValues(const QString &designPath, const QString &cushions, double correction, const QLocale &locale,
                FILE *out)
{
    const QByteArray bytes = valuesText(designPath, cushions, correction, locale).toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out) == std::size_t(bytes.size())
                         && std::fflush(out) == 0;
    return written ? 0 : 1;
}

} // namespace karomat
