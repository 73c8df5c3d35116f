#include "editor/tablepicture.h"

#include "base/assets.h"
#include "base/widgetkit.h"
#include "geometry/tablegeometry.h"
#include "store/design.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace karomat {

namespace {

QFont scaleFont(double size)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(int(std::lround(size)));
    f.setBold(true);
    return f;
}

void number(QPainter &p, const QString &text, QPointF centre)
{
    QFontMetricsF fm(p.font());
    const double w = fm.horizontalAdvance(text);
    p.drawText(QPointF(centre.x() - w / 2, centre.y() + fm.capHeight() / 2), text);
}

void diamond(QPainter &p, double x, double y)
{
    p.setPen(QPen(QColor(0xC0, 0x10, 0x10), 1.2));
    p.setBrush(QColor(0xFF, 0xEE, 0x30));
    p.drawEllipse(QPointF(x, y), 2.6, 2.6);
}

void tick(QPainter &p, const QLineF &mark)
{
    p.setPen(QPen(QColor(0x30, 0x20, 0x10), 1));
    p.drawLine(mark);
}

QColor stripColour(geometry::ScaleColour colour)
{
    switch (colour) {
    case geometry::ScaleColour::Red:
        return QColor(0xFB, 0x66, 0x68);
    case geometry::ScaleColour::Green:
        return QColor(0x9D, 0xFF, 0x9A);
    case geometry::ScaleColour::Grey:
        return QColor(0xC1, 0xC1, 0xBF);
    case geometry::ScaleColour::Yellow:
        break;
    }
    return QColor(0xFF, 0xFD, 0x2F);
}

} // namespace

void paintTablePicture(QPainter &p, double numberSize)
{
    using namespace geometry;
    p.save();
    p.fillRect(QRectF(0, 0, TableWidth, TableHeight), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    // Rail with rounded outer corners; the cushion noses are the inner edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x87, 0x63, 0x17));
    p.drawRoundedRect(Rail, RailCornerRadius, RailCornerRadius);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The cloth, and the cushions' dark edge in the pixels round it.
    const QRect cloth{QPoint(int(NoseLeft), int(NoseTop)), QPoint(int(NoseRight), int(NoseBottom))};
    p.fillRect(cloth, Qt::white);
    p.setPen(QColor(0x5A, 0x40, 0x0E));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cloth.adjusted(-1, -1, 0, 0));
    p.setRenderHint(QPainter::Antialiasing);

    // Coloured scales first, so that their ticks run across the rail to the diamonds.
    p.setFont(scaleFont(numberSize));
    for (const Scale *scale : Scales)
        p.fillRect(scale->strip, stripColour(scale->colour));

    for (double y : LongRailDiamonds) {
        diamond(p, LeftDiamondsX, y);
        diamond(p, RightDiamondsX, y);
    }
    for (double x : ShortRailDiamonds) {
        diamond(p, x, TopDiamondsY);
        diamond(p, x, BottomDiamondsY);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (double y : SpotsY)
        p.drawEllipse(QPointF(SpotsX, y), 1.8, 1.8);

    const QColor ink(0x20, 0x18, 0x10);
    for (const Scale *scale : Scales) {
        for (const Tick &t : scale->ticks) {
            if (!t.drawn)
                continue;
            tick(p, t.mark);
            p.setPen(ink);
            number(p, QString::number(t.value), t.label);
        }
    }
    p.restore();
}

QImage tablePicture(double ratio)
{
    if (ratio == 1) {
        ensureAssets();
        return QImage(QStringLiteral(":/assets/table.png")).convertToFormat(QImage::Format_RGB32);
    }
    QImage img = imageAtRatio(QSize(TableWidth, TableHeight), ratio, QImage::Format_RGB32, Qt::white);
    QPainter p(&img);
    paintTablePicture(p);
    return img;
}

} // namespace karomat
