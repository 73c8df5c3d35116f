#pragma once
// The five pins as they stand on the table, centre pin 1 with pins 2 to 5 around it, and the
// red ball beside them: a click on a pin cycles it standing -> felled -> felled by one's own
// ball, a click on the red ball cycles not hit -> hit by the opponent's ball -> hit by one's own
// ball. The states differ in fill pattern, outline and caption, never in colour alone.
#include "training/fivepins.h"

#include <QWidget>

namespace karomat {

// Where the picture's pieces lie in a rectangle: index 0..4 the pins 1..5, 5 the red ball.
struct PinLayout {
    QPointF centres[PinCount + 1];
    qreal radius = 0; // of each pin and of the ball
};
PinLayout pinLayout(const QRectF &area);
// The piece under a point: 1..5 a pin, 0 the red ball, -1 none.
int pieceAt(const PinLayout &layout, const QPointF &point);

// Paints the picture into area; anything can be the device (a widget, an image).
void paintPinShot(QPainter &painter, const QRectF &area, const PinShot &shot);

class PinEntry : public QWidget {
    Q_OBJECT
public:
    explicit PinEntry(QWidget *parent = nullptr);

    const PinShot &shot() const { return m_shot; }
    void setShot(const PinShot &shot);
    void clear() { setShot(PinShot{}); }
    void cyclePin(int number);
    void cycleRed();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    PinShot m_shot;
};

} // namespace karomat
