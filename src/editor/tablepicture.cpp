#include "editor/tablepicture.h"

#include "base/assets.h"
#include "base/widgetkit.h"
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

void tick(QPainter &p, QPointF a, QPointF b)
{
    p.setPen(QPen(QColor(0x30, 0x20, 0x10), 1));
    p.drawLine(a, b);
}

} // namespace

void paintTablePicture(QPainter &p, double numberSize)
{
    p.save();
    p.fillRect(QRectF(0, 0, TableWidth, TableHeight), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    // Rail with rounded outer corners; the cushion noses are the inner edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x87, 0x63, 0x17));
    p.drawRoundedRect(QRectF(21, 4, 302, 560), 9, 9);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(41, 24, 263, 520), Qt::white);
    p.setPen(QColor(0x5A, 0x40, 0x0E));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(40, 23, 264, 521));
    p.setRenderHint(QPainter::Antialiasing);

    const double longY[7] = {89, 154, 219, 284, 349, 414, 479};
    const double shortX[3] = {105, 172, 236};

    // Coloured scales first, so that their ticks run across the rail to the diamonds.
    p.setFont(scaleFont(numberSize));
    p.fillRect(QRectF(2, 19, 18, 466), QColor(0xFB, 0x66, 0x68));
    p.fillRect(QRectF(277, 31, 23, 388), QColor(0x9D, 0xFF, 0x9A));
    p.fillRect(QRectF(325, 19, 15, 562), QColor(0xC1, 0xC1, 0xBF));
    p.fillRect(QRectF(99, 566, 244, 13), QColor(0xC1, 0xC1, 0xBF));
    p.fillRect(QRectF(44, 404, 17, 136), QColor(0xFF, 0xFD, 0x2F));
    p.fillRect(QRectF(61, 524, 183, 17), QColor(0xFF, 0xFD, 0x2F));

    for (double y : longY) {
        diamond(p, 30, y);
        diamond(p, 313, y);
    }
    for (double x : shortX) {
        diamond(p, x, 11);
        diamond(p, x, 555);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (double y : {154.0, 284.0, 414.0})
        p.drawEllipse(QPointF(171, y), 1.8, 1.8);

    const QColor ink(0x20, 0x18, 0x10);
    // Red scale, left of the left rail.
    const struct { int value; double y; } red[] = {{0, 24}, {10, 89}, {20, 154}, {30, 219}, {40, 284}, {50, 349},
                                                   {60, 381.5}, {70, 414}, {80, 446.5}, {90, 479}};
    for (auto m : red) {
        tick(p, {16, m.y}, {28, m.y});
        p.setPen(ink);
        number(p, QString::number(m.value), {9, m.y});
    }
    // Green scale, inside the playing area along the right cushion.
    const struct { int value; double y; } green[] = {{0, 34}, {10, 89}, {20, 154}, {30, 219}, {40, 284},
                                                     {50, 316.5}, {60, 349}, {70, 381.5}, {80, 414}};
    for (auto m : green) {
        if (m.value == 0)
            tick(p, {293, 30}, {303, 24});
        else
            tick(p, {295, m.y}, {311, m.y});
        p.setPen(ink);
        number(p, QString::number(m.value), {286, m.y});
    }
    // Grey scale, right of the right rail and below the bottom rail.
    const struct { int value; double y; } greyRight[] = {{0, 24}, {10, 56.5}, {15, 89}, {20, 154}, {25, 219},
                                                         {30, 284}, {35, 349}, {40, 414}, {45, 479}};
    for (auto m : greyRight) {
        tick(p, {315, m.y}, {328, m.y});
        p.setPen(ink);
        number(p, QString::number(m.value), {333, m.y});
    }
    const struct { int value; double x; } greyBottom[] = {{90, 105}, {80, 139}, {70, 172}, {60, 236}};
    for (auto m : greyBottom) {
        tick(p, {m.x, 557}, {m.x, 568});
        p.setPen(ink);
        number(p, QString::number(m.value), {m.x, 572.5});
    }
    tick(p, {303, 543}, {327, 567});
    p.setPen(ink);
    number(p, QStringLiteral("50"), {333, 572.5});
    // Yellow scales, inside the bottom left corner.
    const struct { int value; double y; } yellowLeft[] = {{0, 414}, {10, 479}};
    for (auto m : yellowLeft) {
        tick(p, {32, m.y}, {46, m.y});
        p.setPen(ink);
        number(p, QString::number(m.value), {52.5, m.y});
    }
    tick(p, {41, 543}, {49, 535});
    p.setPen(ink);
    number(p, QStringLiteral("20"), {52.5, 530});
    const struct { int value; double x; } yellowBottom[] = {{30, 105}, {40, 150}, {50, 172}, {60, 194}, {70, 215}, {80, 236}};
    for (auto m : yellowBottom) {
        tick(p, {m.x, 538}, {m.x, 553});
        p.setPen(ink);
        number(p, QString::number(m.value), {m.x, 531});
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
