#include "editor/tallygrid.h"

#include "editor/sheet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace karomat {

namespace {

// In millimetres. A column is wide enough for a date written by hand ("17.12."), a row high
// enough to tick; rows shrink to their least before the attempts are split into blocks.
struct TallyMeasures {
    double column, number, figure, date, gap, leastRow, mostRow, type;
};
TallyMeasures tallyMeasures(int perPage)
{
    if (perPage >= 4)
        return {6.5, 4.0, 4.0, 4.0, 2.0, 3.0, 4.5, 2.5};
    if (perPage == 2)
        return {7.5, 4.5, 4.5, 4.5, 2.5, 3.2, 5.0, 2.8};
    return {8.5, 5.0, 5.0, 5.0, 3.0, 3.4, 6.0, 3.2};
}

double blockWidth(double mm, const TallyMeasures &m, int sessions) { return (m.number + sessions * m.column) * mm; }

// Blocks side by side as the height needs them, as long as the width allows; past that the
// rows get lower, and a grid still too wide gets narrower columns.
struct Shape {
    int blocks = 1, rows = 0;
    double rowH = 0;
    double narrow = 1; // the columns' share of their usual width
    double width = 0;
};
Shape shapeFor(QSizeF room, double mm, const TallyMeasures &m, int attempts, int sessions)
{
    attempts = std::max(1, attempts);
    const double forRows = std::max(0.0, room.height() - (m.figure + m.date) * mm);
    const auto widthOf = [&](int blocks) { return blocks * blockWidth(mm, m, sessions) + (blocks - 1) * m.gap * mm; };
    Shape s;
    while (s.blocks < attempts && (attempts + s.blocks - 1) / s.blocks * m.leastRow * mm > forRows
           && widthOf(s.blocks + 1) <= room.width())
        ++s.blocks;
    s.rows = (attempts + s.blocks - 1) / s.blocks;
    s.rowH = std::min(m.mostRow * mm, forRows / s.rows);
    s.width = widthOf(s.blocks);
    if (s.width > room.width() && s.width > 0) {
        s.narrow = room.width() / s.width;
        s.width = room.width();
    }
    return s;
}

} // namespace

double tallyWidth(QSizeF room, double mm, int perPage, int attempts, int sessions)
{
    return shapeFor(room, mm, tallyMeasures(perPage), attempts, std::max(1, sessions)).width;
}

TallyGrid tallyGrid(const QRectF &room, double mm, int perPage, int attempts, int sessions)
{
    TallyMeasures m = tallyMeasures(perPage);
    TallyGrid g;
    g.attempts = std::max(1, attempts);
    g.sessions = std::max(1, sessions);
    const Shape s = shapeFor(room.size(), mm, m, g.attempts, g.sessions);
    g.blocks = s.blocks;
    g.rowsPerBlock = s.rows;
    m.column *= s.narrow;
    m.number *= s.narrow;
    m.gap *= s.narrow;
    const double left = room.right() - s.width, top = room.top();
    g.figure = QRectF(left, top, s.width, m.figure * mm);
    const double blockW = blockWidth(mm, m, g.sessions);
    const double rowsTop = g.figure.bottom() + m.date * mm;
    for (int b = 0; b < g.blocks; ++b) {
        const double x = left + b * (blockW + m.gap * mm) + m.number * mm;
        for (int c = 0; c < g.sessions; ++c)
            g.dates.append(QRectF(x + c * m.column * mm, g.figure.bottom(), m.column * mm, m.date * mm));
    }
    for (int a = 0; a < g.attempts; ++a) {
        const int b = a / s.rows, r = a % s.rows;
        const double x = left + b * (blockW + m.gap * mm), y = rowsTop + r * s.rowH;
        g.numbers.append(QRectF(x, y, m.number * mm, s.rowH));
        for (int c = 0; c < g.sessions; ++c)
            g.boxes.append(QRectF(x + m.number * mm + c * m.column * mm, y, m.column * mm, s.rowH));
    }
    g.bounds = QRectF(left, top, s.width, rowsTop + s.rows * s.rowH - top);
    return g;
}

void paintTallyGrid(QPainter &p, const TallyGrid &g, const QString &figure, double mm, int perPage)
{
    const TallyMeasures m = tallyMeasures(perPage);
    p.save();
    p.setPen(Qt::black);
    p.setFont(sheetFont(m.type * mm, true));
    p.drawText(g.figure, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(figure, Qt::ElideRight, g.figure.width()));
    // A line at each column's head to write the session's date on.
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), std::max(1.0, 0.2 * mm)));
    for (const QRectF &d : g.dates)
        p.drawLine(QPointF(d.left() + 0.8 * mm, d.bottom() - 0.8 * mm), QPointF(d.right() - 0.8 * mm, d.bottom() - 0.8 * mm));
    // The attempts' numbers, smaller where the rows are low.
    const double rowH = g.numbers.isEmpty() ? 0 : g.numbers.constFirst().height();
    p.setFont(sheetFont(std::min(m.type * mm, rowH * 0.75)));
    p.setPen(Qt::black);
    for (int a = 0; a < g.numbers.size(); ++a)
        p.drawText(g.numbers[a].adjusted(0, 0, -0.8 * mm, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(a + 1));
    // Each box drawn by itself, a little inside its place, so that ticks stay in their box.
    p.setPen(QPen(Qt::black, std::max(1.0, 0.25 * mm)));
    p.setBrush(Qt::NoBrush);
    const double boxW = g.boxes.isEmpty() ? 0 : g.boxes.constFirst().width();
    const double inX = std::min(1.0 * mm, boxW * 0.15), inY = std::min(0.5 * mm, rowH * 0.15);
    for (const QRectF &b : g.boxes)
        p.drawRect(b.adjusted(inX, inY, -inX, -inY));
    p.restore();
}

} // namespace karomat
