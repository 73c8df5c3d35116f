// The tally grid beside a design on a training sheet: a box for every attempt in every session,
// all inside the cell and clear of the table, the notes and the reading line, however many
// attempts and designs a page; and the boxes really drawn.
#include "editor/sheet.h"
#include "editor/tallygrid.h"

#include "support/worked.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace karomat;
using namespace karomat::test;

namespace {
constexpr double Mm = 4; // paper units a millimetre in these tests

const SheetDesign Sheet{QStringLiteral("Eins"), QStringLiteral("zwei Banden"),
                        parseDesignRecord(WorkedRecord, QStringLiteral("zwei Banden"), QLocale::c()), 0};
SheetTally tally(int attempts) { return {attempts, TallySessions, QStringLiteral("Bisher: 62,5 %")}; }

bool inside(const QRectF &outer, const QRectF &inner)
{
    return inner.left() >= outer.left() - 1e-6 && inner.top() >= outer.top() - 1e-6
           && inner.right() <= outer.right() + 1e-6 && inner.bottom() <= outer.bottom() + 1e-6;
}
bool overlap(const QRectF &a, const QRectF &b) { return a.intersected(b).width() > 1e-6 && a.intersected(b).height() > 1e-6; }

bool dark(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 3 * 128; }
} // namespace

class TstTallyGrid : public QObject {
    Q_OBJECT
private slots:
    // A grid by itself in a room: every attempt has a numbered row and a box in each session,
    // boxes never overlap, all within the room; long series split into blocks side by side
    // rather than rows too low to tick.
    void grid_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<QSizeF>("roomMm");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<double>("leastRowMm"); // the lowest a row may be to tick it
        QTest::newRow("10 × 5, one a page") << 1 << QSizeF(60, 200) << 10 << 1 << 5.9;
        QTest::newRow("one attempt") << 1 << QSizeF(60, 200) << 1 << 1 << 5.9;
        QTest::newRow("50 attempts, one a page") << 1 << QSizeF(120, 200) << 50 << 1 << 3.4;
        QTest::newRow("50 attempts, a low room: two blocks") << 1 << QSizeF(120, 100) << 50 << 2 << 3.4;
        QTest::newRow("50 attempts, four a page") << 4 << QSizeF(80, 100) << 50 << 2 << 3.0;
        // Too narrow for a second block: lower rows, then narrower columns, never out of the room.
        QTest::newRow("50 attempts, narrow and low") << 4 << QSizeF(30, 100) << 50 << 1 << 1.8;
        QTest::newRow("10 attempts, four a page") << 4 << QSizeF(80, 80) << 10 << 1 << 4.4;
    }
    void grid()
    {
        QFETCH(int, perPage);
        QFETCH(QSizeF, roomMm);
        QFETCH(int, attempts);
        QFETCH(int, blocks);
        QFETCH(double, leastRowMm);
        const QRectF room(QPointF(10, 20), roomMm * Mm);
        const TallyGrid g = tallyGrid(room, Mm, perPage, attempts);
        QCOMPARE(g.blocks, blocks);
        QCOMPARE(g.boxes.size(), qsizetype(attempts) * TallySessions);
        QCOMPARE(g.numbers.size(), qsizetype(attempts));
        QCOMPARE(g.dates.size(), qsizetype(blocks) * TallySessions);
        QVERIFY(inside(room, g.bounds));
        QVERIFY(qAbs(g.bounds.width() - tallyWidth(room.size(), Mm, perPage, attempts)) < 1e-6);
        QVERIFY(g.bounds.right() <= room.right() + 1e-6);
        QVERIFY(inside(g.bounds, g.figure));
        for (int i = 0; i < g.boxes.size(); ++i) {
            QVERIFY2(inside(g.bounds, g.boxes[i]), qPrintable(QString::number(i)));
            QVERIFY(g.boxes[i].height() >= leastRowMm * Mm - 1e-6);
            QVERIFY(!overlap(g.boxes[i], g.figure));
            if (i + 1 < g.boxes.size())
                QVERIFY(!overlap(g.boxes[i], g.boxes[i + 1]));
        }
        for (const QRectF &d : g.dates)
            QVERIFY(inside(g.bounds, d) && !overlap(d, g.figure));
        // Attempt a's box of session s: row a, column s; the next attempt below, or at the top
        // of the next block.
        for (int a = 1; a < attempts; ++a) {
            const QRectF here = g.box(a, 0), next = g.box(a + 1, 0);
            QVERIFY(next.top() > here.top() || next.left() > here.right());
            QVERIFY(g.box(a, 1).left() >= here.right() - 1e-6);
            QVERIFY(!overlap(g.numbers[a - 1], here));
        }
    }

    // In a sheet's cell the grid takes the right and leaves the design its parts, none touching
    // another; the plain sheet keeps its whole width.
    void inTheCell_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("attempts");
        for (int perPage : {1, 2, 4})
            for (int attempts : {1, 10, 50})
                QTest::addRow("%d a page, %d attempts", perPage, attempts) << perPage << attempts;
    }
    void inTheCell()
    {
        QFETCH(int, perPage);
        QFETCH(int, attempts);
        const QRectF page(0, 0, 180 * Mm, 267 * Mm);
        const QRectF cell = pageParts(page, Mm, perPage).cells.constFirst();
        const SheetTally t = tally(attempts);
        const CellParts parts = cellParts(cell, Mm, perPage, Sheet, &t);
        QVERIFY(!parts.tally.isEmpty());
        QVERIFY(inside(cell, parts.tally));
        for (const QRectF &other : {parts.title, parts.notes, parts.table, parts.reading, parts.pieces})
            QVERIFY(!overlap(parts.tally, other));
        const TallyGrid g = tallyGrid(parts.tally, Mm, perPage, attempts);
        QVERIFY(inside(parts.tally, g.bounds));
        QVERIFY(parts.table.width() > 20 * Mm); // the design is still there to see
        QVERIFY(cellParts(cell, Mm, perPage, Sheet).tally.isEmpty());
        QVERIFY(cellParts(cell, Mm, perPage, Sheet).table.width() >= parts.table.width());
    }

    // Drawn: each box's frame dark, its inside white for the tick; the figure above.
    void boxesDrawn()
    {
        const QRectF page(0, 0, 180 * Mm, 267 * Mm);
        QImage image(page.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        const QRectF cell = pageParts(page, Mm, 1).cells.constFirst();
        const SheetTally t = tally(10);
        paintSheet(p, cell, Sheet, Mm, 1, &t);
        p.end();
        const TallyGrid g = tallyGrid(cellParts(cell, Mm, 1, Sheet, &t).tally, Mm, 1, 10);
        for (const QRectF &b : {g.box(1, 0), g.box(10, 4), g.box(5, 2)}) {
            const QPoint centre = b.center().toPoint();
            QVERIFY(!dark(image.pixel(centre)));
            // Walking right from the centre meets the box's frame before the next box.
            bool frame = false;
            for (int x = centre.x(); x < int(b.right()) && !frame; ++x)
                frame = dark(image.pixel(x, centre.y()));
            QVERIFY(frame);
        }
        bool figure = false;
        for (int x = int(g.figure.left()); x < int(g.figure.right()) && !figure; ++x)
            for (int y = int(g.figure.top()); y < int(g.figure.bottom()) && !figure; ++y)
                figure = dark(image.pixel(x, y));
        QVERIFY(figure);
    }
};

QTEST_MAIN(TstTallyGrid)
#include "tst_tallygrid.moc"
