// A training series printed for the table: the figures of its progress page counted from a real
// log (pooled, the last 30 days, the best session), the tally grids' rows from the series, the
// pages laid out, and "--pdf --reihe" writing a PDF that reads back as it should.
#include "shell/trainingprint.h"

#include "support/files.h"
#include "support/playlog.h"
#include "support/worked.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace karomat;
using namespace karomat::test;

namespace {
const QString Zwei = QStringLiteral("zwei Banden");
const QDateTime Now(QDate(2025, 3, 14), QTime(18, 0));

// One character an attempt of the current design, "1" a make; "|" moves on to the next design.
void play(PracticeLog &log, qint64 seriesId, const QString &keys, const QDateTime &start)
{
    QVERIFY(test::playSession(log, seriesId, keys, start, designFingerprint(WorkedRecord)));
}

// "Abend": Eins (10 attempts), Zwei (4), Fehlt (3, not in the design file). Played 60 days ago,
// 10 days ago and yesterday.
qint64 makeLog(PracticeLog &log, const QString &path)
{
    if (!log.open(path))
        return 0;
    const std::optional<qint64> id = log.createSeries(
        QStringLiteral("Abend"), {{Zwei, QStringLiteral("Eins"), 10}, {Zwei, QStringLiteral("Zwei"), 4}, {Zwei, QStringLiteral("Fehlt"), 3}});
    if (!id)
        return 0;
    play(log, *id, QStringLiteral("1000000000|0000|000"), Now.addDays(-60)); // 1 of 17
    play(log, *id, QStringLiteral("1111100000|1100|100"), Now.addDays(-10)); // 8 of 17
    play(log, *id, QStringLiteral("1110000000|1111"), Now.addDays(-1));      // 7 of 14, Fehlt unplayed
    return *id;
}

const QByteArray DesignFile = "[zwei Banden]\r\nEins=" + WorkedRecord.toLatin1() + "\r\nZwei=" + WorkedRecord.toLatin1() + "\r\n";

QString pdfText(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                             QStringLiteral("-")});
    if (!text.waitForStarted() || !text.waitForFinished())
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput());
}

QString readAll(FILE *f)
{
    std::rewind(f);
    QByteArray bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, qsizetype(n));
    return QString::fromUtf8(bytes);
}
} // namespace

class TstTrainingPrint : public QObject {
    Q_OBJECT
private slots:
    void figures_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("rate") << std::optional<double>(0.625) << int(FigureKind::Rate) << QStringLiteral("62,5 %");
        QTest::newRow("rate, all made") << std::optional<double>(1.0) << int(FigureKind::Rate) << QStringLiteral("100,0 %");
        QTest::newRow("rate, none made") << std::optional<double>(0.0) << int(FigureKind::Rate) << QStringLiteral("0,0 %");
        QTest::newRow("never played") << std::optional<double>() << int(FigureKind::Rate) << QStringLiteral("–");
        QTest::newRow("points per attempt") << std::optional<double>(3.25) << int(FigureKind::PointsPerAttempt)
                                            << QStringLiteral("3,25");
        QTest::newRow("points, never played") << std::optional<double>() << int(FigureKind::PointsPerAttempt)
                                              << QStringLiteral("–");
    }
    void figures()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QCOMPARE(figureText(value, FigureKind(kind)), text);
    }

    void tallyHeadings()
    {
        QCOMPARE(tallyHeading(Tally{8, 5}, FigureKind::Rate), QStringLiteral("Bisher: 62,5 %"));
        QCOMPARE(tallyHeading(Tally{}, FigureKind::Rate), QStringLiteral("Bisher: –"));
    }

    // The progress table's rows from the log: each design pooled over all its practice, the
    // last 30 days, the best session with its date; the series as a whole last.
    void progressFigures_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("Eins") << 0
                              << QStringList{"Eins", "30", "9", "30,0 %", "40,0 % (20)", "50,0 % am 04.03.2025"};
        QTest::newRow("Zwei") << 1 << QStringList{"Zwei", "12", "6", "50,0 %", "75,0 % (8)", "100,0 % am 13.03.2025"};
        QTest::newRow("Fehlt: not played lately") << 2 << QStringList{"Fehlt", "6", "1", "16,7 %", "33,3 % (3)", "33,3 % am 04.03.2025"};
        QTest::newRow("the series") << 3 << QStringList{"Reihe gesamt", "48", "16", "33,3 %", "48,4 % (31)", "50,0 % am 13.03.2025"};
    }
    void progressFigures()
    {
        QFETCH(int, row);
        QFETCH(QStringList, cells);
        QTemporaryDir dir;
        PracticeLog log;
        const qint64 id = makeLog(log, dir.filePath(QStringLiteral("t.sqlite")));
        QVERIFY(id);
        const SeriesPrint print = seriesPrint(*log.seriesOverview(id, Now), {WorkedRecord, WorkedRecord, QString()},
                                              log.seriesSessions(id), Now, QLocale::c(), 0);
        QCOMPARE(print.rows.size(), 4);
        QCOMPARE(progressCells(print.rows[row], FigureKind::Rate), cells);
        QCOMPARE(progressHeadings(FigureKind::Rate).size(), cells.size());
    }

    // Under five-pins counting the count is of points and the figure points per attempt.
    void progressOfAPointsSeries()
    {
        ProgressRow row;
        row.label = QStringLiteral("Kegel");
        row.stats.overall = Tally{4, 2, 18};
        row.stats.last30 = Tally{2, 1, 10};
        row.stats.bestSession = SessionTally{1, Now.addDays(-3), Tally{2, 1, 10}};
        const QStringList headings = progressHeadings(FigureKind::PointsPerAttempt);
        QCOMPARE(headings[2], QStringLiteral("Punkte"));
        QCOMPARE(progressHeadings(FigureKind::Rate)[2], QStringLiteral("Treffer"));
        const QStringList cells = progressCells(row, FigureKind::PointsPerAttempt);
        QCOMPARE(cells[2], QStringLiteral("18"));
        QCOMPARE(cells[3], figureText(4.5, FigureKind::PointsPerAttempt));
        QCOMPARE(progressCells(row, FigureKind::Rate)[2], QStringLiteral("2"));
    }

    // The sheets: the designs the design file holds, each with as many rows as its attempts in
    // the series and the player's figure so far; the others named as left out.
    void sheetsOfTheSeries()
    {
        QTemporaryDir dir;
        PracticeLog log;
        const qint64 id = makeLog(log, dir.filePath(QStringLiteral("t.sqlite")));
        QVERIFY(id);
        const SeriesPrint print = seriesPrint(*log.seriesOverview(id, Now), {WorkedRecord, WorkedRecord, QString()},
                                              log.seriesSessions(id), Now, QLocale::c(), 0);
        QCOMPARE(print.sheets.size(), 2);
        QCOMPARE(print.sheets[0].name, QStringLiteral("Eins"));
        QCOMPARE(print.tallies.size(), 2);
        QCOMPARE(print.tallies[0].attempts, 10);
        QCOMPARE(print.tallies[1].attempts, 4);
        QCOMPARE(print.tallies[0].figure, QStringLiteral("Bisher: 30,0 %"));
        QCOMPARE(print.tallies[1].figure, QStringLiteral("Bisher: 50,0 %"));
        QCOMPARE(print.leftOut, QStringList{QStringLiteral("„Fehlt“ (zwei Banden): nicht in der Design-Datei, übersprungen")});
        QCOMPARE(print.chart.points.size(), 3);
    }

    // The table's rows over as many pages as they need, each inside the page's body and below
    // the chart; none left out, none twice.
    void progressPagesLayout_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("a few") << 4 << 1;
        QTest::newRow("21: 20 designs and the series") << 21 << 1;
        QTest::newRow("many") << 60 << 3;
    }
    void progressPagesLayout()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        const double mm = 4;
        const QRectF page(0, 0, 180 * mm, 267 * mm);
        const QList<ProgressPage> parts = progressPages(page, mm, rows);
        QCOMPARE(parts.size(), pages);
        const QRectF body = pageParts(page, mm, 1).cells.constFirst();
        int next = 0;
        for (int k = 0; k < parts.size(); ++k) {
            const ProgressPage &p = parts[k];
            QCOMPARE(p.firstRow, next);
            QCOMPARE(p.chart.isEmpty(), k > 0);
            QVERIFY(p.headings.top() >= p.chart.bottom());
            QVERIFY(p.chart.isEmpty() || p.chart.top() >= p.title.bottom());
            for (const QRectF &r : p.rows) {
                QVERIFY(body.contains(r));
                QVERIFY(r.top() >= p.headings.bottom() - 1e-6);
            }
            next += int(p.rows.size());
        }
        QCOMPARE(next, rows);
    }

    // "--pdf --reihe": the sheets, then the progress page, all counted in the footer; the log
    // only read; a design missing from the design file named on standard error.
    void pdfOfASeries()
    {
        QTemporaryDir dir;
        const QString logPath = dir.filePath(QStringLiteral("t.sqlite"));
        {
            PracticeLog log;
            QVERIFY(makeLog(log, logPath));
        }
        const QString ini = dir.filePath(QStringLiteral("d.ini")), pdf = dir.filePath(QStringLiteral("r.pdf"));
        writeFile(ini, DesignFile);
        const QByteArray logBefore = readFile(logPath);
        FILE *out = std::tmpfile(), *err = std::tmpfile();
        QCOMPARE(writeSeriesPdf(pdf, ini, logPath, QStringLiteral("Abend"), QLocale::c(), 0, 1, Now, out, err), 0);
        QCOMPARE(readAll(out), QStringLiteral("3 Seiten geschrieben: %1\n").arg(pdf));
        QCOMPARE(readAll(err), QStringLiteral("„Fehlt“ (zwei Banden): nicht in der Design-Datei, übersprungen\n"));
        std::fclose(out);
        std::fclose(err);
        QCOMPARE(readFile(logPath), logBefore);
        const QString text = pdfText(pdf);
        for (const char *expected : {"Seite 1 von 3", "Seite 3 von 3", "Fortschritt: Abend", "Trainingsreihe „Abend“",
                                     "Bisher: 30,0 %", "Bisher: 50,0 %", "Reihe gesamt", "Letzte 30 Tage",
                                     "Beste Sitzung", "50,0 % am 04.03.2025", "Bestwert"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The tally grid's rows: Eins to 10, Zwei to 4.
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY(pages.value(0).contains(QRegularExpression(QStringLiteral("\\b10\\b"))));
        QVERIFY(!pages.value(1).contains(QRegularExpression(QStringLiteral("^\\s*5\\s*$"), QRegularExpression::MultilineOption)));
    }

    void unknownSeriesRefused()
    {
        QTemporaryDir dir;
        const QString logPath = dir.filePath(QStringLiteral("t.sqlite"));
        {
            PracticeLog log;
            QVERIFY(makeLog(log, logPath));
        }
        const QString ini = dir.filePath(QStringLiteral("d.ini")), pdf = dir.filePath(QStringLiteral("r.pdf"));
        writeFile(ini, DesignFile);
        FILE *out = std::tmpfile(), *err = std::tmpfile();
        QCOMPARE(writeSeriesPdf(pdf, ini, logPath, QStringLiteral("Morgen"), QLocale::c(), 0, 1, Now, out, err), 1);
        QCOMPARE(readAll(err), QStringLiteral("Es gibt keine Trainingsreihe „Morgen“.\n"));
        QCOMPARE(readAll(out), QString());
        std::fclose(out);
        std::fclose(err);
        QVERIFY(!QFileInfo::exists(pdf));
        // A log that is not there is not made.
        out = std::tmpfile();
        err = std::tmpfile();
        const QString none = dir.filePath(QStringLiteral("keins.sqlite"));
        QCOMPARE(writeSeriesPdf(pdf, ini, none, QStringLiteral("Abend"), QLocale::c(), 0, 1, Now, out, err), 1);
        QVERIFY(!QFileInfo::exists(none));
        QVERIFY(!QFileInfo::exists(pdf));
        std::fclose(out);
        std::fclose(err);
    }
};

QTEST_MAIN(TstTrainingPrint)
#include "tst_trainingprint.moc"
