#include "protractor/protractormodel.h"

namespace karomat {

void ProtractorModel::setUp(QSize area, const QImage &table)
{
    static_cast<ProtractorGeometry &>(*this) = ProtractorGeometry::forArea(area.width(), area.height());
    ProtractorRect = {1, 1, area.width(), area.height()};
    Picture1Image = table;
    Picture3Image = table; // the clean table, before any overlay
    Picture2Image = QImage(area, QImage::Format_RGB32);
    Picture2Image.fill(Qt::white);
    Picture2AutoRedraw = true;
}

ArmEnds ProtractorModel::Draw(const QString &arm1Text, const QString &arm2Text)
{
    if (!Picture2AutoRedraw) {
        // Without the persistent image the figure goes straight to the screen, and the refresh
        // puts the kept image back over it: only the handle markers move.
        return armEnds(arm1Text, arm2Text, *this);
    }
    Picture2Image.fill(Qt::white);
    return drawProtractor(Picture2Image, arm1Text, arm2Text, *this);
}

void ProtractorModel::press(QPointF at, const QRect &handle1, const QRect &handle2)
{
    DraggedHandle = 0;
    Picture2AutoRedraw = true;
    const QRect handles[2] = {handle1, handle2};
    for (int i = 0; i < 2; ++i) {
        const QRect &r = handles[i];
        if (r.left() <= at.x() && at.x() < r.left() + r.width() && r.top() <= at.y() && at.y() < r.top() + r.height()) {
            DraggedHandle = i + 1;
            break;
        }
    }
}

QString ProtractorModel::dragAngle(float x, float y) const
{
    return dragAngleText(Atan(x - CentreX, CentreY - y) / DegToRad);
}

void ProtractorModel::release()
{
    DraggedHandle = 0;
    MeasureOn = true;
}

std::pair<int, int> ProtractorModel::preset(int index)
{
    static constexpr int arms[4][2] = {{0, 180}, {180, 0}, {90, 270}, {270, 90}};
    MeasureOn = true;
    Picture2AutoRedraw = true;
    return {arms[index][0], arms[index][1]};
}

void ProtractorModel::setReferences(int red, int blue)
{
    RefAngleRed = red;
    RefAngleBlue = blue;
}

bool ProtractorModel::toggleMeasuring()
{
    MeasureOn = !MeasureOn;
    if (MeasureOn)
        OverlayFollows = true;
    return MeasureOn;
}

void ProtractorModel::tablePress(bool rightButton)
{
    if (!MeasureOn)
        return;
    if (rightButton) {
        Picture2AutoRedraw = true;
        OverlayFollows = !OverlayFollows;
    } else {
        Picture2AutoRedraw = false;
    }
}

QRegion ProtractorModel::ShowOverlayAt(int x, int y, const QImage &protractor)
{
    layOverlay(Picture1Image, Picture3Image, protractor, ProtractorRect, x, y);
    // Only where the old and the new overlay lie can the table have changed.
    const QRect now = overlayArea(ProtractorRect, x, y) & Picture1Image.rect();
    const QRegion changed = QRegion(m_overlayArea) + now;
    m_overlayArea = now;
    return changed;
}

} // namespace karomat
