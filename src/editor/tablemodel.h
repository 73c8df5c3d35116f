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

    // The segment a modified press on the table sets ("Bahn 1" to "Bahn 5": 0 to 4).
    int currentSegment() const { return m_currentSegment; }
    void setCurrentSegment(int index);
    // The cushion count the design list was filled from; "" while the list shows none.
    const QString &listedSection() const { return m_listedSection; }
    void setListedSection(const QString &section) { m_listedSection = section; }
    // Whether the recording may be saved now: the completeness test on a click allows it; the
    // end of a recording, a save and hiding take it back.
    bool savePossible() const { return m_savePossible; }
    void setSavePossible(bool possible);

    // Mode 0 everything, mode 1 the end of a recording or of a shown design, mode 2 before a
    // design is loaded: the recording stops, the lines go and the pieces go home. Modes 0 and 1
    // select the first segment again, mode 1 takes back the save, mode 0 forgets the listed
    // cushion count.
    void reset(int mode);
    // The recording toggle; a recording of one of the four cushion counts gets its segments.
    // Returns whether a recording runs now.
    bool toggleRecording(const QString &cushionText);
    // A modified press on the table for segment index.
    void pressSegment(int index, bool leftButton, float x, float y);
    // Every segment of the recording set. Without segments to record (none started, or a
    // cushion count that is none of the four) there is nothing to save.
    bool complete() const { return m_laneCount > 0 && designComplete(m_recorded, m_laneCount); }

    void mirrorHorizontally();
    void mirrorVertically();
    void toggleGuides();
    void setDesignLine(int index, const Line &line);
    void setPiece(int index, QPointF place);
    // A piece dragged to wanted (its Left and Top): on whole pixels, and kept on the table so
    // that it cannot be lost beyond the edge.
    void dragPiece(int index, QPointF wanted);
    // What a stored record could be read of goes onto the table; the rest stays.
    void show(const LoadedDesign &design);
    // The pieces block and the first count recorded segments.
    QString record(int count, const QLocale &locale) const;

signals:
    void changed();
    void currentSegmentChanged(int index);
    void savePossibleChanged(bool possible);

private:
    bool m_recording = false;
    int m_laneCount = 0;
    Lanes m_recorded;
    Lanes m_design;
    GuideLines m_guides;
    bool m_guidesShown = false;
    PiecePlaces m_pieces;
    int m_currentSegment = 0;
    QString m_listedSection;
    bool m_savePossible = false;
};

} // namespace karomat
