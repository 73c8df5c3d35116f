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

QString correctionSection() { return CorrectionKey.section(QLatin1Char('/'), 0, 0); }
QString correctionName() { return CorrectionKey.section(QLatin1Char('/'), 1); }
} // namespace

QString settingsFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Karomat/Karomat.conf");
}

double readCorrection(const QString &path)
{
    if (path.isEmpty())
        return 0;
    const files::ReadResult file = files::readRegularFile(path, MaxSettingsBytes);
    if (!file.ok())
        return 0;
    const std::optional<QString> text = ini::readValue(file.bytes, correctionSection(), correctionName());
    if (!text)
        return 0;
    // As written ("-2.5", "1e+308"), or as a player may have typed it by hand ("-2,5").
    bool ok = false;
    const double written = text->trimmed().toDouble(&ok);
    const std::optional<double> value = ok ? std::optional<double>(written) : parseDecimal(*text);
    if (!value || !std::isfinite(*value) || std::abs(*value) > CorrectionLimit)
        return 0;
    return *value;
}

QString writeCorrection(const QString &path, double correction)
{
    if (path.isEmpty())
        return QStringLiteral("Es gibt keinen Ordner für die Einstellungen.");
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(folder);
    const files::ReadResult old = files::readRegularFile(path, MaxSettingsBytes);
    if (!old.ok() && old.status != files::ReadResult::Missing)
        return old.error;
    const QString value = QString::number(correction, 'g', QLocale::FloatingPointShortest);
    return files::replaceWhole(path, ini::writeValue(old.bytes, correctionSection(), correctionName(), value));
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
