#include "editor/table.h"

namespace karomat {

GuideLines guideLines()
{
    static constexpr float ends[8][4] = {
        {301.9f, 25.0f, 41.9f, 414.3f},   {301.9f, 88.9f, 41.9f, 475.9f},
        {301.9f, 153.9f, 42.9f, 542.1f},  {302.9f, 219.1f, 104.9f, 545.0f},
        {302.9f, 282.9f, 139.9f, 543.8f}, {302.9f, 316.1f, 171.9f, 543.3f},
        {302.9f, 349.2f, 208.9f, 543.3f}, {301.9f, 413.1f, 238.1f, 543.3f},
    };
    GuideLines g;
    for (int i = 0; i < 8; ++i)
        g[i] = Line{ends[i][0], ends[i][1], ends[i][2], ends[i][3]};
    return g;
}

bool mentionsCushion(const QString &text)
{
    return text.contains(QLatin1String("Band"), Qt::CaseInsensitive);
}

void applySegmentPress(Line &line, bool leftButton, float x, float y)
{
    if (leftButton) {
        line.x1 = x;
        line.y1 = y;
        if (line.x2 < 0)
            line.x2 = x;
        if (line.y2 < 0)
            line.y2 = y;
    } else {
        line.x2 = x;
        line.y2 = y;
        if (line.x1 < 0)
            line.x1 = x;
        if (line.y1 < 0)
            line.y1 = y;
    }
}

bool designComplete(const Lanes &lanes, int laneCount)
{
    for (int i = 0; i < laneCount && i < int(lanes.size()); ++i) {
        const Line &l = lanes[i];
        if (l.x1 <= 0 || l.y1 <= 0 || l.x2 <= 0 || l.y2 <= 0)
            return false;
    }
    return true;
}

namespace {
float reflect(float v, double about2) { return v > 0 ? float(about2 - double(v)) : v; }
} // namespace

void mirrorHorizontally(Line &line)
{
    line.x1 = reflect(line.x1, geometry::MirrorX);
    line.x2 = reflect(line.x2, geometry::MirrorX);
}

void mirrorVertically(Line &line)
{
    line.y1 = reflect(line.y1, geometry::MirrorY);
    line.y2 = reflect(line.y2, geometry::MirrorY);
}

} // namespace karomat
