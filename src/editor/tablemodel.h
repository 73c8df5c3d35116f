#pragma once
// What the table shows and records: the pieces' places, the recorded segments, the lines of a
// shown design and the guide lines. The table canvas and the pieces follow its changed signal.
#include "editor/table.h"
#include "store/designrecord.h"

#include <QLocale>
#include <QObject>

namespace karomat {

class TableModel : public QObject {
    Q_OBJECT
public:
    explicit TableModel(QObject *parent = nullptr);

    bool Recording() const { return m_recording; }
    int LaneCount() const { return m_laneCount; }
    const Lanes &linBahn1() const { return m_recorded; }
    const Lanes &linDesign() const { return m_design; }
    const GuideLines &linNach3Bande() const { return m_guides; }
    bool guidesShown() const { return m_guidesShown; }
    const PiecePlaces &pieces() const { return m_pieces; }

    // Mode 0 everything, mode 1 the end of a recording or of a shown design, mode 2 before a
    // design is loaded: the recording stops, the lines go and the pieces go home.
    void reset(int mode);
    // The recording toggle; a recording of one of the four cushion counts gets its segments.
    // Returns whether a recording runs now.
    bool toggleRecording(const QString &cushionText);
    // A modified press on the table for segment index.
    void pressSegment(int index, bool leftButton, float x, float y);
    bool complete() const { return designComplete(m_recorded, m_laneCount); }

    void mirrorHorizontally();
    void mirrorVertically();
    void toggleGuides();
    void setDesignLine(int index, const Line &line);
    void setPiece(int index, QPointF place);
    // What a stored record could be read of goes onto the table; the rest stays.
    void show(const LoadedDesign &design);
    // The pieces block and the first count recorded segments.
    QString record(int count, const QLocale &locale) const;

signals:
    void changed();

private:
    bool m_recording = false;
    int m_laneCount = 0;
    Lanes m_recorded;
    Lanes m_design;
    GuideLines m_guides;
    bool m_guidesShown = false;
    PiecePlaces m_pieces;
};

} // namespace karomat
