#pragma once
// The table: its coordinate system, the pieces' home places, the line objects and the rules
// for recording, completeness and mirroring, as plain values.
#include <QPointF>
#include <QString>
#include <array>

namespace karomat {

constexpr int TableWidth = 343;
constexpr int TableHeight = 581;
constexpr float Unset = -100.0f;
constexpr int PieceCount = 8;

struct Line {
    float x1 = Unset, y1 = Unset, x2 = Unset, y2 = Unset;
    bool visible = true;
    void unset() { x1 = y1 = x2 = y2 = Unset; }
};

using Lanes = std::array<Line, 5>;
using GuideLines = std::array<Line, 8>;
using PiecePlaces = std::array<QPointF, PieceCount>; // (Left, Top) of each piece

// Home place (Left, Top) of piece i: balls stacked at the lower left, all pins on one spot.
QPointF homePlace(int piece);
QPointF pieceSize(int piece); // (width, height); the white ball is one pixel taller
PiecePlaces homePlaces();

// The eight fixed guide lines, hidden.
GuideLines guideLines();

// "Band" anywhere in the text, ignoring case: a cushion count was chosen.
bool mentionsCushion(const QString &text);

// Segments for one of the four cushion-count texts (exact match), otherwise 0.
int segmentCountFor(const QString &cushionText);

// A press with a modifier key held: the left button sets the start, any other the end; the
// first end set on an unset segment fills the other end as well.
void applySegmentPress(Line &line, bool leftButton, float x, float y);

// Every coordinate of the first laneCount segments is above 0.
bool designComplete(const Lanes &lanes, int laneCount);

// Reflection about the centre lines of the playing surface; ends at 0 or below stay.
void mirrorHorizontally(Line &line);
void mirrorVertically(Line &line);

} // namespace karomat
