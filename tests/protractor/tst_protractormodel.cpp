// The protractor's model without any window.
#include "protractor/protractormodel.h"

#include <QTest>

using namespace karomat;

class TestProtractorModel : public QObject {
    Q_OBJECT
    static ProtractorModel ready()
    {
        ProtractorModel m;
        QImage table(343, 581, QImage::Format_RGB32);
        table.fill(Qt::green);
        m.setUp(QSize(129, 129), table);
        return m;
    }

private slots:
    void geometryOfTheDrawingArea()
    {
        const ProtractorModel m = ready();
        QCOMPARE(m.CentreX, 64);
        QCOMPARE(m.ScaleX, 3.225);
        QCOMPARE(m.ProtractorRect.Right, 129);
        QVERIFY(m.Picture2AutoRedraw);
    }

    // Handle 1 wins where both cover the press; a press elsewhere grips nothing.
    void pressGripsAHandle_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("handle");
        QTest::newRow("handle 1") << QPointF(12, 12) << 1;
        QTest::newRow("both, handle 1 wins") << QPointF(16, 12) << 1;
        QTest::newRow("handle 2") << QPointF(22, 12) << 2;
        QTest::newRow("outside") << QPointF(60, 60) << 0;
    }
    void pressGripsAHandle()
    {
        QFETCH(QPointF, at);
        QFETCH(int, handle);
        ProtractorModel m = ready();
        m.Picture2AutoRedraw = false;
        m.press(at, QRect(10, 10, 10, 5), QRect(15, 10, 10, 5));
        QCOMPARE(m.DraggedHandle, handle);
        QVERIFY(m.Picture2AutoRedraw);
        m.release();
        QCOMPARE(m.DraggedHandle, 0);
        QVERIFY(m.MeasureOn);
    }

    // The overlay reports where the table changed: the old place and the new one.
    void overlayReportsWhatToRepaint()
    {
        ProtractorModel m = ready();
        QImage protractor(129, 129, QImage::Format_RGB32);
        protractor.fill(Qt::black);
        QCOMPARE(m.ShowOverlayAt(100, 100, protractor), QRegion(QRect(36, 36, 128, 128)));
        QCOMPARE(m.ShowOverlayAt(300, 100, protractor), QRegion(QRect(36, 36, 128, 128)) + QRect(236, 36, 107, 128));
        QCOMPARE(m.ShowOverlayAt(-1000, -1000, protractor), QRegion(QRect(236, 36, 107, 128)));
        QCOMPARE(m.Picture1Image, m.Picture3Image);
    }

    void measuringOnTheTable()
    {
        ProtractorModel m = ready();
        QVERIFY(m.toggleMeasuring());
        QVERIFY(m.OverlayFollows);
        m.tablePress(true);
        QVERIFY(!m.OverlayFollows);
        m.tablePress(false);
        QVERIFY(!m.Picture2AutoRedraw); // the drawn figure stays until the next preset
        QCOMPARE(m.preset(2), std::make_pair(90, 270));
        QVERIFY(m.Picture2AutoRedraw);
        QVERIFY(!m.toggleMeasuring());
        m.tablePress(true);
        QVERIFY(!m.OverlayFollows); // switched off: a press changes nothing
    }
};

QTEST_MAIN(TestProtractorModel)
#include "tst_protractormodel.moc"
