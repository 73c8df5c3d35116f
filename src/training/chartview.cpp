#include "training/chartview.h"

#include <QBuffer>
#include <QFontInfo>
#include <QPainter>

namespace karomat {

ChartView::ChartView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chartView"));
    setMinimumSize(320, 160);
    // Drawn whole by paintChart, white included.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartView::setData(ChartData data)
{
    m_data = std::move(data);
    update();
}

QImage ChartView::image(const QSize &size, double ratio) const
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter p(&image);
    paintChart(p, QRectF(QPointF(0, 0), size), m_data, pxPerMm());
    return image;
}

double ChartView::pxPerMm() const { return std::max(ScreenPxPerMm, QFontInfo(font()).pixelSize() * 0.85 / 2.8); }

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintChart(p, QRectF(rect()), m_data, pxPerMm());
}

QByteArray pngBytes(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return buffer.data();
}

QString chartFileName(const QString &title)
{
    QString name = QStringLiteral("Verlauf ") + title;
    for (QChar &c : name)
        if (QStringLiteral("/\\:*?\"<>|„“").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    name.remove(QLatin1Char('_'));
    return name.simplified() + QStringLiteral(".png");
}

} // namespace karomat
