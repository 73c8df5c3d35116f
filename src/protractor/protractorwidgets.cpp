#include "protractor/protractorwidgets.h"

#include <QKeyEvent>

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
    drawImageArea(p, e->rect(), *m_image);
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

void AngleScrollBar::keyPressEvent(QKeyEvent *e)
{
    SliderAction action = SliderNoAction;
    switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up: action = SliderSingleStepAdd; break;
    case Qt::Key_Left:
    case Qt::Key_Down: action = SliderSingleStepSub; break;
    case Qt::Key_PageUp: action = SliderPageStepAdd; break;
    case Qt::Key_PageDown: action = SliderPageStepSub; break;
    case Qt::Key_Home: action = SliderToMinimum; break;
    case Qt::Key_End: action = SliderToMaximum; break;
    default: QScrollBar::keyPressEvent(e); return;
    }
    triggerAction(action);
    e->accept();
}

} // namespace karomat
