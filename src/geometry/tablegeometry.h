#pragma once
// The table's geometry in table pixels, written once: the cushion noses and the rail, the
// diamonds, every scale with its ticks, the pieces' sizes and home places, and the mirror axes.
// The table picture draws it, the diamond system reads on it, the editor places the pieces by it.
#include "store/design.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <array>
#include <span>

namespace karomat::geometry {

// Cushion noses: the inner edge of the rail, where a ball's path meets a cushion. The cloth
// covers the pixels from (NoseLeft, NoseTop) to (NoseRight, NoseBottom).
constexpr double NoseLeft = 41, NoseRight = 303, NoseTop = 24, NoseBottom = 543;

// Mirroring reflects about the centre lines of the cloth, x to MirrorX − x and y to MirrorY − y,
// so that the noses swap places.
constexpr double MirrorX = NoseLeft + NoseRight, MirrorY = NoseTop + NoseBottom;

// One diamond as a player counts them: an eighth of a long cushion, a quarter of a short one.
constexpr double LongDiamond = (NoseBottom - NoseTop) / 8, ShortDiamond = (NoseRight - NoseLeft) / 4;

// The rail round the cloth, its outer corners rounded.
constexpr QRectF Rail(21, 4, 302, 560);
constexpr double RailCornerRadius = 9;

// The diamonds on the rail: seven down each long rail at the heights LongRailDiamonds, on the
// lines LeftDiamondsX and RightDiamondsX; three along each short rail at ShortRailDiamonds.
inline constexpr std::array<double, 7> LongRailDiamonds{89, 154, 219, 284, 349, 414, 479};
inline constexpr std::array<double, 3> ShortRailDiamonds{105, 172, 236};
constexpr double LeftDiamondsX = 30, RightDiamondsX = 313, TopDiamondsY = 11, BottomDiamondsY = 555;
// Three black spots on the long axis.
constexpr double SpotsX = 171;
inline constexpr std::array<double, 3> SpotsY{154, 284, 414};

// One tick of a scale.
struct Tick {
    double value;
    double at;      // where the value is read: on the scale's reading line, along its axis
    QLineF mark;    // the tick line the picture draws
    QPointF label;  // the centre of its number
    bool drawn = true; // false: a corner shared with the other scale there, which draws it
};

// The colour a scale is known by; the picture gives each its shade.
enum class ScaleColour { Red, Green, Grey, Yellow };

// A scale: a coloured strip with numbered ticks, read on one straight line.
struct Scale {
    const char *name;
    ScaleColour colour;
    Qt::Orientation axis; // Vertical: the reading line is x = line, the ticks lie at heights
    double line;
    QRectF strip;
    std::span<const Tick> ticks; // by ascending position on the line

    QPointF pointAt(double at) const { return axis == Qt::Vertical ? QPointF(line, at) : QPointF(at, line); }
    double positionOf(QPointF p) const { return axis == Qt::Vertical ? p.y() : p.x(); }
};

// Red, left of the left rail: the aim, on the left diamond line.
extern const Scale Red;
// Green, inside the cloth along the right cushion: the arrival, on the right cushion nose.
extern const Scale Green;
// Grey, right of the right rail and below the bottom one: the start, on those diamond lines.
extern const Scale GreyRight, GreyBottom;
// Yellow, inside the bottom left corner: the fourth cushion, on the left and bottom noses.
extern const Scale YellowLeft, YellowBottom;
// All six, in the order the picture draws them.
extern const std::array<const Scale *, 6> Scales;

// The pieces: balls 0 to 2, then the pins. Size (width, height) in table pixels: the white ball
// is one pixel taller. Home place (Left, Top): the balls one below the other at the lower left,
// beside the cloth, all five pins on one spot.
QPointF pieceSize(int piece);
QPointF homePlace(int piece);
PiecePlaces homePlaces();

} // namespace karomat::geometry
