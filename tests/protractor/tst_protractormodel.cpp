// The protractor's model without any window.
#include "protractor/protractormodel.h"
#include "protractor/overlay.h"
#include "base/widgetkit.h"

#include <QPainter>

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
    // The arms' angles are the model's: drawing them needs no text box, and the figure for
    // angles set beforehand equals the one drawn with them; without the persistent image only
    // the handles move.
    void armAnglesAreTheModels()
    {
        ProtractorModel set = ready(), given = ready();
        set.setArmText(1, QStringLiteral("30"));
        set.setArmText(2, QStringLiteral("120"));
        const ArmEnds a = set.Draw();
        const ArmEnds b = given.Draw(QStringLiteral("30"), QStringLiteral("120"));
        QCOMPARE(a.handle1, b.handle1);
        QCOMPARE(a.handle2, b.handle2);
        QCOMPARE(set.Picture2Image(), given.Picture2Image());
        QCOMPARE(given.armText(2), QStringLiteral("120"));
        const QImage before = given.Picture2Image();
        given.setPicture2AutoRedraw(false);
        given.setArmText(1, QStringLiteral("90"));
        QVERIFY(given.Draw().handle1 != b.handle1);
        QCOMPARE(given.Picture2Image(), before);
    }

    void geometryOfTheDrawingArea()
    {
        const ProtractorModel m = ready();
        QCOMPARE(m.CentreX, 64);
        QCOMPARE(m.ScaleX, 3.225);
        QCOMPARE(m.ProtractorRect().Right, 129);
        QVERIFY(m.Picture2AutoRedraw());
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
        m.setPicture2AutoRedraw(false);
        m.press(at, QRect(10, 10, 10, 5), QRect(15, 10, 10, 5));
        QCOMPARE(m.DraggedHandle(), handle);
        QVERIFY(m.Picture2AutoRedraw());
        m.release();
        QCOMPARE(m.DraggedHandle(), 0);
        QVERIFY(m.MeasureOn());
    }

    // A handle covers left <= x < left + width and top <= y < top + height: its last column
    // and row are its own, the next ones are not. Handle 2 lies apart here.
    void pressFindsTheHandleEdges_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("handle");
        // handle 1 at (10, 10), 10 x 5: columns 10 to 19, rows 10 to 14
        QTest::newRow("left edge") << QPointF(10, 12) << 1;
        QTest::newRow("left of it") << QPointF(9, 12) << 0;
        QTest::newRow("just left of it") << QPointF(9.9, 12) << 0;
        QTest::newRow("right edge") << QPointF(19, 12) << 1;
        QTest::newRow("within the right edge") << QPointF(19.9, 12) << 1;
        QTest::newRow("right of it") << QPointF(20, 12) << 0;
        QTest::newRow("top edge") << QPointF(12, 10) << 1;
        QTest::newRow("above it") << QPointF(12, 9) << 0;
        QTest::newRow("bottom edge") << QPointF(12, 14) << 1;
        QTest::newRow("within the bottom edge") << QPointF(12, 14.9) << 1;
        QTest::newRow("below it") << QPointF(12, 15) << 0;
        QTest::newRow("bottom right corner") << QPointF(19, 14) << 1;
        QTest::newRow("past the corner") << QPointF(20, 15) << 0;
        // handle 2 at (50, 30), 10 x 5
        QTest::newRow("handle 2, right edge") << QPointF(59, 32) << 2;
        QTest::newRow("handle 2, right of it") << QPointF(60, 32) << 0;
        QTest::newRow("handle 2, bottom edge") << QPointF(52, 34) << 2;
        QTest::newRow("handle 2, below it") << QPointF(52, 35) << 0;
        QTest::newRow("handle 2, left of it") << QPointF(49, 32) << 0;
        QTest::newRow("handle 2, above it") << QPointF(52, 29) << 0;
    }
    void pressFindsTheHandleEdges()
    {
        QFETCH(QPointF, at);
        QFETCH(int, handle);
        ProtractorModel m = ready();
        m.press(at, QRect(10, 10, 10, 5), QRect(50, 30, 10, 5));
        QCOMPARE(m.DraggedHandle(), handle);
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
        QCOMPARE(m.Picture1Image(), m.Picture3Image());
    }

    // Moving the overlay restores only the old and the new area from the clean table; after
    // every move of a run (partly off the table, hidden, back) the picture equals the clean
    // table with the overlay laid anew, at every screen scale.
    void movedOverlayEqualsOneLaidAnew_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }
    void movedOverlayEqualsOneLaidAnew()
    {
        QFETCH(double, ratio);
        // Every pixel of the clean table differs from its neighbours, so a pixel restored from
        // the wrong place shows.
        QImage table = imageAtRatio(QSize(343, 581), ratio, QImage::Format_RGB32, Qt::green);
        for (int y = 0; y < table.height(); ++y)
            for (int x = 0; x < table.width(); ++x)
                table.setPixel(x, y, qRgb(x % 251, y % 241, (x * 7 + y * 13) % 239));
        ProtractorModel m;
        m.setUp(QSize(129, 129), table);
        QImage protractor = imageAtRatio(QSize(129, 129), ratio, QImage::Format_RGB32, Qt::white);
        {
            QPainter p(&protractor);
            p.setPen(QPen(Qt::red, 3));
            p.drawEllipse(QRectF(10, 10, 100, 100));
            p.drawLine(QPointF(0, 64), QPointF(128, 64));
            p.fillRect(QRectF(120, 0, 9, 129), Qt::blue); // up to the right edge
        }
        const BlitRect rect{1, 1, 129, 129};
        const QList<QPoint> moves = {{100, 100}, {101, 100}, {101, 101}, {300, 100}, {340, 578}, {5, 5},
                                     {-1000, -1000}, {170, 290}, {171, 290}, {50, 560}, {-1000, -1000}, {-1000, -1000},
                                     {200, 200}};
        for (const QPoint &at : moves) {
            m.ShowOverlayAt(at.x(), at.y(), protractor);
            QImage expected;
            layOverlay(expected, m.Picture3Image(), protractor, rect, at.x(), at.y(), ratio);
            QVERIFY2(m.Picture1Image() == expected, qPrintable(QStringLiteral("after the move to %1, %2").arg(at.x()).arg(at.y())));
        }
    }

    void measuringOnTheTable()
    {
        ProtractorModel m = ready();
        QVERIFY(m.toggleMeasuring());
        QVERIFY(m.OverlayFollows());
        m.tablePress(true);
        QVERIFY(!m.OverlayFollows());
        m.tablePress(false);
        QVERIFY(!m.Picture2AutoRedraw()); // the drawn figure stays until the next preset
        QCOMPARE(m.preset(2), std::make_pair(90, 270));
        QVERIFY(m.Picture2AutoRedraw());
        QVERIFY(!m.toggleMeasuring());
        m.tablePress(true);
        QVERIFY(!m.OverlayFollows()); // switched off: a press changes nothing
    }
};

QTEST_MAIN(TestProtractorModel)
#include "tst_protractormodel.moc"
