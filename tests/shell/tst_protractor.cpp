/*
 * Checks the protractor bottom up: the angle, drawing and deviation functions on their own, the
 * transparent copy on tiny images, then the window that joins them. Figures are drawn on a white
 * image and judged by their black pixels, so no reference pictures are needed. Window tests build
 * a fresh Fixture, call the event handlers directly in the order a mouse would cause, and compare
 * text fields, scroll bars, handles and images through protractorModel(). Much of what they expect
 * rests on the start-up state: arm 1 at 180, arm 2 at 0, measuring on.
 */
#include "support/fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace karomat;
using namespace karomat::test;

namespace {
// The geometry belongs to the same 129 by 129 area that drawn() allocates, which puts the centre
// at (64, 64). The literal coordinates in these tests depend on that size.
const ProtractorGeometry M = ProtractorGeometry::forArea(129, 129);

// The angles go in as text, as the window's fields hold them. The white ground matters: whatever
// is black afterwards was drawn.
QImage drawn(const QString &a1, const QString &a2)
{
    QImage img(129, 129, QImage::Format_RGB32);
    img.fill(Qt::white);
    drawProtractor(img, a1, a2, M);
    return img;
}
// The mask drops the alpha byte. An RGB32 pixel reads back as 0xFF000000 for black, so a plain
// comparison with 0 would fail.
bool black(const QImage &img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; }
// Black pixels of the image inside a square around (x, y).
int inkNear(const QImage &img, int x, int y, int r)
{
    // The square has 2r + 1 pixels a side, 9 pixels for r = 1. Callers keep it inside the image,
    // because pixel() has no valid answer outside it.
    int n = 0;
    for (int j = y - r; j <= y + r; ++j)
        for (int i = x - r; i <= x + r; ++i)
            n += black(img, i, j);
    return n;
}
// Where the label's ink lies: the centre of the black pixels 8 to 20 pixels from the centre.
QPointF labelCentre(const QImage &img)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < 129; ++y)
        for (int x = 0; x < 129; ++x) {
            const double d = std::hypot(x - 64, y - 64);
            // The ring takes distances above 6 and below 17. Row 64 and column 64 are left out
            // because arms at 0, 90, 180 and 270 degrees run along them and would pull the average
            // away from the label.
            if (d > 6 && d < 17 && black(img, x, y) && y != 64 && x != 64) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    // With no ink in the ring the result is (-1, -1), which the callers' checks reject:
    // startUpFigure() finds it 65 pixels off in x, and labelPlaces() gets 135 degrees, at least 90
    // from each expected direction.
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}
} // namespace

class TestProtractor : public QObject {
    Q_OBJECT
private slots:
    void atan_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("expected");
        // A zero vector has no direction, and 0 is the agreed answer. The comparison of doubles is
        // relative, so an expected 0 is met by exactly 0 and not by a tiny remainder.
        QTest::newRow("zero vector") << 0.0 << 0.0 << 0.0;
        QTest::newRow("right") << 1.0 << 0.0 << 0.0;
        QTest::newRow("up") << 0.0 << 1.0 << 1.570796326794895;
        QTest::newRow("left") << -1.0 << 0.0 << 3.14159265358979;
        // Angles run counterclockwise from 0 up to a full turn and are not negative: straight down
        // is 3/2 pi, not -pi/2. Here y points up, unlike in an image.
        QTest::newRow("down") << 0.0 << -1.0 << 4.712388980384685;
        QTest::newRow("lower right") << 1.0 << -1.0 << 6.28318530717958 - std::atan(1.0);
        QTest::newRow("upper left") << -1.0 << 1.0 << 3.14159265358979 - std::atan(1.0);
        QTest::newRow("lower left") << -2.0 << -2.0 << std::atan(1.0) + 3.14159265358979;
    }
    void atan()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, expected);
        // The arguments are x, then y, the reverse of std::atan2.
        QCOMPARE(Atan(x, y), expected);
    }

    void startUpFigure()
    {
        // Arms at 180 and 0 form one straight line through the centre, so row 64 must be black
        // without a gap.
        const QImage img = drawn(QStringLiteral("180"), QStringLiteral("0"));
        for (int x = 13; x <= 115; ++x)
            QVERIFY2(black(img, x, 64), qPrintable(QString::number(x)));
        QVERIFY(black(img, 116, 64) || black(img, 115, 64));
        // The arc passes 21 pixels above the centre; the next check looks at the mirrored spot 21
        // pixels below, which stays white because the half turn from 0 to 180 goes over the top.
        QVERIFY(inkNear(img, 64, 43, 1) > 0);  // arc over the top
        QVERIFY(inkNear(img, 64, 85, 2) == 0); // nothing below
        const QPointF label = labelCentre(img);
        QVERIFY2(label.y() < 60 && std::abs(label.x() - 64) < 6, qPrintable(QStringLiteral("%1,%2").arg(label.x()).arg(label.y())));
        // Unsmoothed: only black and white.
        for (int y = 0; y < 129; ++y)
            for (int x = 0; x < 129; ++x) {
                const QRgb p = img.pixel(x, y) & 0xFFFFFF;
                QVERIFY(p == 0 || p == 0xFFFFFF);
            }
    }

    void labelPlaces_data()
    {
        QTest::addColumn<QString>("arm1");
        QTest::addColumn<QString>("arm2");
        QTest::addColumn<double>("direction"); // of the label from the centre, degrees
        // The label halves the sweep that runs counterclockwise from arm 2 to arm 1. For 0 / 180
        // that is 180 to 360, middle 270; for 0 / 90 it is 90 to 360, middle 225. Swapping the
        // arms therefore moves the label.
        QTest::newRow("0 / 180: below") << "0" << "180" << 270.0;
        QTest::newRow("90 / 0: 45 degrees") << "90" << "0" << 45.0;
        QTest::newRow("0 / 90: 270 degrees, lower left") << "0" << "90" << 225.0;
    }
    void labelPlaces()
    {
        QFETCH(QString, arm1);
        QFETCH(QString, arm2);
        QFETCH(double, direction);
        const QPointF c = labelCentre(drawn(arm1, arm2));
        // Image rows grow downwards, so y is subtracted from 64 to make up positive. Adding 360
        // before fmod turns a negative result such as -90 into 270.
        const double got = std::fmod(std::atan2(64 - c.y(), c.x() - 64) * 180 / M_PI + 360, 360);
        // A plain difference is enough here: the expected directions lie at least 45 degrees from
        // the jump between 360 and 0, more than the tolerance of 25.
        QVERIFY2(std::abs(got - direction) < 25, qPrintable(QString::number(got)));
    }

    void outOfRangeAnglesAreClamped()
    {
        // Angles are limited to 0 to 360, not wrapped: 400 becomes 360 and not 40, -5 becomes 0
        // and not 355.
        QCOMPARE(drawn(QStringLiteral("400"), QStringLiteral("0")), drawn(QStringLiteral("360"), QStringLiteral("0")));
        QCOMPARE(drawn(QStringLiteral("-5"), QStringLiteral("90")), drawn(QStringLiteral("0"), QStringLiteral("90")));
        QCOMPARE(drawn(QString(), QStringLiteral("90")), drawn(QStringLiteral("0"), QStringLiteral("90")));
        // 360 / 0 is a full turn: the arc closes; 0 / 0 draws no arc.
        QVERIFY(inkNear(drawn(QStringLiteral("360"), QStringLiteral("0")), 64, 85, 1) > 0);
        QVERIFY(inkNear(drawn(QStringLiteral("0"), QStringLiteral("0")), 64, 85, 1) == 0);
        const ArmEnds e = armEnds(QStringLiteral("0"), QStringLiteral("90"), M);
        // Both results fit an arm end 52 pixels from the centre with the handle's corner 2 pixels
        // up and left of it: (116 - 2, 64 - 2) and (64 - 2, 12 - 2).
        QCOMPARE(e.handle1, QPoint(114, 62));
        QCOMPARE(e.handle2, QPoint(62, 10));
    }

    void deviation_data()
    {
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("expected");
        // The deviation is the shorter way round, at most 180: 350 apart counts as 10, and 360 as
        // 0.
        QTest::newRow("0/350") << 0 << 350 << 10;
        QTest::newRow("90/270") << 90 << 270 << 180;
        QTest::newRow("0/360") << 0 << 360 << 0;
        QTest::newRow("180/0") << 180 << 0 << 180;
    }
    void deviation()
    {
        QFETCH(int, reference);
        QFETCH(int, angle);
        QFETCH(int, expected);
        // The qualifier is needed, since inside this slot the plain name finds the slot itself.
        QCOMPARE(karomat::deviation(reference, angle), expected);
    }

    void presetAfterStartUp()
    {
        Fixture fx;
        Form1 &f = fx.f();
        QStringList red, arm1;
        connect(f.txtDeltaWRot, &QLineEdit::textChanged, [&](const QString &t) { red << t; });
        connect(f.Text1[1], &QLineEdit::textChanged, [&](const QString &t) { arm1 << t; });
        f.cmdSetBWinkel_Click(0);
        QCOMPARE(arm1, QStringList{"0"});
        // Two entries show the order of steps: arm 1 goes from 180 to 0 while the red reference is
        // still 180, giving 180, and then the reference moves to 0.
        QCOMPARE(red, (QStringList{"180", "0"})); // against the old reference, then zeroed
        QCOMPARE(f.Text1[2]->text(), QStringLiteral("180"));
        QCOMPARE(f.protractorModel().RefAngleRed(), 0);
        QCOMPARE(f.protractorModel().RefAngleBlue(), 180);
        QCOMPARE(f.txtDeltaWBlau->text(), QStringLiteral("0"));
        QCOMPARE(f.shpAnschlag->fill(), QColor(0xD1, 0x9D, 0x23));
        QCOMPARE(f.Handle[1]->pos(), QPoint(114, 62));
        // The same preset again changes no angle but sets the rest again.
        f.HScroll1[1]->setValue(30);
        // Switches measuring off, so that the preset has something besides the angle to put back.
        f.cmdWMessen_Click();
        arm1.clear();
        f.cmdSetBWinkel_Click(0);
        QCOMPARE(arm1, QStringList{"0"});
        arm1.clear();
        f.cmdSetBWinkel_Click(0);
        // textChanged is silent when the text stays the same, so an empty list means the angle was
        // not touched.
        QVERIFY(arm1.isEmpty());
        QVERIFY(f.protractorModel().MeasureOn());
        QCOMPARE(f.cmdWMessen->text(), QStringLiteral("Winkelmesser aus!"));
        QCOMPARE(f.txtDeltaWRot->text(), QStringLiteral("0"));
    }

    void handleDrag_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QString>("angle");
        QTest::newRow("above") << QPointF(64, 10) << "90";
        QTest::newRow("below") << QPointF(64, 120) << "270";
        QTest::newRow("left") << QPointF(10, 64) << "180";
        QTest::newRow("centre") << QPointF(64, 64) << "0";
        // The pointer is 50 right and 0.262 below the centre, about -0.3 degrees or 359.7.
        // Rounding comes after the move into the full turn, so the result is 360 and does not fall
        // back to 0.
        QTest::newRow("359.7 reads 360") << QPointF(114, 64.262) << "360";
    }
    void handleDrag()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QString, angle);
        Fixture fx;
        Form1 &f = fx.f();
        // The press is aimed at the middle of the handle, which also shows that handle geometry
        // and mouse positions share one coordinate system.
        const QPoint grab = f.Handle[2]->geometry().center();
        f.Picture2_MouseDown(Qt::LeftButton, grab.x(), grab.y());
        QCOMPARE(f.protractorModel().DraggedHandle(), 2);
        f.Picture2_MouseMove(Qt::LeftButton, float(pointer.x()), float(pointer.y()));
        QCOMPARE(f.Text1[2]->text(), angle);
        QCOMPARE(f.HScroll1[2]->value(), angle.toInt());
        // Arm 2 is measured against a blue reference of 0 at start-up: 270 gives 90, and 360 gives
        // 0.
        QCOMPARE(f.txtDeltaWBlau->text(), QString::number(karomat::deviation(0, angle.toInt())));
        f.Picture2_MouseUp();
        QCOMPARE(f.protractorModel().DraggedHandle(), 0);
    }

    void dragsThatDoNothing()
    {
        Fixture fx;
        Form1 &f = fx.f();
        f.Picture2_MouseDown(Qt::LeftButton, 64, 100); // on no handle
        f.Picture2_MouseMove(Qt::LeftButton, 64, 10);
        QCOMPARE(f.Text1[1]->text(), QStringLiteral("180"));
        const QPoint grab = f.Handle[1]->geometry().center();
        f.Picture2_MouseDown(Qt::LeftButton, grab.x(), grab.y());
        QCOMPARE(f.protractorModel().DraggedHandle(), 1); // handle 1 wins where both cover
        const QPoint before = f.Picture2->pos();
        // With both buttons down the move does neither job: the held handle keeps its angle and
        // the box keeps its place.
        f.Picture2_MouseMove(Qt::LeftButton | Qt::RightButton, 64, 10);
        QCOMPARE(f.Text1[1]->text(), QStringLiteral("180"));
        QCOMPARE(f.Picture2->pos(), before);
    }

    void rightDragMovesTheBox()
    {
        Fixture fx;
        Form1 &f = fx.f();
        QCOMPARE(f.Picture2->pos(), QPoint(11, 21));
        // Each right-button move shifts the box by (pointer - 95) / 15, so a pointer at 95 is the
        // resting point.
        f.Picture2_MouseMove(Qt::RightButton, 95, 95);
        QCOMPARE(f.Picture2->pos(), QPoint(11, 21));
        f.Picture2_MouseMove(Qt::RightButton, 0, 0); // 6 1/3 pixels up and left
        QCOMPARE(f.Picture2->pos(), QPoint(5, 15));   // 4.67 and 14.67
        f.Picture2_MouseMove(Qt::RightButton, 0, 0);
        // The exact position must be carried along between moves. From 4.67 the step of 6.33 ends
        // at -1.67, shown as -2; from the rounded 5 it would end at -1.33, shown as -1.
        QCOMPARE(f.Picture2->pos(), QPoint(-2, 8));   // -1.67 and 8.33
        for (int i = 0; i < 3; ++i)
            f.Picture2_MouseMove(Qt::RightButton, 128, 128); // 2.2 pixels down and right
        QCOMPARE(f.Picture2->pos(), QPoint(5, 15));          // 4.93 and 14.93
    }

    void blitCopiesAllButExactWhite()
    {
        QImage dest(6, 5, QImage::Format_RGB32);
        dest.fill(qRgb(10, 20, 30));
        QImage src(4, 4, QImage::Format_RGB32);
        src.fill(Qt::white);
        // One step short of white in a single channel, to prove that the colour left out is
        // matched exactly and not roughly.
        src.setPixel(1, 1, qRgb(254, 255, 255));
        src.setPixel(2, 1, qRgb(0, 0, 0));
        src.setPixel(3, 3, qRgb(255, 0, 0));
        TransparentBlit(dest, src, BlitRect{1, 1, 4, 4}, 2, 1, qRgb(255, 255, 255));
        QCOMPARE(dest.pixel(2, 1), qRgb(254, 255, 255)); // (1,1) -> (2 + 0, 1 + 0)
        QCOMPARE(dest.pixel(3, 1), qRgb(0, 0, 0));
        QCOMPARE(dest.pixel(4, 3), qRgb(255, 0, 0));
        QCOMPARE(dest.pixel(3, 2), qRgb(10, 20, 30)); // white left it alone
    }

    // A source with coloured pixels on all four edges, laid past each edge of the destination:
    // exactly the pixels that fall inside change, and no row spills into the next.
    void blitClipsAtEveryEdge_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("past the left edge") << QPoint(-2, 1);
        QTest::newRow("past the right edge") << QPoint(4, 1);
        QTest::newRow("past the top edge") << QPoint(1, -2);
        QTest::newRow("past the bottom edge") << QPoint(1, 3);
        // Just one source pixel, (3, 3), falls inside here, on (0, 0).
        QTest::newRow("past the top left corner") << QPoint(-3, -3);
        QTest::newRow("past the bottom right corner") << QPoint(5, 4);
        QTest::newRow("wholly outside") << QPoint(-9, 20);
        // The 8 by 8 source covers the 6 by 5 destination with its columns 1 to 6 and rows 1 to 5.
        // Its coloured rim falls outside, so the destination must stay green.
        QTest::newRow("larger on every side") << QPoint(-1, -1);
    }
    void blitClipsAtEveryEdge()
    {
        QFETCH(QPoint, at);
        const int size = at == QPoint(-1, -1) ? 8 : 4;
        QImage src(size, size, QImage::Format_RGB32);
        src.fill(Qt::white);
        for (int i = 0; i < size; ++i) {
            // The colours carry the edge and the index along it, so a pixel that lands one place
            // off or spills into the next row differs from the expected one.
            src.setPixel(i, 0, qRgb(200, i, 0));
            src.setPixel(i, size - 1, qRgb(201, i, 0));
            src.setPixel(0, i, qRgb(202, 0, i));
            src.setPixel(size - 1, i, qRgb(203, 0, i));
        }
        QImage dest(6, 5, QImage::Format_RGB32);
        dest.fill(Qt::green);
        QImage expected = dest;
        // Builds the expected image pixel by pixel with an explicit bounds test, independent of
        // how the copy itself clips.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (src.pixel(x, y) != qRgb(255, 255, 255) && expected.valid(at.x() + x, at.y() + y))
                    expected.setPixel(at.x() + x, at.y() + y, src.pixel(x, y));
        TransparentBlit(dest, src, BlitRect{0, 0, size, size}, at.x(), at.y(), qRgb(255, 255, 255));
        QCOMPARE(dest, expected);
    }

    void overlayOnTheTable()
    {
        Fixture fx;
        Form1 &f = fx.f();
        f.ShowOverlayAt(-1000, -1000);
        QCOMPARE(f.protractorModel().Picture1Image(), f.protractorModel().Picture3Image());
        f.ShowOverlayAt(150, 300);
        const QImage once = f.protractorModel().Picture1Image();
        QVERIFY(once != f.protractorModel().Picture3Image());
        // Drawing twice at one place must give the same picture, so the overlay has to start from
        // the plain Picture3Image() and not from the last result.
        f.ShowOverlayAt(150, 300);
        QCOMPARE(f.protractorModel().Picture1Image(), once);
        // X = round(150 - 64.5) = 86: the arm row 64 of the protractor lands on row 300 - 1.
        QCOMPARE(f.protractorModel().Picture1Image().pixel(86 + 63 - 1, 236 + 64 - 1) & 0xFFFFFF, 0u);
        // Pointer steps of one pixel move the overlay in steps of two.
        f.ShowOverlayAt(151, 300);
        QCOMPARE(f.protractorModel().Picture1Image(), once);
        // Pointer positions 150, 151 and 152 less 64.5 give 85.5, 86.5 and 87.5. Halves round to
        // the even number, so the overlay sits at 86, 86 and 88.
        f.ShowOverlayAt(152, 300);
        QVERIFY(f.protractorModel().Picture1Image() != once);
        // Near an edge: cut off, the picture keeps its size.
        f.ShowOverlayAt(340, 578);
        QCOMPARE(f.protractorModel().Picture1Image().size(), QSize(343, 581));
    }

    void measuringSwitchAndFollowing()
    {
        Fixture fx;
        Form1 &f = fx.f();
        f.Picture1_MouseDown(Qt::RightButton, {}, 100, 100);
        QVERIFY(f.protractorModel().OverlayFollows());
        f.Picture1_MouseMove(200, 200);
        QVERIFY(f.protractorModel().Picture1Image() != f.protractorModel().Picture3Image());
        // Switching off must restore the plain picture at once, without waiting for another mouse
        // move.
        f.cmdWMessen_Click(); // off: removed
        QVERIFY(!f.protractorModel().MeasureOn());
        QCOMPARE(f.cmdWMessen->text(), QStringLiteral("Winkelmesser an!"));
        QCOMPARE(f.shpAnschlag->fill(), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(f.protractorModel().Picture1Image(), f.protractorModel().Picture3Image());
        // Whether the overlay follows is a state of its own: while measuring is off the right
        // button leaves it alone, and switching on again finds it unchanged.
        f.Picture1_MouseDown(Qt::RightButton, {}, 100, 100); // mode off: no toggle
        QVERIFY(f.protractorModel().OverlayFollows());
        f.Picture1_MouseMove(120, 130); // still follows the pointer
        QVERIFY(f.protractorModel().Picture1Image() != f.protractorModel().Picture3Image());
        f.cmdWMessen_Click();
        QVERIFY(f.protractorModel().MeasureOn() && f.protractorModel().OverlayFollows());
    }

    void persistentImageOff()
    {
        Fixture fx;
        Form1 &f = fx.f();
        f.Picture1_MouseDown(Qt::LeftButton, {}, 150, 300);
        QVERIFY(!f.protractorModel().Picture2AutoRedraw());
        const QImage kept = f.protractorModel().Picture2Image();
        // The scroll bar also refreshes the overlay at the place of the last click; the red pixel
        // checked below could not be there otherwise, since marker 1 was at the 180 end before.
        f.HScroll1[1]->setValue(90);
        QCOMPARE(f.protractorModel().Picture2Image(), kept);               // the figure stays
        QCOMPARE(f.Handle[1]->pos(), QPoint(62, 10));  // the marker moves
        // The overlay copies what the area shows: the red marker at the arm-90 end.
        const int X = 86, Y = 236;
        QCOMPARE(f.protractorModel().Picture1Image().pixel(X + 62 + 4 - 1, Y + 10 + 2 - 1), qRgb(255, 0, 0));
        f.Picture1_MouseDown(Qt::LeftButton, {}, 150, 300);
        QCOMPARE(f.protractorModel().Picture2Image(), kept);
        // A left press on the protractor, even away from a handle, turns redrawing on again, and
        // the next angle change reaches the image.
        f.Picture2_MouseDown(Qt::LeftButton, 0, 0); // on again
        f.HScroll1[1]->setValue(91);
        QVERIFY(f.protractorModel().Picture2Image() != kept);
    }
};

QTEST_MAIN(TestProtractor)
#include "tst_protractor.moc"
