#include "protractor/protractorwidgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace karomat {

ProtractorCanvas::ProtractorCanvas(const QImage *image, QWidget *parent)
    : MouseArea(parent), m_image(image)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProtractorCanvas::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.fillRect(e->rect(), Qt::white);
    p.drawImage(e->rect().topLeft(), *m_image, e->rect());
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
