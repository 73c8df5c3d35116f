#include "editor/tablewidgets.h"

#include "editor/piecepictures.h"
#include "geometry/tablegeometry.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace karomat {

namespace {
void drawLines(QPainter &p, const Line *begin, const Line *end, const QPen &pen)
{
    // A segment whose ends coincide (its first end just set) shows as a point of the line's
    // width: a flat-capped line of no length would draw nothing.
    QPen point = pen;
    point.setCapStyle(Qt::SquareCap);
    for (const Line *l = begin; l != end; ++l) {
        if (l->x1 == l->x2 && l->y1 == l->y2) {
            p.setPen(point);
            p.drawPoint(QPointF(l->x1, l->y1));
        } else {
            p.setPen(pen);
            p.drawLine(QPointF(l->x1, l->y1), QPointF(l->x2, l->y2));
        }
    }
}

void drawReadout(QPainter &p, const Readout &r, const QRectF &canvas)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // A dark casing round a bright core: it stands out on the white cloth, on the brown rail and
    // on the scales, and still in a grey print.
    for (const QLineF &l : r.lines) {
        p.setPen(QPen(readoutColour::AimCasing, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(l);
    }
    for (const QLineF &l : r.lines) {
        p.setPen(QPen(readoutColour::AimLine, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(l);
    }
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    const QFontMetricsF fm(font);
    for (const ReadoutLabel &label : r.labels) {
        // A dot on the reading point, the value beside it, kept on the canvas.
        p.setPen(Qt::NoPen);
        p.setBrush(label.colour);
        p.drawEllipse(label.at, 2.5, 2.5);
        const QSizeF size(fm.horizontalAdvance(label.text) + 6, fm.height() + 2);
        QRectF box(label.at + QPointF(4, -size.height() - 2), size);
        if (box.right() > canvas.right())
            box.moveRight(label.at.x() - 4);
        if (box.top() < canvas.top())
            box.moveTop(label.at.y() + 4);
        box.moveLeft(std::max(box.left(), canvas.left()));
        box.moveBottom(std::min(box.bottom(), canvas.bottom()));
        // The box in the scale's colour, the value in black or white, whichever reads better.
        p.setPen(QPen(QColor(0, 0, 0, 160), 1));
        p.setBrush(label.colour);
        p.drawRoundedRect(box, 2, 2);
        p.setPen(label.colour.lightness() > 150 ? QColor(Qt::black) : QColor(Qt::white));
        p.drawText(box, Qt::AlignCenter, label.text);
    }
    if (!r.text.isEmpty()) {
        font.setBold(false);
        font.setPixelSize(11);
        p.setFont(font);
        // Inside the cushion noses, at the top of the cloth.
        const QRectF room(geometry::NoseLeft + 4, geometry::NoseTop + 6,
                          geometry::NoseRight - geometry::NoseLeft - 8, 200);
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
        const QRectF used = p.boundingRect(room, flags, r.text).adjusted(-4, -2, 4, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 190));
        p.drawRoundedRect(used, 3, 3);
        p.setPen(Qt::white);
        p.drawText(room, flags, r.text);
    }
    p.restore();
}

} // namespace

TableCanvas::TableCanvas(const QImage *image, const TableModel *model, QWidget *parent)
    : MouseArea(parent), m_image(image), m_model(model)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    connect(model, &TableModel::changed, this, qOverload<>(&QWidget::update));
}

void TableCanvas::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.fillRect(e->rect(), Qt::white);
    drawImageArea(p, e->rect(), *m_image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const Lanes &design = m_model->linDesign();
    drawLines(p, design.data(), design.data() + design.size(), QPen(QColor(255, 0, 0), 2, Qt::SolidLine, Qt::FlatCap));
    if (m_model->guidesShown()) {
        const GuideLines &guides = m_model->linNach3Bande();
        drawLines(p, guides.data(), guides.data() + guides.size(),
                  QPen(palette().color(QPalette::WindowText), 1, Qt::DashDotLine, Qt::FlatCap));
    }
    const Lanes &recorded = m_model->linBahn1();
    drawLines(p, recorded.data(), recorded.data() + recorded.size(),
              QPen(QColor(0, 0, 255), 2, Qt::SolidLine, Qt::FlatCap));
    if (m_readout)
        drawReadout(p, *m_readout, QRectF(rect()));
}

void TableCanvas::setReadout(std::optional<Readout> readout)
{
    if (readout == m_readout)
        return;
    m_readout = std::move(readout);
    update();
}

PieceWidget::PieceWidget(int index, const QPixmap &picture, const QColor &back, TableModel *model, QWidget *table)
    : QWidget(table), m_index(index), m_picture(picture), m_model(model)
{
    const QPointF size = pieceSize(index);
    resize(int(size.x()), int(size.y()));
    setCursor(Qt::ArrowCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, back);
    setPalette(pal);
    const double ratio = devicePixelRatioF();
    if (ratio == 1) {
        setAutoFillBackground(true);
    } else {
        // The window's shape can only follow whole table pixels; on a finer screen the face
        // brings its own round edge, and the table shows through the rest of the shape.
        m_face = pieceFace(picture.toImage(), back, QWidget::size(), ratio);
    }
    connect(model, &TableModel::changed, this, &PieceWidget::follow);
    follow();
}

void PieceWidget::follow() { move(int(std::lround(Left())), int(std::lround(Top()))); }

QRegion inscribedEllipse(int width, int height)
{
    // Row by row, every pixel whose centre lies inside the ellipse; Qt's own elliptic region
    // drops the top row of a 16 x 17 square.
    QRegion region;
    const double a = width / 2.0, b = height / 2.0;
    for (int y = 0; y < height; ++y) {
        const double dy = (y + 0.5 - b) / b;
        if (dy * dy > 1)
            continue;
        const double half = a * std::sqrt(1 - dy * dy);
        const int x0 = int(std::ceil(a - half - 0.5));
        const int x1 = int(std::floor(a + half - 0.5));
        if (x1 >= x0)
            region += QRect(x0, y, x1 - x0 + 1, 1);
    }
    return region;
}

void PieceWidget::makeRound() { setMask(inscribedEllipse(width(), height())); }

void PieceWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_face.isNull())
        p.drawImage(QPointF(0, 0), m_face);
    else
        p.drawPixmap(0, 0, m_picture);
}

void PieceWidget::mousePressEvent(QMouseEvent *e)
{
    // Every press on the disc stays with the piece; the table never sees it.
    e->accept();
    if (e->button() == Qt::LeftButton) {
        m_grip = e->position();
        m_dragging = true;
    }
}

void PieceWidget::mouseMoveEvent(QMouseEvent *e)
{
    e->accept();
    if (!m_dragging || !(e->buttons() & Qt::LeftButton))
        return;
    m_model->dragPiece(m_index, mapToParent(e->position()) - m_grip);
}

void PieceWidget::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() == Qt::LeftButton)
        m_dragging = false;
}

// The second press of a double click grips the piece like any other press.
void PieceWidget::mouseDoubleClickEvent(QMouseEvent *e) { mousePressEvent(e); }

} // namespace karomat
