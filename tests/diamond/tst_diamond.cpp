/*
 * Checks the reading and aiming functions of a diamond system for billiards, in which S − A = T
 * ties the scale values of a path together. Small geometry helpers build paths from scale points,
 * reflect them off the cushion noses and mirror them across the table. The test slots hand such
 * lanes to readPath and compare the values, label points, reason and text lines of the Reading, or
 * run findAim and read the line it found back through readPath. A slot with the suffix _data fills
 * the rows for the slot of the same name. The slots share only constants, so none needs another to
 * have run before it.
 */
#include "diamond/diamond.h"
#include "support/paths.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>
#include <cmath>

using namespace karomat;
using namespace karomat::test;
using namespace karomat::diamond;

// Lets QTest::addColumn and QFETCH carry Lanes as a column type. The macro has to stand at global
// scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(karomat::Lanes)

namespace {
// Centre of the ball in the worked example, in table pixels. ballCentre and storedDesign arrive at
// the same point from a stored piece position.
const QPointF WorkedBall(250, 480);
// What readingLine gives for the worked path with a correction of 0; rows that change only the
// fourth or fifth segment expect this same text.
const QString WorkedLine = QStringLiteral("S 50 − A 30 = 20 · gezeichnet 20");

// The noses lie at x 41 and 303 and at y 24 and 543. Subtracting from 344 = 41 + 303 and 567 = 24
// + 543 therefore swaps opposite noses exactly, and mirroring twice gives the point back.
QPointF mirrorPoint(QPointF p, bool h, bool v) { return {h ? 344 - p.x() : p.x(), v ? 567 - p.y() : p.y()}; }

// Works on its own copy of the lanes, so a caller can mirror one standard path into several
// orientations. Start and end of a lane are mirrored but not exchanged, which keeps the direction
// of travel.
Lanes mirrored(Lanes lanes, bool h, bool v)
{
    for (Line &l : lanes) {
        // A lane that is not set is marked in x1 and must stay as it is: mirrored horizontally,
        // the marker would become 344 minus itself and the lane would look like a set one.
        if (l.x1 == Unset)
            continue;
        const QPointF a = mirrorPoint({l.x1, l.y1}, h, v), b = mirrorPoint({l.x2, l.y2}, h, v);
        l = Line{float(a.x()), float(a.y()), float(b.x()), float(b.y())};
    }
    return lanes;
}

// Where a ball from p along d first meets a cushion nose.
QPointF bounce(QPointF p, QPointF d)
{
    // Starts larger than any distance on the table, in multiples of d, so that the nearest nose
    // ahead replaces it. From (41, 169.6) along (283, −401) the right nose is at t 0.93 and the
    // top one at 0.36, so the path meets the top at x 143.7.
    double t = 1e9;
    // Only the nose that d points towards is tested. This avoids dividing by a zero component, and
    // a start point lying on a nose is not taken for its own hit as long as d leads away from it.
    if (d.x() < 0)
        t = std::min(t, (41 - p.x()) / d.x());
    if (d.x() > 0)
        t = std::min(t, (303 - p.x()) / d.x());
    if (d.y() < 0)
        t = std::min(t, (24 - p.y()) / d.y());
    if (d.y() > 0)
        t = std::min(t, (543 - p.y()) / d.y());
    return p + d * t;
}

// A path of the system built from its scale points: the ball on the line from the S point through
// the A point, the first cushion where that line meets the left nose, reflected up to the top, from
// there through the T point, reflected off the right rail to the fourth cushion.
Lanes systemPath(QPointF s, QPointF a, QPointF t, QPointF *ball)
{
    *ball = s + (a - s) * 0.3;
    // Must have a negative x, with S to the right of A, for the path to run to the left nose. The
    // ball set above lies 30 % of the way from S to A: for S 50 at (313, 555) and A 20 at (30,
    // 154) that is (228.1, 434.7).
    const QPointF d = a - s;
    const QPointF first = s + d * ((41 - s.x()) / d.x());
    // Reflection off a long rail turns only the x component round. In the example the path leaves
    // the left nose at y 169.6 and reaches the top at x 143.7.
    const QPointF second = bounce(first, {-d.x(), d.y()});
    // The third point is taken from the T scale and not from the reflection at the top, so T can
    // be set without regard to S and A. The green scale's line is the right nose itself, hence x
    // 303.
    const QPointF third(303, t.y());
    // Leaves the right rail with x reversed and y kept. With T at (303, 219) the left nose comes
    // just before the bottom one, at about y 539.8.
    const QPointF fourth = bounce(third, {-(third - second).x(), (third - second).y()});
    return path({*ball, first, second, third, fourth});
}

// The point on the segment's line, continued past its end, whose x lies dx further on (negative:
// short of the end).
QPointF along(QPointF from, QPointF to, double dx)
{
    // Scaled so that its x component is 1 or −1, which makes dx a count of horizontal pixels and
    // not a length along the line. From (250, 480) to (41, 232) it is about (−1, −1.19). The
    // segment must not be vertical, or this divides by zero.
    const QPointF u = (to - from) / std::abs((to - from).x());
    return to + u * dx;
}

void compareValue(const std::optional<Value> &v, double expected, const char *name)
{
    // Has to come before the next check: on failure the macro returns from this helper, so the
    // empty optional is not dereferenced there.
    QVERIFY2(v.has_value(), name);
    QVERIFY2(std::abs(v->value - expected) < 0.05,
             qPrintable(QStringLiteral("%1 %2, expected %3").arg(QLatin1String(name)).arg(v->value).arg(expected)));
}

// Compares places to a hundredth of a pixel, which leaves room for the rounding of coordinates
// that have passed through the float fields of a Line.
bool near(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()) < 0.01; }

// A path whose first cushion at (41, 255) lies on the line to S 100 at (71, 555), so S is
// extrapolated from the ticks 80 (x 139) and 90 (x 105) to exactly 100.
const Lanes BeyondStart = path({{62, 465}, {41, 255}, {120, 24}, {303, 219}});

// On the line from S 30 at (313, 284) through A 30 at (30, 219), halfway and near the left nose
// (points a float holds exactly).
const QPointF SEqualsABall(171.5, 251.5), SEqualsAFirst(38.84375, 221.03125);
} // namespace

// Each private slot is run by Qt Test as a test function, once per row where a matching _data slot
// exists. QVERIFY and QCOMPARE leave the slot at the first failure, so a check that an optional
// has a value also guards the lines after it.
class TestDiamond : public QObject {
    Q_OBJECT
private slots:
    void workedExample()
    {
        // The count is the number of segments to read, here the one from the ball and the three
        // that follow the cushions.
        const Reading r = readPath(Worked, 4, WorkedBall);
        QCOMPARE(r.reason, QString());
        // The line from (250, 480) through (41, 232) falls 1.187 pixels per pixel of x. It meets x
        // 313 at y 554.8, just short of the tick 50 at 555, so S is about 49.98 and needs the
        // tolerance.
        compareValue(r.start, 50, "S");
        compareValue(r.aim, 30, "A");
        compareValue(r.arrival, 20, "T");
        compareValue(r.fourth, 20, "V");
        QVERIFY(!r.mirroredH && !r.mirroredV);
        QVERIFY(std::abs(*r.sum() - 20) < 0.05);
        QVERIFY(!r.start->extrapolated && !r.aim->extrapolated && !r.arrival->extrapolated && !r.fourth->extrapolated);
        // The label points lie on the scales' lines.
        QCOMPARE(r.start->at.x(), 313.0);
        // The lines of S and A lie outside the noses, at x 313 against 303 and at x 30 against 41.
        // Their label points are therefore found by extending the first segment both ways, not by
        // taking the segment's ends.
        QCOMPARE(r.aim->at.x(), 30.0);
        QCOMPARE(r.arrival->at, QPointF(303, 154));
        // The fourth segment ends exactly in the bottom left corner, which belongs to the left and
        // to the bottom cushion; V is 20 there.
        QVERIFY(near(r.fourth->at, QPointF(41, 543)));
    }

    // Paths of the system built from S and A, in all four orientations: the same values, and
    // label points at the mirror images of the standard shot's.
    void systemExamples_data()
    {
        QTest::addColumn<QPointF>("s");
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("t");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("aim");
        QTest::addColumn<double>("arrival");
        QTest::addColumn<bool>("h");
        QTest::addColumn<bool>("v");
        // One standard shot: the three scale points that systemPath builds from, and the values
        // that readPath has to find at them. S may lie on the right scale (x 313) or on the bottom
        // one (y 555).
        struct Example {
            const char *name;
            QPointF s, a, t;
            double start, aim, arrival;
        };
        // The points between ticks follow from the spacing of the scales. A 7,5 lies at 24 + 7.5 ×
        // 6.5 = 72.75, and T 27,5 at 154 + 48.75 = 202.75, with 65 pixels for ten units on both.
        const Example examples[] = {
            {"50 − 20 = 30", {313, 555}, {30, 154}, {303, 219}, 50, 20, 30},
            {"45 − 20 = 25", {313, 479}, {30, 154}, {303, 186.5}, 45, 20, 25},
            {"40 − 10 = 30", {313, 414}, {30, 89}, {303, 219}, 40, 10, 30},
            {"35 − 7,5 = 27,5", {313, 349}, {30, 72.75}, {303, 202.75}, 35, 7.5, 27.5},
            {"70 − 40 = 30 (S unten)", {172, 555}, {30, 284}, {303, 219}, 70, 40, 30},
            {"60 − 40 = 20", {236, 555}, {30, 284}, {303, 154}, 60, 40, 20},
        };
        for (const Example &e : examples)
            for (const int m : {0, 1, 2, 3}) {
                // The index is the same m that the row splits into flags: bit 0 mirrors
                // horizontally and bit 1 vertically, so 3 does both. The order of the suffixes
                // must follow those bits.
                const char *suffix[] = {"", " waagerecht gespiegelt", " senkrecht gespiegelt", " doppelt gespiegelt"};
                QTest::newRow(qPrintable(QLatin1String(e.name) + QLatin1String(suffix[m])))
                    << e.s << e.a << e.t << e.start << e.aim << e.arrival << bool(m & 1) << bool(m & 2);
            }
    }
    void systemExamples()
    {
        QFETCH(QPointF, s);
        QFETCH(QPointF, a);
        QFETCH(QPointF, t);
        QFETCH(double, start);
        QFETCH(double, aim);
        QFETCH(double, arrival);
        QFETCH(bool, h);
        QFETCH(bool, v);
        QPointF ball;
        const Lanes standard = systemPath(s, a, t, &ball);
        // The ball has to be mirrored along with the lanes, or it would no longer lie on the first
        // segment's line.
        const Reading r = readPath(mirrored(standard, h, v), 4, mirrorPoint(ball, h, v));
        QCOMPARE(r.reason, QString());
        // readPath is not told the orientation. It has to work it out from the lanes alone and
        // report it in these two flags.
        QCOMPARE(r.mirroredH, h);
        QCOMPARE(r.mirroredV, v);
        compareValue(r.start, start, "S");
        compareValue(r.aim, aim, "A");
        compareValue(r.arrival, arrival, "T");
        QVERIFY(std::abs(*r.sum() - arrival) < 0.05);
        QVERIFY(r.fourth.has_value());
        // Taken from the unmirrored path, since systemPath returns the ball but not the cushion
        // points. The end of lane 3 is the fourth cushion.
        const QPointF fourth(standard[3].x2, standard[3].y2);
        QVERIFY2(near(r.fourth->at, mirrorPoint(fourth, h, v)),
                 qPrintable(QStringLiteral("%1, %2").arg(r.fourth->at.x()).arg(r.fourth->at.y())));
        // The label points must come back in the orientation of the path that was passed in. S at
        // (313, 555), for example, is expected at (31, 12) when both flags are set.
        QVERIFY(near(r.start->at, mirrorPoint(s, h, v)));
        QVERIFY(near(r.aim->at, mirrorPoint(a, h, v)));
        QVERIFY(near(r.arrival->at, mirrorPoint(t, h, v)));
        // Without the ball the first segment's start serves: the same line, the same values.
        const Reading noBall = readPath(mirrored(standard, h, v), 4, std::nullopt);
        QCOMPARE(noBall.start->value, r.start->value);
    }

    // Values are read on the lines: ends clicked short of or past the cushion change nothing,
    // unless they lie further than the reach from every cushion.
    // Every tick of every scale, read off a path whose line runs through it.
    void scales_data()
    {
        QTest::addColumn<char>("scale");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<double>("value");
        // Makes one row per tick. With alongX the position runs along x and fixed is the y of the
        // scale's line, otherwise the other way round, so one helper serves vertical and
        // horizontal scales.
        const auto ticks = [](const char *name, char scale, bool alongX, double fixed,
                              std::initializer_list<std::pair<double, double>> list) {
            for (const auto &[pos, value] : list)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(value)))
                    << scale << (alongX ? QPointF(pos, fixed) : QPointF(fixed, pos)) << value;
        };
        // The last pair of each list lies halfway between two ticks and checks interpolation: y
        // 251.5 is midway between 25 at 219 and 30 at 284, so 27.5. The steps are uneven, 32.5
        // pixels for the first ten units of S and 65 for each five from 89 to 479, so a value must
        // come from its two neighbouring ticks.
        ticks("S rechts", 'S', false, 313, {{24, 0}, {56.5, 10}, {89, 15}, {154, 20}, {219, 25}, {284, 30},
                                            {349, 35}, {414, 40}, {479, 45}, {555, 50}, {251.5, 27.5}});
        ticks("S unten", 'S', true, 555, {{236, 60}, {172, 70}, {139, 80}, {105, 90}, {155.5, 75}});
        // The spacing changes at 50: up to there ten units take 65 pixels, beyond it 32.5. On the
        // green scale below the same change comes at 40.
        ticks("A", 'A', false, 30, {{24, 0}, {89, 10}, {154, 20}, {219, 30}, {284, 40}, {349, 50}, {381.5, 60},
                                    {414, 70}, {446.5, 80}, {479, 90}, {365.25, 55}});
        ticks("T", 'T', false, 303, {{24, 0}, {89, 10}, {154, 20}, {219, 30}, {284, 40}, {316.5, 50}, {349, 60},
                                     {381.5, 70}, {414, 80}, {300.25, 45}});
        ticks("V links", 'V', false, 41, {{414, 0}, {479, 10}, {446.5, 5}});
        ticks("V unten", 'V', true, 543, {{41, 20}, {105, 30}, {150, 40}, {172, 50}, {194, 60}, {215, 70},
                                          {236, 80}, {127.5, 35}});
    }
    void scales()
    {
        QFETCH(char, scale);
        QFETCH(QPointF, at);
        QFETCH(double, value);
        // The points of the worked example serve as defaults. Each branch below moves just the one
        // point that brings the wanted tick onto its segment's line.
        QPointF ball(250, 480), first(41, 232), third(303, 154);
        // The first cushion stays and the ball moves to 70 % of the way to the tick. For low ticks
        // this makes S smaller than A, which does not matter here: the slot checks the single
        // value and not the reason.
        if (scale == 'S')
            ball = first + (at - first) * 0.7;
        // Here the ball stays and the first cushion moves to where the line from ball to tick
        // crosses x 41. For A 0 at (30, 24) that is y 480 − 456 × 209 / 220 = 46.8.
        if (scale == 'A')
            first = QPointF(41, ball.y() + (at.y() - ball.y()) * (41 - ball.x()) / (at.x() - ball.x()));
        if (scale == 'T')
            third = at;
        const QPointF fourth = scale == 'V' ? at : QPointF(41, 543);
        const Reading r = readPath(path({ball, first, {202, 24}, third, fourth}), 4, ball);
        // Both ends of the chain are members of r, so this binds a reference to the chosen one
        // without a copy; r has to live as long as v is used.
        const std::optional<Value> &v = scale == 'S' ? r.start : scale == 'A' ? r.aim : scale == 'T' ? r.arrival : r.fourth;
        compareValue(v, value, "Wert");
        QVERIFY(!v->extrapolated);
        QVERIFY(near(v->at, at));
    }

    void clicksOffTheCushion_data()
    {
        // Pixels from the left nose along each segment's line; negative: on the table's side.
        QTest::addColumn<double>("endOff");
        QTest::addColumn<double>("startOff");
        QTest::addColumn<QString>("reason");
        // The accepted and the refused rows together fix the reach at somewhere between 7.5 and
        // 8.5 pixels from the nose. In the row with both ends off, they lie 11 pixels apart in x
        // and still pass, because each end is held against the cushion and not against the other.
        QTest::newRow("exact") << 0.0 << 0.0 << QString();
        QTest::newRow("end 3 short") << -3.0 << 0.0 << QString();
        QTest::newRow("end 7,5 short") << -7.5 << 0.0 << QString();
        QTest::newRow("end 6 past") << 6.0 << 0.0 << QString();
        QTest::newRow("start 7,5 into the table") << 0.0 << -7.5 << QString();
        QTest::newRow("both off, apart") << -4.0 << 7.0 << QString();
        QTest::newRow("end 8,5 short") << -8.5 << 0.0 << QStringLiteral("Ende von Bahn 1 liegt an keiner Bande");
        QTest::newRow("end 8,5 past") << 8.5 << 0.0 << QStringLiteral("Ende von Bahn 1 liegt an keiner Bande");
        QTest::newRow("start 8,5 into the table")
            << 0.0 << -8.5 << QStringLiteral("Anfang von Bahn 2 liegt an keiner Bande");
    }
    void clicksOffTheCushion()
    {
        QFETCH(double, endOff);
        QFETCH(double, startOff);
        QFETCH(QString, reason);
        const QPointF ball = WorkedBall, first(41, 232), second(202, 24);
        // Both points are moved along their own segments' lines. The directions stay the same, and
        // so do the values read from those lines, although neither point lies on the nose any
        // longer.
        const QPointF end = along(ball, first, -endOff), start = along(second, first, -startOff);
        Lanes lanes = Worked;
        lanes[0] = Line{float(ball.x()), float(ball.y()), float(end.x()), float(end.y())};
        lanes[1] = Line{float(start.x()), float(start.y()), 202, 24};
        const Reading r = readPath(lanes, 4, ball);
        QCOMPARE(r.reason, reason);
        // The values are compared only where the path is accepted; in the other rows the reason is
        // the whole expectation.
        if (reason.isEmpty()) {
            compareValue(r.start, 50, "S");
            compareValue(r.aim, 30, "A");
            compareValue(r.arrival, 20, "T");
        }
    }

    // Each row gives the reason and also the line that readingLine makes of it. The line starts
    // with S and A where both could be read before the path was refused, and is the bare reason
    // otherwise.
    void reasons_data()
    {
        QTest::addColumn<Lanes>("lanes");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("line");
        QTest::newRow("two segments") << Worked << 2 << QStringLiteral("Weniger als drei Banden")
                                      << QStringLiteral("Weniger als drei Banden");
        // A third segment that ends at no cushion leaves only two cushions, so the reason is the
        // same as for two segments. An open end of the second segment, further down, is reported
        // by segment number instead, because another segment follows it.
        QTest::newRow("third end in the open")
            << path({{250, 480}, {41, 232}, {202, 24}, {250, 100}}) << 3 << QStringLiteral("Weniger als drei Banden")
            << QStringLiteral("Weniger als drei Banden");
        // The worked path sets four lanes, so asking for five reaches one that is not set.
        QTest::newRow("segment not set") << Worked << 5 << QStringLiteral("Bahn 5 ist nicht gesetzt")
                                         << QStringLiteral("Bahn 5 ist nicht gesetzt");
        QTest::newRow("no length") << path({{250, 480}, {41, 232}, {41, 232}, {303, 154}}) << 3
                                   << QStringLiteral("Bahn 2 hat keine Länge") << QStringLiteral("Bahn 2 hat keine Länge");
        QTest::newRow("second end in the open")
            << path({{250, 480}, {41, 232}, {202, 60}, {303, 154}, {41, 543}}) << 4
            << QStringLiteral("Ende von Bahn 2 liegt an keiner Bande")
            << QStringLiteral("Ende von Bahn 2 liegt an keiner Bande");
        {
            // The third segment now starts 26 pixels below the top nose, far outside the reach,
            // while the second still ends on it.
            Lanes lanes = Worked;
            lanes[2].x1 = 190;
            lanes[2].y1 = 50;
            QTest::newRow("third start in the open") << lanes << 4 << QStringLiteral("Anfang von Bahn 3 liegt an keiner Bande")
                                                     << QStringLiteral("Anfang von Bahn 3 liegt an keiner Bande");
        }
        {
            Lanes lanes = Worked;
            // The second segment starts on the top nose, so both ends lie at a cushion and pass
            // the check of the reach. What fails is that they are different cushions.
            lanes[1].x1 = 60;
            lanes[1].y1 = 24;
            QTest::newRow("cushions apart") << lanes << 4 << QStringLiteral("Bahn 1 endet links, Bahn 2 beginnt oben")
                                            << QStringLiteral("Bahn 1 endet links, Bahn 2 beginnt oben");
        }
        // Places along a rail are counted in diamonds from the nose: 262 / 4 = 65.5 pixels across
        // and 519 / 8 = 64.875 along. The end at x 100 gives (100 − 41) / 65.5 = 0.9.
        QTest::newRow("first cushion short") << path({{150, 400}, {100, 24}, {41, 200}, {303, 400}}) << 3
                                             << QStringLiteral("Erste Bande keine lange Bande (oben bei 0,9 Diamanten von links)")
                                             << QStringLiteral("Erste Bande keine lange Bande (oben bei 0,9 Diamanten von links)");
        // Built from S 20 at (313, 154) through A 30 at (30, 219): the other long rail comes second.
        QTest::newRow("S − A below 0, other long rail")
            << path({{228.1, 173.5}, {41, 216.5}, {303, 276.7}, {41, 336.9}}) << 3
            << QStringLiteral("S − A < 0: zweite Bande ist die andere lange Bande (rechts bei 3,9 Diamanten von oben)")
            << QStringLiteral("S 20 − A 30 · S − A < 0: zweite Bande ist die andere lange Bande (rechts bei 3,9 Diamanten von oben)");
        // The same first segment as in the row above, but going on to the top. The cushions are in
        // order here, so S − A < 0 stands alone as the reason.
        QTest::newRow("S − A below 0, short rail") << path({{228.1, 173.5}, {41, 216.5}, {120, 24}, {303, 150}}) << 3
                                                   << QStringLiteral("S − A < 0") << QStringLiteral("S 20 − A 30 · S − A < 0");
        // S = A is not below 0: a long rail second is then just not a short one.
        QTest::newRow("S = A, other long rail") << path({SEqualsABall, SEqualsAFirst, {303, 154}, {41, 100}}) << 3
                                                << QStringLiteral("Zweite Bande keine kurze Bande (rechts bei 2,0 Diamanten von oben)")
                                                << QStringLiteral("S 30 − A 30 · Zweite Bande keine kurze Bande (rechts bei 2,0 Diamanten von oben)");
        // S − A is 20 here, so the long second cushion is itself the reason and the negative
        // difference is not mentioned.
        QTest::newRow("second cushion long") << path({{250, 480}, {41, 232}, {303, 300}, {41, 400}}) << 3
                                             << QStringLiteral("Zweite Bande keine kurze Bande (rechts bei 4,3 Diamanten von oben)")
                                             << QStringLiteral("S 50 − A 30 · Zweite Bande keine kurze Bande (rechts bei 4,3 Diamanten von oben)");
        QTest::newRow("third cushion not the other long rail")
            << path({{250, 480}, {41, 232}, {202, 24}, {41, 300}}) << 3
            << QStringLiteral("Dritte Bande nicht die andere lange Bande (links bei 4,3 Diamanten von oben)")
            << QStringLiteral("S 50 − A 30 · Dritte Bande nicht die andere lange Bande (links bei 4,3 Diamanten von oben)");
        // The first segment's line reaches x 30 at y 145, which is 56 of the 65 pixels from A 10
        // to A 20, hence 18,6. Only S carries the estimate sign, and no sum is shown.
        QTest::newRow("S beyond its scale") << BeyondStart << 3 << QStringLiteral("S jenseits der Skala, geschätzt")
                                            << QStringLiteral("S ≈ 100 − A 18,6 · S jenseits der Skala, geschätzt");
        QTest::newRow("T beyond its scale") << path({{250, 480}, {41, 232}, {202, 24}, {303, 446.5}}) << 3
                                            << QStringLiteral("T jenseits der Skala, geschätzt")
                                            << QStringLiteral("S 50 − A 30 · T jenseits der Skala, geschätzt");
        QTest::newRow("S and T beyond") << path({{62, 465}, {41, 255}, {120, 24}, {303, 446.5}}) << 3
                                        << QStringLiteral("S und T jenseits der Skala, geschätzt")
                                        << QStringLiteral("S ≈ 100 − A 18,6 · S und T jenseits der Skala, geschätzt");
        // Followed backwards from (41, 232) through (30, 100), the line runs up and to the left.
        // It therefore meets neither x 313 nor y 555, the two lines that carry S.
        QTest::newRow("S not readable") << path({{30, 100}, {41, 232}, {202, 24}, {303, 154}}) << 3
                                        << QStringLiteral("S nicht ablesbar: der Weg zurück trifft keine Diamantlinie")
                                        << QStringLiteral("S nicht ablesbar: der Weg zurück trifft keine Diamantlinie");
        // A vertical first segment at x 41 never meets the line of the A scale at x 30.
        QTest::newRow("A not readable") << path({{41, 400}, {41, 232}, {202, 24}, {303, 154}}) << 3
                                        << QStringLiteral("A nicht ablesbar: die erste Bahn läuft parallel zur Bande")
                                        << QStringLiteral("A nicht ablesbar: die erste Bahn läuft parallel zur Bande");
    }
    void reasons()
    {
        QFETCH(Lanes, lanes);
        QFETCH(int, count);
        QFETCH(QString, reason);
        QFETCH(QString, line);
        const Reading r = readPath(lanes, count, std::nullopt);
        QCOMPARE(r.reason, reason);
        QVERIFY(!r.inSystem());
        // The correction of 3 must leave no trace in the line, since without a sum there is
        // nothing to correct.
        QCOMPARE(readingLine(r, 3), line);
        // The mirror image has the same reason, apart from where on the rails things happen.
        const Reading m = readPath(mirrored(lanes, true, false), count, std::nullopt);
        // Cuts both reasons at the bracket, because the place inside it names a rail or counts
        // from the left and changes in the mirror. The one reason that names a side outside the
        // bracket has links exchanged for rechts.
        QCOMPARE(m.reason.section(QLatin1Char('('), 0, 0), reason.section(QLatin1Char('('), 0, 0)
                     .replace(QStringLiteral("endet links"), QStringLiteral("endet rechts")));
    }

    // The fourth cushion is no part of S − A = T: however the fourth segment runs, the sum stays,
    // and V is read only where that segment ends at the left or the bottom cushion.
    void fourthCushion_data()
    {
        QTest::addColumn<Lanes>("lanes");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("fourth"); // V's label text; "" for none
        QTest::addColumn<QPointF>("at");
        QPointF ball;
        Lanes atABall = systemPath({313, 414}, {30, 154}, {303, 154}, &ball);
        // Only the end of the fourth segment is moved, to a point in the open. The first three
        // segments still give 40 − 20 = 20.
        atABall[3].x2 = 150;
        atABall[3].y2 = 300;
        QTest::newRow("S 40 − A 20, ends at a ball") << atABall << 4 << QStringLiteral("S 40 − A 20 = 20 · gezeichnet 20")
                                                     << QString() << QPointF();
        // The end is 19 pixels from the left nose and 43 from the bottom one. Its y of 500 would
        // fit the left scale, but V must stay empty because the segment reaches no cushion.
        QTest::newRow("ends at a ball beside the yellow scale")
            << path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {60, 500}}) << 4 << WorkedLine << QString() << QPointF();
        QTest::newRow("ends at the top cushion") << path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {200, 24}}) << 4
                                                 << WorkedLine << QString() << QPointF();
        QTest::newRow("left cushion above the yellow scale")
            << path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {41, 349}}) << 4 << WorkedLine
            << QStringLiteral("≈ −10") << QPointF(41, 349);
        // V is read where the segment's line meets the nose, not at the click. The line falls
        // 162.198 pixels over 256 in x, so it meets x 41 at y 320, and (320 − 414) / 6.5 gives
        // −14,5.
        QTest::newRow("left cushion, clicked 6 short") << path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {47, 316.198}})
                                                       << 4 << WorkedLine << QStringLiteral("≈ −14,5") << QPointF(41, 320);
        // T at y 300 lies 16 of 32.5 pixels past the tick 40, hence 44,9. V is 2.4 pixels past the
        // last tick, where ten units take 21 pixels, hence 81,1. Neither has to agree with S − A
        // for the path to count as part of the system.
        QTest::newRow("bottom cushion past 80") << path({{250, 480}, {41, 232}, {202, 24}, {303, 300}, {238.4, 543}}) << 4
                                                << QStringLiteral("S 50 − A 30 = 20 · gezeichnet 44,9") << QStringLiteral("≈ 81,1")
                                                << QPointF(238.4, 543);
        QTest::newRow("corner") << Worked << 4 << WorkedLine << QStringLiteral("20") << QPointF(41, 543);
        // Four cushions: the fifth segment may start anywhere, the sum is that of the first three.
        QTest::newRow("vier Banden, fourth segment ends at a ball")
            << path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {150, 300}, {100, 543}}) << 5 << WorkedLine << QString()
            << QPointF();
        QTest::newRow("vier Banden, fifth segment from elsewhere")
            << [] {
                   Lanes l = Worked;
                   // The fifth segment starts neither at a cushion nor where the fourth ended, and
                   // the reading must not change for it.
                   l[4] = Line{60, 400, 303, 450};
                   return l;
               }()
            << 5 << WorkedLine << QStringLiteral("20") << QPointF(41, 543);
    }
    void fourthCushion()
    {
        QFETCH(Lanes, lanes);
        QFETCH(int, count);
        QFETCH(QString, line);
        QFETCH(QString, fourth);
        QFETCH(QPointF, at);
        for (const int m : {0, 1, 2, 3}) {
            const bool h = m & 1, v = m & 2;
            const Reading r = readPath(mirrored(lanes, h, v), count, std::nullopt);
            QCOMPARE(r.reason, QString());
            // The same text is expected in all four orientations, so the line may hold values only
            // and no side of the table.
            QCOMPARE(readingLine(r, 0), line);
            QCOMPARE(r.fourth.has_value(), !fourth.isEmpty());
            if (r.fourth) {
                QCOMPARE(valueText(*r.fourth), fourth);
                QVERIFY2(std::hypot(r.fourth->at.x() - mirrorPoint(at, h, v).x(), r.fourth->at.y() - mirrorPoint(at, h, v).y())
                             < 0.05,
                         qPrintable(QStringLiteral("%1, %2").arg(r.fourth->at.x()).arg(r.fourth->at.y())));
            }
        }
    }

    // S = A is 0, not below it.
    void sEqualsA()
    {
        // The path is drawn to arrive at T 10 although S − A gives 0. The reading reports both
        // numbers, and a difference between them is no reason to refuse the path.
        const Reading r = readPath(path({SEqualsABall, SEqualsAFirst, {150, 24}, {303, 89}}), 3, std::nullopt);
        QCOMPARE(r.reason, QString());
        QCOMPARE(readingLine(r, 0), QStringLiteral("S 30 − A 30 = 0 · gezeichnet 10"));
        // With three segments there is no fourth cushion, so the V cell is empty, and so is the
        // note after it. The zeros before them are the difference, the correction and their sum.
        QCOMPARE(csvLine(QStringLiteral("zwei Banden"), QStringLiteral("x"), r, 0),
                 QStringLiteral("zwei Banden;x;30,0;30,0;0,0;0,0;0,0;10,0;;"));
    }

    void extrapolated_data()
    {
        QTest::addColumn<Lanes>("lanes");
        QTest::addColumn<int>("count");
        // Picks the value under test by its letter; the same letter then decides below whether the
        // reason must mention it.
        QTest::addColumn<char>("which");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // From the ticks 80 (x 139) and 90 (x 105): x 71 is 100.
        QTest::newRow("S past 90") << BeyondStart << 3 << 'S' << 100.0 << QStringLiteral("≈ 100");
        // From the ticks 70 (y 381,5) and 80 (y 414): y 446,5 is 90.
        QTest::newRow("T past 80") << path({{250, 480}, {41, 232}, {202, 24}, {303, 446.5}}) << 3 << 'T' << 90.0
                                   << QStringLiteral("≈ 90");
        // From the ticks 0 (y 414) and 10 (y 479): y 349 is −10.
        QTest::newRow("V before 0") << path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {41, 349}}) << 4 << 'V'
                                    << -10.0 << QStringLiteral("≈ −10");
        // The first segment's line meets x 30 at y 11: 13 pixels before the red 0, 10 per 65 pixels.
        QTest::newRow("A before 0") << path({{206, 475}, {41, 40}, {120, 24}, {303, 219}}) << 3 << 'A' << -2.0
                                    << QStringLiteral("≈ −2");
        // From the ticks 40 (x 150) and 50 (x 172) of the bottom scale: x 238,4 is past 80 at 236.
        QTest::newRow("V past 80") << path({{250, 480}, {41, 232}, {202, 24}, {303, 300}, {238.4, 543}}) << 4 << 'V'
                                   << 80 + 2.4 / 21 * 10 << QStringLiteral("≈ 81,1");
    }
    void extrapolated()
    {
        QFETCH(Lanes, lanes);
        QFETCH(int, count);
        QFETCH(char, which);
        QFETCH(double, value);
        QFETCH(QString, text);
        const Reading r = readPath(lanes, count, std::nullopt);
        const std::optional<Value> &v = which == 'S' ? r.start : which == 'A' ? r.aim : which == 'T' ? r.arrival : r.fourth;
        QVERIFY(v.has_value());
        QVERIFY(v->extrapolated);
        QVERIFY2(std::abs(v->value - value) < 0.01, qPrintable(QString::number(v->value)));
        QCOMPARE(valueText(*v), text);
        if (which == 'V') { // no part of the sum
            QVERIFY(r.inSystem());
        } else {
            // An estimated S, A or T takes the path out of the system, and the reason opens with
            // the letter of the scale that was left.
            QVERIFY(r.reason.startsWith(QLatin1Char(which)));
            QVERIFY(r.reason.endsWith(QStringLiteral("jenseits der Skala, geschätzt")));
        }
        // Number cells stay plain numbers even when they are estimated; the note column says so
        // instead of a sign in the cell.
        QVERIFY(!csvLine(QStringLiteral("drei Banden"), QStringLiteral("x"), r, 0).contains(QStringLiteral("≈")));
    }

    void aimFinder_data()
    {
        QTest::addColumn<QPointF>("ball");
        QTest::addColumn<double>("wanted");
        QTest::addColumn<double>("correction");
        // With −1 the rows rely on the relation between start, aim, correction and wanted arrival,
        // and on reading the found line back.
        QTest::addColumn<double>("start"); // -1: not known beforehand, only the sum is checked
        QTest::addColumn<double>("aim");
        QTest::addColumn<double>("arrivalY"); // the wanted arrival's place on the green scale
        // Balls on the lines of the system examples find those lines again.
        QTest::newRow("on 50 − 20") << QPointF(228.1, 434.7) << 30.0 << 0.0 << 50.0 << 20.0 << 219.0;
        QTest::newRow("on 50 − 20, +3") << QPointF(228.1, 434.7) << 33.0 << 3.0 << 50.0 << 20.0 << 238.5;
        QTest::newRow("on 40 − 10") << QPointF(228.1, 316.5) << 30.0 << 0.0 << 40.0 << 10.0 << 219.0;
        QTest::newRow("on 40 − 10, −2") << QPointF(228.1, 316.5) << 28.0 << -2.0 << 40.0 << 10.0 << 206.0;
        QTest::newRow("worked example ball") << WorkedBall << 20.0 << 0.0 << -1.0 << -1.0 << 154.0;
        QTest::newRow("middle, 10") << QPointF(150, 300) << 10.0 << 0.0 << -1.0 << -1.0 << 89.0;
        QTest::newRow("middle, 35 with +3") << QPointF(180, 420) << 35.0 << 3.0 << -1.0 << -1.0 << 251.5;
        // Above 40 the green scale has 32.5 pixels for ten units, so 55 lies midway between 316.5
        // and 349.
        QTest::newRow("middle, 55 (between half ticks)") << QPointF(150, 300) << 55.0 << 0.0 << -1.0 << -1.0 << 332.75;
        QTest::newRow("middle, 0") << QPointF(150, 200) << 0.0 << 0.0 << -1.0 << -1.0 << 24.0;
    }
    void aimFinder()
    {
        QFETCH(QPointF, ball);
        QFETCH(double, wanted);
        QFETCH(double, correction);
        QFETCH(double, start);
        QFETCH(double, aim);
        QFETCH(double, arrivalY);
        QString why;
        const std::optional<Aim> found = findAim(ball, wanted, correction, &why);
        QVERIFY2(found.has_value(), qPrintable(why));
        QCOMPARE(found->arrival, wanted);
        // The condition that findAim solves for. It is held far tighter than the reading
        // tolerance, because no float coordinates are involved in it.
        QVERIFY(std::abs(found->start - found->aim + correction - wanted) < 1e-6);
        if (start >= 0) {
            QVERIFY2(std::abs(found->start - start) < 0.05, qPrintable(QString::number(found->start)));
            QVERIFY2(std::abs(found->aim - aim) < 0.05, qPrintable(QString::number(found->aim)));
        }
        QCOMPARE(found->aimPoint.x(), 30.0);
        QVERIFY(std::abs(found->cushionPoint.x() - 41) < 1e-9);
        // The start point may lie on either S scale, the right one at x 313 or the bottom one at y
        // 555.
        QVERIFY(found->startPoint.x() == 313 || found->startPoint.y() == 555);
        QVERIFY2(near(found->arrivalPoint, QPointF(303, arrivalY)), qPrintable(QString::number(found->arrivalPoint.y())));

        // The found line, drawn as a path, reads back the same S and A.
        const QPointF d = found->cushionPoint - ball;
        // Reflects the found line off the left rail to get a second point. The third point is a
        // fixed one on the right nose, since only S and A are compared afterwards and both come
        // from the first segment.
        const QPointF second = bounce(found->cushionPoint, {-d.x(), d.y()});
        const Lanes lanes = path({ball, found->cushionPoint, second, {303, 219}});
        const Reading r = readPath(lanes, 3, ball);
        compareValue(r.start, found->start, "S");
        compareValue(r.aim, found->aim, "A");
        QVERIFY(near(r.aim->at, found->aimPoint));
    }

    void noAim_data()
    {
        QTest::addColumn<QPointF>("ball");
        QTest::addColumn<double>("wanted");
        QTest::addColumn<QString>("why");
        // Every line through a ball in the top right corner starts below S 6.
        QTest::newRow("top right corner") << QPointF(290, 40) << 80.0
                                          << QStringLiteral("Von dieser Ballposition führt keine Linie zu dieser Ankunft");
        // This is the centre of a piece stored at (2, 490), the place that ballCentre treats as
        // off the table. Its x of 10 lies outside the left nose at 41.
        QTest::newRow("ball at home") << QPointF(10, 498.5) << 20.0
                                      << QStringLiteral("Der weiße Ball liegt nicht auf der Spielfläche");
        // An arrival past the last green tick is refused with a reason of its own, whereas
        // readPath estimates a drawn T out there.
        QTest::newRow("arrival beyond the scale") << QPointF(150, 300) << 85.0
                                                  << QStringLiteral("Ankunft außerhalb der Skala (0 bis 80)");
    }
    void noAim()
    {
        QFETCH(QPointF, ball);
        QFETCH(double, wanted);
        QFETCH(QString, why);
        QString reason;
        QVERIFY(!findAim(ball, wanted, 0, &reason).has_value());
        QCOMPARE(reason, why);
    }

    void readingLines_data()
    {
        QTest::addColumn<double>("correction");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("line");
        QTest::newRow("no correction") << 0.0 << "de_DE" << QStringLiteral("S 50 − A 30 = 20 · gezeichnet 20");
        // A correction is shown in brackets with its sign and followed by the corrected arrival,
        // 20 + 3 = 23. With a correction of 0 the bracket and the second number are left out.
        QTest::newRow("+3") << 3.0 << "de_DE" << QStringLiteral("S 50 − A 30 = 20 (+3) 23 · gezeichnet 20");
        QTest::newRow("−2,5") << -2.5 << "de_DE" << QStringLiteral("S 50 − A 30 = 20 (−2,5) 17,5 · gezeichnet 20");
        // The interface is German: a decimal comma whatever the system's locale.
        QTest::newRow("−2,5 under en_US") << -2.5 << "en_US" << QStringLiteral("S 50 − A 30 = 20 (−2,5) 17,5 · gezeichnet 20");
        QTest::newRow("−2,5 under C") << -2.5 << "C" << QStringLiteral("S 50 − A 30 = 20 (−2,5) 17,5 · gezeichnet 20");
        // Also shows that thousands are not grouped: the text is 1254,5 with no separator after
        // the 1.
        QTest::newRow("+1234,5 under en_US") << 1234.5 << "en_US"
                                             << QStringLiteral("S 50 − A 30 = 20 (+1234,5) 1254,5 · gezeichnet 20");
    }
    void readingLines()
    {
        QFETCH(double, correction);
        QFETCH(QString, locale);
        QFETCH(QString, line);
        // A default-constructed QLocale takes the current default, so it has to be made before
        // setDefault replaces it.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        // Puts the old default back even when the comparison below fails and leaves the slot
        // early; otherwise the later rows and slots would run under this row's locale.
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        QCOMPARE(readingLine(readPath(Worked, 4, WorkedBall), correction), line);
    }

    void valueTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("extrapolated");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 50.0 << false << QStringLiteral("50");
        // Rounding to one decimal comes first and a decimal of zero is dropped, so 49.98 reads 50
        // and not 50,0.
        QTest::newRow("nearly whole") << 49.98 << false << QStringLiteral("50");
        QTest::newRow("half") << 27.5 << false << QStringLiteral("27,5");
        QTest::newRow("negative") << -3.0 << true << QStringLiteral("≈ −3");
        // Rounds to zero and must then lose its sign as well, so that no −0 appears.
        QTest::newRow("almost zero below") << -0.01 << false << QStringLiteral("0");
    }
    void valueTexts()
    {
        QFETCH(double, value);
        QFETCH(bool, extrapolated);
        QFETCH(QString, text);
        QCOMPARE(valueText(Value{value, {}, extrapolated}), text);
    }

    void csv_data()
    {
        QTest::addColumn<Lanes>("lanes");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("cushions");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("correction");
        QTest::addColumn<QString>("line");
        // Ten columns and thus nine semicolons in each row, in the order of csvHeader. The
        // decimals use a comma and always have one digit, unlike in the reading line, where 50 has
        // none.
        QTest::newRow("worked") << Worked << 4 << "drei Banden" << "Ecke" << 0.0
                                << QStringLiteral("drei Banden;Ecke;50,0;30,0;20,0;0,0;20,0;20,0;20,0;");
        // S-A stays S − A; the correction and the arrival it gives have columns of their own.
        QTest::newRow("correction") << Worked << 4 << "drei Banden" << "Ecke" << 3.0
                                    << QStringLiteral("drei Banden;Ecke;50,0;30,0;20,0;3,0;23,0;20,0;20,0;");
        QTest::newRow("negative correction") << Worked << 4 << "drei Banden" << "Ecke" << -2.5
                                             << QStringLiteral("drei Banden;Ecke;50,0;30,0;20,0;-2,5;17,5;20,0;20,0;");
        QTest::newRow("three segments, no V") << Worked << 3 << "zwei Banden" << "kurz" << 0.0
                                              << QStringLiteral("zwei Banden;kurz;50,0;30,0;20,0;0,0;20,0;20,0;;");
        // A name that contains the separator is put in quotes, and quotes inside a name are
        // doubled as in the next row, so the cell count stays the same.
        QTest::newRow("name with ;") << Worked << 4 << "drei Banden" << "a;b" << 0.0
                                     << QStringLiteral("drei Banden;\"a;b\";50,0;30,0;20,0;0,0;20,0;20,0;20,0;");
        QTest::newRow("name with quotes") << Worked << 4 << "drei Banden" << "der \"Lange\"" << 0.0
                                          << QStringLiteral("drei Banden;\"der \"\"Lange\"\"\";50,0;30,0;20,0;0,0;20,0;20,0;20,0;");
        // Without a reading the value cells stay empty, but their separators remain and so does
        // the correction, which does not come from the path.
        QTest::newRow("a lane not set") << Worked << 5 << "vier Banden" << "x" << 0.0
                                        << QStringLiteral("vier Banden;x;;;;0,0;;;;Bahn 5 ist nicht gesetzt");
        QTest::newRow("outside") << Worked << 2 << "eine Bande" << "x" << 0.0
                                 << QStringLiteral("eine Bande;x;;;;0,0;;;;Weniger als drei Banden");
        // An estimated S leaves the S-A and Soll cells empty, while S, A and T are still written.
        // An estimated V, in the rows below, adds a note but keeps the sum, as it has no part in
        // it.
        QTest::newRow("estimated, no sum") << BeyondStart << 3 << "zwei Banden" << "x" << 3.0
                                           << QStringLiteral("zwei Banden;x;100,0;18,6;;3,0;;30,0;;S jenseits der Skala, geschätzt");
        QTest::newRow("negative value") << path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {41, 349}}) << 4
                                        << "drei Banden" << "x" << 0.0
                                        << QStringLiteral("drei Banden;x;50,0;30,0;20,0;0,0;20,0;20,0;-10,0;V jenseits der Skala, geschätzt");
        QTest::newRow("V beyond, correction") << path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {41, 349}}) << 4
                                              << "drei Banden" << "x" << 3.0
                                              << QStringLiteral("drei Banden;x;50,0;30,0;20,0;3,0;23,0;20,0;-10,0;"
                                                                "V jenseits der Skala, geschätzt");
        QTest::newRow("ends at a ball, no V") << path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {150, 300}}) << 4
                                              << "drei Banden" << "x" << 0.0
                                              << QStringLiteral("drei Banden;x;50,0;30,0;20,0;0,0;20,0;20,0;;");
    }

    // Names a spreadsheet would run as a formula are shown as text; no control character
    // reaches the terminal. Numbers, a negative one too, stay numbers.
    void csvCellsStayText_data()
    {
        QTest::addColumn<QString>("cushions");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cells"); // Banden;Name
        QTest::newRow("+1+1") << "drei Banden" << "+1+1" << "drei Banden;'+1+1";
        QTest::newRow("=1+1") << "drei Banden" << "=1+1" << "drei Banden;'=1+1";
        // The apostrophe goes inside the quotes, so it is the first character of the cell's text
        // once the quotes are taken off.
        QTest::newRow("@SUMME(1;2)") << "drei Banden" << "@SUMME(1;2)" << "drei Banden;\"'@SUMME(1;2)\"";
        QTest::newRow("-cmd") << "drei Banden" << "-cmd|' /C calc'!A0" << "drei Banden;'-cmd|' /C calc'!A0";
        // The control character becomes a space and the cell still gets its apostrophe, although
        // the formula sign is then only the second character.
        QTest::newRow("tab first") << "drei Banden" << "\t=1+1" << "drei Banden;' =1+1";
        QTest::newRow("CR first") << "drei Banden" << "\r=1+1" << "drei Banden;' =1+1";
        QTest::newRow("ESC") << "drei Banden" << "Ecke\x1b[2J" << "drei Banden;Ecke [2J";
        QTest::newRow("BEL, line break, DEL, C1") << "drei Banden" << QStringLiteral("a\ab\nc\x7f\u009bd")
                                                << "drei Banden;a b c  d";
        QTest::newRow("line separator") << "drei Banden" << QStringLiteral("a\u2028b") << "drei Banden;a b";
        // Only the start of a cell matters; a formula sign further on is left alone.
        QTest::newRow("a formula sign later") << "drei Banden" << "Ecke =1+1" << "drei Banden;Ecke =1+1";
        QTest::newRow("a section like a formula") << "=HYPERLINK(1)" << "Ecke" << "'=HYPERLINK(1);Ecke";
        QTest::newRow("ESC in the section") << "drei\x1b Banden" << "Ecke" << "drei  Banden;Ecke";
    }
    void csvCellsStayText()
    {
        QFETCH(QString, cushions);
        QFETCH(QString, name);
        QFETCH(QString, cells);
        const QString line = csvLine(cushions, name, readPath(Worked, 4, std::nullopt), -2.5);
        // The correction −2.5 begins with a minus like the name -cmd, but as a number it must come
        // out without an apostrophe.
        QCOMPARE(line, cells + QStringLiteral(";50,0;30,0;20,0;-2,5;17,5;20,0;20,0;"));
    }
    void csv()
    {
        QFETCH(Lanes, lanes);
        QFETCH(int, count);
        QFETCH(QString, cushions);
        QFETCH(QString, name);
        QFETCH(double, correction);
        QFETCH(QString, line);
        QCOMPARE(csvLine(cushions, name, readPath(lanes, count, std::nullopt), correction), line);
    }
    void csvHeaderText() { QCOMPARE(csvHeader(), QStringLiteral("Banden;Name;S;A;S-A;Korrektur;Soll;T;V;Hinweis")); }

    void ballCentre_data()
    {
        QTest::addColumn<QPointF>("place");
        QTest::addColumn<bool>("onTable");
        QTest::addColumn<QPointF>("centre");
        QTest::newRow("at home") << QPointF(2, 490) << false << QPointF();
        // A stored place is the top left corner of the piece and the centre lies (8, 8.5) further:
        // (242, 471.5) gives the worked ball at (250, 480).
        QTest::newRow("on the table") << QPointF(242, 471.5) << true << QPointF(250, 480);
    }
    void ballCentre()
    {
        QFETCH(QPointF, place);
        QFETCH(bool, onTable);
        QFETCH(QPointF, centre);
        PiecePlaces pieces{};
        pieces[0] = place;
        const std::optional<QPointF> c = whiteBallCentre(pieces);
        QCOMPARE(c.has_value(), onTable);
        if (onTable)
            QCOMPARE(*c, centre);
    }

    void storedDesign()
    {
        LoadedDesign d;
        // The top comes before the left in the stored fields, so y is at index 0 and x at index 1,
        // the reverse of a QPointF.
        d.pieceFields[0] = 471.5f; // Top
        d.pieceFields[1] = 242.0f; // Left
        // Fills the first four lanes in the order x1, y1, x2, y2. The section name passed to
        // readDesign below is what makes it read four segments.
        for (std::size_t i = 0; i < 4; ++i)
            d.lineFields[i] = {Worked[i].x1, Worked[i].y1, Worked[i].x2, Worked[i].y2};
        const Reading r = readDesign(d, QStringLiteral("drei Banden"));
        QCOMPARE(r.reason, QString());
        compareValue(r.start, 50, "S");
        compareValue(r.fourth, 20, "V");
        // One missing coordinate, here x2 of the fourth lane, is enough for the whole lane to
        // count as not set, although its other three fields are there.
        d.lineFields[3][2].reset(); // a field that could not be read
        QCOMPARE(readDesign(d, QStringLiteral("drei Banden")).reason, QStringLiteral("Bahn 4 ist nicht gesetzt"));
    }

    // Where a ball stands, counted in diamonds: across from the left nose, along from the top one.
    void placeInDiamonds_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("text");
        QTest::newRow("top left corner") << QPointF(41, 24) << QStringLiteral("0,0 / 0,0");
        QTest::newRow("bottom right corner") << QPointF(303, 543) << QStringLiteral("4,0 / 8,0");
        QTest::newRow("centre spot") << QPointF(172, 283.5) << QStringLiteral("2,0 / 4,0");
        // 164 / 65.5 = 2.504 across and 389.5 / 64.875 = 6.004 along, each rounded to one decimal.
        QTest::newRow("2,5 / 6,0") << QPointF(205, 413.5) << QStringLiteral("2,5 / 6,0");
        // Slightly negative before rounding, and again no minus may remain in front of a zero.
        QTest::newRow("a hair left of the nose") << QPointF(40.99, 24) << QStringLiteral("0,0 / 0,0");
        // Points beyond the noses are not clamped: (10 − 41) / 65.5 gives −0,5, written with the
        // true minus sign U+2212.
        QTest::newRow("beside the table") << QPointF(10, 498) << QStringLiteral("\u22120,5 / 7,3");
    }
    void placeInDiamonds()
    {
        QFETCH(QPointF, point);
        QFETCH(QString, text);
        QCOMPARE(diamondPlaceText(point), text);
    }
};

// Runs the slots under a QCoreApplication without a GUI, which is enough because QPointF belongs
// to Qt Core. The moc include that follows is needed since the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(TestDiamond)
#include "tst_diamond.moc"
