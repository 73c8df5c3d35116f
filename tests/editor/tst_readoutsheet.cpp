// The diamond readout as the table canvas draws it, and the reading line on the training sheet.
#include "editor/sheet.h"
#include "editor/table.h"
#include "editor/tablepicture.h"
#include "editor/tablewidgets.h"
#include "support/paths.h"

#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace karomat;
using namespace karomat::test;

// Follows the readout from a reading to where it is seen: as data from readoutOf, as pixels
// grabbed from a TableCanvas, and as a line of text on the training sheet. The canvas tests hand a
// Readout straight to the canvas and compare single pixels with the readout colours. The sheet
// tests go through the stored form, writing a design record, turning it into a SheetDesign and
// comparing its reading line, once also after a trip through a PDF file. Lanes is declared as a
// meta type so that rows can carry it.
Q_DECLARE_METATYPE(karomat::Lanes)

namespace {
// Used both to write the record and to read it back. The two sides must agree, because the
// coordinates in it follow the locale's number format.
const QLocale German(QLocale::German, QLocale::Germany);


// The worked example as a stored design of count segments, the white ball at (250, 480).
SheetDesign workedSheet(const QString &cushions, const Lanes &lanes, double correction)
{
    // A piece is placed by its corner, not its centre: (250, 480) less (8, 8.5) gives (242,
    // 471.5). The other pieces stay at home.
    PiecePlaces pieces = homePlaces();
    pieces[0] = QPointF(242, 471.5);
    // The number of segments written follows from the cushion name, not from lanes, so a name that
    // needs more than lanes holds leaves some unset. The design's name follows in brackets.
    const QString record = buildDesignRecord(pieces, lanes, segmentCountFor(cushions), German)
                           + QStringLiteral("(Ecke)");
    // One stored design goes in, so the first sheet is the one wanted. The correction is handed
    // over here and is not part of the record.
    const QList<SheetDesign> sheets =
        sheetsOf({StoredDesign{cushions, QStringLiteral("Ecke"), record}}, German, correction);
    return sheets.constFirst();
}
} // namespace

// The slots share no state; each makes its own model, canvas or sheet, and the one that changes
// the default locale puts it back.
class TestReadoutSheet : public QObject {
    Q_OBJECT
private slots:
    void readoutOfAReading()
    {
        // The reading knows nothing of the correction. It is given to readoutOf afterwards, which
        // adds it to the text (20 + 3 = 23) and leaves the labels alone.
        const diamond::Reading r = diamond::readPath(Worked, 4, QPointF(250, 480));
        const Readout shown = readoutOf(r, 3);
        QCOMPARE(shown.text, QStringLiteral("S 50 − A 30 = 20 (+3) 23 · gezeichnet 20"));
        QCOMPARE(shown.labels.size(), 4);
        QCOMPARE(shown.labels[0], (ReadoutLabel{r.start->at, QStringLiteral("S 50"), readoutColour::Start}));
        QCOMPARE(shown.labels[1], (ReadoutLabel{r.aim->at, QStringLiteral("A 30"), readoutColour::Aim}));
        QCOMPARE(shown.labels[2], (ReadoutLabel{r.arrival->at, QStringLiteral("T 20"), readoutColour::Arrival}));
        QCOMPARE(shown.labels[3], (ReadoutLabel{r.fourth->at, QStringLiteral("V 20"), readoutColour::Fourth}));
        // A reading alone brings no lines; in this file they come from addAim or are appended by
        // hand.
        QVERIFY(shown.lines.isEmpty());
    }

    // The canvas draws the readout over the lines, and nothing more once it is taken away.
    void canvasDrawsTheReadout()
    {
        // A plain ground of one colour makes each pixel that differs the work of the readout.
        const QImage picture(TableWidth, TableHeight, QImage::Format_RGB32);
        QImage plain = picture;
        plain.fill(QColor(0, 90, 0));
        TableModel model;
        TableCanvas canvas(&plain, &model, nullptr);
        // At the table's own size one table unit is one pixel, so the points put into the readout
        // can be looked up directly in the grabbed image.
        canvas.resize(TableWidth, TableHeight);
        const QImage before = canvas.grab().toImage();
        Readout r;
        r.labels.append({QPointF(150, 300), QStringLiteral("A 30"), readoutColour::Aim});
        r.lines.append(QLineF(100, 500, 200, 500));
        r.text = QStringLiteral("S 50 − A 30 = 20");
        canvas.setReadout(r);
        const QImage on = canvas.grab().toImage();
        // The line runs from x 100 to 200 at y 500, so x 150 is well away from its ends. Two
        // pixels below its middle the core is over and the casing shows.
        QCOMPARE(on.pixelColor(150, 300), readoutColour::Aim);          // the dot on the reading point
        QCOMPARE(on.pixelColor(150, 500), readoutColour::AimLine);      // the aim line's core
        QCOMPARE(on.pixelColor(150, 502), readoutColour::AimCasing);    // and its casing
        QVERIFY(on.pixelColor(172, 40) != QColor(0, 90, 0));   // the reading line's box at the top
        canvas.setReadout(std::nullopt);
        // Comparing the whole image, not single pixels, catches anything the readout left behind.
        QCOMPARE(canvas.grab().toImage(), before);
    }

    // The aim line, from the start value through the ball to the aim point, stands out wherever
    // it runs on the table picture: a core unlike the ground beside a dark casing, also in grey.
    void aimLineStandsOut_data()
    {
        QTest::addColumn<double>("x");
        QTest::newRow("rail at the start value") << 311.0;
        QTest::newRow("cloth in the corner") << 280.0;
        QTest::newRow("cloth through the ball") << 228.0;
        QTest::newRow("cloth in the middle") << 150.0;
        QTest::newRow("cloth at the cushion") << 50.0;
        QTest::newRow("rail at the aim point") << 35.0;
    }
    // Finds the point of the line at the row's x, then compares the grabbed canvas with the bare
    // picture at the same pixels, on the line and on both sides of it.
    void aimLineStandsOut()
    {
        QFETCH(double, x);
        const QImage picture = tablePicture(1);
        TableModel model;
        TableCanvas canvas(&picture, &model, nullptr);
        canvas.resize(TableWidth, TableHeight);
        // The ball centre is (228.1, 434.7) and the arrival 30, without correction. The row at x
        // 228 therefore falls on the ball.
        const std::optional<diamond::Aim> aim = diamond::findAim(QPointF(228.1, 434.7), 30, 0);
        QVERIFY(aim);
        Readout r;
        addAim(r, *aim, 0);
        canvas.setReadout(r);
        const QImage on = canvas.grab().toImage();
        const QLineF line(aim->startPoint, aim->aimPoint);
        // The fraction is 0 at the start point and 1 at the aim point. It divides by dx, so the
        // line must not be vertical.
        const QPointF at = line.pointAt((x - line.x1()) / line.dx());
        // The direction turned by a right angle and brought to length 1, so the offsets below are
        // distances in pixels.
        const QPointF normal = QPointF(-line.dy(), line.dx()) / line.length();
        const auto grey = [](QColor c) { return qGray(c.rgb()); };
        // Cutting off the decimals gives the pixel that contains the point: 228.1 becomes 228.
        const QPoint centre(int(at.x()), int(at.y()));
        const QColor ground = picture.pixelColor(centre), core = on.pixelColor(centre);
        // The core: the line's own colour, far from the ground's, in colour and in grey.
        QVERIFY2(std::abs(core.red() - readoutColour::AimLine.red()) + std::abs(core.green() - readoutColour::AimLine.green())
                         + std::abs(core.blue() - readoutColour::AimLine.blue())
                     < 40,
                 qPrintable(core.name()));
        // Grey alone has to tell the line from the ground, by more than 40 of 255 steps, whichever
        // of the two is lighter.
        QVERIFY2(std::abs(grey(core) - grey(ground)) > 40,
                 qPrintable(core.name() + QLatin1Char(' ') + ground.name()));
        // Both sides: the casing, dark against the cloth and the rail alike.
        for (const double side : {-1.0, 1.0}) {
            QColor casing = Qt::white, beside;
            // A slanted line meets the pixel grid differently at each x, so three distances are
            // tried and the darkest pixel counts. Its ground is taken from the same pixel, which
            // keeps the comparison fair where cloth and rail meet.
            for (const double off : {1.9, 2.3, 2.7}) {
                const QPointF edge = at + normal * side * off;
                const QPoint pixel(int(edge.x()), int(edge.y()));
                if (grey(on.pixelColor(pixel)) < grey(casing)) {
                    casing = on.pixelColor(pixel);
                    beside = picture.pixelColor(pixel);
                }
            }
            // Both limits must hold: a casing of grey 69 needs a ground of at least 120, and a
            // black one still needs more than 50.
            QVERIFY2(grey(casing) < 70 && grey(beside) - grey(casing) > 50,
                     qPrintable(casing.name() + QLatin1Char(' ') + beside.name()));
        }
    }

    // The sheet's text holds the reading line, with the correction, in the PDF file.
    void pdfSheetShowsTheReadingLine_data()
    {
        QTest::addColumn<QString>("cushions");
        QTest::addColumn<Lanes>("lanes");
        QTest::addColumn<double>("correction");
        QTest::addColumn<QString>("line");
        QTest::newRow("drei Banden") << QStringLiteral("drei Banden") << Worked << 0.0
                                     << QStringLiteral("Diamantsystem: S 50 − A 30 = 20 · gezeichnet 20");
        QTest::newRow("correction +3") << QStringLiteral("drei Banden") << Worked << 3.0
                                       << QStringLiteral("Diamantsystem: S 50 − A 30 = 20 (+3) 23 · gezeichnet 20");
        // The fourth segment stops at (150, 300) instead of running on to a cushion, and the line
        // still reads 20.
        QTest::newRow("ends at a ball") << QStringLiteral("drei Banden")
                                        << path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {150, 300}}) << 0.0
                                        << QStringLiteral("Diamantsystem: S 50 − A 30 = 20 · gezeichnet 20");
        QTest::newRow("zwei Banden") << QStringLiteral("zwei Banden") << Worked << 0.0
                                     << QStringLiteral("Diamantsystem: S 50 − A 30 = 20 · gezeichnet 20");
        // Four cushions need five segments and the worked example fills four, so the message names
        // the fifth instead of giving values.
        QTest::newRow("vier Banden, fifth lane not set") << QStringLiteral("vier Banden") << Worked << 0.0
                                                         << QStringLiteral("Diamantsystem: Bahn 5 ist nicht gesetzt");
        QTest::newRow("eine Bande") << QStringLiteral("eine Bande") << Worked << 0.0
                                     << QStringLiteral("Diamantsystem: Weniger als drei Banden");
    }
    void pdfSheetShowsTheReadingLine()
    {
        QFETCH(QString, cushions);
        QFETCH(Lanes, lanes);
        QFETCH(double, correction);
        QFETCH(QString, line);
        const SheetDesign sheet = workedSheet(cushions, lanes, correction);
        // Checked before the file is made, so a wrong text is told apart from one that gets lost
        // in the PDF.
        QCOMPARE(sheetReadingLine(sheet), line);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("blatt.pdf"));
        // An empty string means the file was saved. Both paths lie in the temporary directory and
        // go with it.
        QCOMPARE(saveSheetsPdf(pdf, {sheet}, QStringLiteral("Karomat"), sheetLayout(), dir.filePath(QStringLiteral("x.ini"))),
                 QString());
        QProcess text;
        // Needs the pdftotext program on the search path. The last argument sends the text to
        // standard output, and UTF-8 keeps the minus sign and the middle dot intact.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        QVERIFY2(text.waitForStarted(), "pdftotext");
        QVERIFY(text.waitForFinished());
        // simplified() turns line breaks and runs of spaces into single spaces, so the line is
        // found even where the page wraps it.
        const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY2(words.contains(line), qPrintable(words));
    }

    // A sheet's numbers have a decimal comma whatever the system's locale; the design file is
    // read in the locale it was written in.
    void sheetNumbersUnderEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        // C and en_US write a decimal point, de_DE and fr_FR a comma, so both forms of the record
        // are read back.
        for (const char *name : {"C", "en_US", "de_DE", "fr_FR"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void sheetNumbersUnderEveryLocale()
    {
        QFETCH(QString, locale);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        // The default locale holds for the whole process, and a failed comparison returns early.
        // The guard puts it back on either way out; before is declared ahead of it and so still
        // exists then.
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        PiecePlaces pieces = homePlaces();
        pieces[0] = QPointF(242, 471.5);
        pieces[1] = QPointF(113.5, 300.25); // between whole pixels: the file holds decimals
        const QString record = buildDesignRecord(pieces, Worked, 4, QLocale(locale)) + QStringLiteral("(Ecke)");
        const SheetDesign sheet =
            sheetsOf({StoredDesign{QStringLiteral("drei Banden"), QStringLiteral("Ecke"), record}}, QLocale(locale), -2.5)
                .constFirst();
        // 20 − 2.5 = 17.5, with a comma under C and en_US too.
        QCOMPARE(sheetReadingLine(sheet), QStringLiteral("Diamantsystem: S 50 − A 30 = 20 (−2,5) 17,5 · gezeichnet 20"));
        const QList<SheetPiece> placed = sheetPieces(sheet.design);
        // Two pieces were moved from home, and those two are listed, in the order of their index.
        QCOMPARE(placed.size(), 2);
        QCOMPARE(placed[0].place, QStringLiteral("3,2 / 7,0"));
        QCOMPARE(placed[1].place, QStringLiteral("1,2 / 4,4"));
    }
};

QTEST_MAIN(TestReadoutSheet)
#include "tst_readoutsheet.moc"
