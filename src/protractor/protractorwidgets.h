#pragma once
// The protractor's drawing area and its handle markers.
#include "base/widgetkit.h"

#include <QImage>
#include <QScrollBar>
#include <QWidget>

namespace karomat {

// Shows the protractor image; the handle markers are child widgets on top of it.
class ProtractorCanvas : public MouseArea {
    Q_OBJECT
public:
    ProtractorCanvas(const QImage *image, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const QImage *m_image;
};

// An opaque filled rectangle; the mouse goes through it to what lies below.
class Marker : public QWidget {
    Q_OBJECT
public:
    Marker(const QColor &fill, bool outlined, QWidget *parent);
    void setFill(const QColor &fill);
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_fill;
    bool m_outlined;
};

// An angle's scroll bar as the keyboard expects it: the arrows step by one (Right and Up add),
// Page Up and Page Down by a page, Home and End go to the ends. Qt's scroll bar turns the
// horizontal arrows round, since its controls are inverted for the mouse wheel.
class AngleScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit AngleScrollBar(QWidget *parent) : QScrollBar(Qt::Horizontal, parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace karomat
