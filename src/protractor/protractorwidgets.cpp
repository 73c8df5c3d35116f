#include "protractor/protractorwidgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace karomat {

namespace {
MouseInput inputOf(const QMouseEvent *e)
{
    return {e->button(), e->buttons(), e->modifiers(), e->position()};
}
} // namespace

ProtractorCanvas::ProtractorCanvas(const QImage *image, QWidget *parent)
    : QWidget(parent), m_image(image)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProtractorCanvas::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.fillRect(e->rect(), Qt::white);
    p.drawImage(e->rect().topLeft(), *m_image, e->rect());
}

void ProtractorCanvas::mousePressEvent(QMouseEvent *e)
{
    if (onPress)
        onPress(inputOf(e));
}

void ProtractorCanvas::mouseReleaseEvent(QMouseEvent *e)
{
    if (onRelease)
        onRelease(inputOf(e));
}

void ProtractorCanvas::mouseMoveEvent(QMouseEvent *e)
{
    if (onMove)
        onMove(inputOf(e));
}

Marker::Marker(const QColor &fill, bool outlined, QWidget *parent)
    : QWidget(parent), m_fill(fill), m_outlined(outlined)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Marker::setFill(const QColor &fill)
{
    m_fill = fill;
    update();
}

void Marker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_fill);
    if (m_outlined) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace karomat
