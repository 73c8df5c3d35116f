#pragma once
// The protractor's drawing area and its handle markers.
#include "shell/widgetkit.h"

#include <QImage>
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

} // namespace karomat
