#pragma once
// Small helpers shared by the program's windows.

#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <functional>

namespace karomat {

// The interface font: a sans-serif of about 8 points, as on the classic desktops.
QFont interfaceFont(bool bold = false);

template <typename W>
W *place(W *w, int x, int y, int width, int height)
{
    w->setGeometry(x, y, width, height);
    return w;
}

struct MouseInput {
    Qt::MouseButton button = Qt::NoButton; // the button pressed or released
    Qt::MouseButtons buttons;              // the buttons held
    Qt::KeyboardModifiers modifiers;
    QPointF pos;
};
using MouseHandler = std::function<void(const MouseInput &)>;

// Draws the part of image that lies under area (in the widget's pixels) at area, whatever
// the image's device pixel ratio: a picture at the screen's resolution is shown pixel for pixel.
void drawImageArea(QPainter &p, const QRect &area, const QImage &image);

// An image of size (in pixels of the program) at ratio device pixels to such a pixel, carrying
// that ratio, filled with fill.
QImage imageAtRatio(QSize size, double ratio, QImage::Format format, const QColor &fill);

// The whole pixel under a pointer position. On a screen with several device pixels to a pixel
// the pointer can stand between whole pixels; every place the program takes in stays whole.
inline QPointF pixelAt(QPointF pos) { return {std::floor(pos.x() + 1e-6), std::floor(pos.y() + 1e-6)}; }

// A drawing area that hands its mouse presses, releases and moves to handlers, at whole pixels.
class MouseArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    MouseHandler onPress, onRelease, onMove;

protected:
    void mousePressEvent(QMouseEvent *e) override { forward(onPress, e); }
    void mouseReleaseEvent(QMouseEvent *e) override { forward(onRelease, e); }
    void mouseMoveEvent(QMouseEvent *e) override { forward(onMove, e); }

private:
    static void forward(const MouseHandler &h, const QMouseEvent *e)
    {
        if (h)
            h({e->button(), e->buttons(), e->modifiers(), pixelAt(e->position())});
    }
};

} // namespace karomat
