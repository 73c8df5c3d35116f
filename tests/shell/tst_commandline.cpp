// The command line without a window: which option fills which field, every mistake found before
// anything needs a display, and the sheets written with --pdf only where the player meant them.
#include "shell/commandline.h"
#include "shell/print.h"
#include "shell/values.h"
#include "support/child.h"
#include "support/files.h"
#include "support/worked.h"

#include <QDir>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace karomat;
using namespace karomat::test;

namespace {
// Two designs of the worked example, told apart by their descriptions.
const QByteArray WorkedHead = WorkedRecord.left(WorkedRecord.indexOf(QLatin1Char('('))).toLatin1();
const QByteArray Designs = "[zwei Banden]\r\nTest1=" + WorkedHead + "(eins)\r\nAbc=" + WorkedHead + "(zwei)\r\n";
const QString NoValue = QStringLiteral("Nach einer Option fehlt ihr Wert: --designs, --pdf, --training und "
                                       "--training-import brauchen einen Dateinamen, --banden die Anzahl der Banden, "
                                       "--pro-seite 1, 2 oder 4, --reihe den Namen einer Trainingsreihe.");
// A FIFO where a file is expected: opening it to read would wait for a writer for ever.
void makeFifo(const QString &path) { QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0); }

// Runs job in a child that a hang cannot keep: at the alarm it dies, and the result says so.
QString withoutHanging(const std::function<QString()> &job)
{
    return inChild(
        [] {
            ::alarm(10);
            return true;
        },
        job);
}
} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // The user's settings (the table correction) in a folder of the test's own.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QCOMPARE(settingsFilePath(), m_config.filePath(QStringLiteral("Karomat/Karomat.conf")));
    }

    // Only a finite number within the question's range is taken from the settings file.
    void correctionFromTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("file"); // "-": no file
        QTest::addColumn<double>("correction");
        QTest::newRow("no file") << QByteArray("-") << 0.0;
        QTest::newRow("3") << QByteArray("[system]\nkorrektur=3\n") << 3.0;
        QTest::newRow("-2.5") << QByteArray("[system]\nkorrektur=-2.5\n") << -2.5;
        QTest::newRow("-2,5 typed by hand") << QByteArray("[system]\r\nkorrektur = -2,5\r\n") << -2.5;
        QTest::newRow("80") << QByteArray("[system]\nkorrektur=80\n") << 80.0;
        QTest::newRow("-80") << QByteArray("[system]\nkorrektur=-80\n") << -80.0;
        QTest::newRow("80.5") << QByteArray("[system]\nkorrektur=80.5\n") << 0.0;
        QTest::newRow("nan") << QByteArray("[system]\nkorrektur=nan\n") << 0.0;
        QTest::newRow("inf") << QByteArray("[system]\nkorrektur=inf\n") << 0.0;
        QTest::newRow("-inf") << QByteArray("[system]\nkorrektur=-inf\n") << 0.0;
        QTest::newRow("1e308") << QByteArray("[system]\nkorrektur=1e308\n") << 0.0;
        QTest::newRow("1e+308 as QSettings writes it") << QByteArray("[system]\nkorrektur=1e+308\n") << 0.0;
        QTest::newRow("words") << QByteArray("[system]\nkorrektur=lang\n") << 0.0;
        QTest::newRow("another section") << QByteArray("[andere]\nkorrektur=3\n") << 0.0;
        QTest::newRow("empty") << QByteArray() << 0.0;
        // With tables, the current table's: --werte, --pdf and the readout follow it.
        const QByteArray tables = "[system]\nkorrektur=2.5\ntisch=Heimtisch\n[tische]\ntisch1=Tisch 1\nkorrektur1=-1\n"
                                  "tisch2=Heimtisch\nkorrektur2=2.5\n";
        QTest::newRow("current table") << tables << 2.5;
        QTest::newRow("first table current") << QByteArray(tables).replace("tisch=Heimtisch", "tisch=Tisch 1").replace("korrektur=2.5", "korrektur=-1")
                                             << -1.0;
        QTest::newRow("current table without system/korrektur") << QByteArray(tables).replace("korrektur=2.5\n", "") << 2.5;
    }
    void correctionFromTheSettingsFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(double, correction);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Karomat.conf"));
        if (file != "-")
            writeFile(path, file);
        QCOMPARE(readCorrection(path), correction);
        // Through the user's settings file, as --werte and the window read it.
        QDir(m_config.path()).removeRecursively();
        if (file != "-") {
            QVERIFY(QDir().mkpath(m_config.filePath(QStringLiteral("Karomat"))));
            writeFile(settingsFilePath(), file);
        }
        QCOMPARE(storedCorrection(), correction);
    }

    // A correction written is read back, and the file's other lines stay.
    void correctionKept_data()
    {
        QTest::addColumn<QByteArray>("before"); // "-": no file, nor its folder
        QTest::addColumn<double>("correction");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file and folder") << QByteArray("-") << -2.5 << QByteArray("[system]\r\nkorrektur=-2.5\r\n");
        QTest::newRow("replaced") << QByteArray("[system]\nkorrektur=3\n") << 1.5 << QByteArray("[system]\nkorrektur=1.5\r\n");
        QTest::newRow("other lines stay") << QByteArray("[andere]\nx=1\n\n[system]\nkorrektur=nan\nfarbe=rot\n") << 0.0
                                          << QByteArray("[andere]\nx=1\n\n[system]\nkorrektur=0\r\nfarbe=rot\n");
    }
    void correctionKept()
    {
        QFETCH(QByteArray, before);
        QFETCH(double, correction);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Karomat/Karomat.conf"));
        if (before != "-") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Karomat")));
            writeFile(path, before);
        }
        QCOMPARE(writeCorrection(path, correction), QString());
        QCOMPARE(readFile(path), after);
        QCOMPARE(readCorrection(path), correction);
    }

    // A FIFO, a folder or a device as the settings file: read as no correction at once, and
    // a correction to keep is refused with the reason; nothing waits on it.
    void settingsFileThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to /dev/zero") << "device";
        QTest::newRow("link to a FIFO") << "link";
    }
    void settingsFileThatIsNoFile()
    {
        QFETCH(QString, kind);
        QDir(m_config.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_config.filePath(QStringLiteral("Karomat"))));
        const QString path = settingsFilePath();
        if (kind == QLatin1String("fifo"))
            makeFifo(path);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else {
            makeFifo(m_config.filePath(QStringLiteral("fifo")));
            QVERIFY(QFile::link(m_config.filePath(QStringLiteral("fifo")), path));
        }
        const QString result = withoutHanging([&] {
            return QString::number(storedCorrection()) + QLatin1Char('|') + storeCorrection(3) + QLatin1Char('|')
                   + valuesText(m_config.filePath(QStringLiteral("keine.ini")), QString(), storedCorrection(), QLocale::c());
        });
        const QStringList parts = result.split(QLatin1Char('|'));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[0], QStringLiteral("0"));
        QVERIFY2(parts[1].contains(QStringLiteral("keine gewöhnliche Datei")), qPrintable(parts[1]));
        QVERIFY(parts[2].startsWith(QStringLiteral("Banden;")));
        QVERIFY(!QFileInfo(path).isFile());
    }

    // A settings file that cannot be read whole is not written over: what else it holds stays.
    void settingsFileTooLargeStays()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Karomat.conf"));
        const QByteArray big = "[system]\nkorrektur=2\n[andere]\nnotiz=" + QByteArray(100 * 1024, 'x') + "\n";
        writeFile(path, big);
        QCOMPARE(readCorrection(path), 0.0);
        QVERIFY(!writeCorrection(path, 5).isEmpty());
        QCOMPARE(readFile(path), big);
    }

    // A settings folder the user may not write: the correction is not kept, and that is said.
    void settingsFolderReadOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Karomat"));
        const QString path = folder + QStringLiteral("/Karomat.conf");
        QVERIFY(QDir().mkpath(folder));
        writeFile(path, "[system]\nkorrektur=2\n");
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        const QString result = asUnprivileged(
            [&] { return writeCorrection(path, 5) + QLatin1Char('|') + QString::number(readCorrection(path)); });
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY2(result.endsWith(QStringLiteral("|2")), qPrintable(result));
        QVERIFY2(result.size() > 2, qPrintable(result)); // a reason before the bar
        QCOMPARE(readFile(path), QByteArray("[system]\nkorrektur=2\n"));
    }

    void fields_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fields"); // help, version, designs, pdf, cushions
        QTest::addColumn<QString>("error");
        const QString none;
        QTest::newRow("nothing") << QStringList{} << "0|0|||" << none;
        QTest::newRow("--help") << QStringList{"--help"} << "1|0|||" << none;
        QTest::newRow("-h") << QStringList{"-h"} << "1|0|||" << none;
        QTest::newRow("--version") << QStringList{"--version"} << "0|1|||" << none;
        QTest::newRow("-v") << QStringList{"-v"} << "0|1|||" << none;
        QTest::newRow("--designs") << QStringList{"--designs", "club.ini"} << "0|0|club.ini||" << none;
        QTest::newRow("--designs=") << QStringList{"--designs=a b.ini"} << "0|0|a b.ini||" << none;
        QTest::newRow("--pdf") << QStringList{"--pdf", "b.pdf"} << "0|0||b.pdf|" << none;
        QTest::newRow("--designs and --pdf") << QStringList{"--designs", "club.ini", "--pdf", "b.pdf"}
                                             << "0|0|club.ini|b.pdf|" << none;
        QTest::newRow("--pdf and --designs") << QStringList{"--pdf", "b.pdf", "--designs", "club.ini"}
                                             << "0|0|club.ini|b.pdf|" << none;
        QTest::newRow("--pdf --banden") << QStringList{"--pdf", "b.pdf", "--banden", "drei Banden"}
                                        << "0|0||b.pdf|drei Banden" << none;
        QTest::newRow("all three") << QStringList{"--banden=eine Bande", "--designs", "c.ini", "--pdf", "b.pdf"}
                                   << "0|0|c.ini|b.pdf|eine Bande" << none;
        QTest::newRow("Qt's own options pass") << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse", "--designs", "c.ini"}
                                               << "0|0|c.ini||" << none;
        // Mistakes, each in German.
        QTest::newRow("--designs without a file") << QStringList{"--designs"} << "0|0|||" << NoValue;
        QTest::newRow("--pdf without a file") << QStringList{"--pdf"} << "0|0|||" << NoValue;
        QTest::newRow("--pdf with an empty name") << QStringList{"--pdf", ""} << "0|0|||"
                                                  << QStringLiteral("--pdf braucht einen Dateinamen.");
        QTest::newRow("--banden without --pdf") << QStringList{"--banden", "zwei Banden"} << "0|0|||zwei Banden"
                                                << QStringLiteral("--banden gilt nur zusammen mit --pdf oder --werte.");
        QTest::newRow("unknown cushion count") << QStringList{"--pdf", "b.pdf", "--banden", "4"} << "0|0||b.pdf|4"
                                               << QStringLiteral("„4“ ist keine Anzahl der Banden (eine Bande, zwei "
                                                                 "Banden, drei Banden, vier Banden).");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "0|0|||" << QStringLiteral("Unbekannte Option: bogus");
        QTest::newRow("unknown option with --pdf") << QStringList{"--pdf", "x.pdf", "--bogus", "4"} << "0|0|||"
                                                   << QStringLiteral("Unbekannte Option: bogus");
        QTest::newRow("stray argument") << QStringList{"x.ini"} << "0|0|||" << QStringLiteral("Unerwartetes Argument: x.ini");
    }
    void fields()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fields);
        QFETCH(QString, error);
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("Karomat")} + arguments);
        QCOMPARE(line.error, error);
        if (!error.isEmpty() && fields == QStringLiteral("0|0|||"))
            return; // a line that was not understood fills nothing worth comparing
        const QString got = QStringList{QString::number(line.help), QString::number(line.version), line.designs, line.pdf,
                                        line.cushions}
                                .join(QLatin1Char('|'));
        QCOMPARE(got, fields);
    }

    // --pro-seite goes with --pdf only and takes 1, 2 or 4; the pages follow from it.
    void perPageOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<QString>("error");
        const QString none;
        const auto refused = [](const char *value) {
            return QStringLiteral("„%1“ geht nicht für --pro-seite: 1, 2 oder 4 Designs je Seite.").arg(QString::fromUtf8(value));
        };
        const QString pdfOnly = QStringLiteral("--pro-seite gilt nur zusammen mit --pdf.");
        QTest::newRow("without it") << QStringList{"--pdf", "b.pdf"} << 1 << none;
        QTest::newRow("1") << QStringList{"--pdf", "b.pdf", "--pro-seite", "1"} << 1 << none;
        QTest::newRow("2") << QStringList{"--pro-seite", "2", "--pdf", "b.pdf"} << 2 << none;
        QTest::newRow("4 with --banden") << QStringList{"--pdf", "b.pdf", "--pro-seite=4", "--banden", "zwei Banden"} << 4 << none;
        QTest::newRow("3") << QStringList{"--pdf", "b.pdf", "--pro-seite", "3"} << 1 << refused("3");
        QTest::newRow("0") << QStringList{"--pdf", "b.pdf", "--pro-seite", "0"} << 1 << refused("0");
        QTest::newRow("-4") << QStringList{"--pdf", "b.pdf", "--pro-seite=-4"} << 1 << refused("-4");
        QTest::newRow("8") << QStringList{"--pdf", "b.pdf", "--pro-seite", "8"} << 1 << refused("8");
        QTest::newRow("vier") << QStringList{"--pdf", "b.pdf", "--pro-seite", "vier"} << 1 << refused("vier");
        QTest::newRow("empty") << QStringList{"--pdf", "b.pdf", "--pro-seite="} << 1 << refused("");
        QTest::newRow("without --pdf") << QStringList{"--pro-seite", "2"} << 1 << pdfOnly;
        QTest::newRow("with --werte") << QStringList{"--werte", "--pro-seite", "2"} << 1 << pdfOnly;
        QTest::newRow("without a value") << QStringList{"--pdf", "b.pdf", "--pro-seite"} << 1 << NoValue;
    }
    void perPageOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, perPage);
        QFETCH(QString, error);
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("Karomat")} + arguments);
        QCOMPARE(line.error, error);
        QCOMPARE(line.perPage, perPage);
        QVERIFY(helpText(QStringLiteral("Karomat")).contains(QStringLiteral("--pro-seite <Anzahl>")));
    }

    // --reihe NAME: a training series' sheets, only into a PDF file, its designs its own.
    void seriesOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("error");
        const QString none;
        QTest::newRow("with --pdf") << QStringList{"--pdf", "r.pdf", "--reihe", "Abend"} << QStringLiteral("Abend") << none;
        QTest::newRow("a name with blanks and umlauts")
            << QStringList{"--reihe=Drei Banden für Übung", "--pdf", "r.pdf"} << QStringLiteral("Drei Banden für Übung") << none;
        QTest::newRow("another log, two a page")
            << QStringList{"--pdf", "r.pdf", "--reihe", "Abend", "--training", "t.sqlite", "--pro-seite", "2"}
            << QStringLiteral("Abend") << none;
        QTest::newRow("without --pdf") << QStringList{"--reihe", "Abend"} << QStringLiteral("Abend")
                                       << QStringLiteral("--reihe gilt nur zusammen mit --pdf.");
        QTest::newRow("with --werte") << QStringList{"--werte", "--reihe", "Abend"} << QStringLiteral("Abend")
                                      << QStringLiteral("--reihe gilt nur zusammen mit --pdf.");
        QTest::newRow("with --banden") << QStringList{"--pdf", "r.pdf", "--reihe", "Abend", "--banden", "zwei Banden"}
                                       << QStringLiteral("Abend")
                                       << QStringLiteral("--reihe und --banden gehen nicht zusammen: eine Trainingsreihe "
                                                         "bringt ihre Designs mit.");
        QTest::newRow("an empty name") << QStringList{"--pdf", "r.pdf", "--reihe="} << QString()
                                       << QStringLiteral("--reihe braucht den Namen einer Trainingsreihe.");
        QTest::newRow("blanks only") << QStringList{"--pdf", "r.pdf", "--reihe", "  "} << QStringLiteral("  ")
                                     << QStringLiteral("--reihe braucht den Namen einer Trainingsreihe.");
        QTest::newRow("without a value") << QStringList{"--pdf", "r.pdf", "--reihe"} << QString() << NoValue;
        QTest::newRow("with --training-csv") << QStringList{"--training-csv", "--reihe", "Abend"} << QStringLiteral("Abend")
                                             << QStringLiteral("--reihe gilt nur zusammen mit --pdf.");
    }
    void seriesOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, series);
        QFETCH(QString, error);
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("Karomat")} + arguments);
        QCOMPARE(line.error, error);
        if (error != NoValue)
            QCOMPARE(line.series, series);
        QVERIFY(helpText(QStringLiteral("Karomat")).contains(QStringLiteral("--reihe <Name>")));
    }

    // Two designs, two a page: one page.
    void pdfPagesFollowThePerPageChoice_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("pages");
        QTest::newRow("one a page") << 1 << 2;
        QTest::newRow("two a page") << 2 << 1;
        QTest::newRow("four a page") << 4 << 1;
    }
    void pdfPagesFollowThePerPageChoice()
    {
        QFETCH(int, perPage);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Karomat.ini"));
        writeFile(ini, Designs);
        const QString pdf = dir.filePath(QStringLiteral("b.pdf"));
        QCOMPARE(writePdf(pdf, ini, QString(), QLocale::c(), perPage), 0);
        // The page tree says how many pages the document has.
        const QRegularExpressionMatch count =
            QRegularExpression(QStringLiteral("/Count (\\d+)")).match(QString::fromLatin1(readFile(pdf)));
        QVERIFY(count.hasMatch());
        QCOMPARE(count.captured(1).toInt(), pages);
    }

    // The window and the command line name a run of sheets alike and send it where the player
    // chose: a PDF file the printer names, or the printer.
    void sheetsJobs_data()
    {
        QTest::addColumn<int>("designs");
        QTest::addColumn<QString>("cushions");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("title");
        QTest::newRow("one design") << 1 << QStringLiteral("zwei Banden") << true << QStringLiteral("Karomat – D0");
        QTest::newRow("one count") << 3 << QStringLiteral("zwei Banden") << true << QStringLiteral("Karomat – zwei Banden");
        QTest::newRow("every count") << 3 << QString() << true << QStringLiteral("Karomat – Trainingsblätter");
        QTest::newRow("to the printer") << 3 << QStringLiteral("eine Bande") << false << QStringLiteral("Karomat – eine Bande");
    }
    void sheetsJobs()
    {
        QFETCH(int, designs);
        QFETCH(QString, cushions);
        QFETCH(bool, pdf);
        QFETCH(QString, title);
        QList<SheetDesign> sheets;
        for (int i = 0; i < designs; ++i)
            sheets.append({QStringLiteral("D%1").arg(i), QStringLiteral("zwei Banden"), {}, 0});
        QPrinter printer;
        printer.setOutputFormat(pdf ? QPrinter::PdfFormat : QPrinter::NativeFormat);
        printer.setOutputFileName(pdf ? QStringLiteral("/tmp/b.pdf") : QString());
        const SheetsJob fromWindow = sheetsJob(sheets, cushions, printer);
        QCOMPARE(fromWindow.title, title);
        QCOMPARE(fromWindow.pdfFile, pdf ? QStringLiteral("/tmp/b.pdf") : QString());
        const SheetsJob fromCommandLine = sheetsJob(sheets, cushions, QStringLiteral("b.pdf"));
        QCOMPARE(fromCommandLine.title, title);
        QCOMPARE(fromCommandLine.pdfFile, QStringLiteral("b.pdf"));
    }

    // A long --pdf run says how far it has come on standard error: nothing in its first second,
    // then at most a line a second.
    void pageProgress_data()
    {
        QTest::addColumn<QList<qint64>>("clock"); // milliseconds at each page
        QTest::addColumn<QStringList>("said");
        QTest::newRow("a short run says nothing") << QList<qint64>{0, 200, 999} << QStringList{};
        QTest::newRow("after a second, once a second")
            << QList<qint64>{0, 1000, 1500, 1999, 2000, 2001, 4500}
            << QStringList{QStringLiteral("Seite 2 von 7"), QStringLiteral("Seite 5 von 7"), QStringLiteral("Seite 7 von 7")};
    }
    void pageProgress()
    {
        QFETCH(QList<qint64>, clock);
        QFETCH(QStringList, said);
        qint64 now = 0;
        PageProgress progress([&now] { return now; });
        QStringList lines;
        for (int i = 0; i < clock.size(); ++i) {
            now = clock[i];
            if (const QString line = progress.before(i + 1, int(clock.size())); !line.isEmpty())
                lines.append(line);
        }
        QCOMPARE(lines, said);
    }

    // --werte prints the values without a window; it goes with --banden and --designs, not --pdf.
    void valuesOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("values");
        QTest::addColumn<QString>("cushions");
        QTest::addColumn<QString>("error");
        const QString none;
        QTest::newRow("--werte") << QStringList{"--werte"} << true << none << none;
        QTest::newRow("--werte --banden") << QStringList{"--werte", "--banden", "vier Banden"} << true << "vier Banden" << none;
        QTest::newRow("--banden= --werte --designs") << QStringList{"--banden=eine Bande", "--werte", "--designs", "c.ini"}
                                                     << true << "eine Bande" << none;
        QTest::newRow("--pdf only") << QStringList{"--pdf", "b.pdf"} << false << none << none;
        QTest::newRow("--werte with --pdf") << QStringList{"--werte", "--pdf", "b.pdf"} << true << none
                                            << QStringLiteral("--werte und --pdf gehen nicht zusammen: bitte nur eines "
                                                              "von beiden.");
        QTest::newRow("--werte unknown count") << QStringList{"--werte", "--banden", "fünf Banden"} << true
                                               << "fünf Banden"
                                               << QStringLiteral("„fünf Banden“ ist keine Anzahl der Banden (eine "
                                                                 "Bande, zwei Banden, drei Banden, vier Banden).");
        QTest::newRow("--werte with a value") << QStringList{"--werte=ja"} << false << none
                                              << QStringLiteral("Unerwartetes Argument: ja");
    }
    void valuesOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, values);
        QFETCH(QString, cushions);
        QFETCH(QString, error);
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("Karomat")} + arguments);
        if (error.startsWith(QStringLiteral("Unerwartetes"))) {
            QVERIFY(!line.error.isEmpty()); // a flag takes no value
            return;
        }
        QCOMPARE(line.error, error);
        QCOMPARE(line.values, values);
        QCOMPARE(line.cushions, cushions);
        QVERIFY(helpText(QStringLiteral("Karomat")).contains(QStringLiteral("--werte")));
    }

    // The practice log on the command line: --training names it for the window and for both
    // jobs; --training-csv and --training-import run without a window, one at a time, and not
    // with the sheets or the values.
    void trainingOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("training");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("import");
        QTest::addColumn<QString>("error");
        const QString none;
        QTest::newRow("--training for the window") << QStringList{"--training", "t.sqlite"} << "t.sqlite" << false << none
                                                   << none;
        QTest::newRow("--training-csv") << QStringList{"--training-csv"} << none << true << none << none;
        QTest::newRow("--training-csv --training") << QStringList{"--training-csv", "--training=t.sqlite"} << "t.sqlite"
                                                   << true << none << none;
        QTest::newRow("--training-import") << QStringList{"--training-import", "c.csv", "--training", "t.sqlite"}
                                           << "t.sqlite" << false << "c.csv" << none;
        QTest::newRow("--training at the end") << QStringList{"--training-csv", "--training"} << none << false << none
                                               << NoValue;
        QTest::newRow("--training without a file") << QStringList{"--training="} << none << false << none
                                                   << QStringLiteral("--training braucht einen Dateinamen.");
        QTest::newRow("--training-import without a file")
            << QStringList{"--training-import="} << none << false << none
            << QStringLiteral("--training-import braucht einen Dateinamen.");
        QTest::newRow("both jobs") << QStringList{"--training-csv", "--training-import", "c.csv"} << none << true << "c.csv"
                                   << QStringLiteral("--training-csv und --training-import gehen nicht zusammen: bitte "
                                                     "nur eines von beiden.");
        QTest::newRow("with --werte") << QStringList{"--training-csv", "--werte"} << none << true << none
                                      << QStringLiteral("--training-csv und --training-import gehen nicht mit --pdf oder "
                                                        "--werte zusammen.");
        QTest::newRow("import with --pdf") << QStringList{"--pdf", "b.pdf", "--training-import", "c.csv"} << none << false
                                           << "c.csv"
                                           << QStringLiteral("--training-csv und --training-import gehen nicht mit --pdf "
                                                             "oder --werte zusammen.");
        QTest::newRow("--training with --banden") << QStringList{"--training-csv", "--banden", "eine Bande"} << none << true
                                                  << none
                                                  << QStringLiteral("--banden gilt nur zusammen mit --pdf oder --werte.");
    }
    void trainingOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, training);
        QFETCH(bool, csv);
        QFETCH(QString, import);
        QFETCH(QString, error);
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("Karomat")} + arguments);
        QCOMPARE(line.error, error);
        QCOMPARE(line.training, training);
        QCOMPARE(line.trainingCsv, csv);
        QCOMPARE(line.trainingImport, import);
        const QString help = helpText(QStringLiteral("Karomat"));
        for (const char *option : {"--training <Datei>", "--training-csv", "--training-import <Datei>"})
            QVERIFY(help.contains(QLatin1String(option)));
    }

    // The whole output over a small file: the header, then every design in cushion and list order.
    void valuesOfASmallFile_data()
    {
        QTest::addColumn<QString>("cushions");
        QTest::addColumn<double>("correction");
        QTest::addColumn<QString>("output");
        const QString header = QStringLiteral("Banden;Name;S;A;S-A;Korrektur;Soll;T;V;Hinweis\n");
        const auto two = [](const char *correction) {
            return QStringLiteral("zwei Banden;Abc;;;;%1;;;;Weniger als drei Banden\n"
                                  "zwei Banden;Test1;;;;%1;;;;Weniger als drei Banden\n")
                .arg(QLatin1String(correction));
        };
        // "Ball" ends at a ball in the open: no V, but the sum; "Lang" is too long to be read.
        const auto three = [](const char *correction, const char *soll) {
            return QStringLiteral("drei Banden;Ball;50,0;30,0;20,0;%1;%2;20,0;;\n"
                                  "drei Banden;Ecke;50,0;30,0;20,0;%1;%2;20,0;20,0;\n"
                                  "drei Banden;Lang;;;;%1;;;;zu lang, übersprungen\n")
                .arg(QLatin1String(correction), QLatin1String(soll));
        };
        QTest::newRow("all") << QString() << 0.0 << header + two("0,0") + three("0,0", "20,0");
        QTest::newRow("all, +3") << QString() << 3.0 << header + two("3,0") + three("3,0", "23,0");
        QTest::newRow("drei Banden, −2,5") << QStringLiteral("drei Banden") << -2.5 << header + three("-2,5", "17,5");
        QTest::newRow("vier Banden: none") << QStringLiteral("vier Banden") << 0.0 << header;
    }
    void valuesOfASmallFile()
    {
        QFETCH(QString, cushions);
        QFETCH(double, correction);
        QFETCH(QString, output);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Karomat.ini"));
        // The worked example: S 50, A 30, arrival 20, then into the corner.
        writeFile(ini, Designs + "\r\n[drei Banden]\r\n"
                                 "Ecke={472|242|510|2|530|2|565|4|565|4|565|4|565|4|565|4}"
                                 "250|480|41|232;41|232|202|24;202|24|303|154;303|154|41|543;(Ecke)\r\n"
                                 "Ball={472|242|510|2|530|2|565|4|565|4|565|4|565|4|565|4}"
                                 "250|480|41|232;41|232|202|24;202|24|303|154;303|154|150|300;(Ball)\r\n"
                                 "Lang=" + QByteArray(64 * 1024, 'x') + "\r\n");
        QCOMPARE(valuesText(ini, cushions, correction, QLocale::c()), output);
        // The same bytes through a stream, exit code 0.
        QTemporaryDir outDir;
        const QByteArray outPath = outDir.filePath(QStringLiteral("werte.txt")).toLocal8Bit();
        FILE *out = std::fopen(outPath.constData(), "w");
        QVERIFY(out);
        QCOMPARE(writeValues(ini, cushions, correction, QLocale::c(), out), 0);
        std::fclose(out);
        QCOMPARE(readFile(QString::fromLocal8Bit(outPath)), output.toUtf8());
    }

    // A club's file may name designs anything: no name runs as a formula in a spreadsheet, and
    // no control character in it reaches the terminal.
    void valuesOfStrangeNames()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Verein.ini"));
        const QByteArray record = "{472|242|510|2|530|2|565|4|565|4|565|4|565|4|565|4}"
                                  "250|480|41|232;41|232|202|24;202|24|303|154;303|154|41|543;()";
        QByteArray file = "[drei Banden]\r\n";
        for (const QByteArray &name : {QByteArray("+1+1"), QByteArray("@SUMME(1;2)"), QByteArray("-cmd|' /C calc'!A0"),
                                      QByteArray("Ecke\x1b]0;title\x07")})
            file += name + "=" + record + "\r\n";
        writeFile(ini, file);
        const QString text = valuesText(ini, QStringLiteral("drei Banden"), 0, QLocale::c());
        QStringList names;
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1))
            names << line.section(QLatin1Char(';'), 1, -9);
        names.sort();
        QCOMPARE(names, (QStringList{"\"'@SUMME(1;2)\"", "\"Ecke ]0;title \"", "'+1+1", "'-cmd|' /C calc'!A0"}));
        for (const QChar c : text)
            QVERIFY2(c == QLatin1Char('\n') || c.unicode() >= 0x20, qPrintable(QString::number(c.unicode())));
    }

    // --pdf: the exit code says what happened; an older file stays unless a whole PDF replaces it.
    void pdfExitCodes_data()
    {
        QTest::addColumn<QString>("target"); // in the test's folder, unless absolute
        QTest::addColumn<QByteArray>("before"); // what the target holds before; "-" for nothing
        QTest::addColumn<bool>("designs");
        QTest::addColumn<int>("code");
        QTest::newRow("written") << "b.pdf" << QByteArray("-") << true << 0;
        QTest::newRow("an older PDF is replaced") << "b.pdf" << QByteArray("%PDF-1.4 old") << true << 0;
        QTest::newRow("an empty file is replaced") << "b.pdf" << QByteArray() << true << 0;
        QTest::newRow("no designs") << "b.pdf" << QByteArray("-") << false << 1;
        QTest::newRow("a folder that is not there") << "nicht/da/b.pdf" << QByteArray("-") << true << 1;
        QTest::newRow("the design file") << "Karomat.ini" << QByteArray("<design file>") << true << 2;
        QTest::newRow("the design file by another path") << "./sub/../Karomat.ini" << QByteArray("<design file>") << true << 2;
        QTest::newRow("the design file through a link") << "link.pdf" << QByteArray("<link>") << true << 2;
        QTest::newRow("a file that is no PDF") << "notes.txt" << QByteArray("meine Notizen") << true << 2;
        QTest::newRow("a folder") << "sub" << QByteArray("-") << true << 2;
    }
    void pdfExitCodes()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, before);
        QFETCH(bool, designs);
        QFETCH(int, code);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const QString ini = dir.filePath(QStringLiteral("Karomat.ini"));
        writeFile(ini, designs ? Designs : QByteArray("[zwei Banden]\r\n"));
        const QString pdf = dir.filePath(target);
        if (before == "<link>")
            QVERIFY(QFile::link(ini, pdf));
        else if (before != "-" && before != "<design file>")
            writeFile(pdf, before);
        const QByteArray iniBefore = readFile(ini);
        const QByteArray pdfBefore = readFile(pdf);
        QCOMPARE(writePdf(pdf, ini, QString(), QLocale::c()), code);
        QCOMPARE(readFile(ini), iniBefore); // the designs are never touched
        if (code == 0)
            QVERIFY(readFile(pdf).startsWith("%PDF-"));
        else
            QCOMPARE(readFile(pdf), pdfBefore);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QVERIFY2(left.filter(QStringLiteral("tmp")).isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }

    // A design too long to be read is named on standard error; the others are written.
    void pdfNamesTooLongDesigns_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("result");
        const QByteArray longLine = "Lang=" + QByteArray(64 * 1024, 'x') + "\r\n";
        const QString named = QStringLiteral("„Lang“ (zwei Banden): zu lang, übersprungen\n");
        QTest::newRow("beside others") << Designs + longLine << QStringLiteral("0\n") + named;
        QTest::newRow("alone") << "[zwei Banden]\r\n" + longLine
                               << QStringLiteral("1\n") + named + QStringLiteral("In %1 gibt es keine Designs zum Drucken.\n");
    }
    void pdfNamesTooLongDesigns()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, result);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Karomat.ini"));
        writeFile(ini, file);
        const QString errors = dir.filePath(QStringLiteral("fehler.txt"));
        const QString pdf = dir.filePath(QStringLiteral("b.pdf"));
        const QString got = inChild([&] { return std::freopen(qPrintable(errors), "w", stderr) != nullptr; },
                                    [&] {
                                        const int code = writePdf(pdf, ini, QString(), QLocale::c());
                                        std::fflush(stderr);
                                        return QString::number(code) + QLatin1Char('\n')
                                               + QString::fromUtf8(readFile(errors));
                                    });
        QCOMPARE(got, result.contains(QStringLiteral("%1")) ? result.arg(ini) : result);
    }

    // A disk that fills up: the run fails with exit 1 and the older PDF is still whole.
    void pdfIntoAFullDiskKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Karomat.ini"));
        writeFile(ini, Designs);
        const QString pdf = dir.filePath(QStringLiteral("b.pdf"));
        const QByteArray old = "%PDF-1.4 an older good sheet";
        writeFile(pdf, old);
        const QString result = inChild(
            [] {
                const rlimit limit{4096, 4096}; // far less than two sheets take
                return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && setrlimit(RLIMIT_FSIZE, &limit) == 0;
            },
            [&] { return QString::number(writePdf(pdf, ini, QString(), QLocale::c())); });
        QCOMPARE(result, QStringLiteral("1"));
        QCOMPARE(readFile(pdf), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
