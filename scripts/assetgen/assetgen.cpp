// Draws Karomat's pictures into a folder (normally assets/). Run it by hand after a change:
//   cmake --build build --target karomat_assetgen && build/karomat_assetgen assets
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

QFont scaleFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(8);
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

QImage table()
{
    QImage img(343, 581, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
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
    p.setFont(scaleFont());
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
