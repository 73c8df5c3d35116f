// Draws Karomat's pictures into a folder (normally assets/). Run it by hand after a change:
//   cmake --build build --target karomat_assetgen && build/karomat_assetgen assets
#include "editor/tablepicture.h"
#include "store/design.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

QString outDir;

void save(const QImage &img, const char *name)
{
    const QString path = outDir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!img.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QImage table()
{
    QImage img(karomat::TableWidth, karomat::TableHeight, QImage::Format_RGB32);
    QPainter p(&img);
    karomat::paintTablePicture(p);
    return img;
}

QImage ball(int w, int h, QRectF disc, QColor colour)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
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

QImage cross(QColor colour)
{
    QImage img(15, 15, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int i = 0; i < 15; ++i)
        for (int t = 6; t <= 7; ++t) {
            img.setPixelColor(i, t, colour);
            img.setPixelColor(t, i, colour);
        }
    return img;
}

QImage greenCross()
{
    QImage img(15, 15, QImage::Format_ARGB32);
    img.fill(Qt::white);
    for (int i = 0; i < 15; ++i)
        for (int t = 6; t <= 7; ++t) {
            const auto shade = [](int a, int b) { return (a + b) % 2 ? QColor(0x00, 0x80, 0x00) : QColor(0x80, 0xFF, 0x80); };
            img.setPixelColor(i, t, shade(i, t));
            img.setPixelColor(t, i, shade(t, i));
        }
    return img;
}

QImage helpFigure()
{
    QImage img(52, 80, QImage::Format_RGB32);
    img.fill(QColor(0xF4, 0xF4, 0xEE));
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

QImage icon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 48.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E, 0x4F, 0xB8));
    p.drawRoundedRect(QRectF(1 * s, 1 * s, 46 * s, 46 * s), 6 * s, 6 * s);
    const auto paintBall = [&](QPointF c, double r, QColor colour) {
        QRadialGradient g(c - QPointF(r * 0.35, r * 0.4), r * 1.3);
        g.setColorAt(0, Qt::white);
        g.setColorAt(0.3, colour);
        g.setColorAt(1, colour.darker(160));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    };
    paintBall(QPointF(16 * s, 17 * s), 9 * s, QColor(0xE0, 0x20, 0x20));
    paintBall(QPointF(33 * s, 20 * s), 9 * s, QColor(0xF2, 0xD0, 0x20));
    paintBall(QPointF(24 * s, 33 * s), 9 * s, QColor(0xF6, 0xF6, 0xF0));
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets");
    QDir().mkpath(outDir);
    save(table(), "table");
    save(ball(20, 21, QRectF(0, 0, 16, 17), QColor(0xF4, 0xF4, 0xEC)), "ball_white");
    save(ball(16, 16, QRectF(0, 0, 16, 16), QColor(0xF2, 0xCC, 0x10)), "ball_yellow");
    save(ball(16, 16, QRectF(0, 0, 16, 16), QColor(0xD8, 0x10, 0x10)), "ball_red");
    save(greenCross(), "pin_green");
    save(cross(Qt::black), "pin_black");
    save(cross(QColor(0xFF, 0x00, 0xFF)), "pin_magenta");
    save(cross(QColor(0x00, 0x00, 0xFF)), "pin_blue");
    save(cross(QColor(0xFF, 0x00, 0x00)), "pin_red");
    save(helpFigure(), "help");
    QImage white(150, 150, QImage::Format_RGB32);
    white.fill(Qt::white);
    save(white, "protractor_bg");
    for (int size : {16, 32, 48, 64, 128, 256})
        save(icon(size), qPrintable(QStringLiteral("icon%1").arg(size)));
    return 0;
}
