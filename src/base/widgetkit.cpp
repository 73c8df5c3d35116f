#include "base/widgetkit.h"

namespace karomat {

QFont interfaceFont(bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    f.setBold(bold);
    return f;
}

QImage imageAtRatio(QSize size, double ratio, QImage::Format format, const QColor &fill)
{
    // A hair less than the product, so that a whole number of device pixels is not rounded up.
    QImage img(int(std::ceil(size.width() * ratio - 1e-9)), int(std::ceil(size.height() * ratio - 1e-9)), format);
    img.setDevicePixelRatio(ratio);
    img.fill(fill);
    return img;
}

void drawImageArea(QPainter &p, const QRect &area, const QImage &image)
{
    if (image.devicePixelRatio() == 1) {
        p.drawImage(area.topLeft(), image, area);
        return;
    }
    // The whole picture from the corner, so its device pixels meet the screen's one to one
    // (a part from a fractional place would be resampled); the painter's clip keeps the
    // copy to the area being painted.
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.drawImage(QPointF(0, 0), image);
    p.restore();
}

} // namespace karomat
