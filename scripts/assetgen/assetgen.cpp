// Draws Karomat's pictures into a folder (normally assets/). Run it by hand after a change:
//   cmake --build build --target karomat_assetgen && build/karomat_assetgen assets
#include "editor/piecepictures.h"
#include "editor/tablepicture.h"
#include "store/design.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <cstdio>

namespace {

// Set once in main before the first save(), which builds every path from it.
QString outDir;

// A failed write is reported on stderr and the run goes on to the next picture.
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

// Laid out on a 48-unit grid and scaled by s: at size 16, s is 1/3, so a ball of radius 9 gets 3
// pixels.
QImage icon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; this also leaves the corners outside the rounded square
    // see-through.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 48.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E, 0x4F, 0xB8));
    p.drawRoundedRect(QRectF(1 * s, 1 * s, 46 * s, 46 * s), 6 * s, 6 * s);
    const auto paintBall = [&](QPointF c, double r, QColor colour) {
        // The highlight sits up and to the left of the centre. The gradient ends 1.3 r from there,
        // while the far rim is about 1.53 r away, so the darkened last colour fills the rest.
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
    // The pieces and the help figure at table pixels; a finer screen gets them drawn at run time.
    static const char *pieces[8] = {"ball_white", "ball_yellow", "ball_red", "pin_green",
                                    "pin_black", "pin_magenta", "pin_blue", "pin_red"};
    // i is also the piece number handed to drawPiecePicture, so the names must stay in its order.
    for (int i = 0; i < 8; ++i)
        save(karomat::drawPiecePicture(i, 1), pieces[i]);
    save(karomat::drawHelpFigure(1), "help");
    QImage white(150, 150, QImage::Format_RGB32);
    white.fill(Qt::white);
    save(white, "protractor_bg");
    // Writes icon16 to icon256; the temporary string behind qPrintable lives until save() returns.
    for (int size : {16, 32, 48, 64, 128, 256})
        save(icon(size), qPrintable(QStringLiteral("icon%1").arg(size)));
    return 0;
}
