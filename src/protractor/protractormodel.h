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
    int RefAngleRed() const { return m_refAngleRed; }
    int RefAngleBlue() const { return m_refAngleBlue; }
    int DraggedHandle() const { return m_draggedHandle; } // 1 or 2 while a handle is dragged
    bool MeasureOn() const { return m_measureOn; }
    bool OverlayFollows() const { return m_overlayFollows; }
    const BlitRect &ProtractorRect() const { return m_protractorRect; }
    const QImage &Picture1Image() const { return m_picture1Image; } // the table plus at most one overlay
    const QImage &Picture3Image() const { return m_picture3Image; } // the clean table picture
    const QImage &Picture2Image() const { return m_picture2Image; } // the protractor's persistent image
    bool Picture2AutoRedraw() const { return m_picture2AutoRedraw; }
    // What the table and protractor canvases show; the model draws into them.
    QImage *tableSurface() { return &m_picture1Image; }
    QImage *protractorSurface() { return &m_picture2Image; }
    // The table picture before the load sequence keeps its clean copy.
    void setTablePicture(const QImage &table)
    {
        m_picture1Image = table;
        m_overlayDevice = QRect();
    }

    // The arms' angle texts (arm 1 red, arm 2 blue), as the angle boxes hold them.
    const QString &armText(int arm) const { return m_armText[arm == 2 ? 2 : 1]; }
    void setArmText(int arm, const QString &text);

    // The geometry of a drawing area of that size, a white persistent image and the clean table.
    // The table picture's device pixel ratio is the ratio of every picture here: the
    // protractor is drawn and laid at it, while points and the geometry stay in pixels of the
    // table and the protractor area.
    void setUp(QSize area, const QImage &table);

    // With the persistent image on, the figure for the arms' angle texts is drawn into it;
    // either way the result says where the handle markers go. The second form sets the texts
    // first.
    ArmEnds Draw();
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
    int deviationRed(int angle) const { return deviation(m_refAngleRed, angle); }
    int deviationBlue(int angle) const { return deviation(m_refAngleBlue, angle); }

    // The switch: returns whether the protractor measures on the table now.
    bool toggleMeasuring();
    // A press on the table without modifier keys.
    void tablePress(bool rightButton);

    // The clean table with the protractor picture (as shown) centred on (x, y); returns the
    // table pixels that may have changed: where the old and the new overlay lie.
    QRegion ShowOverlayAt(int x, int y, const QImage &protractor);

    // The persistent image switched by hand, as a press on the table does.
    void setPicture2AutoRedraw(bool on) { m_picture2AutoRedraw = on; }

private:
    int m_refAngleRed = 0, m_refAngleBlue = 0;
    int m_draggedHandle = 0;
    bool m_measureOn = false;
    bool m_overlayFollows = false;
    BlitRect m_protractorRect;
    QImage m_picture1Image, m_picture3Image, m_picture2Image;
    bool m_picture2AutoRedraw = false;
    QString m_armText[3]; // elements 1 and 2
    QRect m_overlayArea; // where the last overlay lies on the table
    QRect m_overlayDevice; // its device pixels in m_picture1Image
};

} // namespace karomat
