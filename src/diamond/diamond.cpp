#include "diamond/diamond.h"

#include "base/numbers.h"
#include "store/csv.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace karomat::diamond {

namespace {

using geometry::NoseBottom;
using geometry::NoseLeft;
using geometry::NoseRight;
using geometry::NoseTop;
// A reading this close beyond a scale's end still counts as the end: click noise, not a new value.
constexpr double ScaleSlack = 0.5;
constexpr double Tiny = 1e-9;

using geometry::Green;
using geometry::GreyBottom;
using geometry::GreyRight;
using geometry::Red;
using geometry::YellowBottom;
using geometry::YellowLeft;
using geometry::Tick;
using Ticks = std::span<const Tick>;

double between(const Tick &a, const Tick &b, double pos)
{
    return a.value + (pos - a.at) * (b.value - a.value) / (b.at - a.at);
}

// Linear between the ticks; beyond the ends continued from the last two ticks.
std::pair<double, bool> onScale(Ticks ticks, double pos)
{
    const std::size_t n = ticks.size();
    if (pos < ticks[0].at - ScaleSlack)
        return {between(ticks[0], ticks[1], pos), true};
    if (pos > ticks[n - 1].at + ScaleSlack)
        return {between(ticks[n - 2], ticks[n - 1], pos), true};
    pos = std::clamp(pos, ticks[0].at, ticks[n - 1].at);
    std::size_t i = 0;
    while (i + 2 < n && pos > ticks[i + 1].at)
        ++i;
    return {between(ticks[i], ticks[i + 1], pos), false};
}

// Where a value lies on a scale whose values rise along it; the scale's ends outside it.
double positionOf(Ticks ticks, double value)
{
    std::size_t i = 0;
    while (i + 2 < ticks.size() && value > ticks[i + 1].value)
        ++i;
    const Tick &a = ticks[i], &b = ticks[i + 1];
    return a.at + (value - a.value) * (b.at - a.at) / (b.value - a.value);
}

using Rails = unsigned; // a set of rails: a corner touches two
constexpr Rails Left = 1, Right = 2, Top = 4, Bottom = 8;

Rails railsAt(QPointF p)
{
    Rails r = 0;
    // The nearest nose line of each direction; the table is far wider than twice the reach.
    if (std::abs(p.x() - NoseLeft) <= CushionReach)
        r |= Left;
    else if (std::abs(p.x() - NoseRight) <= CushionReach)
        r |= Right;
    if (std::abs(p.y() - NoseTop) <= CushionReach)
        r |= Top;
    else if (std::abs(p.y() - NoseBottom) <= CushionReach)
        r |= Bottom;
    return r;
}

Rails mirroredRails(Rails r, bool h, bool v)
{
    if (h)
        r = (r & ~(Left | Right)) | (r & Left ? Right : 0u) | (r & Right ? Left : 0u);
    if (v)
        r = (r & ~(Top | Bottom)) | (r & Top ? Bottom : 0u) | (r & Bottom ? Top : 0u);
    return r;
}

QString number(double v, int decimals)
{
    return decimalText(v, decimals).replace(QLatin1Char('-'), QStringLiteral("\u2212"));
}

// Where on the rails a point lies, in diamonds (real table coordinates).
QString place(QPointF p, Rails r)
{
    static const QLocale German(QLocale::German);
    const auto diamonds = [](double d) { return German.toString(d, 'f', 1); };
    if ((r & (Left | Right)) && (r & (Top | Bottom)))
        return QStringLiteral("in der Ecke %1 %2")
            .arg(r & Top ? QStringLiteral("oben") : QStringLiteral("unten"),
                 r & Left ? QStringLiteral("links") : QStringLiteral("rechts"));
    if (r & (Left | Right))
        return QStringLiteral("%1 bei %2 Diamanten von oben")
            .arg(r & Left ? QStringLiteral("links") : QStringLiteral("rechts"),
                 diamonds((p.y() - NoseTop) / geometry::LongDiamond));
    return QStringLiteral("%1 bei %2 Diamanten von links")
        .arg(r & Top ? QStringLiteral("oben") : QStringLiteral("unten"),
             diamonds((p.x() - NoseLeft) / geometry::ShortDiamond));
}

QString where(Rails r)
{
    QStringList parts;
    if (r & Top)
        parts << QStringLiteral("oben");
    if (r & Bottom)
        parts << QStringLiteral("unten");
    if (r & Left)
        parts << QStringLiteral("links");
    if (r & Right)
        parts << QStringLiteral("rechts");
    return parts.join(QLatin1Char(' '));
}

struct Segment {
    QPointF a, b;
    QPointF dir() const { return b - a; }
};

// The point of the line through s at x (or y); nothing when the line runs along it.
std::optional<QPointF> atX(const Segment &s, double x)
{
    const QPointF d = s.dir();
    if (std::abs(d.x()) < Tiny)
        return std::nullopt;
    return QPointF(x, s.a.y() + (x - s.a.x()) * d.y() / d.x());
}

// S: the ray from origin along dir meets the right diamond line or the bottom one, whichever first.
std::optional<Value> readStart(QPointF origin, QPointF dir)
{
    double tRight = std::numeric_limits<double>::infinity(), tBottom = tRight;
    if (dir.x() > Tiny)
        tRight = (GreyRight.line - origin.x()) / dir.x();
    if (dir.y() > Tiny)
        tBottom = (GreyBottom.line - origin.y()) / dir.y();
    if (tRight < 0)
        tRight = std::numeric_limits<double>::infinity();
    if (tBottom < 0)
        tBottom = std::numeric_limits<double>::infinity();
    if (std::isinf(tRight) && std::isinf(tBottom))
        return std::nullopt;
    if (tRight <= tBottom)
        return readScale(GreyRight, GreyRight.pointAt(origin.y() + tRight * dir.y()));
    return readScale(GreyBottom, GreyBottom.pointAt(origin.x() + tBottom * dir.x()));
}

std::optional<Value> readAim(const Segment &first)
{
    const auto at = atX(first, Red.line);
    if (!at)
        return std::nullopt;
    return readScale(Red, *at);
}

// V: where the fourth segment, from the third cushion on, meets the left cushion or the bottom
// one. Only a segment that ends at one of them has a fourth cushion: most designs end at a ball.
std::optional<Value> readFourth(const Segment &s)
{
    const Rails end = railsAt(s.b);
    const QPointF d = s.dir();
    double tLeft = std::numeric_limits<double>::infinity(), tBottom = tLeft;
    if ((end & Left) && d.x() < -Tiny)
        tLeft = (YellowLeft.line - s.a.x()) / d.x();
    if ((end & Bottom) && d.y() > Tiny)
        tBottom = (YellowBottom.line - s.a.y()) / d.y();
    if (std::isinf(tLeft) && std::isinf(tBottom))
        return std::nullopt;
    if (tLeft <= tBottom)
        return readScale(YellowLeft, YellowLeft.pointAt(s.a.y() + tLeft * d.y()));
    return readScale(YellowBottom, YellowBottom.pointAt(s.a.x() + tBottom * d.x()));
}

QPointF mirrored(QPointF p, bool h, bool v)
{
    return {h ? geometry::MirrorX - p.x() : p.x(), v ? geometry::MirrorY - p.y() : p.y()};
}

QString reasonFewerCushions() { return QStringLiteral("Weniger als drei Banden"); }

QString reasonBeyondScales(const Reading &r)
{
    QStringList names;
    if (r.start && r.start->extrapolated)
        names << QStringLiteral("S");
    if (r.aim && r.aim->extrapolated)
        names << QStringLiteral("A");
    if (r.arrival && r.arrival->extrapolated)
        names << QStringLiteral("T");
    // V is no part of S − A = T: its label says "≈" by itself.
    if (names.isEmpty())
        return {};
    QString list = names.takeLast();
    if (!names.isEmpty())
        list = names.join(QStringLiteral(", ")) + QStringLiteral(" und ") + list;
    return list + QStringLiteral(" jenseits der Skala, geschätzt");
}

} // namespace

Value readScale(const geometry::Scale &scale, QPointF at)
{
    const auto [value, ex] = onScale(scale.ticks, scale.positionOf(at));
    return Value{value, at, ex};
}

std::optional<double> Reading::sum() const
{
    if (!start || !aim)
        return std::nullopt;
    return start->value - aim->value;
}

Reading readPath(const Lanes &lanes, int segmentCount, std::optional<QPointF> whiteBallCentre)
{
    Reading r;
    const int n = std::clamp(segmentCount, 0, int(lanes.size()));
    if (n < 3) {
        r.reason = reasonFewerCushions();
        return r;
    }
    std::array<Segment, 5> seg;
    for (int i = 0; i < n; ++i) {
        const Line &l = lanes[std::size_t(i)];
        if (!(l.x1 > 0 && l.y1 > 0 && l.x2 > 0 && l.y2 > 0)) {
            r.reason = QStringLiteral("Bahn %1 ist nicht gesetzt").arg(i + 1);
            return r;
        }
        seg[std::size_t(i)] = {QPointF(l.x1, l.y1), QPointF(l.x2, l.y2)};
        const QPointF d = seg[std::size_t(i)].dir();
        if (std::hypot(d.x(), d.y()) < 1) {
            r.reason = QStringLiteral("Bahn %1 hat keine Länge").arg(i + 1);
            return r;
        }
    }

    // The first three cushions: each segment's end, and the next one's start, on a common rail.
    // The fourth is no part of the sum; it only gives V where the fourth segment meets it.
    std::array<Rails, 5> cushion{};
    for (int i = 0; i + 1 < n && i < 3; ++i) {
        const Rails end = railsAt(seg[std::size_t(i)].b), next = railsAt(seg[std::size_t(i) + 1].a);
        if (!end) {
            r.reason = QStringLiteral("Ende von Bahn %1 liegt an keiner Bande").arg(i + 1);
            return r;
        }
        if (!next) {
            r.reason = QStringLiteral("Anfang von Bahn %1 liegt an keiner Bande").arg(i + 2);
            return r;
        }
        cushion[std::size_t(i)] = end & next;
        if (!cushion[std::size_t(i)]) {
            r.reason = QStringLiteral("Bahn %1 endet %2, Bahn %3 beginnt %4")
                           .arg(QString::number(i + 1), where(end), QString::number(i + 2), where(next));
            return r;
        }
    }
    if (n == 3)
        cushion[2] = railsAt(seg[2].b);
    if (!cushion[2]) {
        r.reason = reasonFewerCushions();
        return r;
    }

    // Bring the path to the standard shape: first cushion left, second at the top.
    if (!(cushion[0] & (Left | Right))) {
        r.reason = QStringLiteral("Erste Bande keine lange Bande (%1)").arg(place(seg[0].b, cushion[0]));
        return r;
    }
    r.mirroredH = !(cushion[0] & Left);
    const Rails second = mirroredRails(cushion[1], r.mirroredH, false);
    r.mirroredV = (second & Bottom) && !(second & Top);
    const bool h = r.mirroredH, v = r.mirroredV;
    for (int i = 0; i < n; ++i)
        seg[std::size_t(i)] = {mirrored(seg[std::size_t(i)].a, h, v), mirrored(seg[std::size_t(i)].b, h, v)};
    const auto real = [h, v](std::optional<Value> &value) {
        if (value)
            value->at = mirrored(value->at, h, v);
    };

    QPointF origin = seg[0].a;
    if (whiteBallCentre && whiteBallCentre->x() > NoseLeft && whiteBallCentre->x() < NoseRight) {
        // The ball's foot on the first segment's line, so the line itself stays what was drawn.
        const QPointF b = mirrored(*whiteBallCentre, h, v), d = seg[0].dir();
        const QPointF w = b - seg[0].a;
        origin = seg[0].a + d * (QPointF::dotProduct(w, d) / QPointF::dotProduct(d, d));
    }
    r.start = readStart(origin, -seg[0].dir());
    r.aim = readAim(seg[0]);
    if (seg[2].dir().x() > Tiny)
        r.arrival = readScale(Green, *atX(seg[2], Green.line));
    if (n >= 4)
        r.fourth = readFourth(seg[3]);
    real(r.start);
    real(r.aim);
    real(r.arrival);
    real(r.fourth);

    // Below 0 as the line shows it, to one decimal: S 30 − A 30 is 0, whatever the last bits say.
    const std::optional<double> sum = r.sum();
    const bool belowZero = sum && std::round(*sum * 10) < 0;
    if (!r.start)
        r.reason = QStringLiteral("S nicht ablesbar: der Weg zurück trifft keine Diamantlinie");
    else if (!r.aim)
        r.reason = QStringLiteral("A nicht ablesbar: die erste Bahn läuft parallel zur Bande");
    else if (!(mirroredRails(cushion[1], h, v) & Top)) {
        // After a long rail the ball meets either a short rail or, when S − A is below 0, the other long rail.
        const QString at = place(mirrored(seg[1].b, h, v), cushion[1]);
        r.reason = belowZero ? QStringLiteral("S − A < 0: zweite Bande ist die andere lange Bande (%1)").arg(at)
                             : QStringLiteral("Zweite Bande keine kurze Bande (%1)").arg(at);
    } else if (belowZero)
        r.reason = QStringLiteral("S − A < 0");
    else if (!r.arrival)
        r.reason = QStringLiteral("Dritte Bande nicht die andere lange Bande (%1)")
                       .arg(place(mirrored(seg[2].b, h, v), cushion[2]));
    else
        r.reason = reasonBeyondScales(r);
    return r;
}

QPointF diamondsOf(QPointF tablePoint)
{
    return {(tablePoint.x() - NoseLeft) / geometry::ShortDiamond, (tablePoint.y() - NoseTop) / geometry::LongDiamond};
}

QString diamondPlaceText(QPointF tablePoint)
{
    static const QLocale German(QLocale::German);
    const QPointF d = diamondsOf(tablePoint);
    // -0,0 for a point a hair left of the nose would read as a mistake.
    const auto one = [](double v) {
        const double r = std::round(v * 10) / 10;
        return German.toString(r == 0 ? 0.0 : r, 'f', 1).replace(German.negativeSign(), QStringLiteral("\u2212"));
    };
    return one(d.x()) + QStringLiteral(" / ") + one(d.y());
}

std::optional<QPointF> whiteBallCentre(const PiecePlaces &pieces)
{
    const QPointF p = pieces[0];
    if (std::abs(p.x() - geometry::homePlace(0).x()) < 0.5)
        return std::nullopt;
    return p + geometry::pieceSize(0) / 2;
}

Reading readDesign(const LoadedDesign &design, const QString &cushionText)
{
    Lanes lanes;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        const auto &f = design.lineFields[i];
        lanes[i] = Line{f[0].value_or(Unset), f[1].value_or(Unset), f[2].value_or(Unset), f[3].value_or(Unset)};
    }
    std::optional<QPointF> ball;
    if (design.pieceFields[0] && design.pieceFields[1]) {
        PiecePlaces pieces{};
        pieces[0] = QPointF(*design.pieceFields[1], *design.pieceFields[0]);
        ball = whiteBallCentre(pieces);
    }
    return readPath(lanes, segmentCountFor(cushionText), ball);
}

std::optional<Aim> findAim(QPointF ball, double wantedArrival, double correction, QString *why)
{
    const auto fail = [why](const QString &text) -> std::optional<Aim> {
        if (why)
            *why = text;
        return std::nullopt;
    };
    if (!(ball.x() > NoseLeft && ball.x() < NoseRight && ball.y() > NoseTop && ball.y() < NoseBottom))
        return fail(QStringLiteral("Der weiße Ball liegt nicht auf der Spielfläche"));
    if (wantedArrival < Green.ticks.front().value || wantedArrival > Green.ticks.back().value)
        return fail(QStringLiteral("Ankunft außerhalb der Skala (%1 bis %2)")
                        .arg(Green.ticks.front().value)
                        .arg(Green.ticks.back().value));

    // S − A + correction − wanted for an aim point at y; nothing where S is off its scale.
    struct Sample {
        double y, miss;
        Value start;
        double aim;
    };
    const auto sample = [&](double y) -> std::optional<Sample> {
        const QPointF aimPoint = Red.pointAt(y);
        const auto s = readStart(ball, ball - aimPoint);
        if (!s || s->extrapolated)
            return std::nullopt;
        const double a = onScale(Red.ticks, y).first;
        return Sample{y, s->value - a + correction - wantedArrival, *s, a};
    };
    const auto found = [&](const Sample &s) {
        const QPointF aimPoint = Red.pointAt(s.y);
        const double t = (NoseLeft - ball.x()) / (aimPoint.x() - ball.x());
        Aim aim;
        aim.aimPoint = aimPoint;
        aim.cushionPoint = ball + (aimPoint - ball) * t;
        aim.startPoint = s.start.at;
        aim.arrivalPoint = Green.pointAt(positionOf(Green.ticks, wantedArrival));
        aim.start = s.start.value;
        aim.aim = s.aim;
        aim.arrival = wantedArrival;
        return aim;
    };

    // A fine scan, then bisection of the first sign change: S − A need not be strictly monotonic.
    constexpr double Step = 0.25;
    std::optional<Sample> previous;
    for (double y = Red.ticks.front().at; y <= Red.ticks.back().at + Tiny; y += Step) {
        const auto current = sample(y);
        if (current && current->miss == 0)
            return found(*current);
        if (current && previous && (previous->miss < 0) != (current->miss < 0)) {
            Sample lo = *previous, hi = *current;
            for (int i = 0; i < 60; ++i) {
                const auto mid = sample((lo.y + hi.y) / 2);
                if (!mid)
                    break;
                ((mid->miss < 0) == (lo.miss < 0) ? lo : hi) = *mid;
            }
            return found(std::abs(lo.miss) <= std::abs(hi.miss) ? lo : hi);
        }
        previous = current;
    }
    return fail(QStringLiteral("Von dieser Ballposition führt keine Linie zu dieser Ankunft"));
}

QString valueText(const Value &value)
{
    double v = std::round(value.value * 10) / 10;
    if (v == 0)
        v = 0; // no "−0"
    const QString text = number(v, v == std::round(v) ? 0 : 1);
    return value.extrapolated ? QStringLiteral("≈ ") + text : text;
}

QString readingLine(const Reading &reading, double correction)
{
    const auto text = [](double v) { return valueText(Value{v, {}, false}); };
    QString values;
    if (reading.start && reading.aim)
        values = QStringLiteral("S %1 − A %2").arg(valueText(*reading.start), valueText(*reading.aim));
    if (!reading.inSystem())
        return values.isEmpty() ? reading.reason : values + QStringLiteral(" · ") + reading.reason;

    const double sum = *reading.sum();
    QString line = values + QStringLiteral(" = ") + text(sum);
    if (correction != 0) {
        const QString c = text(std::abs(correction));
        line += QStringLiteral(" (%1%2) %3").arg(correction > 0 ? QStringLiteral("+") : QStringLiteral("−"), c,
                                                 text(sum + correction));
    }
    if (reading.arrival)
        line += QStringLiteral(" · gezeichnet ") + valueText(*reading.arrival);
    return line;
}

QString csvHeader() { return QStringLiteral("Banden;Name;S;A;S-A;Korrektur;Soll;T;V;Hinweis"); }

namespace {
// One decimal, a decimal comma and a plain "-": spreadsheets read it as a number.
QString csvNumber(std::optional<double> v)
{
    if (!v)
        return {};
    return decimalText(std::round(*v * 10) / 10, 1);
}

std::optional<double> valueOf(const std::optional<Value> &v)
{
    return v ? std::optional<double>(v->value) : std::nullopt;
}
} // namespace

QString csvLine(const QString &cushions, const QString &name, const Reading &reading, double correction)
{
    std::optional<double> sum, predicted;
    QString note = reading.reason;
    if (reading.inSystem()) {
        sum = *reading.sum();
        predicted = *sum + correction;
        // The number column has no room for "≈".
        if (reading.fourth && reading.fourth->extrapolated)
            note = QStringLiteral("V jenseits der Skala, geschätzt");
    }
    const QStringList fields{csv::textCell(cushions),
                             csv::textCell(name),
                             csvNumber(valueOf(reading.start)),
                             csvNumber(valueOf(reading.aim)),
                             csvNumber(sum),
                             csvNumber(correction),
                             csvNumber(predicted),
                             csvNumber(valueOf(reading.arrival)),
                             csvNumber(valueOf(reading.fourth)),
                             csv::textCell(note)};
    return fields.join(QLatin1Char(';'));
}

} // namespace karomat::diamond
