#include "training/tablefit.h"

#include "base/numbers.h"
#include "diamond/diamond.h"
#include "store/designrecord.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace karomat {

namespace {
// The middle value; the mean of the two middle ones for an even count. Reorders values.
double median(QList<double> &values)
{
    const qsizetype n = values.size();
    const auto mid = values.begin() + n / 2;
    std::nth_element(values.begin(), mid, values.end());
    if (n % 2 == 1)
        return *mid;
    const double below = *std::max_element(values.begin(), mid);
    return (below + *mid) / 2;
}
} // namespace

std::optional<double> predictedArrival(const QString &record, const QString &section, const QLocale &locale)
{
    if (record.isEmpty())
        return std::nullopt;
    const diamond::Reading reading = diamond::readDesign(parseDesignRecord(record, section, locale), section);
    if (!reading.inSystem())
        return std::nullopt;
    return reading.sum();
}

TableFit fitResiduals(QList<double> residuals)
{
    TableFit fit;
    fit.shots = int(residuals.size());
    if (fit.shots < MinFitShots) {
        fit.reason = fit.shots == 0
                         ? QStringLiteral("Noch keine Stöße mit Ankunft auf diesem Tisch.")
                         : QStringLiteral("Zu wenige Stöße mit Ankunft: %1 von mindestens %2.").arg(fit.shots).arg(MinFitShots);
        return fit;
    }
    const double centre = median(residuals);
    for (double &r : residuals)
        r = std::abs(r - centre);
    fit.correction = centre;
    fit.spread = median(residuals);
    return fit;
}

TableFit fitTable(const QList<ArrivalGroup> &groups,
                  const std::function<QStringList(const QList<SeriesItem> &)> &storedRecords, const QLocale &locale)
{
    // Each design once, however many shapes and sessions its attempts span.
    QList<SeriesItem> designs;
    QHash<QPair<QString, QString>, int> index;
    for (const ArrivalGroup &g : groups) {
        const auto key = qMakePair(g.section, g.name);
        if (!index.contains(key)) {
            index.insert(key, int(designs.size()));
            designs.append({g.section, g.name, DefaultAttempts});
        }
    }
    const QStringList records = storedRecords && !designs.isEmpty() ? storedRecords(designs) : QStringList();
    QList<std::optional<double>> predicted(designs.size());
    QStringList fingerprints(designs.size());
    for (int i = 0; i < designs.size(); ++i) {
        const QString record = records.value(i);
        predicted[i] = predictedArrival(record, designs[i].section, locale);
        if (predicted[i])
            fingerprints[i] = designFingerprint(record);
    }

    QList<double> residuals;
    for (const ArrivalGroup &g : groups) {
        const int i = index.value(qMakePair(g.section, g.name));
        if (!predicted[i] || (!g.fingerprint.isEmpty() && g.fingerprint != fingerprints[i]))
            continue;
        for (double arrival : g.arrivals)
            residuals.append(arrival - *predicted[i]);
    }
    return fitResiduals(std::move(residuals));
}

QString correctionText(double correction)
{
    const QString text = decimalText(correction, 1);
    if (text.startsWith(QLatin1Char('-')))
        return QChar(0x2212) + text.mid(1);
    return text == QStringLiteral("0,0") ? text : QLatin1Char('+') + text;
}

QString fitText(const TableFit &fit)
{
    if (!fit.correction)
        return fit.reason;
    return QStringLiteral("%1 aus %2 Stößen (Streuung ±%3)")
        .arg(correctionText(*fit.correction))
        .arg(fit.shots)
        .arg(decimalText(fit.spread, 1));
}

bool worthOffering(const TableFit &fit, double current)
{
    return fit.correction && std::abs(takenCorrection(fit) - current) >= NoticeableDifference;
}

double takenCorrection(const TableFit &fit)
{
    const double rounded = fit.correction ? std::round(*fit.correction * 10) / 10 : 0;
    return rounded == 0 ? 0 : rounded; // never −0

}

} // namespace karomat
