#include "protractor/protractormodel.h"

#include "base/widgetkit.h"

#include <cmath>

namespace karomat {

void ProtractorModel::setUp(QSize area, const QImage &table)
{
    static_cast<ProtractorGeometry &>(*this) = ProtractorGeometry::forArea(area.width(), area.height());
    m_protractorRect = {1, 1, area.width(), area.height()};
    m_picture1Image = table;
    m_picture3Image = table; // the clean table, before any overlay
    m_overlayDevice = QRect();
    // The protractor is drawn at the table picture's resolution, so the overlay keeps it.
    m_picture2Image = imageAtRatio(area, table.devicePixelRatio(), QImage::Format_RGB32, Qt::white);
    m_picture2AutoRedraw = true;
}

void ProtractorModel::setArmText(int arm, const QString &text)
{
    if (arm == 1 || arm == 2)
        m_armText[arm] = text;
}

ArmEnds ProtractorModel::Draw(const QString &arm1Text, const QString &arm2Text)
{
    setArmText(1, arm1Text);
    setArmText(2, arm2Text);
    return Draw();
}

ArmEnds ProtractorModel::Draw()
{
    if (!m_picture2AutoRedraw) {
        // Without the persistent image the figure goes straight to the screen, and the refresh
        // puts the kept image back over it: only the handle markers move.
        return armEnds(m_armText[1], m_armText[2], *this);
    }
    m_picture2Image.fill(Qt::white);
    return drawProtractor(m_picture2Image, m_armText[1], m_armText[2], *this);
}

void ProtractorModel::press(QPointF at, const QRect &handle1, const QRect &handle2)
{
    m_draggedHandle = 0;
    m_picture2AutoRedraw = true;
    const QRect handles[2] = {handle1, handle2};
    for (int i = 0; i < 2; ++i) {
        const QRect &r = handles[i];
        if (r.left() <= at.x() && at.x() < r.left() + r.width() && r.top() <= at.y() && at.y() < r.top() + r.height()) {
            m_draggedHandle = i + 1;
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
    m_draggedHandle = 0;
    m_measureOn = true;
}

std::pair<int, int> ProtractorModel::preset(int index)
{
    static constexpr int arms[4][2] = {{0, 180}, {180, 0}, {90, 270}, {270, 90}};
    m_measureOn = true;
    m_picture2AutoRedraw = true;
    return {arms[index][0], arms[index][1]};
}

void ProtractorModel::setReferences(int red, int blue)
{
    m_refAngleRed = red;
    m_refAngleBlue = blue;
}

bool ProtractorModel::toggleMeasuring()
{
    m_measureOn = !m_measureOn;
    if (m_measureOn)
        m_overlayFollows = true;
    return m_measureOn;
}

void ProtractorModel::tablePress(bool rightButton)
{
    if (!m_measureOn)
        return;
    if (rightButton) {
        m_picture2AutoRedraw = true;
        m_overlayFollows = !m_overlayFollows;
    } else {
        m_picture2AutoRedraw = false;
    }
}

QRegion ProtractorModel::ShowOverlayAt(int x, int y, const QImage &protractor)
{
    const double ratio = m_picture3Image.devicePixelRatio();
    m_overlayDevice = moveOverlay(m_picture1Image, m_picture3Image, protractor, m_protractorRect, m_overlayDevice, x, y,
                                  ratio);
    // Only where the old and the new overlay lie can the table have changed; between whole
    // device pixels a table pixel's edge may fall inside a device pixel, so one more around.
    const int margin = ratio == std::floor(ratio) ? 0 : 1;
    const QRect tableRect(QPoint(0, 0), m_picture1Image.deviceIndependentSize().toSize());
    const QRect now = overlayArea(m_protractorRect, x, y).adjusted(-margin, -margin, margin, margin) & tableRect;
    const QRegion changed = QRegion(m_overlayArea) + now;
    m_overlayArea = now;
    return changed;
}

} // namespace karomat
