#include "protractor/protractor.h"

#include "base/numbers.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <cstdlib>

namespace karomat {

ProtractorGeometry ProtractorGeometry::forArea(int width, int height)
{
    ProtractorGeometry m;
    m.CentreX = int(roundEven(width / 2.0));
    m.CentreY = int(roundEven(height / 2.0));
    m.RangeX = 20.0;
    m.ScaleX = (width / 2.0) / m.RangeX;
    m.ScaleY = m.ScaleX;
    m.Pi = 4 * std::atan(1.0);
    m.DegToRad = std::atan(1.0) / 45;
    return m;
}

double Atan(double x, double y)
{
    const double a = x != 0 ? std::atan(std::fabs(y) / std::fabs(x)) : 0.0;
    if (x > 0)
        return y >= 0 ? a : 6.28318530717958 - a;
    if (x < 0)
        return y >= 0 ? 3.14159265358979 - a : a + 3.14159265358979;
    if (y > 0)
        return 3.14159265358979 / 2;
    if (y < 0)
        return 9.42477796076937 / 2;
    return 0;
}

double armDegrees(const QString &text)
{
    // The number at the start of the text, as a lenient reader of numbers takes it.
    const QByteArray t = text.trimmed().toLatin1();
    char *end = nullptr;
    double v = std::strtod(t.constData(), &end);
    if (end == t.constData() || !std::isfinite(v))
        v = 0;
    if (v > 360)
        v = 360;
    if (v < 0)
        v = 0;
    return v;
}

namespace {

constexpr double armLength(const ProtractorGeometry &m) { return 0.8 * m.RangeX; }

QPoint armEnd(double w, const ProtractorGeometry &m)
{
    const double dx = armLength(m) * std::cos(w);
    const double dy = armLength(m) * std::sin(w);
    return {int(roundEven(dx * m.ScaleX + m.CentreX)), int(roundEven(m.CentreY - dy * m.ScaleY))};
}

// QPainter angles: sixteenths of a degree, counterclockwise from three o'clock.
int sixteenths(double radians, const ProtractorGeometry &m)
{
    return int(roundEven(radians / m.DegToRad * 16));
}

} // namespace

ArmEnds armEnds(const QString &arm1Text, const QString &arm2Text, const ProtractorGeometry &m)
{
    const QPoint e1 = armEnd(armDegrees(arm1Text) * m.DegToRad, m);
    const QPoint e2 = armEnd(armDegrees(arm2Text) * m.DegToRad, m);
    return {e1 - QPoint(2, 2), e2 - QPoint(2, 2)};
}

QFont labelFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(10);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

ArmEnds drawProtractor(QImage &image, const QString &arm1Text, const QString &arm2Text,
                       const ProtractorGeometry &m)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // An unsmoothed line of one pixel covers the pixels whose top-left corners it runs
    // through; drawn finer, it is a pen of one pixel's width centred on its geometry, so
    // it goes through the pixels' centres to cover the same pixels.
    const bool finer = image.devicePixelRatio() != 1;
    if (finer)
        p.translate(0.5, 0.5);

    const double w1 = armDegrees(arm1Text) * m.DegToRad;
    const double w2 = armDegrees(arm2Text) * m.DegToRad;
    const QPoint centre(m.CentreX, m.CentreY);
    p.drawLine(centre, armEnd(w1, m));
    p.drawLine(centre, armEnd(w2, m));

    // Arc from arm 2 counterclockwise to arm 1. When the arms coincide it is a full circle if
    // they are a whole turn apart (the label reads 360°) and nothing if they are not apart (0°).
    const double L = armLength(m);
    const double r = 0.4 * L * m.ScaleX;
    const QRectF arcBox(m.CentreX - r, m.CentreY - r, 2 * r, 2 * r);
    double D = w1 - w2;
    if (D < 0)
        D += m.Pi + m.Pi;
    const int span = sixteenths(D, m);
    if (span > 0)
        p.drawArc(arcBox, sixteenths(w2, m), span);

    // Arrowhead where the arc meets arm 1, opening back along the arc.
    const QPoint tip(int(roundEven(0.4 * L * std::cos(w1) * m.ScaleX + m.CentreX)),
                     int(roundEven(m.CentreY - 0.4 * L * std::sin(w1) * m.ScaleY)));
    double a = (1.5 * m.Pi + w1) - 0.2 * 1.9;
    double b = (1.5 * m.Pi + w1) + 0.2;
    if (a > m.Pi + m.Pi)
        a -= m.Pi + m.Pi;
    if (b > m.Pi + m.Pi)
        b -= m.Pi + m.Pi;
    double sweep = b - a;
    if (sweep < 0)
        sweep += m.Pi + m.Pi;
    const double ar = (m.RangeX / 15) * m.ScaleX;
    p.setBrush(Qt::black);
    p.drawPie(QRectF(tip.x() - ar, tip.y() - ar, 2 * ar, 2 * ar), sixteenths(a, m), sixteenths(sweep, m));

    // Label on the bisector, a third of its width left of the point.
    const double g = D / m.DegToRad;
    const double half = D / 2 + w2;
    const QPoint q(int(roundEven((L / 4) * std::cos(half) * m.ScaleX + m.CentreX)),
                   int(roundEven(m.CentreY - (L / 4) * std::sin(half) * m.ScaleY)));
    const QString s = patternZero(g) + QChar(0xB0);
    const QFont font = labelFont();
    p.setFont(font);
    if (finer)
        p.translate(-0.5, -0.5); // text is placed by its box, not by pixel centres
    const QFontMetricsF fm(font, &image);
    const double width = fm.horizontalAdvance(s);
    const double height = fm.height();
    p.drawText(QPointF(q.x() - width / 3, q.y() - height / 2 + fm.ascent()), s);

    return {armEnd(w1, m) - QPoint(2, 2), armEnd(w2, m) - QPoint(2, 2)};
}

int deviation(int reference, int angle)
{
    int d = std::abs(reference - angle);
    if (d > 180)
        d = 360 - d;
    return d;
}

QString dragAngleText(double degrees) { return patternZero(degrees); }

} // namespace karomat
