#include "training/progresschart.h"

#include "base/numbers.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace karomat {

namespace {
constexpr qint64 DayMs = 24LL * 60 * 60 * 1000;

QDateTime dayStart(const QDate &date) { return QDateTime(date, QTime(0, 0)); }

// Months since year 0, for stepping and aligning month ticks.
int monthIndex(const QDate &d) { return d.year() * 12 + d.month() - 1; }
QDate monthDate(int index) { return QDate(index / 12, index % 12 + 1, 1); }

QString monthLabel(const QDate &d)
{
    // German whatever the system's locale: "Jan.", "Feb.", "März", "Mai", "Sept."
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german.monthName(d.month(), QLocale::ShortFormat);
}

QString dayLabel(const QDate &d) { return QStringLiteral("%1.%2.").arg(d.day()).arg(d.month()); }

// One line width in painter units: mm, but never thinner than one device pixel, and in
// Whole device pixels, so that a snapped line has no blended edge.
double lineWidth(double mm, double pxPerMm, double scale)
{
    return double(std::max(1LL, std::llround(mm * pxPerMm * scale))) / scale;
}

// v moved onto the device pixel grid, so that a line of width (painter units) covers whole
// device pixels: its centre on a pixel's centre for an odd count of them, on an edge for even.
double snapped(double v, double width, double scale)
{
    const long long devicePixels = std::max(1LL, std::llround(width * scale));
    const double edge = std::floor(v * scale);
    return (devicePixels % 2 ? edge + 0.5 : std::round(v * scale)) / scale;
}
} // namespace

ChartKind chartKindOf(Counting counting)
{
    return countsPoints(counting) ? ChartKind::PointsPerAttempt : ChartKind::Rate;
}

std::optional<double> chartValue(const Tally &tally, ChartKind kind)
{
    if (tally.attempts <= 0)
        return std::nullopt;
    switch (kind) {
    case ChartKind::Rate:
        return double(tally.makes) / tally.attempts;
    case ChartKind::PointsPerAttempt:
        return double(tally.points) / tally.attempts;
    }
    return std::nullopt;
}

ChartData chartDataOf(const QList<SessionTally> &sessions, ChartKind kind, const QString &title, const QDateTime &now)
{
    ChartData data;
    data.kind = kind;
    data.title = title;
    data.now = now;
    for (const SessionTally &s : sessions) {
        const auto value = chartValue(s.tally, kind);
        if (!value)
            continue;
        data.points.append({s.started, *value, s.tally.attempts});
        const int i = int(data.points.size()) - 1;
        if (!data.best) {
            data.best = i;
            continue;
        }
        const ChartPoint &b = data.points[*data.best];
        const ChartPoint &p = data.points[i];
        if (p.value > b.value || (p.value == b.value && p.attempts >= b.attempts))
            data.best = i;
    }
    return data;
}

QList<double> movingValues(const QList<ChartPoint> &points, int window)
{
    QList<double> values;
    values.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        double sum = 0;
        long long attempts = 0;
        for (qsizetype j = std::max<qsizetype>(0, i - window + 1); j <= i; ++j) {
            sum += points[j].value * points[j].attempts;
            attempts += points[j].attempts;
        }
        values.append(attempts > 0 ? sum / double(attempts) : 0.0);
    }
    return values;
}

std::pair<QDateTime, QDateTime> timeSpan(const QList<ChartPoint> &points, const QDateTime &now)
{
    QDate first, last;
    for (const ChartPoint &p : points) {
        const QDate d = p.when.date();
        if (!first.isValid() || d < first)
            first = d;
        if (!last.isValid() || d > last)
            last = d;
    }
    if (now.isValid() && (!last.isValid() || now.date() > last))
        last = now.date();
    if (!last.isValid())
        last = QDate::currentDate();
    if (!first.isValid())
        first = last;
    QDateTime to = dayStart(last.addDays(1));
    QDateTime from = dayStart(first);
    if (from.daysTo(to) < 7)
        from = dayStart(last.addDays(-6));
    return {from, to};
}

TimeScale timeScale(const QDateTime &from, const QDateTime &to, double axisWidth,
                    const std::function<double(const QString &)> &labelWidth, double minGap)
{
    struct Choice {
        TimeUnit unit;
        int step;
    };
    static const Choice choices[] = {{TimeUnit::Day, 1},    {TimeUnit::Day, 2},    {TimeUnit::Week, 1},
                                     {TimeUnit::Week, 2},   {TimeUnit::Month, 1},  {TimeUnit::Month, 2},
                                     {TimeUnit::Month, 3},  {TimeUnit::Month, 6},  {TimeUnit::Month, 12},
                                     {TimeUnit::Month, 24}, {TimeUnit::Month, 60}, {TimeUnit::Month, 120}};
    constexpr int MaxTicks = 16;
    const double spanMs = std::max<double>(1.0, double(from.msecsTo(to)));

    auto ticksOf = [&](const Choice &c) {
        QList<TimeTick> ticks;
        const QDate start = from.date(), end = to.date();
        QList<QDate> dates;
        if (c.unit == TimeUnit::Day) {
            for (QDate d = start; d <= end; d = d.addDays(c.step))
                dates.append(d);
        } else if (c.unit == TimeUnit::Week) {
            QDate d = start.addDays((8 - start.dayOfWeek()) % 7); // the first Monday
            for (; d <= end; d = d.addDays(7 * c.step))
                dates.append(d);
        } else {
            int m = monthIndex(start) + (start.day() == 1 ? 0 : 1);
            m += (c.step - m % c.step) % c.step;
            for (; monthDate(m) <= end; m += c.step)
                dates.append(monthDate(m));
        }
        int lastYear = 0;
        for (const QDate &d : dates) {
            const QDateTime when = dayStart(d);
            if (when < from || when > to)
                continue;
            TimeTick t{when, {}, {}};
            if (c.unit == TimeUnit::Month && c.step >= 12) {
                t.label = QString::number(d.year());
            } else {
                t.label = c.unit == TimeUnit::Month ? monthLabel(d) : dayLabel(d);
                if (d.year() != lastYear)
                    t.sub = QString::number(d.year());
            }
            lastYear = d.year();
            ticks.append(t);
        }
        return ticks;
    };

    TimeScale scale{from, to, TimeUnit::Month, 120, {}};
    for (const Choice &c : choices) {
        const double unitMs = c.unit == TimeUnit::Day ? DayMs : c.unit == TimeUnit::Week ? 7.0 * DayMs : 30.44 * DayMs;
        const double spacing = axisWidth * unitMs * c.step / spanMs;
        if (spanMs / (unitMs * c.step) > MaxTicks + 1) // far too many: not even made
            continue;
        QList<TimeTick> ticks = ticksOf(c);
        if (ticks.size() > MaxTicks)
            continue;
        double widest = 0;
        for (const TimeTick &t : ticks)
            widest = std::max(widest, labelWidth(t.label));
        // Months differ in length: the shortest gap between two ticks is what counts.
        const double shortest = c.unit == TimeUnit::Month ? spacing * (c.step * 30.44 - 3) / (c.step * 30.44) : spacing;
        if (shortest >= widest + minGap || &c == &choices[std::size(choices) - 1]) {
            scale.unit = c.unit;
            scale.step = c.step;
            scale.ticks = ticks;
            break;
        }
    }
    return scale;
}

ValueScale valueScale(ChartKind kind, double highest)
{
    ValueScale scale;
    if (kind == ChartKind::Rate) {
        scale.max = 1;
        for (int i = 0; i <= 4; ++i)
            scale.ticks.append({i * 0.25, QStringLiteral("%1 %").arg(i * 25)});
        return scale;
    }
    if (!(highest > 0))
        highest = 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(highest / 5)));
    double step = magnitude;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        step = f * magnitude;
        if (std::ceil(highest / step - 1e-9) <= 5)
            break;
    }
    const int count = std::max(1, int(std::ceil(highest / step - 1e-9)));
    scale.max = count * step;
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    for (int i = 0; i <= count; ++i)
        scale.ticks.append({i * step, decimalText(i * step, decimals)});
    return scale;
}

double xOf(const QDateTime &when, const QDateTime &from, const QDateTime &to, double left, double right)
{
    const double span = double(from.msecsTo(to));
    if (span <= 0)
        return left;
    return left + (right - left) * double(from.msecsTo(when)) / span;
}

double yOf(double value, double max, double top, double bottom)
{
    if (max <= 0)
        return bottom;
    return bottom - (bottom - top) * std::clamp(value / max, 0.0, 1.0);
}

QFont chartFont(double pxPerMm, double mm)
{
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(mm * pxPerMm))));
    return font;
}

double pointRadiusMm(int attempts) { return std::clamp(0.6 + 0.12 * std::sqrt(double(std::max(attempts, 0))), 0.7, 2.0); }

QString valueText(ChartKind kind, double value)
{
    if (kind == ChartKind::Rate)
        return decimalText(value * 100, 1) + QStringLiteral(" %");
    return decimalText(value, 1);
}

QString bestText(const ChartData &data)
{
    if (!data.best || *data.best < 0 || *data.best >= data.points.size())
        return {};
    return QStringLiteral("Bestwert ") + valueText(data.kind, data.points[*data.best].value);
}

namespace {
const QString LegendPoints = QStringLiteral("Sitzung (Größe: Versuche)");
const QString LegendLine = QStringLiteral("Schnitt der letzten 5 Sitzungen");
const QString BandText = QStringLiteral("letzte 30 Tage");
// The legend's symbols, in millimetres: a point, a piece of line, a piece of the band.
constexpr double SymbolMm[] = {3.0, 7.5, 4.0};
const QString *const LegendTexts[] = {&LegendPoints, &LegendLine, &BandText};

QFont titleFont(double pxPerMm)
{
    QFont f = chartFont(pxPerMm, 3.4);
    f.setBold(true);
    return f;
}
} // namespace

ChartLayout chartLayout(const ChartData &data, const QRectF &rect, double pxPerMm)
{
    const double u = pxPerMm;
    ChartLayout l;
    const QFontMetricsF fm(chartFont(u));
    const QFontMetricsF tm(titleFont(u));
    const double margin = 2 * u;
    const double line = fm.height();
    const QRectF inner = rect.adjusted(margin, margin, -margin, -margin);

    l.titleRect = QRectF(inner.left(), inner.top(), inner.width(), tm.height());
    // The legend flows into as many rows as the width needs.
    double legendBottom = l.titleRect.bottom();
    {
        const int entries = data.now.isValid() ? 3 : 2;
        double x = inner.left(), y = l.titleRect.bottom() + 0.5 * u;
        for (int i = 0; i < entries; ++i) {
            const double w = SymbolMm[i] * u + fm.horizontalAdvance(*LegendTexts[i]);
            if (x > inner.left() && x + w > inner.right()) {
                x = inner.left();
                y += line;
            }
            l.legend.append(QRectF(x, y, std::min(w, inner.width()), line));
            x += w + 4 * u;
        }
        legendBottom = l.legend.last().bottom();
    }

    ValueScale values = valueScale(data.kind, 0);
    if (data.kind == ChartKind::PointsPerAttempt) {
        double highest = 0;
        for (const ChartPoint &p : data.points)
            highest = std::max(highest, p.value);
        values = valueScale(data.kind, highest);
    }
    l.values = values;
    double labelWidth = 0;
    for (const ValueTick &t : values.ticks)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(t.label));

    const double tickLength = 1.0 * u;
    const double top = legendBottom + 1.5 * u + line / 2; // room for the top label's upper half
    const double bottom = inner.bottom() - 2 * line - tickLength;
    // Room at the right for half of a label centred on the axis' end.
    const double right = inner.right() - fm.horizontalAdvance(QStringLiteral("30.12.")) / 2;
    const double left = inner.left() + labelWidth + 1.5 * u;
    l.plot = QRectF(QPointF(left, top), QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));

    const auto [from, to] = timeSpan(data.points, data.now);
    l.time = timeScale(from, to, l.plot.width(), [&fm](const QString &s) { return fm.horizontalAdvance(s); }, 1.5 * u);

    for (const ValueTick &t : values.ticks) {
        const double y = yOf(t.value, values.max, l.plot.top(), l.plot.bottom());
        const double w = fm.horizontalAdvance(t.label);
        l.valueLabels.append(QRectF(l.plot.left() - 1.5 * u - w, y - line / 2, w, line));
    }

    // Time labels centred under their ticks, kept inside the rect; a label that would touch the
    // one before is left out (the tick stays).
    QList<QRectF> labels, subs;
    QRectF lastKept;
    const double labelTop = l.plot.bottom() + tickLength;
    const double gap = 1.0 * u;
    for (TimeTick &t : l.time.ticks) {
        const double x = xOf(t.when, from, to, l.plot.left(), l.plot.right());
        const double w = fm.horizontalAdvance(t.label);
        QRectF r(x - w / 2, labelTop, w, line);
        r.moveLeft(std::clamp(r.left(), rect.left(), rect.right() - w));
        if (!lastKept.isNull() && r.left() < lastKept.right() + gap) {
            t.label.clear();
            labels.append(QRectF());
        } else {
            labels.append(r);
            lastKept = r;
        }
    }
    // The year under the first tick and where it changes, starting at its tick; a later one
    // wins over an earlier one it would touch.
    int lastSub = -1;
    for (qsizetype i = 0; i < l.time.ticks.size(); ++i) {
        TimeTick &t = l.time.ticks[i];
        if (t.sub.isEmpty()) {
            subs.append(QRectF());
            continue;
        }
        const double x = xOf(t.when, from, to, l.plot.left(), l.plot.right());
        const double w = fm.horizontalAdvance(t.sub);
        QRectF r(x - (labels[i].isNull() ? w / 2 : labels[i].width() / 2), labelTop + line, w, line);
        r.moveLeft(std::clamp(r.left(), rect.left(), rect.right() - w));
        if (lastSub >= 0 && r.left() < subs[lastSub].right() + gap) {
            l.time.ticks[lastSub].sub.clear();
            subs[lastSub] = QRectF();
        }
        subs.append(r);
        lastSub = int(i);
    }
    for (const QRectF &r : std::as_const(labels))
        if (!r.isNull())
            l.timeLabels.append(r);
    for (const QRectF &r : std::as_const(subs))
        if (!r.isNull())
            l.timeLabels.append(r);

    for (const ChartPoint &p : data.points) {
        l.centres.append(QPointF(xOf(p.when, from, to, l.plot.left(), l.plot.right()),
                                 yOf(p.value, values.max, l.plot.top(), l.plot.bottom())));
        l.radii.append(pointRadiusMm(p.attempts) * u);
    }

    // The last 30 days: up to the end of today's day on the axis.
    if (data.now.isValid()) {
        const double x0 = std::max(l.plot.left(), xOf(data.now.addDays(-30), from, to, l.plot.left(), l.plot.right()));
        const double x1 = std::min(l.plot.right(), xOf(data.now, from, to, l.plot.left(), l.plot.right()));
        if (x1 > x0)
            l.band = QRectF(QPointF(x0, l.plot.top()), QPointF(x1, l.plot.bottom()));
    }

    if (data.best && *data.best >= 0 && *data.best < l.centres.size()) {
        const QPointF c = l.centres[*data.best];
        const double rad = l.radii[*data.best] + 0.8 * u;
        l.bestLabelText = bestText(data);
        if (fm.horizontalAdvance(l.bestLabelText) > l.plot.width() - 0.5 * u)
            l.bestLabelText = valueText(data.kind, data.points[*data.best].value);
        const double w = fm.horizontalAdvance(l.bestLabelText);
        // Above the point, else below, else beside it: the first that, moved into the plot, stays
        // clear of the ring.
        const QRectF ring(c - QPointF(rad, rad), c + QPointF(rad, rad));
        const double clear = 0.5 * u;
        const QRectF places[] = {
            QRectF(c.x() - w / 2, ring.top() - clear - line, w, line),
            QRectF(c.x() - w / 2, ring.bottom() + clear, w, line),
            QRectF(ring.right() + clear, c.y() - line / 2, w, line),
            QRectF(ring.left() - clear - w, c.y() - line / 2, w, line),
        };
        const auto inPlot = [&](QRectF r) {
            r.moveLeft(std::clamp(r.left(), l.plot.left() + 0.5 * u, std::max(l.plot.left() + 0.5 * u, l.plot.right() - w)));
            r.moveTop(std::clamp(r.top(), l.plot.top(), std::max(l.plot.top(), l.plot.bottom() - line)));
            return r;
        };
        // None in a plot too small for it: the ring alone marks the best.
        for (const QRectF &place : places) {
            const QRectF r = inPlot(place);
            if (!r.intersects(ring)) {
                l.bestLabel = r;
                break;
            }
        }
    }
    return l;
}

void paintChart(QPainter &painter, const QRectF &rect, const ChartData &data, double pxPerMm)
{
    const double u = pxPerMm;
    painter.save();
    const double scale = (painter.device() ? painter.device()->devicePixelRatioF() : 1.0)
                         * std::max(1e-6, std::abs(painter.worldTransform().m22()));
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    const QColor ink(0x20, 0x20, 0x20);
    const QFont font = chartFont(u);
    const ChartLayout l = chartLayout(data, rect, u);

    painter.setPen(ink);
    painter.setFont(titleFont(u));
    painter.drawText(l.titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(painter.font()).elidedText(data.title, Qt::ElideRight, l.titleRect.width()));
    painter.setFont(font);

    if (data.points.isEmpty()) {
        painter.drawText(rect, Qt::AlignCenter, EmptyChartText);
        painter.restore();
        return;
    }

    const QColor dots(0x1f, 0x4e, 0x99);
    const QColor grid(0xc0, 0xc0, 0xc0);
    const QFontMetricsF fm(font);

    // The legend: each symbol with what it is.
    const QColor bandColour(0xe6, 0xe6, 0xe6);
    for (qsizetype i = 0; i < l.legend.size(); ++i) {
        const QRectF r = l.legend[i];
        const double cy = r.center().y();
        painter.setPen(Qt::NoPen);
        if (i == 0) {
            painter.setBrush(dots);
            painter.drawEllipse(QPointF(r.left() + 1.2 * u, cy), 1.1 * u, 1.1 * u);
        } else if (i == 1) {
            painter.setPen(QPen(Qt::black, lineWidth(0.5, u, scale), Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(r.left(), cy), QPointF(r.left() + 6 * u, cy));
        } else {
            painter.fillRect(QRectF(r.left(), r.top() + 0.15 * r.height(), 3 * u, 0.7 * r.height()), bandColour);
            painter.setPen(QPen(QColor(0x90, 0x90, 0x90), lineWidth(0.1, u, scale)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(r.left(), r.top() + 0.15 * r.height(), 3 * u, 0.7 * r.height()));
        }
        painter.setPen(ink);
        const QRectF text = r.adjusted(SymbolMm[i] * u, 0, 0, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(*LegendTexts[i], Qt::ElideRight, text.width()));
    }

    // The last 30 days, shaded.
    if (!l.band.isEmpty())
        painter.fillRect(l.band, bandColour);

    // Grid and value labels.
    const double gridWidth = lineWidth(0.15, u, scale);
    for (qsizetype i = 0; i < l.values.ticks.size(); ++i) {
        const double y = snapped(yOf(l.values.ticks[i].value, l.values.max, l.plot.top(), l.plot.bottom()), gridWidth, scale);
        if (i > 0) {
            painter.setPen(QPen(grid, gridWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
        }
        painter.setPen(ink);
        painter.drawText(l.valueLabels[i], Qt::AlignRight | Qt::AlignVCenter, l.values.ticks[i].label);
    }

    // Axes and time ticks.
    const double axisWidth = lineWidth(0.25, u, scale);
    const double ax = snapped(l.plot.left(), axisWidth, scale);
    const double ay = snapped(l.plot.bottom(), axisWidth, scale);
    painter.setPen(QPen(ink, axisWidth, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(QPointF(ax, l.plot.top()), QPointF(ax, ay));
    painter.drawLine(QPointF(ax, ay), QPointF(l.plot.right(), ay));
    const auto [from, to] = std::pair(l.time.from, l.time.to);
    qsizetype label = 0;
    for (const TimeTick &t : l.time.ticks) {
        const double x = snapped(xOf(t.when, from, to, l.plot.left(), l.plot.right()), axisWidth, scale);
        painter.setPen(QPen(ink, axisWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(x, ay), QPointF(x, ay + 1.0 * u));
        if (!t.label.isEmpty()) {
            painter.setPen(ink);
            painter.drawText(l.timeLabels[label++], Qt::AlignCenter, t.label);
        }
    }
    for (const TimeTick &t : l.time.ticks)
        if (!t.sub.isEmpty() && label < l.timeLabels.size()) {
            painter.setPen(QColor(0x50, 0x50, 0x50));
            painter.drawText(l.timeLabels[label++], Qt::AlignLeft | Qt::AlignVCenter, t.sub);
        }

    // The sessions: a white rim keeps neighbours apart.
    const double rim = lineWidth(0.15, u, scale);
    const auto point = [&](QPainter &on, const QPointF &centre, double radius) {
        on.setPen(Qt::NoPen);
        on.setBrush(Qt::white);
        on.drawEllipse(centre, radius + rim, radius + rim);
        on.setBrush(dots);
        on.drawEllipse(centre, radius, radius);
    };
    // Into pixels (a window, a PNG) each size of point is drawn once and copied: a thousand
    // sessions drawn one by one took longer than the chart may. A printer gets each drawn.
    const bool pixels = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster
                        && painter.worldTransform().type() <= QTransform::TxTranslate;
    QHash<qint64, QImage> sprites;
    for (qsizetype i = 0; i < l.centres.size(); ++i) {
        if (!pixels) {
            point(painter, l.centres[i], l.radii[i]);
            continue;
        }
        const double half = std::ceil((l.radii[i] + rim) * scale + 1) / scale;
        QImage &sprite = sprites[std::llround(l.radii[i] * scale * 8)];
        if (sprite.isNull()) {
            sprite = QImage(QSize(1, 1) * int(std::lround(2 * half * scale)), QImage::Format_ARGB32_Premultiplied);
            sprite.setDevicePixelRatio(scale);
            sprite.fill(Qt::transparent);
            QPainter s(&sprite);
            s.setRenderHint(QPainter::Antialiasing, true);
            point(s, QPointF(half, half), l.radii[i]);
        }
        // On the device pixel nearest to where the point belongs.
        const QPointF corner = l.centres[i] - QPointF(half, half);
        painter.drawImage(QPointF(std::round(corner.x() * scale) / scale, std::round(corner.y() * scale) / scale), sprite);
    }

    // The moving figure over the last five sessions, over the points so that none hides it.
    const QList<double> moving = movingValues(data.points);
    if (moving.size() > 1) {
        QPainterPath path;
        for (qsizetype i = 0; i < moving.size(); ++i) {
            const QPointF p(l.centres[i].x(), yOf(moving[i], l.values.max, l.plot.top(), l.plot.bottom()));
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, lineWidth(0.5, u, scale), Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        painter.drawPath(path);
    }

    if (data.best && *data.best >= 0 && *data.best < l.centres.size()) {
        const int b = *data.best;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, lineWidth(0.3, u, scale)));
        painter.drawEllipse(l.centres[b], l.radii[b] + 0.8 * u, l.radii[b] + 0.8 * u);
        // On white, readable over the line and the other points.
        if (!l.bestLabel.isEmpty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 220));
            painter.drawRect(l.bestLabel.adjusted(-0.5 * u, 0, 0.5 * u, 0));
            painter.setPen(ink);
            painter.drawText(l.bestLabel, Qt::AlignCenter, l.bestLabelText);
        }
    }
    painter.restore();
}

} // namespace karomat
