// The training window's progress chart: the chosen series' or the chosen design's, following the
// series list and the design table, a session played showing up in it, and Ctrl+E saving it as
// a PNG where the player says (a refused place said, nothing written).
#include "support/fakedialogs.h"
#include "support/playlog.h"
#include "training/trainingwindow.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace karomat;
using karomat::test::FakeDialogs;

namespace {
const QString Two = QStringLiteral("zwei Banden");
const QDateTime Start(QDate(2026, 1, 5), QTime(19, 0));

// Plays a session of the series: "1" a make, "0" a miss, "|" the next design.
void play(PracticeLog &log, qint64 seriesId, const QString &keys, const QDateTime &start)
{
    QVERIFY(test::playSession(log, seriesId, keys, start));
}

// A log of two series played on a few evenings, and the window on it.
struct Bench {
    QTemporaryDir dir;
    PracticeLog log;
    FakeDialogs dialogs;
    qint64 abend = 0, morgen = 0;
    QStringList suggested;      // what Ctrl+E suggested, each time
    std::optional<QString> answer; // the file dialog's answer; "" cancels
    QDateTime now = Start.addDays(40);
    std::unique_ptr<TrainingWindow> window;

    Bench()
    {
        if (!log.open(dir.filePath(QStringLiteral("training.sqlite"))))
            qFatal("log: %s", qPrintable(log.message()));
        abend = *log.createSeries(QStringLiteral("Abend"), {{Two, QStringLiteral("Ecke"), 3}, {Two, QStringLiteral("Faq"), 2}});
        morgen = *log.createSeries(QStringLiteral("Morgen"), {{Two, QStringLiteral("Faq"), 4}});
        play(log, abend, QStringLiteral("110|11"), Start);
        play(log, abend, QStringLiteral("100|01"), Start.addDays(3));
        play(log, abend, QStringLiteral("111|00"), Start.addDays(10));
        play(log, morgen, QStringLiteral("1111"), Start.addDays(4));
        TrainingSeams seams;
        seams.log = &log;
        seams.dialogs = &dialogs;
        seams.listedDesigns = [] { return ListedDesigns{Two, {QStringLiteral("Ecke"), QStringLiteral("Faq")}, QString()}; };
        seams.showDesign = [](const QString &, const QString &) { return true; };
        seams.storedRecords = [](const QList<SeriesItem> &designs) { return QStringList(designs.size(), QString()); };
        seams.now = [this] { return now; };
        seams.chartPath = [this](const QString &s) {
            suggested << s;
            return answer.value_or(QString());
        };
        window = std::make_unique<TrainingWindow>(std::move(seams));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not shown");
        window->activateWindow();
        window->bottomTabs->setCurrentWidget(window->chartView);
    }
    TrainingWindow &w() { return *window; }
    const ChartData &chart() { return w().chartView->data(); }
    // A design chosen in the table's tab, then the chart's tab turned to, as a player does.
    void chooseDesign(int row)
    {
        w().bottomTabs->setCurrentWidget(w().designTable);
        w().designTable->setFocus();
        w().designTable->setCurrentCell(row, 0);
        w().bottomTabs->setCurrentWidget(w().chartView);
    }
    QList<int> attemptsCharted()
    {
        QList<int> a;
        for (const ChartPoint &p : chart().points)
            a << p.attempts;
        return a;
    }
};
} // namespace

class TestChartWindow : public QObject {
    Q_OBJECT
private slots:
    void followsTheSeriesAndTheDesign()
    {
        Bench b;
        QCOMPARE(b.w().chosenSeries(), b.abend);
        QCOMPARE(b.chart().title, QStringLiteral("Reihe „Abend“"));
        QCOMPARE(b.attemptsCharted(), (QList<int>{5, 5, 5}));
        QCOMPARE(b.chart().points[0].value, 0.8);
        QCOMPARE(b.chart().best, 0);
        QCOMPARE(b.chart().now, b.now);

        // The design table turned to: its chosen design, in all series.
        b.chooseDesign(1);
        QVERIFY(b.w().chartOfDesign());
        QCOMPARE(b.chart().title, QStringLiteral("Design „Faq“ (zwei Banden)"));
        QCOMPARE(b.attemptsCharted(), (QList<int>{2, 2, 4, 2}));
        b.chooseDesign(0);
        QCOMPARE(b.chart().title, QStringLiteral("Design „Ecke“ (zwei Banden)"));
        QCOMPARE(b.attemptsCharted(), (QList<int>{3, 3, 3}));

        // Back to the series list: the series again; another series chosen: that one.
        b.w().seriesList->setFocus();
        QVERIFY(!b.w().chartOfDesign());
        QCOMPARE(b.chart().title, QStringLiteral("Reihe „Abend“"));
        b.w().seriesList->setCurrentRow(1);
        QCOMPARE(b.chart().title, QStringLiteral("Reihe „Morgen“"));
        QCOMPARE(b.attemptsCharted(), (QList<int>{4}));
    }

    void aSessionPlayedShowsUp()
    {
        Bench b;
        b.w().seriesList->setFocus();
        QTest::keyClick(b.w().seriesList, Qt::Key_Return);
        QCOMPARE(b.w().page(), TrainingWindow::Page::Playing);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
        QCOMPARE(b.w().page(), TrainingWindow::Page::Summary);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(b.w().page(), TrainingWindow::Page::Overview);
        QCOMPARE(b.attemptsCharted(), (QList<int>{5, 5, 5, 5}));
        QCOMPARE(b.chart().points.last().value, 1.0);
        QCOMPARE(b.chart().best, 3);
    }

    void readOnlyWhenShown()
    {
        Bench b;
        b.w().bottomTabs->setCurrentWidget(b.w().designTable);
        b.w().seriesList->setCurrentRow(1);
        QCOMPARE(b.chart().title, QStringLiteral("Reihe „Abend“")); // not read while unseen
        b.w().bottomTabs->setCurrentWidget(b.w().chartView);
        QCOMPARE(b.chart().title, QStringLiteral("Reihe „Morgen“"));
        // Ctrl+E from the table's tab saves what the chart would show.
        b.w().bottomTabs->setCurrentWidget(b.w().designTable);
        b.w().designTable->setFocus();
        QTest::keyClick(b.w().designTable, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(b.suggested, QStringList{QStringLiteral("Verlauf Design Faq (zwei Banden).png")});
    }

    void emptyLogSaysNothingPlayed()
    {
        Bench b;
        QVERIFY(b.log.deleteSeries(b.abend) && b.log.deleteSeries(b.morgen));
        b.w().reload();
        QVERIFY(b.chart().points.isEmpty());
    }

    void chartTabFitsTheWindow()
    {
        Bench b;
        b.w().bottomTabs->setCurrentWidget(b.w().chartView);
        QVERIFY(b.w().chartView->isVisible());
        QVERIFY(b.w().chartView->height() >= 160);
        QVERIFY(b.w().chartView->width() >= 500);
        // The controls above stay where they were.
        QVERIFY(b.w().seriesList->isVisible());
        QVERIFY(b.w().startButton->isVisible());
        const QString look = qEnvironmentVariable("KAROMAT_CHART_LOOK");
        if (!look.isEmpty())
            b.w().grab().save(look + QStringLiteral("/window.png"));
    }

    // Ctrl+E through the file dialog's seam.
    void savedAsPng_data()
    {
        QTest::addColumn<QString>("where"); // {dir} for the test's folder
        QTest::addColumn<QByteArray>("before"); // the file's bytes before; "-" none
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("said"); // the start of the message; "" none
        const QString failed = QStringLiteral("Der Verlauf konnte nicht gespeichert werden:\r\n");
        QTest::newRow("written") << "{dir}/Verlauf.png" << QByteArray("-") << true << "";
        QTest::newRow("an old PNG replaced") << "{dir}/alt.png" << QByteArray("\x89PNG\r\n\x1a\nalt", 11) << true << "";
        QTest::newRow("cancelled") << "" << QByteArray("-") << false << "";
        QTest::newRow("a folder refused") << "{dir}" << QByteArray("-") << false << failed + "{dir} ist keine gewöhnliche Datei";
        QTest::newRow("another file kept") << "{dir}/notiz.txt" << QByteArray("Notiz") << false
                                           << failed + "{dir}/notiz.txt gibt es schon und ist kein PNG-Bild";
        QTest::newRow("no such folder") << "{dir}/fehlt/Verlauf.png" << QByteArray("-") << false
                                        << failed + "{dir}/fehlt/Verlauf.png\r\n";
    }
    void savedAsPng()
    {
        QFETCH(QString, where);
        QFETCH(QByteArray, before);
        QFETCH(bool, written);
        QFETCH(QString, said);
        Bench b;
        const QString folder = b.dir.filePath(QStringLiteral("bilder"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = where.replace(QStringLiteral("{dir}"), folder);
        said.replace(QStringLiteral("{dir}"), folder);
        if (before != "-") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        b.answer = path;
        b.w().bottomTabs->setCurrentWidget(b.w().chartView);
        QTest::keyClick(b.w().seriesList, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(b.suggested, QStringList{QStringLiteral("Verlauf Reihe Abend.png")});
        if (said.isEmpty())
            QCOMPARE(b.dialogs.plains, QStringList());
        else {
            QCOMPARE(b.dialogs.plains.size(), 1);
            QVERIFY2(b.dialogs.plains[0].startsWith(said), qPrintable(b.dialogs.plains[0]));
        }
        if (written) {
            QImage png;
            QVERIFY(png.load(path, "PNG"));
            QCOMPARE(png.size(), b.w().chartView->size() * 2);
            // Not blank: the points are there.
            int dark = 0;
            for (int y = 0; y < png.height(); y += 2)
                for (int x = 0; x < png.width(); x += 2)
                    dark += qGray(png.pixel(x, y)) < 128;
            QVERIFY(dark > 200);
        } else if (before != "-") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        } else if (!path.isEmpty() && path != folder) {
            QVERIFY(!QFile::exists(path));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), written || before != "-" ? 1 : 0);
    }

    void designChartSuggestsItsName()
    {
        Bench b;
        b.chooseDesign(1);
        QTest::keyClick(b.w().bottomTabs, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(b.suggested, QStringList{QStringLiteral("Verlauf Design Faq (zwei Banden).png")});
    }
};

QTEST_MAIN(TestChartWindow)
#include "tst_chartwindow.moc"
