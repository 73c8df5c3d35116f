#include "training/practicelog.h"

// First cut: the interface only; the database follows.
namespace karomat {

QString defaultPracticeLogPath() { return {}; }
QString designFingerprint(const QString &) { return {}; }
int Series::totalAttempts() const
{
    int n = 0;
    for (const SeriesItem &i : items)
        n += i.attempts;
    return n;
}
std::optional<double> Tally::rate() const
{
    return attempts > 0 ? std::optional<double>(double(makes) / attempts) : std::nullopt;
}
QString historyNote(const DesignHistory &) { return {}; }
SessionPosition sessionPosition(const Series &, const QList<Attempt> &) { return {}; }
QString rateText(const Tally &) { return {}; }
QString practiceAgeText(const Stats &) { return {}; }

struct PracticeLog::Impl {};
PracticeLog::PracticeLog() : d(std::make_unique<Impl>()) {}
PracticeLog::~PracticeLog() = default;
bool PracticeLog::open(const QString &) { return false; }
void PracticeLog::close() {}
bool PracticeLog::isOpen() const { return false; }
bool PracticeLog::readOnly() const { return true; }
QString PracticeLog::path() const { return {}; }
QString PracticeLog::message() const { return {}; }
QList<Series> PracticeLog::series() const { return {}; }
std::optional<Series> PracticeLog::seriesById(qint64) const { return {}; }
std::optional<Series> PracticeLog::seriesByName(const QString &) const { return {}; }
std::optional<qint64> PracticeLog::createSeries(const QString &, const QList<SeriesItem> &) { return {}; }
bool PracticeLog::renameSeries(qint64, const QString &) { return false; }
bool PracticeLog::setSeriesItems(qint64, const QList<SeriesItem> &) { return false; }
bool PracticeLog::deleteSeries(qint64) { return false; }
std::optional<qint64> PracticeLog::startSession(qint64, const QDateTime &) { return {}; }
bool PracticeLog::endSession(qint64, const QDateTime &) { return false; }
std::optional<Attempt> PracticeLog::recordAttempt(qint64, const NewAttempt &, const QDateTime &) { return {}; }
bool PracticeLog::undoLastAttempt(qint64) { return false; }
QList<Attempt> PracticeLog::sessionAttempts(qint64) const { return {}; }
Stats PracticeLog::designStats(const QString &, const QString &, const QDateTime &) const { return {}; }
Stats PracticeLog::seriesStats(qint64, const QDateTime &) const { return {}; }
std::optional<SeriesOverview> PracticeLog::seriesOverview(qint64, const QDateTime &) const { return {}; }
SessionSummary PracticeLog::sessionSummary(qint64) const { return {}; }
DesignHistory PracticeLog::designHistory(const QString &, const QString &, const std::optional<QString> &) const
{
    return {};
}
QString PracticeLog::csvHeader() { return QStringLiteral("Datum;Reihe;Banden;Design;Versuch;Treffer;Ankunft"); }
bool PracticeLog::writeCsv(FILE *) const { return false; }
QString PracticeLog::csvText() const { return {}; }
ImportResult PracticeLog::importCsv(const QString &) { return {}; }
int exportTrainingCsv(const QString &, FILE *, FILE *) { return 1; }
int importTrainingCsv(const QString &, const QString &, FILE *, FILE *) { return 1; }

} // namespace karomat
