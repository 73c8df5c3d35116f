#pragma once
// The three-cushion diamond system read off a drawn path: start value S (grey scale, behind the
// cue ball) minus aim value A (red scale, left diamond line) gives the arrival on the third
// cushion (green scale, right rail); the fourth cushion is read on the yellow scales.
// Everything is read on the segments' straight lines, never at the clicked ends: clicks are
// imprecise, and one segment's end need not equal the next one's start.
#include "geometry/tablegeometry.h"
#include "store/design.h"
#include "store/designrecord.h"

#include <QPointF>
#include <QString>
#include <optional>

namespace karomat::diamond {

// How far a segment end may lie from a cushion nose and still touch that cushion.
constexpr double CushionReach = 8.0;

// One reading on a scale; at is the point on the scale's line, in real table coordinates.
struct Value {
    double value = 0;
    QPointF at;
    bool extrapolated = false; // beyond the scale's ends: continued from its last two ticks
};

// What the readout reads at a point of a scale's reading line, by its place along the line.
Value readScale(const geometry::Scale &scale, QPointF at);

struct Reading {
    std::optional<Value> start, aim, arrival, fourth; // S, A, T as drawn, V (no part of the sum)
    bool mirroredH = false; // first cushion on the right long rail: read as the mirror image
    bool mirroredV = false; // second cushion on the bottom short rail
    QString reason;         // empty inside the system; otherwise why there is no sum

    bool inSystem() const { return reason.isEmpty(); }
    // S − A, whenever both were read (also outside the system, e.g. when it is below 0).
    std::optional<double> sum() const;
};

// Reads the first segmentCount segments (2 to 5) as a path: cue ball, then one cushion at each
// segment end. whiteBallCentre, when the ball is on the table, is where the line of the first
// segment is continued backwards from (its foot on that line); otherwise the segment's start.
Reading readPath(const Lanes &lanes, int segmentCount, std::optional<QPointF> whiteBallCentre);

// A point of the table in diamonds, as a player counts them to set a ball up: across from the
// left cushion nose (0 to 4) and along from the top one (0 to 8).
QPointF diamondsOf(QPointF tablePoint);
// "2,5 / 6,0": diamondsOf as across / along, one decimal with a decimal comma, as on the German sheet.
QString diamondPlaceText(QPointF tablePoint);

// The white ball's centre, or nothing while it lies at its home place beside the table.
std::optional<QPointF> whiteBallCentre(const PiecePlaces &pieces);
// A stored design read as a path; fields that could not be read count as not set.
Reading readDesign(const LoadedDesign &design, const QString &cushionText);

// Where to aim on the left diamond line so that S − A + correction gives the wanted arrival.
struct Aim {
    QPointF aimPoint;     // on the left diamond line
    QPointF cushionPoint; // the first cushion, where the line meets the left cushion nose
    QPointF startPoint;   // on the grey scale, behind the ball
    QPointF arrivalPoint; // the wanted arrival on the green scale (right cushion nose)
    double start = 0;     // S
    double aim = 0;       // A
    double arrival = 0;   // the wanted arrival: S − A + correction
};
// nullopt with a German reason in *why (when given) if no line from this ball reaches it.
std::optional<Aim> findAim(QPointF ball, double wantedArrival, double correction, QString *why = nullptr);

// "50", "27,5", "≈ −3": one decimal at most, a decimal comma whatever the locale, "−" for
// minus, "≈" when extrapolated.
QString valueText(const Value &value);
// "S 50 − A 30 = 20 · gezeichnet 20"; with a correction "S 50 − A 30 = 20 (+3) 23 · gezeichnet 20";
// outside the system the values read (if S and A were) and the reason instead of a sum.
QString readingLine(const Reading &reading, double correction);

// One line a design, without a line end: Banden;Name;S;A;S-A;Korrektur;Soll;T;V;Hinweis. Numbers
// have one decimal and a decimal comma and are empty where a value does not exist: S-A is S − A
// and Soll the arrival with the correction added, both only inside the system; Korrektur is the
// table correction on every line; Hinweis is why a path is not in the system, or that V lies
// beyond its scale. Text cells never
// start like a spreadsheet formula and hold no control characters.
QString csvHeader();
QString csvLine(const QString &cushions, const QString &name, const Reading &reading, double correction);

} // namespace karomat::diamond
