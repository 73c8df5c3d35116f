// The training window as the main window wires it: F7 opens the practice log only when first
// pressed and shows the window; a log that cannot be opened is said and the main window works
// on; the window is told what the design list holds and has each design of a series shown on
// the table the way a double-click on the list shows it.
#include "support/fixture.h"
#include "support/worked.h"
#include "shell/values.h"

#include <QComboBox>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QScreen>

using namespace karomat;
using namespace karomat::test;

namespace {

// The worked example under another description; Bogen with its first segment moved.
QString record(const QString &name)
{
    QString r = QString(WorkedRecord).replace(QStringLiteral("(Test)"), QStringLiteral("(%1-Text)").arg(name));
    return name == QLatin1String("Bogen") ? r.replace(QStringLiteral("158|408"), QStringLiteral("160|410")) : r;
}

// Two designs under "zwei Banden" with their descriptions, one under "drei Banden".
QByteArray designFile()
{
    return QStringLiteral("[zwei Banden]\r\nFaq=%1\r\nBogen=%2\r\n\r\n[drei Banden]\r\nLang=%3\r\n")
        .arg(record(QStringLiteral("Faq")), record(QStringLiteral("Bogen")), record(QStringLiteral("Lang")))
        .toUtf8();
}

struct TrainingFixture : Fixture {
    QStringList questionsAsked;
    explicit TrainingFixture(const QString &logPath = QString())
    {
        writeIni(designFile());
        f().services().trainingPath = logPath.isEmpty() ? dir.filePath(QStringLiteral("training.sqlite")) : logPath;
        // The tables of a settings file of the test's own, never the user's.
        f().services().settingsFile = settingsPath();
        f().services().adjustTraining = [this](TrainingSeams &seams) {
            seams.dialogs = &dialogs;
            seams.questions.which = [this](const QString &t, const QString &, const QString &) {
                questionsAsked << t;
                return std::optional(DesignChoice::All);
            };
            seams.questions.text = [](const QString &, const QString &, const QString &) {
                return std::optional(QStringLiteral("Abend"));
            };
            seams.questions.attempts = [](const QString &, int) { return std::optional(2); };
        };
        f().show();
        f().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f()));
    }
    QString settingsPath() const { return dir.filePath(QStringLiteral("Karomat.conf")); }
    // F7 as the player presses it in the main window, wherever its focus is.
    void pressF7()
    {
        QWidget *to = f().focusWidget() ? f().focusWidget() : &f();
        QTest::keyClick(to, Qt::Key_F7);
    }
};

} // namespace

class TestTraining : public QObject {
    Q_OBJECT
private slots:
    void f7OpensTheLogOnlyWhenPressed()
    {
        TrainingFixture fx;
        QVERIFY(!fx.f().practiceLog());
        QVERIFY(!QFile::exists(fx.dir.filePath(QStringLiteral("training.sqlite"))));
        fx.f().cmbBandenAnz->setFocus();
        fx.pressF7();
        QVERIFY(fx.f().practiceLog() && fx.f().practiceLog()->isOpen());
        QCOMPARE(fx.f().practiceLog()->path(), fx.dir.filePath(QStringLiteral("training.sqlite")));
        TrainingWindow *w = fx.f().trainingWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowTitle(), QStringLiteral("Training – Karomat"));
        QVERIFY(!w->isModal());
        // The F7 went to the window, not into the cushion-count box.
        QCOMPARE(fx.f().cmbBandenAnz->currentText(), QStringLiteral("Ihre Wahl !"));
        QVERIFY(w->screen()->availableGeometry().contains(w->geometry()));
        // A second F7 brings the same window back.
        w->close();
        fx.f().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fx.f()));
        fx.pressF7();
        QCOMPARE(fx.f().trainingWindow(), w);
        QVERIFY(w->isVisible());
        QCOMPARE(fx.dialogs.total(), 0);
    }

    // A log that cannot serve is said at each F7; the main window works on without it.
    void aRefusedLogIsSaid()
    {
        QTemporaryDir folder;
        TrainingFixture fx(folder.path()); // a folder, not a file
        fx.pressF7();
        QCOMPARE(fx.dialogs.plains.size(), 1);
        QVERIFY2(fx.dialogs.plains[0].contains(QStringLiteral("Ordner")), qPrintable(fx.dialogs.plains[0]));
        QVERIFY(!fx.f().trainingWindow());
        QVERIFY(QDir(folder.path()).exists());
        fx.pressF7();
        QCOMPARE(fx.dialogs.plains.size(), 2);
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        QCOMPARE(fx.f().lstDesign->count(), 2);
    }

    void theWindowIsToldWhatTheListHolds()
    {
        TrainingFixture fx;
        QCOMPARE(fx.f().listedDesigns().names, QStringList());
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        fx.f().lstDesign->setCurrentRow(fx.f().lstDesign->rowOf(QStringLiteral("Faq")));
        const ListedDesigns listed = fx.f().listedDesigns();
        QCOMPARE(listed.section, QStringLiteral("zwei Banden"));
        QCOMPARE(listed.names, (QStringList{"Bogen", "Faq"}));
        QCOMPARE(listed.selected, QStringLiteral("Faq"));
    }

    // A design of another cushion count than the list shows is shown as if the player had
    // chosen that count and double-clicked the name; one no longer stored is not.
    void showingADesignIsADoubleClick()
    {
        TrainingFixture fx;
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        QVERIFY(fx.f().showListedDesign(QStringLiteral("drei Banden"), QStringLiteral("Lang")));
        QCOMPARE(fx.f().tableModel().listedSection(), QStringLiteral("drei Banden"));
        QCOMPARE(fx.f().lstDesign->selectedName(), QStringLiteral("Lang"));
        QCOMPARE(fx.f().txtDesignInfo->toPlainText(), QStringLiteral("Lang-Text"));
        const auto shown = fx.f().tableModel().linDesign();

        TrainingFixture clicked;
        clicked.chooseCushions(QStringLiteral("drei Banden"));
        clicked.f().lstDesign->setCurrentRow(0);
        clicked.f().lstDesign_DblClick();
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(shown[i].x1, clicked.f().tableModel().linDesign()[i].x1);
            QCOMPARE(shown[i].y2, clicked.f().tableModel().linDesign()[i].y2);
        }
        QVERIFY(!fx.f().showListedDesign(QStringLiteral("drei Banden"), QStringLiteral("Weg")));
    }

    // A design shown from the training window ends a recording as a double-click does.
    void showingADesignEndsARecording()
    {
        TrainingFixture fx;
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        fx.f().cmdNewDesign_Click();
        QVERIFY(fx.f().tableModel().Recording());
        QVERIFY(!fx.f().cmbBandenAnz->isEnabled());
        QVERIFY(fx.f().showListedDesign(QStringLiteral("zwei Banden"), QStringLiteral("Faq")));
        QVERIFY(!fx.f().tableModel().Recording());
        QVERIFY(fx.f().cmbBandenAnz->isEnabled());
        QCOMPARE(fx.f().txtDesignInfo->toPlainText(), QStringLiteral("Faq-Text"));
    }

    // The records of a series' designs, across cushion counts, in the series' order.
    void storedRecordsInTheSeriesOrder()
    {
        TrainingFixture fx;
        const QList<SeriesItem> designs{{QStringLiteral("drei Banden"), QStringLiteral("Lang"), 1},
                                        {QStringLiteral("zwei Banden"), QStringLiteral("Weg"), 1},
                                        {QStringLiteral("zwei Banden"), QStringLiteral("Bogen"), 1},
                                        {QStringLiteral("drei Banden"), QStringLiteral("Faq"), 1},
                                        {QStringLiteral("zwei Banden"), QStringLiteral("Faq"), 1}};
        QCOMPARE(fx.f().storedRecords(designs), (QStringList{record(QStringLiteral("Lang")), QString(), record(QStringLiteral("Bogen")),
                                                             QString(), record(QStringLiteral("Faq"))}));
    }

    // The whole way: F7, Ctrl+N from the list, Return, and the table follows the keys.
    void aSeriesPlayedShowsItsDesignsOnTheTable()
    {
        TrainingFixture fx;
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        fx.pressF7();
        TrainingWindow *w = fx.f().trainingWindow();
        // The offscreen platform counts a window active with its main window; make it the one.
        QApplication::setActiveWindow(w);
        QTRY_COMPARE(QApplication::activeWindow(), w);
        QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(w->seriesList->count(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w->page(), TrainingWindow::Page::Playing);
        QCOMPARE(fx.f().txtDesignInfo->toPlainText(), QStringLiteral("Bogen-Text"));
        QCOMPARE(w->statusLabel->text().replace(QChar(0xA0), QLatin1Char(' ')), QStringLiteral("Design 1 von 2 · Bogen · Versuch 1 von 2"));
        QTest::keyClick(w->arrivalBox, Qt::Key_Space);
        QTest::keyClick(w->arrivalBox, Qt::Key_Minus);
        QCOMPARE(fx.f().txtDesignInfo->toPlainText(), QStringLiteral("Faq-Text"));
        QCOMPARE(fx.f().lstDesign->selectedName(), QStringLiteral("Faq"));
        QTest::keyClick(w->arrivalBox, Qt::Key_Backspace);
        QCOMPARE(fx.f().txtDesignInfo->toPlainText(), QStringLiteral("Bogen-Text"));
        // Each attempt carries the fingerprint of the design as stored.
        const QList<Attempt> played = fx.f().practiceLog()->sessionAttempts(w->sessionId());
        QCOMPARE(played.size(), 1);
        QCOMPARE(played[0].fingerprint, designFingerprint(record(QStringLiteral("Bogen"))));
        QVERIFY(played[0].fingerprint != designFingerprint(record(QStringLiteral("Faq"))));
        // Keys in the training window never reach the main window: Esc ends the series there.
        QTest::keyClick(w->arrivalBox, Qt::Key_Escape);
        QCOMPARE(w->page(), TrainingWindow::Page::Summary);
        QVERIFY(fx.f().isVisible());
        QCOMPARE(fx.dialogs.total(), 0);
    }

    // Closing the main window while a series is played leaves what was played in the log.
    void closingTheMainWindowKeepsThePlayed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.sqlite"));
        {
            TrainingFixture fx(path);
            fx.chooseCushions(QStringLiteral("zwei Banden"));
            fx.pressF7();
            TrainingWindow *w = fx.f().trainingWindow();
            w->newSeries();
            w->startSeries();
            w->recordAttempt(true);
            fx.form.reset();
        }
        PracticeLog log;
        QVERIFY(log.open(path));
        QCOMPARE(log.csvText().count(QLatin1Char('\n')), 2);
    }

    // Ctrl+P in the training window: the print dialog of the main window, then the series'
    // sheets and its progress page into the PDF file it names; a design the file no longer
    // holds is named.
    void ctrlPWritesTheSeriesIntoThePdfFile()
    {
        TrainingFixture fx;
        const QString pdf = fx.dir.filePath(QStringLiteral("reihe.pdf"));
        int asked = 0;
        fx.f().services().askPrinter = [&](QPrinter &printer) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return Services::PrintChoice(true, 1);
        };
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        fx.pressF7();
        TrainingWindow *w = fx.f().trainingWindow();
        w->newSeries();
        w->startSeries();
        w->recordAttempt(true);
        w->recordAttempt(false);
        w->endEarly();
        w->leaveSummary();
        QCOMPARE(w->page(), TrainingWindow::Page::Overview);
        // Pressed in the training window, not the main window's Ctrl+P (the listed designs' sheets).
        QApplication::setActiveWindow(w);
        QCOMPARE(QApplication::activeWindow(), w);
        QTest::keyClick(w->seriesList, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, 1);
        QVERIFY(QFileInfo(pdf).size() > 0);
        QProcess text; // the series' progress page, not the listed designs' plain sheets
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("Fortschritt: Abend")), qPrintable(printed));
        QCOMPARE(fx.dialogs.total(), 0);
        // Bogen gone from the design file: left out of the sheets and named.
        fx.writeIni(QByteArray("[zwei Banden]\r\nFaq=") + record(QStringLiteral("Faq")).toUtf8() + "\r\n");
        QTest::keyClick(w->seriesList, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, 2);
        QCOMPARE(fx.dialogs.plains, QStringList());
        QCOMPARE(fx.dialogs.notices,
                 QStringList{QStringLiteral("„Bogen“ (zwei Banden): nicht in der Design-Datei, übersprungen")});
    }

    // The table chosen in the training window is the one whose correction the readout uses and
    // the settings file keeps as current (where --werte and --pdf read it); Ctrl+F6 sets that
    // table's correction, and the training window shows it.
    void theReadoutFollowsTheCurrentTable()
    {
        TrainingFixture fx;
        QCOMPARE(writeTables(fx.settingsPath(), TableSettings{{{DefaultTableName, 0}, {QStringLiteral("Heimtisch"), 2.5}}, 0}),
                 QString());
        QCOMPARE(fx.f().readoutModel().correction(), 0.0);
        fx.pressF7();
        TrainingWindow *w = fx.f().trainingWindow();
        QCOMPARE(w->tableCombo->count(), 2);
        w->chooseTable(1);
        QCOMPARE(fx.f().readoutModel().correction(), 2.5);
        QCOMPARE(readCorrection(fx.settingsPath()), 2.5);
        QCOMPARE(readTables(fx.settingsPath()).currentName(), QStringLiteral("Heimtisch"));

        fx.f().services().askNumber = [](const NumberQuestion &) { return std::optional(-1.5); };
        fx.f().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fx.f()));
        QTest::keyClick(fx.f().focusWidget() ? fx.f().focusWidget() : &fx.f(), Qt::Key_F6, Qt::ControlModifier);
        QCOMPARE(fx.f().readoutModel().correction(), -1.5);
        const TableSettings kept = readTables(fx.settingsPath());
        QCOMPARE(kept.tables, (QList<TableEntry>{{DefaultTableName, 0}, {QStringLiteral("Heimtisch"), -1.5}}));
        QVERIFY(w->tableFigures->text().startsWith(QStringLiteral("Korrektur −1,5")));

        w->chooseTable(0);
        QCOMPARE(fx.f().readoutModel().correction(), 0.0);
        QCOMPARE(readCorrection(fx.settingsPath()), 0.0);
        QCOMPARE(fx.dialogs.total(), 0);
    }
};

QTEST_MAIN(TestTraining)
#include "tst_training.moc"
