#include "training/pinentry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace karomat {

namespace {
// Pins 2 to 5 around the centre pin, clockwise from the top, as the picture shows them.
constexpr QPointF PinOffsets[PinCount] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// The red ball lies right of the pins, this many spacings from the centre pin.
constexpr qreal RedOffset = 2.4;

const QColor Ink(0x20, 0x20, 0x20);
const QColor FelledFill(0x37, 0x47, 0x4f);
const QColor FoulInk(0xa0, 0x10, 0x10);
const QColor RedBallColour(0xd0, 0x10, 0x10);

QFont fontOfHeight(const QFont &base, qreal pixels, bool bold)
{
    QFont f = base;
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setBold(bold);
    return f;
}

void paintPin(QPainter &p, const QPointF &c, qreal r, int number, PinState state)
{
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(box);
    QPen outline(number == CentrePin ? RedBallColour : Ink, std::max<qreal>(2, r / 7));
    QColor numberColour = Ink;
    switch (state) {
    case PinState::Standing:
        break;
    case PinState::Felled:
        // Dark and struck through: felled by the opponent's ball.
        p.setBrush(FelledFill);
        p.drawEllipse(box);
        numberColour = Qt::white;
        break;
    case PinState::FelledOwn:
        // Cross-hatched with a dashed ring and an "E": felled by one's own ball, a foul.
        p.setBrush(QBrush(FoulInk, Qt::DiagCrossPattern));
        p.drawEllipse(box);
        outline.setColor(FoulInk);
        outline.setStyle(Qt::DashLine);
        break;
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(outline);
    p.drawEllipse(box);
    if (state == PinState::Felled) {
        p.setPen(QPen(Qt::white, std::max<qreal>(2, r / 8), Qt::SolidLine, Qt::RoundCap));
        // Struck through at both ends, clear of the number.
        const qreal in = r * 0.42, out = r * 0.8;
        p.drawLine(QPointF(c.x() - out, c.y() + out), QPointF(c.x() - in, c.y() + in));
        p.drawLine(QPointF(c.x() + in, c.y() - in), QPointF(c.x() + out, c.y() - out));
    }
    if (state == PinState::FelledOwn) {
        // The number on a white plate, readable over the hatching.
        const qreal plate = r * 0.62;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(c, plate, plate);
        p.setBrush(Qt::NoBrush);
    }
    p.setFont(fontOfHeight(p.font(), r * 1.05, true));
    p.setPen(numberColour);
    p.drawText(box, Qt::AlignCenter, QString::number(number));
    if (state == PinState::FelledOwn) {
        const QRectF tag(c.x() + r * 0.35, c.y() - r * 1.25, r * 1.1, r * 0.9);
        p.setPen(QPen(FoulInk, 1.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(tag, 3, 3);
        p.setFont(fontOfHeight(p.font(), r * 0.65, true));
        p.setPen(FoulInk);
        p.drawText(tag, Qt::AlignCenter, QStringLiteral("E"));
    }
}

void paintRedBall(QPainter &p, const QPointF &c, qreal r, RedBall state)
{
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(box);
    QPen outline(RedBallColour, std::max<qreal>(2, r / 7));
    QColor letter = RedBallColour;
    QString caption;
    switch (state) {
    case RedBall::NotHit:
        outline.setStyle(Qt::DotLine);
        caption = QStringLiteral("Rot: nicht getroffen");
        break;
    case RedBall::ByOpponentBall:
        p.setBrush(RedBallColour);
        p.drawEllipse(box);
        letter = Qt::white;
        caption = QStringLiteral("Rot: Gegnerball");
        break;
    case RedBall::ByOwnBallAfter:
        p.setBrush(QBrush(RedBallColour, Qt::DiagCrossPattern));
        p.drawEllipse(box);
        p.setBrush(Qt::white);
        p.drawEllipse(c, r * 0.62, r * 0.62);
        caption = QStringLiteral("Rot: eigener Ball");
        break;
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(outline);
    p.drawEllipse(box);
    p.setFont(fontOfHeight(p.font(), r, true));
    p.setPen(letter);
    p.drawText(box, Qt::AlignCenter, QStringLiteral("R"));
    p.setFont(fontOfHeight(p.font(), r * 0.62, state != RedBall::NotHit));
    p.setPen(Ink);
    const QRectF under(c.x() - 4 * r, c.y() + r * 1.2, 8 * r, r * 1.0);
    p.drawText(under, Qt::AlignHCenter | Qt::AlignTop, caption);
}
} // namespace

PinLayout pinLayout(const QRectF &area)
{
    // The pins and the ball with its caption take 4.6 spacings across and 3 down.
    const qreal d = std::min(area.width() / 4.6, area.height() / 3.0);
    const QPointF centre(area.center().x() - 0.85 * d, area.center().y());
    PinLayout l;
    for (int i = 0; i < PinCount; ++i)
        l.centres[i] = centre + PinOffsets[i] * d;
    l.centres[PinCount] = centre + QPointF(RedOffset * d, 0);
    l.radius = 0.36 * d;
    return l;
}

int pieceAt(const PinLayout &layout, const QPointF &point)
{
    for (int i = 0; i <= PinCount; ++i) {
        const QPointF v = point - layout.centres[i];
        // A little beyond the drawn edge still counts: fingers at a table are not precise.
        if (std::hypot(v.x(), v.y()) <= layout.radius * 1.15)
            return i < PinCount ? i + 1 : 0;
    }
    return -1;
}

void paintPinShot(QPainter &painter, const QRectF &area, const PinShot &shot)
{
    const PinLayout l = pinLayout(area);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The cloth under the pins; the diamond they stand in as a thin guide.
    painter.setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 1, Qt::DashLine));
    QPainterPath diamond;
    diamond.moveTo(l.centres[1]);
    diamond.lineTo(l.centres[2]);
    diamond.lineTo(l.centres[3]);
    diamond.lineTo(l.centres[4]);
    diamond.closeSubpath();
    painter.drawPath(diamond);
    for (int n = 1; n <= PinCount; ++n)
        paintPin(painter, l.centres[n - 1], l.radius, n, shot.pin(n));
    paintRedBall(painter, l.centres[PinCount], l.radius, shot.red);
    painter.restore();
}

PinEntry::PinEntry(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pins"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Klick auf einen Kegel oder Taste 1–5: steht → gefallen → mit dem eigenen Ball gefallen "
                              "(Fehler). Klick auf den roten Ball oder R: nicht getroffen → vom Gegnerball → vom "
                              "eigenen Ball."));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void PinEntry::setShot(const PinShot &shot)
{
    if (shot == m_shot)
        return;
    m_shot = shot;
    update();
    emit changed();
}

void PinEntry::cyclePin(int number)
{
    PinShot s = m_shot;
    s.cyclePin(number);
    setShot(s);
}

void PinEntry::cycleRed()
{
    PinShot s = m_shot;
    s.cycleRed();
    setShot(s);
}

QSize PinEntry::sizeHint() const { return {360, 220}; }
QSize PinEntry::minimumSizeHint() const { return {230, 150}; }

void PinEntry::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintPinShot(p, QRectF(rect()).adjusted(4, 4, -4, -4), m_shot);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void PinEntry::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int piece = pieceAt(pinLayout(QRectF(rect()).adjusted(4, 4, -4, -4)), event->position());
    if (piece > 0)
        cyclePin(piece);
    else if (piece == 0)
        cycleRed();
    setFocus(Qt::MouseFocusReason);
}

} // namespace karomat
