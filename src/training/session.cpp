#include "training/session.h"

#include "base/numbers.h"

#include <cmath>

namespace karomat {

namespace {
const QString Dot = QStringLiteral(" · ");

// One decimal at most, with a comma: 50, 66,7, 12,5.
QString shortDecimal(double v)
{
    QString text = decimalText(v, 1);
    if (text.endsWith(QLatin1String(",0")))
        text.chop(2);
    return text;
}

QString tallyText(const Tally &t)
{
    return QStringLiteral("%1 von %2 (%3)").arg(t.makes).arg(t.attempts).arg(percentText(t));
}

// "12 Punkte in 3 Versuchen"
QString pointsTallyText(const Tally &t)
{
    return pointsWord(t.points) + (t.attempts == 1 ? QStringLiteral(" in 1 Versuch") : QStringLiteral(" in %1 Versuchen").arg(t.attempts));
}

// "+0,8 Punkte je Versuch", "-1,5 Punkte je Versuch", "gleich"
QString perAttemptDifferenceText(double difference)
{
    const QString amount = decimalText(std::abs(difference), 1);
    if (amount == QLatin1String("0,0"))
        return QStringLiteral("gleich");
    return (difference > 0 ? QStringLiteral("+") : QStringLiteral("-")) + amount + QStringLiteral(" Punkte je Versuch");
}

// " (04.03.2025)", or nothing without a date.
QString dateText(const QDateTime &when)
{
    return when.isValid() ? QStringLiteral(" (%1)").arg(when.date().toString(QStringLiteral("dd.MM.yyyy"))) : QString();
}

std::optional<double> percent(const Tally &t)
{
    const auto rate = t.rate();
    return rate ? std::optional<double>(100 * *rate) : std::nullopt;
}

// "+20 Prozentpunkte", "-5,5 Prozentpunkte", "gleich"
QString pointsText(double difference)
{
    const QString amount = shortDecimal(std::abs(difference));
    if (amount == QLatin1String("0"))
        return QStringLiteral("gleich");
    return (difference > 0 ? QStringLiteral("+") : QStringLiteral("-")) + amount
           + (amount == QLatin1String("1") ? QStringLiteral(" Prozentpunkt") : QStringLiteral(" Prozentpunkte"));
}
} // namespace

ArrivalEntry parseArrival(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    const auto refused = [] {
        return ArrivalEntry{false, std::nullopt,
                            QStringLiteral("Die Ankunft ist ein Wert der grünen Skala von 0 bis 80, "
                                           "mit höchstens einer Stelle nach dem Komma, zum Beispiel 22,5.")};
    };
    if (checkNumberEntry(text, MinArrival, MaxArrival, 1) != NumberEntry::Acceptable)
        return refused();
    const std::optional<double> v = parseDecimal(text);
    if (!v)
        return refused();
    return {true, *v + 0.0, QString()}; // never -0
}

QString percentText(const Tally &tally)
{
    const auto rate = percent(tally);
    if (!rate)
        return QStringLiteral("–");
    return shortDecimal(*rate) + QStringLiteral(" %");
}

QString figureText(const Tally &tally, Counting counting)
{
    return countsPoints(counting) ? pointsPerAttemptText(tally) : percentText(tally);
}

QString shortFigureText(const Tally &tally, Counting counting)
{
    if (!countsPoints(counting))
        return percentText(tally);
    const auto p = tally.pointsPerAttempt();
    return p ? decimalText(*p, 1) : QStringLiteral("–");
}

Session::Session(QList<SeriesItem> items, Counting counting) : m_items(std::move(items)), m_counting(counting) {}

int Session::points() const
{
    int n = 0;
    for (const PlayedAttempt &a : m_played)
        n += a.points;
    return n;
}

int Session::pointsOf(int item) const
{
    int n = 0;
    for (const PlayedAttempt &a : m_played)
        n += a.item == item ? a.points : 0;
    return n;
}

Tally Session::tallyOf(int item) const { return {playedOf(item), makesOf(item), pointsOf(item)}; }

Tally Session::tally() const { return {playedCount(), makes(), points()}; }

bool Session::recordShot(const PinShot &shot, std::optional<double> arrival)
{
    const int item = currentItem();
    if (item < 0)
        return false;
    const FivePinsPoints p = fivePinsPoints(shot, m_counting);
    m_played.append({item, currentAttempt(), p.own > 0, arrival, shot, p.own, p.opponent});
    return true;
}

int Session::totalAttempts() const
{
    int n = 0;
    for (const SeriesItem &item : m_items)
        n += item.attempts;
    return n;
}

int Session::makes() const
{
    int n = 0;
    for (const PlayedAttempt &a : m_played)
        n += a.made ? 1 : 0;
    return n;
}

int Session::makesOf(int item) const
{
    int n = 0;
    for (const PlayedAttempt &a : m_played)
        n += a.item == item && a.made ? 1 : 0;
    return n;
}

int Session::playedOf(int item) const
{
    int n = 0;
    for (const PlayedAttempt &a : m_played)
        n += a.item == item ? 1 : 0;
    return n;
}

int Session::currentItem() const
{
    if (finished())
        return -1;
    int before = playedCount();
    for (int i = 0; i < m_items.size(); ++i) {
        if (before < m_items[i].attempts)
            return i;
        before -= m_items[i].attempts;
    }
    return -1;
}

int Session::currentAttempt() const
{
    const int item = currentItem();
    return item < 0 ? 0 : playedOf(item) + 1;
}

bool Session::record(bool made, std::optional<double> arrival)
{
    const int item = currentItem();
    if (item < 0)
        return false;
    m_played.append({item, currentAttempt(), made, arrival});
    return true;
}

std::optional<PlayedAttempt> Session::undo()
{
    if (m_endedEarly || m_played.isEmpty())
        return std::nullopt;
    return m_played.takeLast();
}

QString Session::statusText() const
{
    const int item = currentItem();
    if (item < 0)
        return m_endedEarly ? QStringLiteral("Reihe vorzeitig beendet") : QStringLiteral("Reihe beendet");
    return QStringLiteral("Design %1 von %2").arg(item + 1).arg(m_items.size()) + Dot + m_items[item].name + Dot
           + QStringLiteral("Versuch %1 von %2").arg(currentAttempt()).arg(m_items[item].attempts);
}

QString Session::makesText() const
{
    if (countsPoints(m_counting)) {
        // Short parts: the window keeps each on one line.
        const QString series = QStringLiteral("Reihe: ") + pointsTallyText(tally());
        const int item = currentItem();
        if (item < 0)
            return series;
        return QStringLiteral("Design: ") + pointsTallyText(tallyOf(item)) + Dot + series;
    }
    const QString series = QStringLiteral("%1 von %2 in der Reihe").arg(makes()).arg(playedCount());
    const int item = currentItem();
    if (item < 0)
        return QStringLiteral("Treffer: ") + series;
    return QStringLiteral("Treffer: %1 von %2 bei diesem Design").arg(makesOf(item)).arg(playedOf(item)) + Dot + series;
}

QString Session::lastText() const
{
    if (m_played.isEmpty())
        return QString();
    const PlayedAttempt &a = m_played.constLast();
    QString text = QStringLiteral("Letzter Versuch: ") + attemptText(a);
    if (a.arrival)
        text += QStringLiteral(", Ankunft ") + shortDecimal(*a.arrival);
    return text;
}

QString Session::attemptText(const PlayedAttempt &a) const
{
    if (countsPoints(m_counting))
        return shotText(a.shot.value_or(PinShot{}), m_counting);
    return a.made ? QStringLiteral("Treffer") : QStringLiteral("Fehler");
}

namespace {
// The summary of a points series: the points and the points per attempt, pooled.
QStringList pointsSummaryLines(const Session &session, const SummaryContext &context)
{
    const Counting counting = session.counting();
    QStringList lines;
    const QList<SeriesItem> &items = session.items();
    for (int i = 0; i < items.size(); ++i) {
        const Tally here = session.tallyOf(i);
        QString line = QStringLiteral("%1. %2 (%3): ").arg(i + 1).arg(items[i].name, items[i].section);
        if (here.attempts == 0)
            line += QStringLiteral("nicht gespielt");
        else
            line += pointsTallyText(here) + Dot + figureText(here, counting);
        if (i < context.designTotals.size() && context.designTotals[i].attempts > 0)
            line += QStringLiteral(" (insgesamt %1)").arg(figureText(context.designTotals[i], counting));
        lines << line;
    }
    const Tally total = session.tally();
    lines << QStringLiteral("Reihe: ") + pointsTallyText(total) + Dot + figureText(total, counting);
    const auto now = total.pointsPerAttempt();
    if (context.previous && context.previous->tally.attempts > 0) {
        QString line = QStringLiteral("Vorige Sitzung") + dateText(context.previous->started) + QStringLiteral(": ")
                       + figureText(context.previous->tally, counting);
        if (now)
            line += QStringLiteral(", diesmal ") + perAttemptDifferenceText(*now - *context.previous->tally.pointsPerAttempt());
        lines << line;
    }
    if (context.best && context.best->tally.attempts > 0) {
        QString line = QStringLiteral("Beste Sitzung") + dateText(context.best->started) + QStringLiteral(": ")
                       + figureText(context.best->tally, counting);
        // Compared as whole fractions: points per attempt shown alike may still differ.
        if (now && qint64(total.points) * context.best->tally.attempts > qint64(context.best->tally.points) * total.attempts)
            line += QStringLiteral(" – diesmal besser!");
        lines << line;
    } else if (total.attempts > 0) {
        lines << QStringLiteral("Die erste Sitzung dieser Reihe.");
    }
    return lines;
}
} // namespace

QStringList summaryLines(const Session &session, const SummaryContext &context)
{
    if (countsPoints(session.counting()))
        return pointsSummaryLines(session, context);
    QStringList lines;
    const QList<SeriesItem> &items = session.items();
    for (int i = 0; i < items.size(); ++i) {
        const Tally here{session.playedOf(i), session.makesOf(i)};
        QString line = QStringLiteral("%1. %2 (%3): ").arg(i + 1).arg(items[i].name, items[i].section);
        if (here.attempts == 0)
            line += QStringLiteral("nicht gespielt");
        else
            line += QStringLiteral("%1 von %2").arg(here.makes).arg(here.attempts) + Dot + percentText(here);
        if (i < context.designTotals.size() && context.designTotals[i].attempts > 0)
            line += QStringLiteral(" (insgesamt %1 von %2, %3)")
                        .arg(context.designTotals[i].makes)
                        .arg(context.designTotals[i].attempts)
                        .arg(percentText(context.designTotals[i]));
        lines << line;
    }
    const Tally total{session.playedCount(), session.makes()};
    lines << QStringLiteral("Reihe: %1 von %2").arg(total.makes).arg(total.attempts) + Dot + percentText(total);
    const auto rate = percent(total);
    if (context.previous && context.previous->tally.attempts > 0) {
        QString line = QStringLiteral("Vorige Sitzung") + dateText(context.previous->started) + QStringLiteral(": ")
                       + tallyText(context.previous->tally);
        if (rate)
            line += QStringLiteral(", diesmal ") + pointsText(*rate - *percent(context.previous->tally));
        lines << line;
    }
    if (context.best && context.best->tally.attempts > 0) {
        QString line = QStringLiteral("Beste Sitzung") + dateText(context.best->started) + QStringLiteral(": ")
                       + tallyText(context.best->tally);
        if (rate && *rate > *percent(context.best->tally))
            line += QStringLiteral(" – diesmal besser!");
        lines << line;
    } else if (total.attempts > 0) {
        lines << QStringLiteral("Die erste Sitzung dieser Reihe.");
    }
    return lines;
}

} // namespace karomat
