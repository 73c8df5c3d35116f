#include "editor/piecepictures.h"

#include "base/assets.h"
#include "base/widgetkit.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace karomat {

namespace {

QImage ball(int w, int h, QRectF disc, QColor colour, double ratio)
{
    QImage img = imageAtRatio(QSize(w, h), ratio, QImage::Format_ARGB32, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(disc.left() + disc.width() * 0.35, disc.top() + disc.height() * 0.3, disc.width() * 0.7);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.35, colour);
    g.setColorAt(1, colour.darker(170));
    p.setPen(QPen(colour.darker(220), 0.8));
    p.setBrush(g);
    p.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    return img;
}

// A cross of 15 x 15 table pixels: a bar two pixels thick across each way through the middle.
// Each bar is filled device pixel by device pixel by shade(x, y), so that the green pin's
// alternating pixels stay single pixels on any screen.
template <typename Shade>
QImage cross(const QColor &ground, double ratio, Shade shade)
{
    QImage img = imageAtRatio(QSize(15, 15), ratio, QImage::Format_ARGB32, ground);
    const int from = int(std::lround(6 * ratio)), to = int(std::lround(8 * ratio));
    for (int i = 0; i < img.width(); ++i)
        for (int t = from; t < to; ++t) {
            img.setPixelColor(i, t, shade(i, t));
            img.setPixelColor(t, i, shade(t, i));
        }
    return img;
}

QImage plainCross(const QColor &colour, double ratio)
{
    return cross(Qt::transparent, ratio, [&](int, int) { return colour; });
}

QImage greenCross(double ratio)
{
    return cross(Qt::white, ratio, [](int a, int b) {
        return (a + b) % 2 ? QColor(0x00, 0x80, 0x00) : QColor(0x80, 0xFF, 0x80);
    });
}

const char *const assetNames[8] = {"ball_white", "ball_yellow", "ball_red", "pin_green",
                                   "pin_black", "pin_magenta", "pin_blue", "pin_red"};

} // namespace

QImage drawPiecePicture(int piece, double ratio)
{
    switch (piece) {
    case 0: return ball(20, 21, QRectF(0, 0, 16, 17), QColor(0xF4, 0xF4, 0xEC), ratio);
    case 1: return ball(16, 16, QRectF(0, 0, 16, 16), QColor(0xF2, 0xCC, 0x10), ratio);
    case 2: return ball(16, 16, QRectF(0, 0, 16, 16), QColor(0xD8, 0x10, 0x10), ratio);
    case 3: return greenCross(ratio);
    case 4: return plainCross(Qt::black, ratio);
    case 5: return plainCross(QColor(0xFF, 0x00, 0xFF), ratio);
    case 6: return plainCross(QColor(0x00, 0x00, 0xFF), ratio);
    default: return plainCross(QColor(0xFF, 0x00, 0x00), ratio);
    }
}

QImage drawHelpFigure(double ratio)
{
    QImage img = imageAtRatio(QSize(52, 80), ratio, QImage::Format_RGB32, QColor(0xF4, 0xF4, 0xEE));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The cue over the right shoulder, behind the figure.
    p.setPen(QPen(QColor(0x9A, 0x6A, 0x2A), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 66), QPointF(47, 3));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(45.6, 5.5), QPointF(47, 3));
    p.setPen(QPen(QColor(0x30, 0x60, 0xC0), 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(46.5, 3.9), QPointF(47, 3));
    // Legs and shoes.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6C, 0x6C, 0x70));
    p.drawRect(QRectF(18, 50, 6, 24));
    p.drawRect(QRectF(27, 50, 6, 24));
    p.setBrush(QColor(0x30, 0x28, 0x20));
    p.drawRoundedRect(QRectF(15, 73, 10, 4), 2, 2);
    p.drawRoundedRect(QRectF(26, 73, 10, 4), 2, 2);
    // Body in grey, arms holding the cue.
    p.setBrush(QColor(0x8E, 0x8E, 0x94));
    QPainterPath body;
    body.moveTo(15, 22);
    body.lineTo(36, 22);
    body.lineTo(35, 52);
    body.lineTo(16, 52);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(QPen(QColor(0x8E, 0x8E, 0x94), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(34, 25), QPointF(38, 17));
    p.drawLine(QPointF(17, 25), QPointF(14, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xC8, 0xA0));
    p.drawEllipse(QPointF(39, 15), 2.6, 2.6);
    p.drawEllipse(QPointF(14, 46), 2.4, 2.4);
    // Head with a grey cap.
    p.drawEllipse(QPointF(25.5, 13), 6.5, 7);
    p.setBrush(QColor(0x70, 0x70, 0x76));
    p.drawChord(QRectF(18.5, 5, 14, 12), 0, 180 * 16);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(23, 14), 0.9, 0.9);
    p.drawEllipse(QPointF(28, 14), 0.9, 0.9);
    p.setPen(QPen(QColor(0x80, 0x30, 0x20), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(22.5, 14, 6, 4), 200 * 16, 140 * 16);
    return img;
}

QImage piecePicture(int piece, double ratio)
{
    if (ratio == 1) {
        ensureAssets();
        return QImage(QStringLiteral(":/assets/%1.png").arg(QLatin1String(assetNames[piece < 0 || piece > 7 ? 7 : piece])));
    }
    return drawPiecePicture(piece, ratio);
}

QImage helpFigure(double ratio)
{
    if (ratio == 1) {
        ensureAssets();
        return QImage(QStringLiteral(":/assets/help.png"));
    }
    return drawHelpFigure(ratio);
}

QImage pieceFace(const QImage &picture, const QColor &back, QSize size, double ratio)
{
    QImage face = imageAtRatio(size, ratio, QImage::Format_ARGB32_Premultiplied, Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The window shape takes whole table pixels whose centres lie in the ellipse; the face's
    // edge lies a little inside, so the shape never cuts steps into it.
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, size.width(), size.height()).adjusted(0.3, 0.3, -0.3, -0.3));
    p.setClipPath(disc);
    p.fillRect(QRectF(0, 0, size.width(), size.height()), back);
    p.drawImage(QPointF(0, 0), picture);
    return face;
}

} // namespace karomat
