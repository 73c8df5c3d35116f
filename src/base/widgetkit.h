#pragma once
// Small helpers shared by the program's windows.

#include <QFont>
#include <QMouseEvent>
#include <QWidget>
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

// A drawing area that hands its mouse presses, releases and moves to handlers.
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
            h({e->button(), e->buttons(), e->modifiers(), e->position()});
    }
};

} // namespace karomat
