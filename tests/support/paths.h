#pragma once
// Ball paths for tests, drawn as consecutive points.
#include "store/design.h"

#include <QPointF>
#include <initializer_list>

namespace karomat::test {

// Consecutive points joined: each segment starts where the one before ends.
inline Lanes path(std::initializer_list<QPointF> points)
{
    Lanes lanes;
    const QPointF *p = points.begin();
    for (std::size_t i = 0; i + 1 < points.size() && i < lanes.size(); ++i)
        lanes[i] = Line{float(p[i].x()), float(p[i].y()), float(p[i + 1].x()), float(p[i + 1].y())};
    return lanes;
}

// The worked example of the diamond system: S 50, A 30, arrival 20, then into the corner.
inline const Lanes Worked = path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {41, 543}});

} // namespace karomat::test
