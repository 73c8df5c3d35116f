#include "training/session.h"

#include "base/numbers.h"

#include <cmath>

namespace karomat::training {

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

QString resultText(const SessionResult &r)
{
    return QStringLiteral("%1 von %2 (%3)").arg(r.makes).arg(r.attempts).arg(rateText(r.makes, r.attempts));
}

QString dateText(const QDate &date) { return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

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

std::optional<double> ratePercent(int makes, int attempts)
{
    if (attempts <= 0)
        return std::nullopt;
    return 100.0 * makes / attempts;
}

QString rateText(int makes, int attempts)
{
    const auto rate = ratePercent(makes, attempts);
    if (!rate)
        return QStringLiteral("–");
    return shortDecimal(*rate) + QStringLiteral(" %");
}

Session::Session(QList<PlayItem> items) : m_items(std::move(items)) {}

int Session::totalAttempts() const
{
    int n = 0;
    for (const PlayItem &item : m_items)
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
    const QList<PlayItem> &items = session.items();
    for (int i = 0; i < items.size(); ++i) {
        const int attempts = session.playedOf(i);
        QString line = QStringLiteral("%1. %2 (%3): ").arg(i + 1).arg(items[i].name, items[i].section);
        if (attempts == 0)
            line += QStringLiteral("nicht gespielt");
        else
            line += QStringLiteral("%1 von %2").arg(session.makesOf(i)).arg(attempts) + Dot
                    + rateText(session.makesOf(i), attempts);
        if (i < context.designTotals.size() && context.designTotals[i] && context.designTotals[i]->attempts > 0)
            line += QStringLiteral(" (insgesamt %1)").arg(resultText(*context.designTotals[i]));
        lines << line;
    }
    const int makes = session.makes(), played = session.playedCount();
    lines << QStringLiteral("Reihe: %1 von %2").arg(makes).arg(played) + Dot + rateText(makes, played);
    const auto rate = ratePercent(makes, played);
    if (context.previous && context.previous->attempts > 0) {
        QString line = QStringLiteral("Vorige Sitzung");
        if (context.previous->date.isValid())
            line += QStringLiteral(" (%1)").arg(dateText(context.previous->date));
        line += QStringLiteral(": ") + resultText(*context.previous);
        if (rate)
            line += QStringLiteral(", diesmal ") + pointsText(*rate - *ratePercent(context.previous->makes, context.previous->attempts));
        lines << line;
    }
    if (context.best && context.best->attempts > 0) {
        const double best = *ratePercent(context.best->makes, context.best->attempts);
        QString line = QStringLiteral("Beste Sitzung");
        if (context.best->date.isValid())
            line += QStringLiteral(" (%1)").arg(dateText(context.best->date));
        line += QStringLiteral(": ") + resultText(*context.best);
        if (rate && *rate > best)
            line += QStringLiteral(" – diesmal besser!");
        lines << line;
    } else if (played > 0) {
        lines << QStringLiteral("Die erste Sitzung dieser Reihe.");
    }
    return lines;
}

} // namespace karomat::training
