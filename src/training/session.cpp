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

Session::Session(QList<SeriesItem> items) : m_items(std::move(items)) {}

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
    QString text = QStringLiteral("Letzter Versuch: ") + (a.made ? QStringLiteral("Treffer") : QStringLiteral("Fehler"));
    if (a.arrival)
        text += QStringLiteral(", Ankunft ") + shortDecimal(*a.arrival);
    return text;
}

QStringList summaryLines(const Session &session, const SummaryContext &context)
{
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
