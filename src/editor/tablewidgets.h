#pragma once
// The widgets of the table: the drawing area with its lines and the round pieces.
#include "base/widgetkit.h"
#include "editor/readoutmodel.h"
#include "editor/tablemodel.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

namespace karomat {

// The table's drawing area: the picture (with at most one protractor overlay), then the
// design and guide lines, then the recorded segments on top. It follows the model.
class TableCanvas : public MouseArea {
    Q_OBJECT
public:
    TableCanvas(const QImage *image, const TableModel *model, QWidget *parent);
    // Drawn after the lines while set; nullopt draws nothing more.
    void setReadout(std::optional<Readout> readout);
    const std::optional<Readout> &readout() const { return m_readout; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const QImage *m_image;
    const TableModel *m_model;
    std::optional<Readout> m_readout;
};

// The ellipse inscribed in a width x height square, as whole pixels.
QRegion inscribedEllipse(int width, int height);

// A ball or pin: a small picture on the table at the place the model gives it, which the
// left button drags.
class PieceWidget : public QWidget {
    Q_OBJECT
public:
    PieceWidget(int index, const QPixmap &picture, const QColor &back, TableModel *model, QWidget *table);
    float Left() const { return float(m_model->pieces()[m_index].x()); }
    float Top() const { return float(m_model->pieces()[m_index].y()); }
    void setPlace(float left, float top) { m_model->setPiece(m_index, QPointF(left, top)); }
    // Only the ellipse inscribed in the piece's square is shown and takes the mouse.
    void makeRound();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;

private:
    void follow();

    int m_index;
    QPixmap m_picture;
    QImage m_face; // at a device pixel ratio other than 1: the picture on its round ground
    TableModel *m_model;
    QPointF m_grip;
    bool m_dragging = false;
};

// The list of stored designs: sorted as a German reader expects; a left press selects before
// onPress looks at the selection, any other press leaves the selection alone.

} // namespace karomat
