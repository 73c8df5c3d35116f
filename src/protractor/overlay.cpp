#include "protractor/overlay.h"

#include "base/numbers.h"

#include <algorithm>
#include <cstring>

namespace karomat {

void TransparentBlit(QImage &destination, const QImage &source, const BlitRect &rect, int X, int Y,
                     QRgb seeThrough)
{
    if (destination.format() != QImage::Format_RGB32 && destination.format() != QImage::Format_ARGB32)
        destination.convertTo(QImage::Format_RGB32);
    const QImage src = (source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32)
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
    const int w = rect.Right - rect.Left;
    const int h = rect.Bottom - rect.Top;
    const QRgb key = seeThrough & 0xFFFFFFu;
    for (int j = 0; j < h; ++j) {
        const int sy = rect.Top + j;
        const int dy = Y + j;
        if (sy < 0 || sy >= src.height() || dy < 0 || dy >= destination.height())
            continue;
        const QRgb *from = reinterpret_cast<const QRgb *>(src.constScanLine(sy));
        QRgb *to = reinterpret_cast<QRgb *>(destination.scanLine(dy));
        const int i0 = std::max({0, -X, -rect.Left});
        const int i1 = std::min({w, destination.width() - X, src.width() - rect.Left});
        for (int i = i0; i < i1; ++i) {
            const QRgb px = from[rect.Left + i];
            if ((px & 0xFFFFFFu) != key)
                to[X + i] = px | 0xFF000000u;
        }
    }
}

QRect overlayArea(const BlitRect &rect, int x, int y)
{
    const int X = int(roundEven(x - rect.Right / 2.0));
    const int Y = int(roundEven(y - rect.Bottom / 2.0));
    return QRect(X, Y, rect.Right - rect.Left, rect.Bottom - rect.Top);
}

BlitRect deviceRect(const BlitRect &rect, double ratio)
{
    const auto scaled = [ratio](int v) { return int(roundEven(v * ratio)); };
    return {scaled(rect.Left), scaled(rect.Top), scaled(rect.Right), scaled(rect.Bottom)};
}

void layOverlay(QImage &table, const QImage &cleanTable, const QImage &protractor,
                const BlitRect &rect, int x, int y, double ratio)
{
    const QRect area = overlayArea(rect, x, y);
    table = cleanTable; // shares the pixels until the copy below writes into them
    // The same table pixels, counted in device pixels: the protractor's device pixel at
    // (Left * ratio) lands on the table's device pixel at (X * ratio).
    const BlitRect device = deviceRect(rect, ratio);
    TransparentBlit(table, protractor, device, int(roundEven(area.x() * ratio)), int(roundEven(area.y() * ratio)),
                    qRgb(255, 255, 255));
    table.setDevicePixelRatio(cleanTable.devicePixelRatio());
}

QRect moveOverlay(QImage &table, const QImage &cleanTable, const QImage &protractor, const BlitRect &rect,
                  const QRect &laid, int x, int y, double ratio)
{
    const QRect area = overlayArea(rect, x, y);
    const BlitRect device = deviceRect(rect, ratio);
    const QRect bounds(QPoint(0, 0), cleanTable.size());
    const QRect now = QRect(int(roundEven(area.x() * ratio)), int(roundEven(area.y() * ratio)),
                            device.Right - device.Left, device.Bottom - device.Top)
                      & bounds;
    const bool sameBuffer = table.size() == cleanTable.size() && table.format() == cleanTable.format()
                            && (cleanTable.format() == QImage::Format_RGB32 || cleanTable.format() == QImage::Format_ARGB32);
    if (!sameBuffer) {
        layOverlay(table, cleanTable, protractor, rect, x, y, ratio);
        return now;
    }
    // Each row of the old and the new area back to the clean table, then the protractor over it.
    for (const QRect &part : {laid & bounds, now}) {
        const qsizetype bytes = qsizetype(part.width()) * qsizetype(sizeof(QRgb));
        for (int row = part.top(); row <= part.bottom() && bytes > 0; ++row)
            std::memcpy(table.scanLine(row) + part.left() * qsizetype(sizeof(QRgb)),
                        cleanTable.constScanLine(row) + part.left() * qsizetype(sizeof(QRgb)), size_t(bytes));
    }
    TransparentBlit(table, protractor, device, int(roundEven(area.x() * ratio)), int(roundEven(area.y() * ratio)),
                    qRgb(255, 255, 255));
    table.setDevicePixelRatio(cleanTable.devicePixelRatio());
    return now;
}

} // namespace karomat
