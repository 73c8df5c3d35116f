/*
 * Turns a label's mouse events into optional callbacks: any button reports press and release, then
 * a left release inside the label also counts as a click.
 */
#pragma once
#include <QLabel>
#include <QMouseEvent>
#include <functional>

namespace karomat {

// A label or picture that reports presses, releases and clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void()> onPress, onRelease, onClick;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        e->accept();
        if (onPress)
            onPress();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        if (onRelease)
            onRelease();
        // Dragging off the label before letting go cancels the click.
        if (onClick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            onClick();
    }
};

} // namespace karomat
