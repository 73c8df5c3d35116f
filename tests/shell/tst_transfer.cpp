// Designs passed between players: copied and pasted as text with the window's keys, merged from
// a dropped design file, and the table saved as a picture.
#include "store/transfer.h"
#include "support/fixture.h"

#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>

using namespace karomat;
using namespace karomat::test;

namespace {
const QString Record = QStringLiteral(
    "{400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}158|408|302|300;302|300|42|120;42|120|237|187;(Test)");
const QString TwoGroups = QStringLiteral("{1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}1|2|3|4;5|6|7|8;(zwei)");

void showActive(Form1 &f)
{
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

void ctrl(QWidget *w, Qt::Key key) { QTest::keyClick(w, key, Qt::ControlModifier); }
} // namespace

class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    // Ctrl+C on the list, the design deleted, Ctrl+V: the same line comes back.
    void copyThenPasteGivesTheSameLine()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nTest1=" + Record.toLatin1() + "\r\n");
        showActive(f);
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.lstDesign->setCurrentRow(0);
        f.lstDesign->setFocus();
        ctrl(f.lstDesign, Qt::Key_C);
        QCOMPARE(fx.clipboard.contents, QStringLiteral("[zwei Banden]\nTest1=") + Record + QLatin1Char('\n'));

        fx.writeIni(QByteArray());
        ctrl(f.lstDesign, Qt::Key_V);
        QCOMPARE(fx.readIni(), "[zwei Banden]\r\nTest1=" + Record.toLatin1() + "\r\n");
        QCOMPARE(fx.dialogs.notices.last(), QStringLiteral("1 Design eingefügt, 0 übersprungen."));
        QCOMPARE(f.lstDesign->count(), 1); // listed anew
    }

    // In a text box the keys copy and paste text, as always.
    void textBoxesKeepTheirKeys()
    {
        Fixture fx;
        Form1 &f = fx.f();
        showActive(f);
        fx.clipboard.contents = QStringLiteral("[zwei Banden]\nX=") + Record;
        f.txtDesignInfo->setFocus();
        ctrl(f.txtDesignInfo, Qt::Key_V);
        QCOMPARE(fx.dialogs.total(), 0);
        QVERIFY(!QFile::exists(fx.iniPath()));
    }

    // Several sections in one paste; a name that exists is asked about.
    void pasteAsksAboutNamesThatExist_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("Ja replaces") << true;
        QTest::newRow("Nein skips") << false;
    }
    void pasteAsksAboutNamesThatExist()
    {
        QFETCH(bool, replace);
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nTest1=" + Record.toLatin1() + "\r\n");
        fx.clipboard.contents = QStringLiteral("[eine Bande]\nNeu=") + TwoGroups + QStringLiteral("\n\n[zwei Banden]\ntest1=")
                                + QString(Record).replace(QStringLiteral("(Test)"), QStringLiteral("(anders)"));
        fx.dialogs.answers = {replace};
        f.PasteDesigns();
        QCOMPARE(fx.dialogs.questions,
                 QStringList{QStringLiteral("Das Design „test1“ gibt es unter „zwei Banden“ schon.\r\n\r\nErsetzen?")});
        QCOMPARE(fx.dialogs.notices.last(), replace ? QStringLiteral("2 Designs eingefügt, 0 übersprungen.")
                                                    : QStringLiteral("1 Design eingefügt, 1 übersprungen."));
        const QByteArray stored = fx.readIni();
        QCOMPARE(stored.contains("(anders)"), replace);
        QVERIFY(stored.startsWith("[zwei Banden]\r\nTest1=")); // the stored spelling stays
        QVERIFY(stored.endsWith("\r\n\r\n[eine Bande]\r\nNeu=" + TwoGroups.toLatin1() + "\r\n"));
    }

    // Text that holds no valid design: a clear message, and the file stays as it was.
    void invalidTextChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("junk") << QStringLiteral("Hallo, hier ist kein Design.");
        QTest::newRow("no section") << QStringLiteral("A=") + Record;
        QTest::newRow("truncated record") << QStringLiteral("[zwei Banden]\nA=") + Record.left(60);
        QTest::newRow("wrong group count") << QStringLiteral("[drei Banden]\nA=") + Record;
        QTest::newRow("unknown cushion count") << QStringLiteral("[x Banden]\nA=") + Record;
        QTest::newRow("name with forbidden characters") << QStringLiteral("[zwei Banden]\nA b=") + Record;
        QTest::newRow("name too long") << QStringLiteral("[zwei Banden]\n") + QString(21, QLatin1Char('n')) + QLatin1Char('=') + Record;
        QTest::newRow("description too long")
            << QStringLiteral("[zwei Banden]\nA=") + QString(Record).replace(QStringLiteral("Test"), QString(151, QLatin1Char('d')));
        QTest::newRow("a number that is none") << QStringLiteral("[zwei Banden]\nA=") + QString(Record).replace(QStringLiteral("237"), QStringLiteral("2x7"));
        QTest::newRow("10 MiB") << QStringLiteral("[zwei Banden]\nA=") + Record + QString(10 << 20, QLatin1Char('x'));
    }
    void invalidTextChangesNothing()
    {
        QFETCH(QString, text);
        Fixture fx;
        const QByteArray before = "[zwei Banden]\r\nB=" + Record.toLatin1() + "\r\n";
        fx.writeIni(before);
        fx.clipboard.contents = text;
        fx.f().PasteDesigns();
        QCOMPARE(fx.dialogs.plains.size(), 1);
        QVERIFY(fx.dialogs.plains[0].startsWith(QStringLiteral("Die Zwischenablage ")));
        QVERIFY(fx.dialogs.plains[0].endsWith(QStringLiteral("Es wurde nichts übernommen.")));
        QCOMPARE(fx.readIni(), before);
    }

    // A club mate's design file dropped onto the window: each design checked, a damaged line
    // skipped and counted, the player's own file written once.
    void droppedFileIsMerged_data()
    {
        QTest::addColumn<QByteArray>("dropped");
        const QByteArray damaged = "kaputt={1|2}(x)";
        QTest::newRow("Windows-1252, CR LF")
            << "[zwei Banden]\r\nSto\xDF=" + Record.toLatin1() + "\r\n" + damaged + "\r\n\r\n[eine Bande]\r\nNeu="
                   + TwoGroups.toLatin1() + "\r\n";
        QTest::newRow("UTF-8 with mark, LF")
            << "\xEF\xBB\xBF[zwei Banden]\nSto\xC3\x9F=" + Record.toUtf8() + "\n" + damaged + "\n\n[eine Bande]\nNeu="
                   + TwoGroups.toUtf8() + "\n";
    }
    void droppedFileIsMerged()
    {
        QFETCH(QByteArray, dropped);
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nMein=" + Record.toLatin1() + "\r\n");
        const QString path = fx.dir.filePath(QStringLiteral("verein.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(dropped);
        file.close();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f, &drop);
        QCOMPARE(fx.dialogs.notices.last(),
                 QStringLiteral("2 Designs eingefügt, 0 übersprungen. 1 beschädigte Zeile nicht übernommen."));
        QCOMPARE(fx.readIni(), "[zwei Banden]\r\nMein=" + Record.toLatin1() + "\r\nSto\xDF=" + Record.toLatin1()
                                   + "\r\n\r\n[eine Bande]\r\nNeu=" + TwoGroups.toLatin1() + "\r\n");
    }

    // Ctrl+P prints a sheet for each design of the chosen cushion count, or the selected one.
    void printingMakesOneSheetADesign_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("pages");
        QTest::newRow("the chosen cushion count") << false << 2;
        QTest::newRow("the selected design") << true << 1;
    }
    void printingMakesOneSheetADesign()
    {
        QFETCH(bool, selected);
        QFETCH(int, pages);
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nA=" + Record.toLatin1() + "\r\nB=" + Record.toLatin1() + "\r\n\r\n[eine Bande]\r\nC="
                    + TwoGroups.toLatin1() + "\r\n");
        const QString pdf = fx.dir.filePath(QStringLiteral("blaetter.pdf"));
        f.services().askPrinter = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        showActive(f);
        ctrl(f.lstDesign, Qt::Key_P); // nothing chosen yet
        QCOMPARE(fx.dialogs.notices.size(), 1);
        QVERIFY(!QFile::exists(pdf));
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        if (selected)
            f.lstDesign->setCurrentRow(1);
        ctrl(f.lstDesign, Qt::Key_P);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The page tree says how many pages the document has.
        const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("/Count (\\d+)")).match(QString::fromLatin1(bytes));
        QVERIFY(count.hasMatch());
        QCOMPARE(count.captured(1).toInt(), pages);
    }

    // Ctrl+E saves what the table shows, pixel for pixel, under the design's name.
    void exportedPictureIsTheTable()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nTest1=" + Record.toLatin1() + "\r\n");
        QString suggested;
        const QString path = fx.dir.filePath(QStringLiteral("tisch.png"));
        f.services().askImagePath = [&](const QString &s) {
            suggested = s;
            return path;
        };
        showActive(f);
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.lstDesign->setCurrentRow(0);
        f.lstDesign_DblClick();
        f.Command1_Click();
        ctrl(f.lstDesign, Qt::Key_E);
        QCOMPARE(suggested, QStringLiteral("Test1.png"));
        const QImage saved(path);
        QCOMPARE(saved.size(), QSize(TableWidth, TableHeight));
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), f.table->grab().toImage().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(saved.pixelColor((158 + 302) / 2, (408 + 300) / 2), QColor(Qt::red)); // the design's path
    }
};

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
