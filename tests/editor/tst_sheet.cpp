// The table drawn at any scale, and the training sheets built on it: pages, cells, the legend
// with the pieces' places in diamonds, points of no length, and the picture with its caption.
#include "editor/sheet.h"
#include "editor/tablepicture.h"

#include "base/assets.h"
#include "support/files.h"
#include "support/worked.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace karomat;
using namespace karomat::test;

namespace {
// The white ball's centre at (205, 413,5): 2,5 diamonds from the left, 6,0 from the top; the yellow
// and the red ball at home; "Pin 3" moved onto the table; the third segment a point.
const QString Setup = QStringLiteral(
    "{405|197|510|2|530|2|565|4|565|4|300|150|565|4|565|4}158|408|302|300;302|300|42|120;200|300|200|300;(Aufbau)");
const QString Cushions = QStringLiteral("zwei Banden");
const QDate Printed(2025, 3, 14);

SheetDesign sheet(const QString &name, const QString &record, const QString &cushions = Cushions)
{
    return {name, cushions, parseDesignRecord(record, cushions, QLocale::c()), 0};
}

QList<SheetDesign> fiveDesigns()
{
    return {sheet(QStringLiteral("Eins"), WorkedRecord), sheet(QStringLiteral("Zwei"), Setup), sheet(QStringLiteral("Drei"), WorkedRecord),
            sheet(QStringLiteral("Vier"), WorkedRecord), sheet(QStringLiteral("Fünf"), Setup)};
}

// A4 and Letter inside margins of 15 mm.
QSizeF paper(const QString &name)
{
    return name == QStringLiteral("A4") ? QSizeF(180, 267) : QSizeF(215.9 - 30, 279.4 - 30);
}

QString pdfText(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!text.waitForStarted() || !text.waitForFinished())
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput());
}

bool dark(QColor c) { return c.red() + c.green() + c.blue() < 3 * 200; }

// A paint device that only notes where each text goes, in its own coordinates. Drawn on paper,
// a sheet's texts are clipped to their cell, so a text that runs out of it just looks cut; here
// its whole extent shows.
class TextRecorder : public QPaintEngine {
public:
    struct Text {
        QString text;
        QRectF at;
    };
    QList<Text> texts;
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &changed) override
    {
        if (changed.state() & QPaintEngine::DirtyTransform)
            m_transform = changed.transform();
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        texts.append({item.text(), m_transform.mapRect(box)});
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawRects(const QRectF *, int) override {}
    void drawPoints(const QPointF *, int) override {}
    Type type() const override { return QPaintEngine::User; }

private:
    QTransform m_transform;
};

class TextPage : public QPaintDevice {
public:
    explicit TextPage(QSize size) : m_size(size) {}
    ~TextPage() override = default;
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<TextRecorder::Text> texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        case PdmNumColors:
            return INT_MAX;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        default:
            return 0;
        }
    }

private:
    QSize m_size;
    mutable TextRecorder m_engine;
};
} // namespace

class TestSheet : public QObject {
    Q_OBJECT
private slots:
    // A design too long to be read gets no sheet, and is named, in the designs' order.
    void tooLongDesignsAreNamed()
    {
        const QList<StoredDesign> stored{{Cushions, QStringLiteral("Eins"), WorkedRecord},
                                         {Cushions, QStringLiteral("Lang"), QString(), true},
                                         {QStringLiteral("drei Banden"), QStringLiteral("Über"), QString(), true},
                                         {Cushions, QStringLiteral("Zwei"), Setup}};
        QStringList names;
        for (const SheetDesign &s : sheetsOf(stored, QLocale::c()))
            names << s.name;
        QCOMPARE(names, (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei")}));
        QCOMPARE(leftOutOfSheets(stored), (QStringList{QStringLiteral("„Lang“ (zwei Banden): zu lang, übersprungen"),
                                                       QStringLiteral("„Über“ (drei Banden): zu lang, übersprungen")}));
        QCOMPARE(leftOutOfSheets(stored.mid(0, 1)), QStringList());
    }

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
        QImage image(page, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        const QRectF table = paintSheet(p, QRectF(QPointF(0, 0), page), sheet(QStringLiteral("Test1"), WorkedRecord));
        p.end();
        QVERIFY(qAbs(table.width() / table.height() - double(TableWidth) / TableHeight) < 1e-9);
        QVERIFY(table.bottom() <= page.height() + 0.5 && table.top() > page.height() / 10);
        const double scale = table.width() / TableWidth;
        const auto at = [&](double x, double y) {
            return image.pixelColor(QPointF(table.left() + x * scale, table.top() + y * scale).toPoint());
        };
        const QColor onPath = at((158 + 302) / 2.0, (408 + 300) / 2.0); // on the first segment
        QVERIFY2(onPath.red() > 240 && onPath.green() < 20 && onPath.blue() < 20, qPrintable(onPath.name()));
        QCOMPARE(at(100, 480), QColor(Qt::white));                              // off the path
        QCOMPARE(at(230 + 8, 180 + 8), QColor(0xF2, 0xCC, 0x10));               // the yellow ball, moved
    }

    // The cells of a page lie between header and footer, inside the page, apart from each other.
    void pageCellsStayApart_data()
    {
        QTest::addColumn<QString>("paperName");
        QTest::addColumn<int>("perPage");
        for (const QString &name : {QStringLiteral("A4"), QStringLiteral("Letter")})
            for (int n : SheetsPerPageChoices)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 a page").arg(name).arg(n))) << name << n;
    }
    void pageCellsStayApart()
    {
        QFETCH(QString, paperName);
        QFETCH(int, perPage);
        const double mm = 5;
        const QRectF page(QPointF(0, 0), paper(paperName) * mm);
        const PageParts parts = pageParts(page, mm, perPage);
        QCOMPARE(parts.cells.size(), perPage);
        for (qsizetype i = 0; i < parts.cells.size(); ++i) {
            const QRectF &c = parts.cells[i];
            QVERIFY(page.contains(c));
            QVERIFY(c.top() >= parts.header.bottom() && c.bottom() <= parts.footer.top());
            for (qsizetype j = i + 1; j < parts.cells.size(); ++j)
                QVERIFY(!c.intersects(parts.cells[j]));
        }

        // Within each cell: nothing overlaps, all stays inside, and the table keeps its shape
        // and a size whose scales can be read: at least 45 mm wide with four a page on Letter,
        // where the scales' numbers are then drawn 12 table pixels high, 1,6 mm.
        for (const SheetDesign &s : {sheet(QStringLiteral("Test1"), WorkedRecord), sheet(QStringLiteral("Aufbau"), Setup)}) {
            const CellParts c = cellParts(parts.cells[0], mm, perPage, s);
            const QList<QRectF> rects{c.title, c.description, c.notes, c.table, c.reading, c.pieces};
            for (qsizetype i = 0; i < rects.size(); ++i) {
                if (rects[i].isEmpty())
                    continue;
                QVERIFY2(parts.cells[0].adjusted(-0.01, -0.01, 0.01, 0.01).contains(rects[i]), qPrintable(QString::number(i)));
                for (qsizetype j = i + 1; j < rects.size(); ++j)
                    QVERIFY2(rects[j].isEmpty() || !rects[i].intersected(rects[j]).isValid()
                                 || rects[i].intersected(rects[j]).width() * rects[i].intersected(rects[j]).height() < 1e-6,
                             qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
            }
            QVERIFY(qAbs(c.table.width() / c.table.height() - double(TableWidth) / TableHeight) < 1e-9);
            QVERIFY2(c.table.width() / mm >= 45, qPrintable(QString::number(c.table.width() / mm)));
            QCOMPARE(c.noteLines, perPage == 4 ? 2 : perPage == 2 ? 3 : 4);
        }
    }

    // Four tables on a page, drawn: each inside its cell, and the margins of the page stay white.
    void fourTablesOnAPageStayInTheirCells()
    {
        const double mm = 4;
        const QList<QImage> pages = sheetImages(fiveDesigns(), {4, Printed, {}}, paper(QStringLiteral("A4")), mm);
        QCOMPARE(pages.size(), 2);
        const QImage &page = pages[0];
        const PageParts parts = pageParts(QRectF(page.rect()), mm, 4);
        // Between the cells only the thin cut lines: no table reaches into the gaps.
        const auto coloured = [&](int x, int y) {
            const QColor c = page.pixelColor(x, y);
            return c != QColor(Qt::white) && c != QColor(0xB0, 0xB0, 0xB0) ? 1 : 0;
        };
        for (int y = int(parts.cells[0].top()); y < int(parts.cells[2].bottom()); y += 3) {
            int inked = 0;
            for (int x = int(parts.cells[0].right()) + 1; x < int(parts.cells[1].left()); ++x)
                inked += coloured(x, y);
            QVERIFY2(inked == 0, qPrintable(QString::number(y)));
        }
        for (int x = int(parts.cells[0].left()); x < int(parts.cells[1].right()); x += 3) {
            int inked = 0;
            for (int y = int(parts.cells[0].bottom()) + 1; y < int(parts.cells[2].top()); ++y)
                inked += coloured(x, y);
            QVERIFY2(inked == 0, qPrintable(QString::number(x)));
        }
        // Each cell's table is drawn where its parts say: the rail's brown at the left rail.
        for (int k = 0; k < 4; ++k) {
            const CellParts c = cellParts(parts.cells[k], mm, 4, fiveDesigns()[k]);
            QVERIFY(QRectF(page.rect()).contains(c.table));
            const QColor rail = page.pixelColor(QPointF(c.table.left() + 30 * c.tableScale, c.table.center().y()).toPoint());
            QVERIFY2(qAbs(rail.red() - 0x87) < 12 && qAbs(rail.green() - 0x63) < 12, qPrintable(rail.name()));
        }
    }

    // Four designs a page, with every piece on the table and a long reading line: the legend's
    // texts and the reading line stay inside their cell, each in its own part, at any resolution.
    void fourAPageLegendAndReadingStayInTheirCells_data()
    {
        QTest::addColumn<QSizeF>("paperMm");
        QTest::addColumn<double>("mm");
        const QSizeF a4 = paper(QStringLiteral("A4")), letter = paper(QStringLiteral("Letter"));
        QTest::newRow("A4, preview, 4 dots a mm") << a4 << 4.0;
        QTest::newRow("A4, 150 dpi") << a4 << 150 / 25.4;
        QTest::newRow("A4, 600 dpi") << a4 << 600 / 25.4;
        QTest::newRow("Letter, 300 dpi") << letter << 300 / 25.4;
        // Landscape, as the print dialog allows: the cells are low, the legend goes under the table.
        QTest::newRow("A4 landscape, 300 dpi") << a4.transposed() << 300 / 25.4;
        QTest::newRow("Letter landscape, 4 dots a mm") << letter.transposed() << 4.0;
    }
    void fourAPageLegendAndReadingStayInTheirCells()
    {
        QFETCH(QSizeF, paperMm);
        QFETCH(double, mm);
        // Every piece on the table; reading lines that need much room: S and A, then a reason
        // with a place in diamonds, or a long first cushion's.
        const QString everyPiece = QStringLiteral("{60|60|120|80|180|100|240|120|300|140|360|160|420|180|480|200}");
        // A description of three lines leaves a landscape cell too low for the legend beside the table.
        const QString long3 = QStringLiteral("(Alle Bälle und Pins stehen auf dem Tisch, und die Beschreibung "
                                             "ist so lang, dass sie drei Zeilen füllt und für den Tisch mit der "
                                             "Aufstellung daneben nicht mehr genug Höhe bleibt, auch nicht auf einem Blatt im Querformat, "
                                             "wo die Zellen breit sind und eine Zeile viel mehr Wörter fasst als hochkant)");
        const QString belowZero = everyPiece + QStringLiteral("228|174|41|217;41|217|303|277;303|277|41|337;") + long3;
        const QString firstTop = everyPiece + QStringLiteral("150|400|100|24;100|24|41|200;41|200|303|400;(y)");
        QList<SheetDesign> sheets{sheet(QStringLiteral("Unter null"), belowZero, QStringLiteral("zwei Banden")),
                                  sheet(QStringLiteral("Oben zuerst"), firstTop, QStringLiteral("zwei Banden")),
                                  sheet(QStringLiteral("Aufbau"), Setup),
                                  sheet(QStringLiteral("Test1"), WorkedRecord, QStringLiteral("drei Banden"))};
        sheets[3].correction = -12.5;
        QCOMPARE(sheetPieces(sheets[0].design).size(), 8);
        const QRectF page(QPointF(0, 0), paperMm * mm);
        const PageParts parts = pageParts(page, mm, 4);
        for (qsizetype k = 0; k < sheets.size(); ++k) {
            const QRectF cell = parts.cells[k];
            const CellParts c = cellParts(cell, mm, 4, sheets[k]);
            TextPage device(page.size().toSize() + QSize(1, 1));
            QPainter p(&device);
            paintSheet(p, cell, sheets[k], mm, 4);
            p.end();
            const QList<SheetPiece> pieces = sheetPieces(sheets[k].design);
            QStringList legend{QStringLiteral("Aufstellung"), QStringLiteral("in Diamanten"),
                               QStringLiteral("von links / von oben")};
            for (const SheetPiece &piece : pieces)
                legend << piece.name << piece.place << sheetPieceGroup(piece.index, 2) << sheetPieceGroup(piece.index, 1);
            const QString reading = sheetReadingLine(sheets[k]);
            int legendTexts = 0, readingTexts = 0;
            const double slack = 0.5; // half a dot of rounding
            for (const TextRecorder::Text &t : device.texts()) {
                const QString where = QStringLiteral("%1 „%2“ at %3,%4 %5x%6, cell %7,%8 %9x%10")
                                          .arg(k)
                                          .arg(t.text)
                                          .arg(t.at.x())
                                          .arg(t.at.y())
                                          .arg(t.at.width())
                                          .arg(t.at.height())
                                          .arg(cell.x())
                                          .arg(cell.y())
                                          .arg(cell.width())
                                          .arg(cell.height());
                QRectF part;
                if (t.text == reading) {
                    part = c.reading;
                    ++readingTexts;
                } else if (legend.contains(t.text)) {
                    part = c.pieces;
                    ++legendTexts;
                } else {
                    continue;
                }
                QVERIFY2(cell.adjusted(-slack, -slack, slack, slack).contains(t.at), qPrintable(where));
                QVERIFY2(part.adjusted(-slack, -slack, slack, slack).contains(t.at), qPrintable(where));
                QVERIFY2(!t.at.adjusted(slack, slack, -slack, -slack).intersects(c.table), qPrintable(where));
            }
            QCOMPARE(readingTexts, 1);
            QSet<int> groups;
            for (const SheetPiece &piece : pieces)
                groups.insert(piece.index == 0 ? 0 : piece.index < 3 ? 1 : 2);
            QCOMPARE(legendTexts, 3 + int(groups.size()) + 2 * int(pieces.size()));
        }
        QVERIFY(sheetReadingLine(sheets[0]).size() > 100); // long enough to need the room
    }

    // Pieces at their home places beside the table are neither drawn nor listed; the others are
    // listed with their places in diamonds.
    void piecesOnTheSheet_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("three balls") << WorkedRecord
                                     << QStringList{QStringLiteral("Weiß 1,8 / 5,9"), QStringLiteral("Gelb 3,0 / 2,5"),
                                                    QStringLiteral("Rot 0,9 / 1,6")};
        QTest::newRow("white and a pin") << Setup
                                         << QStringList{QStringLiteral("Weiß 2,5 / 6,0"), QStringLiteral("Pin 3 1,8 / 4,4")};
        QTest::newRow("all at home") << QStringLiteral("{490|2|510|2|530|2|565|4|565|4|565|4|565|4|565|4}(leer)")
                                     << QStringList{};
        QTest::newRow("a field that could not be read counts as home")
            << QStringLiteral("{x|2|510|2|530|2|565|4|565|4|565|4|565|4|565|4}(leer)") << QStringList{};
    }
    void piecesOnTheSheet()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, listed);
        QStringList got;
        for (const SheetPiece &piece : sheetPieces(parseDesignRecord(record, Cushions, QLocale::c())))
            got.append(piece.name + QLatin1Char(' ') + piece.place);
        QCOMPARE(got, listed);
    }

    void legendGroups_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("heading");
        QTest::newRow("white") << 0 << 1 << "Spielball";
        QTest::newRow("one object ball") << 2 << 1 << "Objektball";
        QTest::newRow("two object balls") << 1 << 2 << "Objektbälle";
        QTest::newRow("one pin") << 5 << 1 << "Pin";
        QTest::newRow("pins") << 3 << 5 << "Pins";
    }
    void legendGroups()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QString, heading);
        QCOMPARE(sheetPieceGroup(index, count), heading);
    }

    // Drawn: the moved pieces are there, those at home are not, and the point of no length
    // leaves red around its spot.
    void homePiecesAreLeftOutAndAPointIsADot()
    {
        const double mm = 6;
        const QRectF cell(QPointF(0, 0), paper(QStringLiteral("A4")) * mm);
        const SheetDesign s = sheet(QStringLiteral("Aufbau"), Setup);
        QImage page(cell.size().toSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        const QRectF table = paintSheet(p, cell, s, mm);
        p.end();
        const double scale = table.width() / TableWidth;
        const auto at = [&](double x, double y) {
            return page.pixelColor(QPointF(table.left() + x * scale, table.top() + y * scale).toPoint());
        };
        QCOMPARE(at(2 + 8, 510 + 8), QColor(Qt::white));  // the yellow ball's home: empty
        QCOMPARE(at(2 + 8, 530 + 8), QColor(Qt::white));  // the red ball's
        QCOMPARE(at(4 + 8, 565 + 8), QColor(Qt::white));  // the pins'
        QCOMPARE(at(150 + 8, 300 + 8), QColor(0xFF, 0x00, 0xFF)); // "Pin 3" on the table
        int red = 0;
        for (double dx = -2; dx <= 2; dx += 1)
            for (double dy = -2; dy <= 2; dy += 1) {
                const QColor c = at(200 + dx, 300 + dy);
                red += c.red() > 200 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            }
        QVERIFY2(red >= 9, qPrintable(QString::number(red)));
        QCOMPARE(at(200, 310), QColor(Qt::white)); // a dot, not a stroke
    }

    // The PDF file says it in words: header, footer, legend and places; pages for 1, 2 and 4
    // designs a page.
    void pdfPagesInWords_data()
    {
        QTest::addColumn<QString>("paperName");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("pages");
        for (const char *name : {"A4", "Letter"}) {
            QTest::addRow("%s, one a page", name) << QString::fromLatin1(name) << 1 << 5;
            QTest::addRow("%s, two a page", name) << QString::fromLatin1(name) << 2 << 3;
            QTest::addRow("%s, four a page", name) << QString::fromLatin1(name) << 4 << 2;
        }
        // A number the page has no cells for is taken as one a page, not read past the cells.
        QTest::addRow("A4, three a page") << QStringLiteral("A4") << 3 << 5;
        QTest::addRow("A4, none a page") << QStringLiteral("A4") << 0 << 5;
    }
    // Pages go to the disk as they are drawn, not into memory first; a run stopped before a page
    // leaves the older file as it was and no copy beside it; a run to the end replaces it.
    void pdfGoesToTheDiskPageByPage_data()
    {
        QTest::addColumn<int>("stopBefore"); // 0: not stopped
        QTest::newRow("stopped before the first page") << 1;
        QTest::newRow("stopped before the last page") << 40;
        QTest::newRow("to the end") << 0;
    }
    void pdfGoesToTheDiskPageByPage()
    {
        QFETCH(int, stopBefore);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("blaetter.pdf"));
        const QByteArray old = "%PDF-1.4 an older sheet";
        writeFile(pdf, old);
        const auto copySize = [&] {
            for (const QFileInfo &f : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden))
                if (f.fileName().startsWith(QStringLiteral(".blaetter.pdf.")))
                    return f.size();
            return qint64(-1);
        };
        QList<SheetDesign> designs;
        for (int i = 0; i < 8; ++i)
            designs += fiveDesigns();
        QList<qint64> sizes;
        SheetOptions options{1, Printed, {}};
        options.beforePage = [&](int page, int pages) {
            [&] { QCOMPARE(pages, 40); }();
            sizes.append(copySize());
            return page != stopBefore;
        };
        QCOMPARE(saveSheetsPdf(pdf, designs, QStringLiteral("Karomat"), sheetLayout(), dir.filePath(QStringLiteral("x.ini")),
                               options),
                 QString());
        QCOMPARE(sizes.size(), stopBefore == 0 ? 40 : stopBefore);
        // More than a write buffer's worth is on the disk before the last page is drawn.
        if (sizes.size() == 40)
            QVERIFY2(sizes.last() > 64 * 1024, qPrintable(QString::number(sizes.last())));
        QCOMPARE(copySize(), qint64(-1));
        if (stopBefore == 0)
            QVERIFY(readFile(pdf).startsWith("%PDF") && readFile(pdf).size() > sizes.last());
        else
            QCOMPARE(readFile(pdf), old);
    }

    void pdfPagesInWords()
    {
        QFETCH(QString, paperName);
        QFETCH(int, perPage);
        QFETCH(int, pages);
        QCOMPARE(sheetPageCount(5, perPage), pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("blaetter.pdf"));
        QPageLayout layout = sheetLayout();
        layout.setPageSize(QPageSize(paperName == QStringLiteral("A4") ? QPageSize::A4 : QPageSize::Letter));
        QCOMPARE(saveSheetsPdf(pdf, fiveDesigns(), QStringLiteral("Karomat"), layout, dir.filePath(QStringLiteral("x.ini")),
                               {perPage, Printed, {}}),
                 QString());
        // KAROMAT_SHEETS_TO=folder keeps the files, to look at the pages.
        if (const QString keep = qEnvironmentVariable("KAROMAT_SHEETS_TO"); !keep.isEmpty())
            QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("%1-%2.pdf").arg(paperName).arg(perPage)));
        const QString text = pdfText(pdf);
        QVERIFY2(!text.isEmpty(), "pdftotext");
        const QStringList pageTexts = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pageTexts.size(), pages);
        for (int i = 0; i < pages; ++i) {
            const QString words = pageTexts[i].simplified();
            QVERIFY2(words.contains(QStringLiteral("Karomat")) && words.contains(QStringLiteral("zwei Banden"))
                         && words.contains(QStringLiteral("14.03.2025")),
                     qPrintable(words));
            QVERIFY2(words.contains(QStringLiteral("Seite %1 von %2").arg(i + 1).arg(pages)), qPrintable(words));
        }
        const QString words = text.simplified();
        for (const char *said : {"Spielball", "Objektbälle", "Weiß 1,8 / 5,9", "Weiß 2,5 / 6,0", "Pin 3 1,8 / 4,4",
                                 "Aufstellung", "Diamantsystem:"})
            QVERIFY2(words.contains(QString::fromUtf8(said)), said);
        // Pieces at home are not in the legend: no design here has a pin but "Pin 3" on the table.
        QVERIFY(!words.contains(QStringLiteral("Pin 5")));
        QCOMPARE(words.count(QStringLiteral("Eins")) + words.count(QStringLiteral("Fünf")), 2);
    }

    // The picture for a chat message: the table as it was, then the name and the description.
    void captionUnderThePicture()
    {
        QImage table(TableWidth, TableHeight, QImage::Format_RGB32);
        table.fill(QColor(0, 90, 0));
        QCOMPARE(captionedPicture(table, QString(), QStringLiteral("  ")), table); // nothing to say: as it was

        const QImage out = captionedPicture(table, QStringLiteral("Test1"),
                                            QStringLiteral("Lang-kurz-lang mit viel Effet; den Ball dünn treffen und auf "
                                                           "die Ecke zielen, dann kommt er zurück"));
        QCOMPARE(out.width(), TableWidth);
        QVERIFY(out.height() > TableHeight + 40);
        QCOMPARE(out.copy(0, 0, TableWidth, TableHeight), table);
        int inked = 0, lastInkedRow = 0;
        for (int y = TableHeight + 2; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                if (dark(out.pixelColor(x, y))) {
                    ++inked;
                    lastInkedRow = y;
                }
        QVERIFY(inked > 200);
        QVERIFY(lastInkedRow > TableHeight + 40); // the description wraps onto further lines
        const QImage nameOnly = captionedPicture(table, QStringLiteral("Test1"), QString());
        QVERIFY(nameOnly.height() > TableHeight && nameOnly.height() < out.height());
        // Blanks around either text leave no empty line in the band.
        QCOMPARE(captionedPicture(table, QStringLiteral("  "), QStringLiteral(" Test ")),
                 captionedPicture(table, QString(), QStringLiteral("Test")));
        QCOMPARE(captionedPicture(table, QStringLiteral(" Test1 "), QString()), nameOnly);
    }
};

QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"
