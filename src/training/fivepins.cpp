#include "training/fivepins.h"

#include <QStringList>

namespace karomat {

namespace {

// Italian five-pins: an outer pin 2, the centre pin 4, the centre pin felled alone 10 (not 4);
// the red ball hit by the opponent's ball 3, by one's own ball after the opponent's 4.
constexpr int ItalianOuterPin = 2;
constexpr int ItalianCentrePin = 4;
constexpr int ItalianCentreAlone = 10;
constexpr int ItalianRedByOpponent = 3;
constexpr int ItalianRedByOwn = 4;

// The German Billard-Kegeln table as the clubs' rule sheets print it: by the number of pins
// felled, without and with a carom (here: the red ball hit, either way), with two exceptions
// that all the others outrank: the centre pin alone ("der Dicke") and the four outer pins with
// the centre pin standing ("der Kranz").
constexpr int GermanByCount[PinCount + 1] = {0, 2, 4, 6, 12, 36};
constexpr int GermanByCountCarom[PinCount + 1] = {4, 6, 12, 16, 20, 48};
constexpr int GermanCentreAlone = 10, GermanCentreAloneCarom = 14;
constexpr int GermanRing = 20, GermanRingCarom = 24;

// What the shot made, whoever it counts for.
int shotValue(const PinShot &shot, Counting counting)
{
    const int felled = shot.felledCount();
    const bool centre = shot.pin(CentrePin) != PinState::Standing;
    if (counting == Counting::FivePinsItalian) {
        int value = 0;
        if (felled == 1 && centre)
            value = ItalianCentreAlone;
        else
            value = (centre ? ItalianCentrePin : 0) + (felled - (centre ? 1 : 0)) * ItalianOuterPin;
        if (shot.red == RedBall::ByOpponentBall)
            value += ItalianRedByOpponent;
        else if (shot.red == RedBall::ByOwnBallAfter)
            value += ItalianRedByOwn;
        return value;
    }
    if (counting == Counting::FivePinsGerman) {
        const bool carom = shot.red != RedBall::NotHit;
        if (felled == 1 && centre)
            return carom ? GermanCentreAloneCarom : GermanCentreAlone;
        if (felled == PinCount - 1 && !centre)
            return carom ? GermanRingCarom : GermanRing;
        return carom ? GermanByCountCarom[felled] : GermanByCount[felled];
    }
    return 0;
}

QString pinList(const PinShot &shot, PinState state)
{
    QStringList numbers;
    for (int n = 1; n <= PinCount; ++n)
        if (shot.pin(n) == state)
            numbers << QString::number(n);
    if (numbers.isEmpty())
        return {};
    const QString last = numbers.takeLast();
    return QStringLiteral("Pin ") + (numbers.isEmpty() ? last : numbers.join(QStringLiteral(", ")) + QStringLiteral(" und ") + last);
}

} // namespace

QString countingName(Counting counting)
{
    switch (counting) {
    case Counting::FivePinsItalian:
        return QStringLiteral("Punkte (italienisch)");
    case Counting::FivePinsGerman:
        return QStringLiteral("Punkte (deutsch)");
    case Counting::Makes:
        break;
    }
    return QStringLiteral("Treffer");
}

bool countsPoints(Counting counting) { return counting != Counting::Makes; }

int countingCode(Counting counting) { return int(counting); }

std::optional<Counting> countingOfCode(int code)
{
    if (code < int(Counting::Makes) || code > int(Counting::FivePinsGerman))
        return std::nullopt;
    return Counting(code);
}

void PinShot::cyclePin(int number)
{
    if (number < 1 || number > PinCount)
        return;
    PinState &p = pins[size_t(number - 1)];
    p = p == PinState::Standing ? PinState::Felled : p == PinState::Felled ? PinState::FelledOwn : PinState::Standing;
}

void PinShot::cycleRed()
{
    red = red == RedBall::NotHit ? RedBall::ByOpponentBall
          : red == RedBall::ByOpponentBall ? RedBall::ByOwnBallAfter
                                           : RedBall::NotHit;
}

int PinShot::felledCount() const
{
    int n = 0;
    for (PinState p : pins)
        n += p != PinState::Standing ? 1 : 0;
    return n;
}

bool PinShot::foul() const
{
    for (PinState p : pins)
        if (p == PinState::FelledOwn)
            return true;
    return false;
}

bool PinShot::nothing() const { return felledCount() == 0 && red == RedBall::NotHit; }

FivePinsPoints fivePinsPoints(const PinShot &shot, Counting counting)
{
    // A pin felled by one's own ball makes the whole shot the opponent's: every pin felled in
    // it (by either ball) and the red ball count for the opponent, the player gets nothing.
    // Both tables treat a foul so, which keeps a fouled shot worth the same to either side.
    const int value = shotValue(shot, counting);
    if (shot.foul())
        return {0, value};
    return {value, 0};
}

QString shotCode(const PinShot &shot)
{
    const auto mark = [](bool own, bool felled) { return own ? QLatin1Char('e') : felled ? QLatin1Char('x') : QLatin1Char('-'); };
    QString code;
    for (PinState p : shot.pins)
        code += mark(p == PinState::FelledOwn, p == PinState::Felled);
    code += mark(shot.red == RedBall::ByOwnBallAfter, shot.red == RedBall::ByOpponentBall);
    return code;
}

std::optional<PinShot> shotOfCode(const QString &code)
{
    if (code.size() != PinCount + 1)
        return std::nullopt;
    PinShot shot;
    for (int i = 0; i <= PinCount; ++i) {
        const QChar c = code[i];
        if (c != QLatin1Char('-') && c != QLatin1Char('x') && c != QLatin1Char('e'))
            return std::nullopt;
        if (i < PinCount)
            shot.pins[size_t(i)] = c == QLatin1Char('x') ? PinState::Felled
                                   : c == QLatin1Char('e') ? PinState::FelledOwn
                                                           : PinState::Standing;
        else
            shot.red = c == QLatin1Char('x') ? RedBall::ByOpponentBall
                       : c == QLatin1Char('e') ? RedBall::ByOwnBallAfter
                                               : RedBall::NotHit;
    }
    return shot;
}

QString pointsWord(int points)
{
    return points == 1 ? QStringLiteral("1 Punkt") : QStringLiteral("%1 Punkte").arg(points);
}

QString shotText(const PinShot &shot, Counting counting)
{
    QStringList parts;
    const QString scored = pinList(shot, PinState::Felled);
    if (!scored.isEmpty())
        parts << (shot.felledCount() == 1 && shot.pin(CentrePin) == PinState::Felled ? scored + QStringLiteral(" allein") : scored);
    if (shot.red == RedBall::ByOpponentBall)
        parts << QStringLiteral("Rot");
    else if (shot.red == RedBall::ByOwnBallAfter)
        parts << QStringLiteral("Rot mit eigenem Ball");
    const QString own = pinList(shot, PinState::FelledOwn);
    if (!own.isEmpty())
        parts << QStringLiteral("eigener Ball: ") + own;
    const QString what = parts.isEmpty() ? QStringLiteral("nichts gefallen") : parts.join(QStringLiteral(", "));
    const FivePinsPoints points = fivePinsPoints(shot, counting);
    if (shot.foul())
        return what + QStringLiteral(" – Fehler: ") + pointsWord(points.opponent) + QStringLiteral(" für den Gegner");
    return what + QStringLiteral(": ") + pointsWord(points.own);
}

} // namespace karomat
