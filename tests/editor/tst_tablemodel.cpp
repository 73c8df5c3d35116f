// The table's model without any window: its rules, and that it says when it changed.
#include "editor/tablemodel.h"

#include <QSignalSpy>
#include <QTest>

using namespace karomat;

class TestTableModel : public QObject {
    Q_OBJECT
private slots:
    void recordingTakesTheCushionCountsSegments_data()
    {
        QTest::addColumn<QString>("cushions");
        QTest::addColumn<int>("lanes");
        QTest::newRow("eine Bande") << "eine Bande" << 2;
        QTest::newRow("vier Banden") << "vier Banden" << 5;
        QTest::newRow("another text keeps the last count") << "x Bande" << 0;
    }
    void recordingTakesTheCushionCountsSegments()
    {
        QFETCH(QString, cushions);
        QFETCH(int, lanes);
        TableModel m;
        QVERIFY(m.toggleRecording(cushions));
        QCOMPARE(m.LaneCount(), lanes);
        QVERIFY(!m.toggleRecording(cushions));
        QCOMPARE(m.LaneCount(), 0);
    }

    // Complete: a recording of one of the four counts with every one of its segments set.
    void completeRecording_data()
    {
        QTest::addColumn<QString>("cushions"); // "" for no recording
        QTest::addColumn<int>("segmentsSet");
        QTest::addColumn<bool>("complete");
        QTest::newRow("no recording") << "" << 0 << false;
        QTest::newRow("no recording, a segment set") << "" << 1 << false;
        QTest::newRow("a count that is none of the four") << "x Bande" << 5 << false;
        QTest::newRow("eine Bande, one of two set") << "eine Bande" << 1 << false;
        QTest::newRow("eine Bande, both set") << "eine Bande" << 2 << true;
        QTest::newRow("vier Banden, all five set") << "vier Banden" << 5 << true;
    }
    void completeRecording()
    {
        QFETCH(QString, cushions);
        QFETCH(int, segmentsSet);
        QFETCH(bool, complete);
        TableModel m;
        if (!cushions.isEmpty())
            m.toggleRecording(cushions);
        for (int i = 0; i < segmentsSet; ++i) {
            m.pressSegment(i, true, 10 + i, 20);
            m.pressSegment(i, false, 30, 40 + i);
        }
        QCOMPARE(m.complete(), complete);
    }

    // What each reset does to the editor's state: the segment, the save and the listed count.
    void resetsTakeBackTheEditorState_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("segment");
        QTest::addColumn<bool>("savePossible");
        QTest::addColumn<QString>("listed");
        QTest::newRow("mode 0") << 0 << 0 << true << "";
        QTest::newRow("mode 1") << 1 << 0 << false << "zwei Banden";
        QTest::newRow("mode 2") << 2 << 3 << true << "zwei Banden";
    }
    void resetsTakeBackTheEditorState()
    {
        QFETCH(int, mode);
        QFETCH(int, segment);
        QFETCH(bool, savePossible);
        QFETCH(QString, listed);
        TableModel m;
        m.setCurrentSegment(3);
        m.setSavePossible(true);
        m.setListedSection(QStringLiteral("zwei Banden"));
        QSignalSpy segments(&m, &TableModel::currentSegmentChanged);
        QSignalSpy saves(&m, &TableModel::savePossibleChanged);
        m.reset(mode);
        QCOMPARE(m.currentSegment(), segment);
        QCOMPARE(m.savePossible(), savePossible);
        QCOMPARE(m.listedSection(), listed);
        QCOMPARE(segments.size(), segment == 3 ? 0 : 1); // announced only when it changed
        QCOMPARE(saves.size(), savePossible ? 0 : 1);
        m.setCurrentSegment(5); // no sixth segment
        QCOMPARE(m.currentSegment(), segment);
    }

    // Each change is announced once, so the canvas and the pieces follow it.
    void everyChangeIsAnnounced()
    {
        TableModel m;
        QSignalSpy changed(&m, &TableModel::changed);
        m.pressSegment(0, true, 10, 20);
        m.setPiece(2, QPointF(90, 120));
        m.setDesignLine(1, Line{1, 2, 3, 4});
        m.mirrorHorizontally();
        m.mirrorVertically();
        m.toggleGuides();
        m.reset(1);
        QCOMPARE(changed.count(), 7);
    }

    // A dragged piece lands on whole pixels and stays on the table whichever way it is pulled;
    // the white ball is one pixel taller than the others.
    void draggedPieceStaysOnTheTable_data()
    {
        QTest::addColumn<int>("piece");
        QTest::addColumn<QPointF>("wanted");
        QTest::addColumn<QPointF>("place");
        QTest::newRow("inside, rounded") << 1 << QPointF(120.4, 209.6) << QPointF(120, 210);
        QTest::newRow("on the last pixels") << 0 << QPointF(343 - 16, 581 - 17) << QPointF(327, 564);
        QTest::newRow("beyond the left and top") << 3 << QPointF(-40, -0.6) << QPointF(0, 0);
        QTest::newRow("beyond the right") << 7 << QPointF(400, 100) << QPointF(343 - 16, 100);
        QTest::newRow("white ball beyond the foot") << 0 << QPointF(100, 600) << QPointF(100, 581 - 17);
        QTest::newRow("pin beyond the foot") << 4 << QPointF(100, 600) << QPointF(100, 581 - 16);
        QTest::newRow("half a pixel over the foot") << 1 << QPointF(327.4, 565.4) << QPointF(327, 565);
    }
    void draggedPieceStaysOnTheTable()
    {
        QFETCH(int, piece);
        QFETCH(QPointF, wanted);
        QFETCH(QPointF, place);
        TableModel m;
        QSignalSpy changed(&m, &TableModel::changed);
        m.dragPiece(piece, wanted);
        QCOMPARE(m.pieces()[piece], place);
        QCOMPARE(changed.count(), 1);
        for (int other = 0; other < PieceCount; ++other)
            if (other != piece)
                QCOMPARE(m.pieces()[other], homePlace(other));
    }

    // The pieces start at their home places, and that is what a record of them says.
    void piecesStartAtHome()
    {
        const QString home = QStringLiteral("{490|2|510|2|530|2|565|4|565|4|565|4|565|4|565|4}");
        QCOMPARE(buildDesignRecord(homePlaces(), Lanes{}, 0, QLocale::c()), home);
        QCOMPARE(TableModel().record(0, QLocale::c()), home);
    }

    // A loaded design puts what could be read on the table; an unread field stays as it was.
    void showingALoadedDesign()
    {
        TableModel m;
        m.reset(2);
        const LoadedDesign d = parseDesignRecord(
            QStringLiteral("{400|150|180|230|||565|4|565|4|565|4|565|4|565|4}158|408|302|300;302|300|42|120;42|120|237|187;(Test)"),
            QStringLiteral("zwei Banden"), QLocale::c());
        m.show(d);
        QCOMPARE(m.pieces()[0], QPointF(150, 400));
        QCOMPARE(m.pieces()[2], homePlace(2)); // its fields were empty
        QCOMPARE(m.linDesign()[2], (Line{42, 120, 237, 187}));
        QCOMPARE(m.linDesign()[3], Line{});
        QCOMPARE(m.record(0, QLocale::c()), QStringLiteral("{400|150|180|230|530|2|565|4|565|4|565|4|565|4|565|4}"));
    }
};

QTEST_GUILESS_MAIN(TestTableModel)
#include "tst_tablemodel.moc"
