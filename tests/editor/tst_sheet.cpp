// The table drawn at any scale, and the training sheet built on it.
#include "editor/sheet.h"
#include "editor/tablepicture.h"

#include "base/assets.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace karomat;

namespace {
const QString Record = QStringLiteral(
    "{400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}158|408|302|300;302|300|42|120;42|120|237|187;(Test)");
}

class TestSheet : public QObject {
    Q_OBJECT
private slots:
    // Drawn at its own size, the table is the very picture the window shows.
    void drawnTableIsTheWindowsPicture()
    {
        ensureAssets();
        QImage drawn(TableWidth, TableHeight, QImage::Format_RGB32);
        QPainter p(&drawn);
        paintTablePicture(p);
        p.end();
        QCOMPARE(drawn, QImage(QStringLiteral(":/assets/table.png")).convertToFormat(QImage::Format_RGB32));
    }

    // On a page of any resolution the table keeps its proportions and the path lies where the
    // design puts it.
    void sheetDrawsThePathAtThePagesScale_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::newRow("screen") << QSize(600, 850);
        QTest::newRow("printer") << QSize(2480, 3508);
    }
    void sheetDrawsThePathAtThePagesScale()
    {
        QFETCH(QSize, page);
        QImage sheet(page, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        const QRectF table = paintSheet(p, QRectF(QPointF(0, 0), page),
                                        {QStringLiteral("Test1"), QStringLiteral("zwei Banden"),
                                         parseDesignRecord(Record, QStringLiteral("zwei Banden"), QLocale::c())});
        p.end();
        QCOMPARE(table.width() / table.height(), double(TableWidth) / TableHeight);
        QVERIFY(table.bottom() <= page.height() + 0.5 && table.top() > page.height() / 10);
        const double scale = table.width() / TableWidth;
        const auto at = [&](double x, double y) {
            return sheet.pixelColor(QPointF(table.left() + x * scale, table.top() + y * scale).toPoint());
        };
        QCOMPARE(at((158 + 302) / 2.0, (408 + 300) / 2.0), QColor(Qt::red)); // on the first segment
        QCOMPARE(at(100, 480), QColor(Qt::white));                              // off the path
        QCOMPARE(at(230 + 8, 180 + 8), QColor(0xF2, 0xCC, 0x10));               // the yellow ball, moved
    }
};

QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"
