#pragma once
// The table's rules as plain values: the guide lines, recording a segment, completeness and
// mirroring; the pieces' home places and sizes are the table's geometry.
#include "geometry/tablegeometry.h"
#include "store/design.h"

#include <QPointF>
#include <QString>

namespace karomat {

using geometry::homePlace;
using geometry::homePlaces;
using geometry::pieceSize;

// The eight fixed guide lines.
GuideLines guideLines();

// "Band" anywhere in the text, ignoring case: a cushion count was chosen.
bool mentionsCushion(const QString &text);

// A press with a modifier key held: the left button sets the start, any other the end; the
// first end set on an unset segment fills the other end as well.
void applySegmentPress(Line &line, bool leftButton, float x, float y);

// Every coordinate of the first laneCount segments is above 0.
bool designComplete(const Lanes &lanes, int laneCount);

// Reflection about the centre lines of the playing surface; ends at 0 or below stay.
void mirrorHorizontally(Line &line);
void mirrorVertically(Line &line);

} // namespace karomat
