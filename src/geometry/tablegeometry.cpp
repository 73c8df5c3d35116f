#include "geometry/tablegeometry.h"

namespace karomat::geometry {

namespace {

// A tick of a scale that runs down: its mark across from x1 to x2 at the height it is read at,
// its number at labelX on the same height.
constexpr Tick down(double value, double y, double x1, double x2, double labelX)
{
    return {value, y, QLineF(x1, y, x2, y), QPointF(labelX, y)};
}
// A tick of a scale that runs across: its mark down from y1 to y2, its number at labelY.
constexpr Tick across(double value, double x, double y1, double y2, double labelY)
{
    return {value, x, QLineF(x, y1, x, y2), QPointF(x, labelY)};
}

constexpr Tick red(double value, double y) { return down(value, y, 16, 28, 9); }
constexpr Tick green(double value, double y) { return down(value, y, 295, 311, 286); }
constexpr Tick greyRight(double value, double y) { return down(value, y, 315, 328, 333); }
constexpr Tick greyBottom(double value, double x) { return across(value, x, 557, 568, 572.5); }
constexpr Tick yellowLeft(double value, double y) { return down(value, y, 32, 46, 52.5); }
constexpr Tick yellowBottom(double value, double x) { return across(value, x, 538, 553, 531); }

// The corners where two scales meet share one diagonal mark and one number; the 50 of the grey
// scales is read where their two lines meet, its diagonal runs from the cloth's corner.
constexpr QLineF GreyCornerMark(NoseRight, NoseBottom, 327, 567);
constexpr QPointF GreyCornerLabel(333, 572.5);
constexpr QLineF YellowCornerMark(NoseLeft, NoseBottom, 49, 535);
constexpr QPointF YellowCornerLabel(52.5, 530);

constexpr std::array<Tick, 10> RedTicks{{red(0, 24), red(10, 89), red(20, 154), red(30, 219), red(40, 284),
                                         red(50, 349), red(60, 381.5), red(70, 414), red(80, 446.5), red(90, 479)}};
// The 0 is read at the top nose; its number sits lower, on the strip, its mark runs into the corner.
constexpr std::array<Tick, 9> GreenTicks{{{0, NoseTop, QLineF(293, 30, NoseRight, NoseTop), QPointF(286, 34)},
                                          green(10, 89), green(20, 154), green(30, 219), green(40, 284),
                                          green(50, 316.5), green(60, 349), green(70, 381.5), green(80, 414)}};
constexpr std::array<Tick, 10> GreyRightTicks{{greyRight(0, 24), greyRight(10, 56.5), greyRight(15, 89),
                                               greyRight(20, 154), greyRight(25, 219), greyRight(30, 284),
                                               greyRight(35, 349), greyRight(40, 414), greyRight(45, 479),
                                               {50, BottomDiamondsY, GreyCornerMark, GreyCornerLabel, false}}};
constexpr std::array<Tick, 5> GreyBottomTicks{{greyBottom(90, 105), greyBottom(80, 139), greyBottom(70, 172),
                                               greyBottom(60, 236),
                                               {50, RightDiamondsX, GreyCornerMark, GreyCornerLabel}}};
constexpr std::array<Tick, 3> YellowLeftTicks{{yellowLeft(0, 414), yellowLeft(10, 479),
                                               {20, NoseBottom, YellowCornerMark, YellowCornerLabel}}};
constexpr std::array<Tick, 7> YellowBottomTicks{{{20, NoseLeft, YellowCornerMark, YellowCornerLabel, false},
                                                 yellowBottom(30, 105), yellowBottom(40, 150), yellowBottom(50, 172),
                                                 yellowBottom(60, 194), yellowBottom(70, 215), yellowBottom(80, 236)}};

} // namespace

constexpr Scale Red{"red", ScaleColour::Red, Qt::Vertical, LeftDiamondsX, QRectF(2, 19, 18, 466), RedTicks};
constexpr Scale Green{"green", ScaleColour::Green, Qt::Vertical, NoseRight, QRectF(277, 31, 23, 388), GreenTicks};
constexpr Scale GreyRight{"grey right", ScaleColour::Grey, Qt::Vertical, RightDiamondsX, QRectF(325, 19, 15, 562),
                          GreyRightTicks};
constexpr Scale GreyBottom{"grey bottom", ScaleColour::Grey, Qt::Horizontal, BottomDiamondsY,
                           QRectF(99, 566, 244, 13), GreyBottomTicks};
constexpr Scale YellowLeft{"yellow left", ScaleColour::Yellow, Qt::Vertical, NoseLeft, QRectF(44, 404, 17, 136),
                           YellowLeftTicks};
constexpr Scale YellowBottom{"yellow bottom", ScaleColour::Yellow, Qt::Horizontal, NoseBottom,
                             QRectF(61, 524, 183, 17), YellowBottomTicks};
constexpr std::array<const Scale *, 6> Scales{&Red, &Green, &GreyRight, &GreyBottom, &YellowLeft, &YellowBottom};

QPointF pieceSize(int piece) { return piece == 0 ? QPointF(16, 17) : QPointF(16, 16); }

QPointF homePlace(int piece)
{
    static constexpr double ballTops[3] = {490, 510, 530};
    if (piece < 3)
        return {2, ballTops[piece]};
    return {4, 565};
}

PiecePlaces homePlaces()
{
    PiecePlaces p;
    for (int i = 0; i < PieceCount; ++i)
        p[i] = homePlace(i);
    return p;
}

} // namespace karomat::geometry
