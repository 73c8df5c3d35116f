#pragma once
// The protractor's geometry and drawing as plain functions on values and images.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

namespace karomat {

// The protractor's coordinate system on its drawing area: the centre, and how many pixels a
// unit is, with 20 units to half the width.
struct ProtractorGeometry {
    int CentreX = 0, CentreY = 0;
    double RangeX = 20.0, ScaleX = 0, ScaleY = 0;
    double Pi = 0, DegToRad = 0;
    static ProtractorGeometry forArea(int width, int height);
};

// Direction of (x, y), y up, in radians: 0 <= result < 2 pi.
double Atan(double x, double y);

// The leading number of an angle text as degrees ("" or "abc" give 0), clamped to 0..360.
double armDegrees(const QString &text);

// Where Draw puts the two handle markers' top-left corners.
struct ArmEnds {
    QPoint handle1, handle2;
};

// Draws arms, arc, arrowhead and label for the angle texts onto image, which must already be
// cleared to white. Nothing is smoothed: only exact white is see-through on the table. The
// geometry is in pixels of the protractor area; an image with a device pixel ratio above 1
// gets the same figure drawn at its finer pixels.
ArmEnds drawProtractor(QImage &image, const QString &arm1Text, const QString &arm2Text,
                       const ProtractorGeometry &m);

// Where the handles go, without drawing.
ArmEnds armEnds(const QString &arm1Text, const QString &arm2Text, const ProtractorGeometry &m);

// The font of the angle label: Arial's metrics, 10 points, unsmoothed.
QFont labelFont();

// How far an arm is from its reference, folded to 0..180.
int deviation(int reference, int angle);

// The dragged angle as its box shows it: a whole number, 359.5 and above read 360.
QString dragAngleText(double degrees);

} // namespace karomat
