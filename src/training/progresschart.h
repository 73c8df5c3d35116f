#pragma once
// The progress chart of a series or a design: each session's pooled figure as a point whose
// size shows the attempts behind it, a line of the figure pooled over the last five sessions,
// the best session and the last 30 days marked, dates along the time axis.
// Plain values and QPainter only (QtGui, no widgets): the same drawing goes to the window, to a
// PNG and to the printer. Sizes are given in millimetres and turned into the painter's units by
// pxPerMm, so a print is as readable as the screen; lines sit on device pixels at any ratio.
#include "training/fivepins.h"
#include "training/practicelog.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class QFont;
class QPainter;

namespace karomat {

// What a point's value is: a rate (0 .. 1, axis 0 .. 100 %) or points per attempt (axis 0 .. a
// round maximum).
enum class ChartKind { Rate, PointsPerAttempt };

// A series counting five-pins points charts its points per attempt; any other its rate.
ChartKind chartKindOf(Counting counting);

// The one place a tally becomes the charted figure; nullopt when nothing was played.
std::optional<double> chartValue(const Tally &tally, ChartKind kind);

struct ChartPoint {
    QDateTime when;   // the session's start
    double value = 0; // chartValue of the session's tally
    int attempts = 0;
};

struct ChartData {
    ChartKind kind = ChartKind::Rate;
    QString title;
    QList<ChartPoint> points; // sessions in the order played
    std::optional<int> best;  // index into points of the best session
    QDateTime now;            // the right end of the time axis; the last 30 days end here
};

// Sessions (in the order played, as PracticeLog::seriesSessions gives them) as a chart; sessions
// without attempts are left out. The best is the highest figure, a tie going to more attempts,
// then to the later session.
ChartData chartDataOf(const QList<SessionTally> &sessions, ChartKind kind, const QString &title,
                      const QDateTime &now);

// The figure pooled over each session and up to four before it: the sum of value × attempts
// over the sum of attempts (makes over attempts for a rate). One a point.
QList<double> movingValues(const QList<ChartPoint> &points, int window = 5);

// Logical pixels per millimetre on a screen of 96 dpi.
constexpr double ScreenPxPerMm = 96.0 / 25.4;

// Draws the chart into rect (painter units; pxPerMm of them make a millimetre). Dark on white,
// also when printed. Leaves the painter as it found it.
void paintChart(QPainter &painter, const QRectF &rect, const ChartData &data, double pxPerMm = ScreenPxPerMm);

// "Noch nichts gespielt": what the chart says without a session.
inline const QString EmptyChartText = QStringLiteral("Noch nichts gespielt");

// ---- scales and layout, plain functions the drawing uses ----

// A tick of the time axis: where, its label, and a second line (the year, or month and year)
// where that changes; "" otherwise.
struct TimeTick {
    QDateTime when;
    QString label;
    QString sub;
};
enum class TimeUnit { Day, Week, Month };
struct TimeScale {
    QDateTime from, to; // the axis' ends
    TimeUnit unit = TimeUnit::Day;
    int step = 1;       // in units between ticks
    QList<TimeTick> ticks;
};
// The axis' span for these sessions up to now: from the first session's day to the end of now's
// day (or the last session's, when later), at least a week.
std::pair<QDateTime, QDateTime> timeSpan(const QList<ChartPoint> &points, const QDateTime &now);
// Ticks in days, weeks (Mondays) or months (the 1st) as the span needs, each label at least
// minGap apart given a width of labelWidth(label) for each; German month names.
TimeScale timeScale(const QDateTime &from, const QDateTime &to, double axisWidth,
                    const std::function<double(const QString &)> &labelWidth, double minGap);

struct ValueTick {
    double value;
    QString label; // "50 %", "1,5"
};
struct ValueScale {
    double max = 1;
    QList<ValueTick> ticks;
};
// Rates: 0 .. 100 % in quarters. Points per attempt: 0 .. a round maximum above the highest
// value (1, 2 or 5 times a power of ten, or a multiple of such a step), four or five ticks.
ValueScale valueScale(ChartKind kind, double highest);

// Linear mappings of the plot area.
double xOf(const QDateTime &when, const QDateTime &from, const QDateTime &to, double left, double right);
double yOf(double value, double max, double top, double bottom);

// Where everything goes, in painter units.
struct ChartLayout {
    QRectF plot;              // the area inside the axes
    QRectF titleRect;
    TimeScale time;
    ValueScale values;
    QList<QRectF> timeLabels; // one per tick label shown, then one per year shown, in that order
    QList<QRectF> valueLabels;
    QRectF bestLabel;         // empty without a best, or where the plot has no room for it
    QString bestLabelText;    // bestText, or only the value where the plot is too narrow for it
    QRectF band;              // the last 30 days within the plot; empty when off the axis
    // The legend's entries, each a symbol and its text: the points, the line and (when on the
    // axis) the band; in rows below the title as the width allows.
    QList<QRectF> legend;
    QList<QPointF> centres;   // of the points
    QList<double> radii;
};
// The chart's font, its pixel size from millimetres.
QFont chartFont(double pxPerMm, double mm = 2.8);
// The radius of a session's point, in millimetres: grows with the square root of its attempts.
double pointRadiusMm(int attempts);
ChartLayout chartLayout(const ChartData &data, const QRectF &rect, double pxPerMm);
// The best label's text, "Bestwert 80,0 %".
QString bestText(const ChartData &data);
// A value as the axis and the labels show it: "62,5 %", "3,4".
QString valueText(ChartKind kind, double value);

} // namespace karomat
