#include "shell/values.h"

#include "diamond/diamond.h"
#include "store/designlibrary.h"
#include "store/designrecord.h"

#include <QSettings>

namespace karomat {

namespace {
QSettings settings() { return QSettings(QStringLiteral("Karomat"), QStringLiteral("Karomat")); }
} // namespace

double storedCorrection()
{
    bool ok = false;
    const double value = settings().value(CorrectionKey, 0).toDouble(&ok);
    return ok ? value : 0;
}

void storeCorrection(double correction) { settings().setValue(CorrectionKey, correction); }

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
