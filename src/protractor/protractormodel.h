#pragma once
// The protractor's state and rules: its geometry, the reference angles of the last preset, the
// dragged handle, measuring on the table, and the three pictures (the table with at most one
// overlay, the clean table, the protractor's persistent image).
#include "protractor/overlay.h"
#include "protractor/protractor.h"

#include <QImage>
#include <QRegion>
#include <utility>

namespace karomat {

class ProtractorModel : public ProtractorGeometry {
public:
    int RefAngleRed = 0, RefAngleBlue = 0;
    int DraggedHandle = 0; // 1 or 2 while a handle is dragged
    bool MeasureOn = false;
    bool OverlayFollows = false;
    BlitRect ProtractorRect;
    QImage Picture1Image;    // the table picture plus at most one overlay
    QImage Picture3Image;    // the clean table picture
    QImage Picture2Image;    // the protractor's persistent image
    bool Picture2AutoRedraw = false;

    // The geometry of a drawing area of that size, a white persistent image and the clean table.
    void setUp(QSize area, const QImage &table);

    // With the persistent image on, the figure for the two angle texts is drawn into it;
    // either way the result says where the handle markers go.
    ArmEnds Draw(const QString &arm1Text, const QString &arm2Text);
    double Atan(double x, double y) const { return karomat::Atan(x, y); }

    // A press on the protractor picture: which handle (if any) it grips. Turns the persistent
    // image on.
    void press(QPointF at, const QRect &handle1, const QRect &handle2);
    // The dragged arm's angle text for the pointer at (x, y).
    QString dragAngle(float x, float y) const;
    // The button is released: nothing is dragged, and the protractor measures on the table.
    void release();

    // The arms' angles (red, blue) of cushion preset index 0 to 3; measuring goes on.
    std::pair<int, int> preset(int index);
    void setReferences(int red, int blue);
    int deviationRed(int angle) const { return deviation(RefAngleRed, angle); }
    int deviationBlue(int angle) const { return deviation(RefAngleBlue, angle); }

    // The switch: returns whether the protractor measures on the table now.
    bool toggleMeasuring();
    // A press on the table without modifier keys.
    void tablePress(bool rightButton);

    // The clean table with the protractor picture (as shown) centred on (x, y); returns the
    // table pixels that may have changed: where the old and the new overlay lie.
    QRegion ShowOverlayAt(int x, int y, const QImage &protractor);

private:
    QRect m_overlayArea; // where the last overlay lies on the table
};

} // namespace karomat
