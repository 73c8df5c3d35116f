#pragma once
// The progress chart on screen: a widget that draws what it is given with paintChart, and the
// same drawing as a PNG.
#include "training/progresschart.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

namespace karomat {

class ChartView : public QWidget {
public:
    explicit ChartView(QWidget *parent = nullptr);
    void setData(ChartData data);
    const ChartData &data() const { return m_data; }
    // The chart at size (logical pixels) and ratio, as the widget would draw it.
    QImage image(const QSize &size, double ratio) const;
    // The chart's millimetre on screen: its text a little smaller than the widget's font.
    double pxPerMm() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChartData m_data;
};

// The image as PNG bytes; empty when it could not be encoded.
QByteArray pngBytes(const QImage &image);

// A file name for the chart of title: "Verlauf " and the title, without what a file name cannot
// hold, ".png".
QString chartFileName(const QString &title);

} // namespace karomat
