#include "editor/tablemodel.h"

#include <algorithm>
#include <cmath>

namespace karomat {

TableModel::TableModel(QObject *parent)
    : QObject(parent), m_guides(guideLines()), m_pieces(homePlaces())
{
}

void TableModel::setCurrentSegment(int index)
{
    if (index == m_currentSegment || index < 0 || index >= int(m_recorded.size()))
        return;
    m_currentSegment = index;
    emit currentSegmentChanged(index);
}

void TableModel::setSavePossible(bool possible)
{
    if (possible == m_savePossible)
        return;
    m_savePossible = possible;
    emit savePossibleChanged(possible);
}

void TableModel::reset(int mode)
{
    m_recording = false;
    if (mode != 2)
        setCurrentSegment(0);
    if (mode == 0)
        m_listedSection.clear();
    if (mode == 1)
        setSavePossible(false);
    if (mode == 2) {
        for (Line &l : m_design)
            l.unset();
    } else {
        if (mode == 1)
            m_guidesShown = false;
        for (Line &l : m_recorded)
            l.unset();
        for (Line &l : m_design)
            l.unset();
    }
    m_pieces = homePlaces();
    emit changed();
}

bool TableModel::toggleRecording(const QString &cushionText)
{
    m_recording = !m_recording;
    if (!m_recording)
        m_laneCount = 0;
    else if (const int lanes = segmentCountFor(cushionText))
        m_laneCount = lanes;
    return m_recording;
}

void TableModel::pressSegment(int index, bool leftButton, float x, float y)
{
    applySegmentPress(m_recorded[index], leftButton, x, y);
    emit changed();
}

void TableModel::mirrorHorizontally()
{
    for (Line &l : m_design)
        karomat::mirrorHorizontally(l);
    emit changed();
}

void TableModel::mirrorVertically()
{
    for (Line &l : m_design)
        karomat::mirrorVertically(l);
    emit changed();
}

void TableModel::toggleGuides()
{
    m_guidesShown = !m_guidesShown;
    emit changed();
}

void TableModel::setDesignLine(int index, const Line &line)
{
    m_design[index] = line;
    emit changed();
}

void TableModel::setPiece(int index, QPointF place)
{
    m_pieces[index] = place;
    emit changed();
}

void TableModel::dragPiece(int index, QPointF wanted)
{
    const QPointF size = pieceSize(index);
    const float left = float(std::clamp<double>(std::round(wanted.x()), 0, TableWidth - size.x()));
    const float top = float(std::clamp<double>(std::round(wanted.y()), 0, TableHeight - size.y()));
    setPiece(index, QPointF(left, top));
}

void TableModel::show(const LoadedDesign &design)
{
    for (int i = 0; i < 5; ++i) {
        float *ends[4] = {&m_design[i].x1, &m_design[i].y1, &m_design[i].x2, &m_design[i].y2};
        for (int f = 0; f < 4; ++f)
            if (design.lineFields[i][f])
                *ends[f] = *design.lineFields[i][f];
    }
    for (int i = 0; i < PieceCount; ++i) {
        if (design.pieceFields[2 * i])
            m_pieces[i].setY(*design.pieceFields[2 * i]);
        if (design.pieceFields[2 * i + 1])
            m_pieces[i].setX(*design.pieceFields[2 * i + 1]);
    }
    emit changed();
}

QString TableModel::record(int count, const QLocale &locale) const
{
    return buildDesignRecord(m_pieces, m_recorded, count, locale);
}

} // namespace karomat
