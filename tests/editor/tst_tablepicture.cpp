// The table picture and the diamond readout meet on the one geometry: every tick of every scale
// is drawn where the readout reads its value.
#include "diamond/diamond.h"
#include "editor/tablepicture.h"
#include "geometry/tablegeometry.h"
#include "support/paths.h"

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QTest>
#include <cmath>

using namespace karomat;
using namespace karomat::geometry;

Q_DECLARE_METATYPE(const karomat::geometry::Scale *)

namespace {

// The grey 50's diagonal runs from the cloth's corner at 45°; the two grey lines meet 1.4 px
// beside it, the rails being 10 and 12 pixels wide there. Every other mark points at its place.
bool greyCorner(const Scale &scale, const Tick &tick) { return scale.colour == ScaleColour::Grey && tick.value == 50; }
constexpr double GreyCornerMiss = 1.5;

struct Picture {
    QString name;
    QImage image;
    double ratio;
};

// The picture the assets keep, drawn anew.
QImage drawnAtOne()
{
    QImage image(TableWidth, TableHeight, QImage::Format_RGB32);
    QPainter p(&image);
    paintTablePicture(p);
    return image;
}

double lightness(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// How the ink lies across a mark, in its middle (its ends run into diamonds, numbers and the
// cushions' edge): the darkness-weighted mean distance from the mark's line of the device pixels
// within 2.5 table pixels of it, and how much darker than its surroundings the darkest of them
// is, the least over the mark's length. Darkness is measured against the lightest pixel at the
// same place along the mark.
struct Ink {
    double offset;
    double depth;
};
Ink inkAcross(const Picture &picture, const QLineF &mark)
{
    const QPointF u = (mark.p2() - mark.p1()) / mark.length(), n(-u.y(), u.x());
    const double from = 0.3 * mark.length(), to = 0.6 * mark.length(), reach = 2.5;
    QMap<int, QList<std::pair<double, double>>> places; // along, in device pixels: (across, lightness)
    const QRectF box = QRectF(mark.p1(), mark.p2()).normalized().adjusted(-reach, -reach, reach, reach);
    const QRect pixels = QRectF(box.topLeft() * picture.ratio, box.size() * picture.ratio).toAlignedRect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QPointF middle = (QPointF(x, y) + QPointF(0.5, 0.5)) / picture.ratio - mark.p1();
            const double along = QPointF::dotProduct(middle, u), across = QPointF::dotProduct(middle, n);
            if (along >= from && along <= to && std::abs(across) <= reach)
                places[int(std::floor(along * picture.ratio))].append({across, lightness(picture.image.pixel(x, y))});
        }
    }
    double dark = 0, weighted = 0, depth = 1e9;
    for (const auto &place : places) {
        double light = 0, darkest = 255;
        for (const auto &[across, l] : place) {
            light = std::max(light, l);
            darkest = std::min(darkest, l);
        }
        for (const auto &[across, l] : place) {
            dark += light - l;
            weighted += (light - l) * across;
        }
        depth = std::min(depth, light - darkest);
    }
    return {dark > 0 ? weighted / dark : 1e9, depth};
}

// How far the ink of a number lies from where its centre should be, in table pixels: the middle
// of the pixels darker than any strip (weighted by their darkness) in a box round the number that
// the marks beside it do not reach. Letters are centred by their advance, not by their ink.
constexpr double InkBelow = 110;
std::optional<QPointF> numberOffset(const Picture &picture, QPointF centre)
{
    const QRect box = QRectF((centre - QPointF(4.5, 3.5)) * picture.ratio, QSizeF(9, 7) * picture.ratio).toRect();
    double dark = 0;
    QPointF weighted;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const double d = InkBelow - lightness(picture.image.pixel(x, y));
            if (d > 0) {
                dark += d;
                weighted += (QPointF(x, y) + QPointF(0.5, 0.5)) / picture.ratio * d;
            }
        }
    }
    if (dark == 0)
        return std::nullopt;
    return weighted / dark - centre;
}

// What the readout reads on this scale off a path of the system whose line runs through the
// point: the same paths as the readout's own tests, with the ball, the first, the third or the
// fourth cushion moved onto the line.
std::optional<diamond::Value> readThrough(const Scale &scale, QPointF at)
{
    QPointF ball(250, 480), first(41, 232), third(303, 154), fourth(41, 543);
    switch (scale.colour) {
    case ScaleColour::Grey:
        ball = first + (at - first) * 0.7;
        break;
    case ScaleColour::Red:
        first = QPointF(41, ball.y() + (at.y() - ball.y()) * (41 - ball.x()) / (at.x() - ball.x()));
        break;
    case ScaleColour::Green:
        third = at;
        break;
    case ScaleColour::Yellow:
        fourth = at;
        break;
    }
    const diamond::Reading r = diamond::readPath(test::path({ball, first, {202, 24}, third, fourth}), 4, ball);
    switch (scale.colour) {
    case ScaleColour::Grey:
        return r.start;
    case ScaleColour::Red:
        return r.aim;
    case ScaleColour::Green:
        return r.arrival;
    case ScaleColour::Yellow:
        break;
    }
    return r.fourth;
}

double distance(QPointF point, const QLineF &line)
{
    const QPointF d = line.p2() - line.p1(), w = point - line.p1();
    return std::abs(d.x() * w.y() - d.y() * w.x()) / line.length();
}

} // namespace

class TestTablePicture : public QObject {
    Q_OBJECT
    QList<Picture> m_pictures;

private slots:
    void initTestCase()
    {
        // The picture kept in the assets and drawn anew, and the one drawn for a screen of two
        // device pixels a table pixel.
        m_pictures = {{QStringLiteral("assets"), tablePicture(1), 1},
                      {QStringLiteral("drawn at 1"), drawnAtOne(), 1},
                      {QStringLiteral("at 2"), tablePicture(2), 2}};
    }

    // Every tick of every scale: its mark points at the place where its value is read, the picture
    // draws the mark there and its number beside it, and the readout reads the value there.
    void ticks_data()
    {
        QTest::addColumn<const Scale *>("scale");
        QTest::addColumn<int>("index");
        for (const Scale *scale : Scales)
            for (int i = 0; i < int(scale->ticks.size()); ++i)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(scale->name)).arg(scale->ticks[i].value)))
                    << scale << i;
    }
    void ticks()
    {
        QFETCH(const Scale *, scale);
        QFETCH(int, index);
        const Tick &tick = scale->ticks[std::size_t(index)];
        const QPointF at = scale->pointAt(tick.at);

        // The mark, across the scale or slanted into a corner, points at the place.
        QVERIFY2(distance(at, tick.mark) <= (greyCorner(*scale, tick) ? GreyCornerMiss : 1e-9),
                 qPrintable(QStringLiteral("%1 from the mark").arg(distance(at, tick.mark))));

        for (const Picture &picture : m_pictures) {
            const Ink ink = inkAcross(picture, tick.mark);
            // Within half a device pixel: a mark one table pixel off is a whole one off.
            QVERIFY2(ink.depth >= 12 && std::abs(ink.offset) <= 0.5 / picture.ratio,
                     qPrintable(QStringLiteral("%1: ink %2 off the mark, %3 dark")
                                    .arg(picture.name).arg(ink.offset).arg(ink.depth)));
            const std::optional<QPointF> number = numberOffset(picture, tick.label);
            QVERIFY2(number, qPrintable(picture.name + QStringLiteral(": no number")));
            QVERIFY2(std::abs(number->x()) <= 1.25 && std::abs(number->y()) <= 1.25,
                     qPrintable(QStringLiteral("%1: number %2, %3 off").arg(picture.name).arg(number->x()).arg(number->y())));
        }

        const diamond::Value direct = diamond::readScale(*scale, at);
        QCOMPARE(direct.value, tick.value);
        QVERIFY(!direct.extrapolated);
        // The path's ends are floats, as recorded.
        const std::optional<diamond::Value> read = readThrough(*scale, at);
        QVERIFY(read.has_value());
        QVERIFY2(std::abs(read->value - tick.value) < 1e-3, qPrintable(QString::number(read->value)));
        QVERIFY(!read->extrapolated);
        QVERIFY(QLineF(read->at, at).length() < 1e-3);
    }
};

QTEST_MAIN(TestTablePicture)
#include "tst_tablepicture.moc"
