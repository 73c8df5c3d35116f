// The window's pictures at the screen's device pixel ratio. The same executable runs at the
// scale factors 1, 1.5 and 2 (QT_SCALE_FACTOR, set by the test registration): at 1 the
// pictures are pixel for pixel those of the image-based window (kept as reference pictures);
// at the others the table, the pieces and the protractor are drawn at the screen's pixels,
// while every coordinate stays in table pixels.
#include "base/clicklabel.h"
#include "editor/piecepictures.h"
#include "editor/tablepicture.h"
#include "support/fixture.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QWindow>
#include <cmath>

using namespace karomat;
using namespace karomat::test;

namespace {

const QString ReferenceFolder = QStringLiteral(KAROMAT_HIDPI_REFERENCE);

// A table with everything it can show: a design with its lines, the guide lines, the pieces
// spread, recorded segments and the protractor laid over it.
void stage(Fixture &fx)
{
    Form1 &f = fx.f();
    TableModel &m = f.tableModel();
    m.setDesignLine(0, Line{60, 80, 280, 400});
    m.setDesignLine(1, Line{280, 400, 120, 530});
    m.toggleGuides();
    m.setPiece(0, QPointF(150, 200));
    m.setPiece(1, QPointF(100, 300));
    m.setPiece(2, QPointF(250, 120));
    m.setPiece(3, QPointF(290, 30));
    m.setPiece(5, QPointF(60, 500));
    fx.chooseCushions(QStringLiteral("eine Bande"));
    f.cmdNewDesign_Click();
    fx.tableClick(Qt::LeftButton, Qt::ShiftModifier, 200, 450);
    fx.tableClick(Qt::RightButton, Qt::ShiftModifier, 302, 260);
    f.Picture1_MouseDown(Qt::LeftButton, {}, 170, 330); // the point where the overlay goes
    f.Picture2_MouseDown(Qt::LeftButton, 0, 0);
    f.HScroll1[1]->setValue(135);
    f.HScroll1[2]->setValue(20);
}

QMap<QString, QImage> grabs(Form1 &f)
{
    QMap<QString, QImage> g;
    g[QStringLiteral("table")] = f.table->grab().toImage();
    g[QStringLiteral("protractor")] = f.protractor->grab().toImage();
    g[QStringLiteral("help")] = f.imgHilfe->grab().toImage();
    for (int i = 0; i < PieceCount; ++i)
        g[QStringLiteral("piece%1").arg(i)] = f.picBall[i]->grab().toImage();
    return g;
}

QImage plain(const QImage &img)
{
    QImage out = img.convertToFormat(QImage::Format_RGB32);
    out.setDevicePixelRatio(1);
    return out;
}

// How many of the 2 x 2 blocks of device pixels (aligned on the table pixels) inside area
// are not of one colour: zero when a picture of table pixels was merely enlarged.
int mixedBlocks(const QImage &img, const QRect &area)
{
    int mixed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = img.pixel(2 * x, 2 * y);
            if (img.pixel(2 * x + 1, 2 * y) != a || img.pixel(2 * x, 2 * y + 1) != a
                || img.pixel(2 * x + 1, 2 * y + 1) != a)
                ++mixed;
        }
    return mixed;
}

void press(QWidget *w, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, mods);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestHidpi : public QObject {
    Q_OBJECT
private slots:
    void ratioOneKeepsThePictures()
    {
        Fixture fx;
        stage(fx);
        const QMap<QString, QImage> now = grabs(fx.f());
        // Set, the pictures are written there instead (at other factors to be looked at).
        const QString writeTo = qEnvironmentVariable("KAROMAT_HIDPI_WRITE_REFERENCE");
        const double ratio = fx.f().devicePixelRatioF();
        if (!writeTo.isEmpty()) {
            const QString suffix = ratio == 1 ? QString() : QStringLiteral("@%1x").arg(ratio);
            for (auto it = now.begin(); it != now.end(); ++it)
                QVERIFY(plain(it.value()).save(QDir(writeTo).filePath(it.key() + suffix + QStringLiteral(".png"))));
            return;
        }
        if (ratio != 1)
            QSKIP("the reference pictures are those of scale factor 1");
        for (auto it = now.begin(); it != now.end(); ++it) {
            const QImage reference(QDir(ReferenceFolder).filePath(it.key() + QStringLiteral(".png")));
            QVERIFY2(!reference.isNull(), qPrintable(it.key()));
            QVERIFY2(plain(it.value()) == plain(reference), qPrintable(it.key()));
        }
    }

    // The pictures drawn at any ratio are the drawing the assets keep: at 1 the same pixels.
    void drawnPicturesAreTheAssets()
    {
        // The assets went through a file: an edge pixel's colour may be one step off.
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
                   && std::abs(qBlue(a) - qBlue(b)) <= 1 && qAlpha(a) == qAlpha(b);
        };
        for (int i = 0; i < PieceCount; ++i) {
            const QImage d = drawPiecePicture(i, 1).convertToFormat(QImage::Format_ARGB32);
            const QImage k = piecePicture(i, 1).convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(d.size(), k.size());
            int n = 0; QString first;
            for (int y = 0; y < d.height(); ++y)
                for (int x = 0; x < d.width(); ++x)
                    if (!near(d.pixel(x, y), k.pixel(x, y)) && n++ == 0)
                        first = QStringLiteral("%1 %2,%3 %4 %5").arg(i).arg(x).arg(y).arg(d.pixel(x, y), 8, 16).arg(k.pixel(x, y), 8, 16);
            QVERIFY2(n == 0, qPrintable(first + QStringLiteral(" n=%1").arg(n)));
        }
        QCOMPARE(plain(drawHelpFigure(1)), plain(helpFigure(1)));
        QImage table(TableWidth, TableHeight, QImage::Format_RGB32);
        QPainter p(&table);
        paintTablePicture(p);
        p.end();
        // (Text is hinted only on a screen of ratio 1, and only there the ratio-1 picture shows.)
        if (qApp->devicePixelRatio() == 1)
            QCOMPARE(table, tablePicture(1));
        for (double ratio : {1.5, 2.0}) {
            QCOMPARE(tablePicture(ratio).size(), QSize(int(std::ceil(TableWidth * ratio)), int(std::ceil(TableHeight * ratio))));
            QCOMPARE(drawPiecePicture(0, ratio).devicePixelRatio(), ratio);
            QCOMPARE(drawHelpFigure(ratio).width(), int(std::ceil(52 * ratio)));
        }
    }

    // What the window shows of the table is the table picture at the screen's pixels, and so
    // is the protractor; at 2 a drawn diagonal has pixels of its own inside each table pixel.
    void picturesAtTheScreensPixels()
    {
        Fixture fx;
        Form1 &f = fx.f();
        const double ratio = f.devicePixelRatioF();
        const QImage shown = plain(f.table->grab().toImage());
        const QImage table = plain(tablePicture(ratio));
        QCOMPARE(shown.size(), table.size());
        // Right of the pieces' home places, nothing lies on the picture after the start.
        const QRect clear(int(std::ceil(30 * ratio)), 0, shown.width() - int(std::ceil(30 * ratio)), shown.height());
        QVERIFY(shown.copy(clear) == table.copy(clear));

        f.HScroll1[1]->setValue(135); // the red arm on a diagonal
        QImage figure(QSize(129, 129) * ratio, QImage::Format_RGB32);
        figure.setDevicePixelRatio(ratio);
        figure.fill(Qt::white);
        drawProtractor(figure, QStringLiteral("135"), QStringLiteral("0"), ProtractorGeometry::forArea(129, 129));
        QCOMPARE(plain(f.protractorModel().Picture2Image()), plain(figure));
        if (ratio != 2)
            return;
        // The grey scale's diagonal tick at the bottom right runs from (303, 543) to (327, 567).
        QVERIFY2(mixedBlocks(shown, QRect(305, 545, 20, 20)) >= 15, "the table's diagonal is enlarged");
        // The red arm runs from the centre (64, 64) up to the left.
        QVERIFY2(mixedBlocks(plain(f.protractor->grab().toImage()), QRect(30, 30, 30, 30)) >= 15,
                 "the protractor's diagonal is enlarged");
        // And so does it on the table when laid there.
        f.ShowOverlayAt(150, 300);
        QVERIFY2(mixedBlocks(plain(f.protractorModel().Picture1Image()), QRect(86 + 30, 236 + 30, 30, 30)) >= 15,
                 "the overlay's diagonal is enlarged");
    }

    // Recording and dragging at any factor give the same table pixels, and so the same record.
    void sameRecordAtEachFactor()
    {
        Fixture fx;
        Form1 &f = fx.f();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        fx.chooseCushions(QStringLiteral("eine Bande"));
        f.cmdNewDesign_Click();
        QTest::mouseClick(f.table, Qt::LeftButton, Qt::ShiftModifier, QPoint(158, 408));
        QTest::mouseClick(f.table, Qt::RightButton, Qt::ShiftModifier, QPoint(302, 300));
        f.optNeueBahn[1]->click();
        // A pointer between whole pixels, as on a screen of 1.5: the pixel it stands in.
        press(f.table, QEvent::MouseButtonPress, Qt::LeftButton, Qt::ShiftModifier, QPointF(302.67, 300.5));
        press(f.table, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ShiftModifier, QPointF(302.67, 300.5));
        QCOMPARE(f.lastPoint(), QPointF(302, 300));
        QTest::mouseClick(f.table, Qt::RightButton, Qt::ShiftModifier, QPoint(42, 120));
        // The yellow ball from its home (2, 510) by (20, -40).
        QWindow *window = f.windowHandle();
        const auto onTable = [&](int x, int y) { return f.table->mapTo(&f, QPoint(x, y)); };
        QTest::mousePress(window, Qt::LeftButton, {}, onTable(10, 518));
        QTest::mouseMove(window, onTable(20, 498));
        QTest::mouseMove(window, onTable(30, 478));
        QTest::mouseRelease(window, Qt::LeftButton, {}, onTable(30, 478));
        QCOMPARE(f.picBall[1]->pos(), QPoint(22, 470));
        QVERIFY(f.cmdSaveDesign->isEnabled());
        QCOMPARE(f.BuildDesignRecord(2), QStringLiteral("{490|2|470|22|530|2|565|4|565|4|565|4|565|4|565|4}"
                                                        "158|408|302|300;302|300|42|120;"));
    }

    // The overlay follows the pointer in table pixels: its arm row lands on the row above it.
    void overlayUnderThePointer()
    {
        Fixture fx;
        Form1 &f = fx.f();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const double r = f.devicePixelRatioF();
        QTest::mouseClick(f.table, Qt::RightButton, {}, QPoint(100, 100)); // follows from now on
        QVERIFY(f.protractorModel().OverlayFollows());
        QTest::mouseMove(f.table, QPoint(150, 300));
        const QImage shown = plain(f.protractorModel().Picture1Image());
        const auto at = [&](double x, double y) { return shown.pixel(int((x + 0.5) * r), int((y + 0.5) * r)) & 0xFFFFFF; };
        // X = round(150 - 64.5) = 86, Y = 236: the protractor's centre row 64 lands on row 299,
        // the arms' ends 12 and 116 on 97 and 201; below the arms lies the white playing area.
        for (int x : {97, 120, 148, 180, 201})
            QVERIFY2(at(x, 299) == 0, qPrintable(QString::number(x)));
        QCOMPARE(at(96, 299), 0xFFFFFFu);
        QCOMPARE(at(202, 299), 0xFFFFFFu);
        for (int x : {97, 120, 148, 180, 201}) {
            QCOMPARE(at(x, 301), 0xFFFFFFu);
            QCOMPARE(at(x, 297 - 20), 0xFFFFFFu); // above the arc
        }
        QCOMPARE(at(86 + 130, 299), 0xFFFFFFu); // right of the protractor
    }
};

QTEST_MAIN(TestHidpi)
#include "tst_hidpi.moc"
