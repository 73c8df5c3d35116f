#include "support/fixture.h"

#include <QPlainTextEdit>
#include <QRadioButton>

using namespace karomat;
using namespace karomat::test;

Q_DECLARE_METATYPE(karomat::Line)

namespace {
void scatter(Fixture &fx)
{
    Form1 &f = fx.f();
    TableModel &model = f.tableModel();
    for (int i = 0; i < PieceCount; ++i)
        f.picBall[i]->setPlace(100 + 10 * i, 200 + 5 * i);
    model.toggleRecording(QStringLiteral("vier Banden"));
    for (int i = 0; i < 5; ++i) {
        model.pressSegment(i, true, 50, 60);
        model.pressSegment(i, false, 70, 80);
        model.setDesignLine(i, Line{150, 160, 170, 180});
    }
    model.toggleGuides();
    for (QRadioButton *o : f.optNeueBahn)
        o->setEnabled(true);
    f.optNeueBahn[3]->setChecked(true);
    // A cancelled save dialog keeps its description as DesignInfo.
    fx.onSaveDialog = [](frmSave &d) {
        d.txtDesignInfo->setText(QStringLiteral("i"));
        d.cmdAbbruch->click();
    };
    f.cmdSaveDesign_Click();
    fx.onSaveDialog = nullptr;
    QCOMPARE(f.designInfo(), QStringLiteral("i"));
    f.txtDesignInfo->setPlainText(QStringLiteral("text"));
    f.cmbBandenAnz->setEditText(QStringLiteral("drei Banden"));
    f.cmbBandenAnz->setEnabled(false);
    f.lstDesign->addNames({QStringLiteral("A")});
    f.cmdSaveDesign->setEnabled(true);
}
bool allUnset(const Lanes &lanes)
{
    for (const Line &l : lanes)
        if (l.x1 != Unset || l.y1 != Unset || l.x2 != Unset || l.y2 != Unset)
            return false;
    return true;
}
} // namespace

class TestTable : public QObject {
    Q_OBJECT
private slots:
    void resetModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("guidesHidden");
        QTest::addColumn<bool>("endsRecording"); // option buttons and recorded segments
        QTest::newRow("0") << 0 << true << false << true;
        QTest::newRow("1") << 1 << false << true << true;
        QTest::newRow("2") << 2 << false << false << false;
        QTest::newRow("3 acts as 0") << 3 << true << false << true;
        QTest::newRow("-1 acts as 0") << -1 << true << false << true;
    }
    void resetModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, full);
        QFETCH(bool, guidesHidden);
        QFETCH(bool, endsRecording);
        Fixture fx;
        Form1 &f = fx.f();
        scatter(fx);
        f.ResetTable(mode);

        QVERIFY(!f.tableModel().Recording());
        QVERIFY(f.designName().isEmpty() && f.designInfo().isEmpty());
        QVERIFY(f.txtDesignInfo->toPlainText().isEmpty());
        QVERIFY(f.cmbBandenAnz->isEnabled());
        QVERIFY(allUnset(f.tableModel().linDesign()));
        for (int i = 0; i < PieceCount; ++i)
            QCOMPARE(QPointF(f.picBall[i]->Left(), f.picBall[i]->Top()), homePlace(i));
        QCOMPARE(f.picBall[3]->pos(), QPoint(4, 565));
        QCOMPARE(f.picBall[7]->pos(), f.picBall[3]->pos());
        // Never touched by a reset.
        QCOMPARE(f.tableModel().LaneCount(), 5);
        QVERIFY(f.cmdSaveDesign->isEnabled());

        QCOMPARE(f.cmbBandenAnz->currentText(), full ? QStringLiteral("Ihre Wahl !") : QStringLiteral("drei Banden"));
        QCOMPARE(f.lstDesign->count(), full ? 0 : 1);
        QCOMPARE(f.tableModel().guidesShown(), !guidesHidden);
        QCOMPARE(allUnset(f.tableModel().linBahn1()), endsRecording);
        QCOMPARE(f.optNeueBahn[0]->isChecked(), endsRecording);
        QCOMPARE(f.optNeueBahn[1]->isEnabled(), !endsRecording);
    }

    void piecesAreRound()
    {
        Fixture fx;
        Form1 &f = fx.f();
        const QRegion white = f.picBall[0]->mask();
        QCOMPARE(white.boundingRect(), QRect(0, 0, 16, 17));
        QVERIFY(white.contains(QPoint(8, 8)));
        for (QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 16), QPoint(15, 16)})
            QVERIFY(!white.contains(corner));
        QCOMPARE(f.picBall[5]->mask().boundingRect(), QRect(0, 0, 16, 16));
    }

    void cornersOutsideTheDiscReachTheTable()
    {
        Fixture fx;
        Form1 &f = fx.f();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QPoint table = f.table->mapTo(&f, QPoint(0, 0));
        // Through the window, as the pointer would: inside the disc the piece takes the press.
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, table + QPoint(2 + 8, 490 + 8));
        QCOMPARE(f.tableModel().linBahn1()[0].x1, Unset);
        // Its top-left corner lies outside the disc: the table records the segment's start there.
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, table + QPoint(2, 490));
        QCOMPARE(QPointF(f.tableModel().linBahn1()[0].x1, f.tableModel().linBahn1()[0].y1), QPointF(2, 490));
    }

    void dragMovesAPieceAndKeepsTheGrip()
    {
        Fixture fx;
        Form1 &f = fx.f();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        PieceWidget *ball = f.picBall[1];
        const QPoint grip(9, 7);
        QTest::mousePress(ball, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(120, -300)), ball->mapToGlobal(QPointF(grip + QPoint(120, -300))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ball, &move);
        QTest::mouseRelease(ball, Qt::LeftButton, {}, grip + QPoint(120, -300));
        QCOMPARE(QPointF(ball->Left(), ball->Top()), QPointF(2 + 120, 510 - 300));
        // Moving without a button leaves it where it is.
        QMouseEvent idle(QEvent::MouseMove, QPointF(3, 3), ball->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ball, &idle);
        QCOMPARE(QPointF(ball->Left(), ball->Top()), QPointF(122, 210));
        // A Shift press on the disc never reaches the table.
        QTest::mousePress(ball, Qt::LeftButton, Qt::ShiftModifier, QPoint(8, 8));
        QCOMPARE(f.tableModel().linBahn1()[0].x1, Unset);
        QCOMPARE(f.lastPoint().x(), 0.0f);
    }

    void segmentPresses_data()
    {
        QTest::addColumn<bool>("firstLeft");
        QTest::addColumn<Line>("afterFirst");
        QTest::addColumn<Line>("afterSecond");
        QTest::newRow("left then right") << true << Line{100, 200, 100, 200} << Line{100, 200, 150, 250};
        QTest::newRow("right then left") << false << Line{100, 200, 100, 200} << Line{150, 250, 100, 200};
    }
    void segmentPresses()
    {
        QFETCH(bool, firstLeft);
        QFETCH(Line, afterFirst);
        QFETCH(Line, afterSecond);
        Line l;
        applySegmentPress(l, firstLeft, 100, 200);
        QCOMPARE(QList<float>({l.x1, l.y1, l.x2, l.y2}), QList<float>({afterFirst.x1, afterFirst.y1, afterFirst.x2, afterFirst.y2}));
        applySegmentPress(l, !firstLeft, 150, 250);
        QCOMPARE(QList<float>({l.x1, l.y1, l.x2, l.y2}), QList<float>({afterSecond.x1, afterSecond.y1, afterSecond.x2, afterSecond.y2}));
    }

    // A segment is complete only when every coordinate lies above 0: an end at 0 is as unset as
    // one below it, whichever of the four it is and in whichever segment that counts.
    void segmentCompleteness_data()
    {
        QTest::addColumn<int>("lane");       // the segment given the coordinate
        QTest::addColumn<int>("coordinate"); // x1, y1, x2, y2
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("complete");  // with three segments counted
        const char *names[4] = {"x1", "y1", "x2", "y2"};
        for (int c = 0; c < 4; ++c) {
            QTest::addRow("%s of 0", names[c]) << 0 << c << 0.0f << false;
            QTest::addRow("%s below 0", names[c]) << 0 << c << -1.0f << false;
            QTest::addRow("%s just above 0", names[c]) << 0 << c << 0.01f << true;
        }
        QTest::newRow("last counted segment, 0") << 2 << 3 << 0.0f << false;
        QTest::newRow("last counted segment, unset") << 2 << 0 << Unset << false;
        QTest::newRow("segment not counted, 0") << 3 << 1 << 0.0f << true;
    }
    void segmentCompleteness()
    {
        QFETCH(int, lane);
        QFETCH(int, coordinate);
        QFETCH(float, value);
        QFETCH(bool, complete);
        Lanes lanes;
        for (Line &l : lanes)
            l = {10, 20, 30, 40};
        float *ends[4] = {&lanes[lane].x1, &lanes[lane].y1, &lanes[lane].x2, &lanes[lane].y2};
        *ends[coordinate] = value;
        QCOMPARE(designComplete(lanes, 3), complete);
    }

    void completeness()
    {
        Lanes lanes;
        QVERIFY(designComplete(lanes, 0)); // nothing to test
        QVERIFY(!designComplete(lanes, 2));
        lanes[0] = {1, 1, 5, 5};
        lanes[1] = {5, 5, 9, 9};
        QVERIFY(designComplete(lanes, 2));
        lanes[1].y2 = 0; // set, but not above 0
        QVERIFY(!designComplete(lanes, 2));
        QCOMPARE(segmentCountFor(QStringLiteral("vier Banden")), 5);
        QCOMPARE(segmentCountFor(QStringLiteral("BANDE")), 0);
        QVERIFY(mentionsCushion(QStringLiteral("BANDE")));
        QVERIFY(!mentionsCushion(QStringLiteral("Ihre Wahl !")));
    }

    void mirroring_data()
    {
        QTest::addColumn<float>("v");
        QTest::addColumn<float>("h");      // after a horizontal mirror of x = v
        QTest::addColumn<float>("vert");   // after a vertical mirror of y = v
        QTest::newRow("100") << 100.0f << 244.0f << 467.0f;
        QTest::newRow("50") << 50.0f << 294.0f << 517.0f;
        QTest::newRow("unset") << Unset << Unset << Unset;
        QTest::newRow("zero") << 0.0f << 0.0f << 0.0f;
        QTest::newRow("on the lower cushion") << 570.0f << -226.0f << -3.0f;
        QTest::newRow("fraction") << 100.3f << float(344.0 - double(100.3f)) << float(567.0 - double(100.3f));
    }
    void mirroring()
    {
        QFETCH(float, v);
        QFETCH(float, h);
        QFETCH(float, vert);
        Line l{v, v, v, v};
        mirrorHorizontally(l);
        QCOMPARE(l.x1, h);
        QCOMPARE(l.x2, h);
        QCOMPARE(l.y1, v);
        mirrorHorizontally(l);
        QCOMPARE(l.x1, h > 0 ? v : h); // twice returns, unless the first left it at 0 or below
        Line m{v, v, v, v};
        mirrorVertically(m);
        QCOMPARE(m.y2, vert);
        QCOMPARE(m.x1, v);
    }
};

QTEST_MAIN(TestTable)
#include "tst_table.moc"
