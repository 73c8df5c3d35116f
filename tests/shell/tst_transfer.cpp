// Designs passed between players: copied and pasted as text with the window's keys, merged from
// a dropped design file, and the table saved as a picture.
#include "editor/sheet.h"
#include "store/designfile.h"
#include "store/transfer.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/worked.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

using namespace karomat;
using namespace karomat::test;

namespace {
// A record as it stands after "Name=": sixteen numbers in braces, groups of four separated by ";",
// then the description in parentheses. Two groups are what "eine Bande" asks for, so the tests
// store it under that section; under "zwei Banden", which takes three groups, it would not fit.
const QString TwoGroups = QStringLiteral("{1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}1|2|3|4;5|6|7|8;(zwei)");

// Shows the window and waits until the window system has made it active. Key tests call this
// first: without an active window the application has no focus object, and keyTarget() would
// return null.
void showActive(Form1 &f)
{
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

// Sends the press and the release straight to the given widget and returns after both were
// handled, so a test can check the result on its next line.
void ctrl(QWidget *w, Qt::Key key) { QTest::keyClick(w, key, Qt::ControlModifier); }
// The print dialog answered "into this PDF file", so many designs a page.
void printInto(Form1 &f, const QString &pdf, int perPage = 1)
{
    // The path and the count are captured by value, because the window calls this lambda long
    // after printInto has returned. Tests that only want to see whether the dialog is reached
    // install a lambda returning false instead.
    f.services().askPrinter = [pdf, perPage](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return Services::PrintChoice(true, perPage);
    };
}

// Where the window system delivers a key: the application's focus object.
QWidget *keyTarget() { return qobject_cast<QWidget *>(QApplication::focusObject()); }
} // namespace

// Each test builds its own Fixture, so no design file, clipboard text or dialog record passes from
// one test to the next. The fixture answers the dialogs and keeps what was said: notices hold the
// summaries, plains the refusals, questions what was asked. Tests compare these together with the
// bytes of the design file, since a right message alone does not prove that the right thing was
// stored. A slot ending in _data supplies the rows for the slot of the same name, which reads them
// with QFETCH.
class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    // Ctrl+C on the list, the design deleted, Ctrl+V: the same line comes back.
    void copyThenPasteGivesTheSameLine()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\n");
        showActive(f);
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.lstDesign->setCurrentRow(0);
        f.lstDesign->setFocus();
        ctrl(f.lstDesign, Qt::Key_C);
        // The copied text carries its section header, so that it can be pasted without knowing
        // which count was chosen. Its lines end in a bare LF, while the design file uses CR LF.
        QCOMPARE(fx.clipboard.contents, QStringLiteral("[zwei Banden]\nTest1=") + WorkedRecord + QLatin1Char('\n'));

        // Emptying the file takes the place of deleting the design: the paste then finds no Test1
        // and has nothing to ask about. The list widget still has the old row and takes the second
        // key.
        fx.writeIni(QByteArray());
        ctrl(f.lstDesign, Qt::Key_V);
        // The whole file is compared, so the section header has to be written again too, and the
        // line ends have to be turned back into CR LF.
        QCOMPARE(fx.readIni(), "[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\n");
        QCOMPARE(fx.dialogs.notices.last(), QStringLiteral("1 Design eingefügt, 0 übersprungen."));
        QCOMPARE(f.lstDesign->count(), 1); // listed anew
    }

    // In a text box the keys copy and paste text, as always.
    void textBoxesKeepTheirKeys()
    {
        Fixture fx;
        Form1 &f = fx.f();
        showActive(f);
        // The clipboard holds a design that could be pasted. Had the window taken the key, there
        // would be a notice and a design file; neither may appear.
        fx.clipboard.contents = QStringLiteral("[zwei Banden]\nX=") + WorkedRecord;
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
    // The text brings one new name and one that exists, so exactly one question is due. With Ja
    // both designs count as inserted, with Nein the new one counts as inserted and the other as
    // skipped.
    void pasteAsksAboutNamesThatExist()
    {
        QFETCH(bool, replace);
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\n");
        // "test1" differs from the stored "Test1" in case only, and must still count as the same
        // name. The changed description "(anders)" is the mark by which the test later tells the
        // pasted record from the stored one.
        fx.clipboard.contents = QStringLiteral("[eine Bande]\nNeu=") + TwoGroups + QStringLiteral("\n\n[zwei Banden]\ntest1=")
                                + QString(WorkedRecord).replace(QStringLiteral("(Test)"), QStringLiteral("(anders)"));
        fx.dialogs.answers = {replace};
        f.PasteDesigns();
        // The question quotes the name as the pasted text spells it, although the file keeps its
        // own spelling.
        QCOMPARE(fx.dialogs.questions,
                 QStringList{QStringLiteral("Das Design „test1“ gibt es unter „zwei Banden“ schon.\r\n\r\nErsetzen?")});
        QCOMPARE(fx.dialogs.notices.last(), replace ? QStringLiteral("2 Designs eingefügt, 0 übersprungen.")
                                                    : QStringLiteral("1 Design eingefügt, 1 übersprungen."));
        const QByteArray stored = fx.readIni();
        QCOMPARE(stored.contains("(anders)"), replace);
        QVERIFY(stored.startsWith("[zwei Banden]\r\nTest1=")); // the stored spelling stays
        // A section the file lacks is added at its end after one blank line, even though the
        // pasted text had it first.
        QVERIFY(stored.endsWith("\r\n\r\n[eine Bande]\r\nNeu=" + TwoGroups.toLatin1() + "\r\n"));
    }

    // Many names that exist: each question offers "Ja, alle" and "Nein, alle", and that answer
    // stands for the rest. A single one is asked plainly.
    void manyExistingNamesAreAskedOnce_data()
    {
        QTest::addColumn<int>("existing");
        // The answers travel as plain ints, since QList<int> is a type the test data can hold
        // without registering another one; they are turned back into Dialogs::Answer before use.
        QTest::addColumn<QList<int>>("answers"); // Dialogs::Answer values, in order
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("inRow");
        QTest::addColumn<QString>("replaced"); // which of E0..E4 hold the new record
        using A = Dialogs::Answer;
        // One answer settles all five names: E0 is asked about, E1 to E4 follow without a
        // question.
        QTest::newRow("Ja, alle at once") << 5 << QList<int>{int(A::YesToAll)} << 1 << 1 << QStringLiteral("01234");
        QTest::newRow("Nein, alle at once") << 5 << QList<int>{int(A::NoToAll)} << 1 << 1 << QString();
        // E0 is replaced, E1 kept, and the answer for E2 also covers E3 and E4. That makes three
        // questions and leaves the new record in 0, 2, 3 and 4.
        QTest::newRow("Ja, Nein, then Ja, alle") << 5 << QList<int>{int(A::Yes), int(A::No), int(A::YesToAll)} << 3 << 3
                                                 << QStringLiteral("0234");
        QTest::newRow("Nein, then Nein, alle") << 5 << QList<int>{int(A::No), int(A::NoToAll)} << 2 << 2 << QString();
        // With no answer for the rest, all three names are asked about, and the last one still
        // comes with the row of four answers although nothing follows it.
        QTest::newRow("one by one") << 3 << QList<int>{int(A::Yes), int(A::No), int(A::Yes)} << 3 << 3 << QStringLiteral("02");
        // Here the plain Ja/Nein question is used: it is counted among the questions, but not
        // among the row questions, hence 1 and 0.
        QTest::newRow("a single one is asked plainly") << 1 << QList<int>{} << 1 << 0 << QStringLiteral("0");
    }
    // Checks how often the user was asked, in which form, and which records were replaced in the
    // end. Every question counts in questions; those offering an answer for the rest count in
    // rowQuestions as well.
    void manyExistingNamesAreAskedOnce()
    {
        QFETCH(int, existing);
        QFETCH(QList<int>, answers);
        QFETCH(int, asked);
        QFETCH(int, inRow);
        QFETCH(QString, replaced);
        Fixture fx;
        Form1 &f = fx.f();
        // The file and the clipboard text get the same names E0, E1 and so on. Only the
        // description differs, "(Test)" in the file and "(neu)" in the text, so each stored line
        // shows which side won.
        QByteArray file = "[zwei Banden]\r\n";
        QString text = QStringLiteral("[zwei Banden]\n");
        for (int i = 0; i < existing; ++i) {
            file += "E" + QByteArray::number(i) + "=" + WorkedRecord.toLatin1() + "\r\n";
            text += QStringLiteral("E%1=").arg(i) + QString(WorkedRecord).replace(QStringLiteral("(Test)"), QStringLiteral("(neu)"))
                    + QLatin1Char('\n');
        }
        // A name the file does not have goes in without a question, whatever is answered for the
        // others. "Nein, alle" must not drop it, which is checked further down.
        text += QStringLiteral("Frisch=") + WorkedRecord + QLatin1Char('\n');
        fx.writeIni(file);
        fx.clipboard.contents = text;
        for (int a : answers)
            fx.dialogs.rowAnswers.push_back(Dialogs::Answer(a));
        fx.dialogs.answers = {true}; // the single question
        f.PasteDesigns();
        QCOMPARE(fx.dialogs.questions.size(), asked);
        QCOMPARE(fx.dialogs.rowQuestions.size(), inRow);
        const QByteArray stored = fx.readIni();
        // Checks both directions for each name: the new record is there if its digit is in
        // replaced, and is not there otherwise.
        for (int i = 0; i < existing; ++i)
            QVERIFY2(stored.contains("E" + QByteArray::number(i) + "=" + WorkedRecord.toLatin1().replace("(Test)", "(neu)"))
                         == replaced.contains(QString::number(i)),
                     qPrintable(QStringLiteral("E%1").arg(i)));
        QVERIFY(stored.contains("Frisch="));
        // Frisch is the one added to the number replaced. For "0234" of five names that gives "5
        // Designs eingefügt, 1 übersprungen."; for "Nein, alle" at once it gives "1 Design
        // eingefügt, 5 übersprungen.", with the singular.
        QCOMPARE(fx.dialogs.notices.last(), QStringLiteral("%1 eingefügt, %2 übersprungen.")
                                                .arg(replaced.size() + 1 == 1 ? QStringLiteral("1 Design")
                                                                              : QStringLiteral("%1 Designs").arg(replaced.size() + 1))
                                                .arg(existing - replaced.size()));
    }

    // Text that holds no valid design: a clear message naming the first line that failed and
    // why, and the file stays as it was.
    void invalidTextChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("why"); // the message's second line; "" for none
        // Nothing in this text looks like an attempt at a design, so there is no line to name and
        // the message stays at its first sentence.
        QTest::newRow("junk") << QStringLiteral("Hallo, hier ist kein Design.") << "";
        // A line starting with ";" is a comment, even if a whole record follows. It is neither
        // pasted nor reported as damaged.
        QTest::newRow("only comments") << QStringLiteral("[zwei Banden]\n;A=") + WorkedRecord << "";
        // The record itself is good, but without a section header before it there is no cushion
        // count to store it under.
        QTest::newRow("no section") << QStringLiteral("A=") + WorkedRecord << "Zeile 1: Davor steht kein Abschnitt wie „[zwei Banden]“.";
        QTest::newRow("header not closed") << QStringLiteral("[zwei Banden\nA=") + WorkedRecord
                                           << "Zeile 1: Der Abschnittskopf ist nicht geschlossen („]“ fehlt).";
        QTest::newRow("truncated record") << QStringLiteral("Hallo\n[zwei Banden]\nA=") + WorkedRecord.left(60)
                                          << "Zeile 3: Das Design ist unvollständig oder beschädigt.";
        // A design needs one group more than its cushions. WorkedRecord has three groups, which
        // fits "zwei Banden"; "drei Banden" needs four, and "eine Bande" in the next row needs
        // two.
        QTest::newRow("too few groups") << QStringLiteral("[drei Banden]\nA=") + WorkedRecord
                                        << "Zeile 2: Das Design hat 3 Bahnen, unter „drei Banden“ gehören 4 dazu.";
        QTest::newRow("surplus groups") << QStringLiteral("[eine Bande]\nA=") + WorkedRecord
                                        << "Zeile 2: Das Design hat 3 Bahnen, unter „eine Bande“ gehören 2 dazu.";
        QTest::newRow("unknown cushion count") << QStringLiteral("[x Banden]\nA=") + WorkedRecord
                                               << "Zeile 2: „x Banden“ ist keine Anzahl der Banden.";
        QTest::newRow("name with a blank") << QStringLiteral("[zwei Banden]\nA b=") + WorkedRecord
                                           << "Zeile 2: Der Name enthält ein Leerzeichen.";
        QTest::newRow("name with a colon") << QStringLiteral("[zwei Banden]\nA:b=") + WorkedRecord
                                           << "Zeile 2: Der Name enthält „:“.";
        // One character over the limit. The row "name of 20" in pastedDesignsAreListed_data holds
        // the other side of it, as "description of 150" does for the description below.
        QTest::newRow("name of 21") << QStringLiteral("[zwei Banden]\n") + QString(21, QLatin1Char('n')) + QLatin1Char('=') + WorkedRecord
                                    << "Zeile 2: Der Name ist länger als 20 Zeichen.";
        // WorkedRecord's description is "Test", so the replacement lengthens the text in the
        // parentheses and leaves the numbers as they are.
        QTest::newRow("description of 151")
            << QStringLiteral("[zwei Banden]\nA=") + QString(WorkedRecord).replace(QStringLiteral("Test"), QString(151, QLatin1Char('d')))
            << "Zeile 2: Die Beschreibung ist länger als 150 Zeichen.";
        // The record keeps its shape and its number of groups; only one of its numbers cannot be
        // read, and that is enough to refuse it.
        QTest::newRow("a number that is none")
            << QStringLiteral("[zwei Banden]\nA=") + QString(WorkedRecord).replace(QStringLiteral("237"), QStringLiteral("2x7"))
            << "Zeile 2: Das Design ist unvollständig oder beschädigt.";
    }
    // The file holds B while the rows use other names, so no question about an existing name can
    // come in between. The message must be the only one, and the file must be the same byte for
    // byte.
    void invalidTextChangesNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, why);
        Fixture fx;
        const QByteArray before = "[zwei Banden]\r\nB=" + WorkedRecord.toLatin1() + "\r\n";
        fx.writeIni(before);
        fx.clipboard.contents = text;
        fx.f().PasteDesigns();
        QString expected = QStringLiteral("Die Zwischenablage enthält kein gültiges Design. Es wurde nichts übernommen.");
        // The reason stands on a line of its own after CR LF. Rows with an empty reason expect the
        // first sentence without a line end.
        if (!why.isEmpty())
            expected += QStringLiteral("\r\n") + why;
        QCOMPARE(fx.dialogs.plains, QStringList{expected});
        QCOMPARE(fx.dialogs.notices.size(), 0);
        QCOMPARE(fx.readIni(), before);
    }

    void textOverTheLimitChangesNothing()
    {
        Fixture fx;
        const QByteArray before = "[zwei Banden]\r\nB=" + WorkedRecord.toLatin1() + "\r\n";
        fx.writeIni(before);
        // 10 << 20 is 10,485,760 characters, well over the 4 MiB allowed even at one byte each.
        // The text would not be a valid design in any case, so it is the message that shows the
        // size was what stopped it.
        fx.clipboard.contents = QStringLiteral("[zwei Banden]\nA=") + WorkedRecord + QString(10 << 20, QLatin1Char('x'));
        fx.f().PasteDesigns();
        QCOMPARE(fx.dialogs.plains, QStringList{QStringLiteral("Die Zwischenablage ist zu groß für Designs (mehr als 4 MiB). "
                                                               "Es wurde nichts übernommen.")});
        QCOMPARE(fx.readIni(), before);
    }

    // What a club mate sends: the designs are taken at the limits of what the save dialog
    // allows, whatever stands around them; the list shown afterwards holds what was pasted.
    void pastedDesignsAreListed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("listed");
        const QString ok = QStringLiteral("1 Design eingefügt, 0 übersprungen.");
        const QString n20(20, QLatin1Char('n'));
        // Exactly 20 characters, the longest name that is taken.
        QTest::newRow("name of 20") << QStringLiteral("[zwei Banden]\n") + n20 + QLatin1Char('=') + WorkedRecord << ok
                                    << QStringList{"Alt", n20};
        QTest::newRow("description of 150")
            << QStringLiteral("[zwei Banden]\nD=") + QString(WorkedRecord).replace(QStringLiteral("Test"), QString(150, QLatin1Char('d')))
            << ok << QStringList{"Alt", "D"};
        // Blanks after the header, around "=" and after the record are dropped, so the name is
        // "Blank". The blank before "=" must not count as a blank within the name.
        QTest::newRow("trailing blanks") << QStringLiteral("[zwei Banden]  \r\nBlank = ") + WorkedRecord + QStringLiteral(" \t \r\n") << ok
                                         << QStringList{"Alt", "Blank"};
        // The farewell has a line with "=" that stands below an open section. It is no design, and
        // the summary shows that it is not counted as a damaged line either.
        QTest::newRow("a greeting around it")
            << QStringLiteral("Hallo Max,\n\nhier der Stoß von gestern:\n\n[zwei Banden]\nGestern=") + WorkedRecord
                   + QStringLiteral("\n\nViel Spaß = Training!\nGruß\nMoritz")
            << ok << QStringList{"Alt", "Gestern"};
        // The commented record does not show up in the summary at all, neither as skipped nor as
        // damaged.
        QTest::newRow("a comment line") << QStringLiteral("[zwei Banden]\n;Kommentar=") + WorkedRecord + QStringLiteral("\nC=") + WorkedRecord
                                        << ok << QStringList{"Alt", "C"};
        // The damaged header does not open a section, so F still belongs to "zwei Banden", where
        // its three groups fit. Under "drei Banden" it would have been refused for having too few.
        QTest::newRow("an unclosed header is one damaged line")
            << QStringLiteral("[zwei Banden]\nE=") + WorkedRecord + QStringLiteral("\n[drei Banden\nF=") + WorkedRecord
            << QStringLiteral("2 Designs eingefügt, 0 übersprungen. 1 beschädigte Zeile nicht übernommen.")
            << QStringList{"Alt", "E", "F"};
        // The extra "x" makes the first name 21 characters long. That line is counted as damaged,
        // and the good one after it is still taken.
        QTest::newRow("name of 21 beside a good one")
            << QStringLiteral("[zwei Banden]\n") + n20 + QStringLiteral("x=") + WorkedRecord + QStringLiteral("\nG=") + WorkedRecord
            << QStringLiteral("1 Design eingefügt, 0 übersprungen. 1 beschädigte Zeile nicht übernommen.")
            << QStringList{"Alt", "G"};
    }
    // "Alt" is in the file from the start, so the expected lists show both that it survives the
    // paste and that the new names come after it.
    void pastedDesignsAreListed()
    {
        QFETCH(QString, text);
        QFETCH(QString, summary);
        QFETCH(QStringList, listed);
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nAlt=" + WorkedRecord.toLatin1() + "\r\n");
        // The section is chosen before the paste, so the names can only appear if pasting fills
        // the list again.
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        fx.clipboard.contents = text;
        f.PasteDesigns();
        QCOMPARE(fx.dialogs.notices, QStringList{summary});
        QStringList shown;
        for (int i = 0; i < f.lstDesign->count(); ++i)
            shown << f.lstDesign->nameAt(i);
        QCOMPARE(shown, listed);
        // Reads each name back from the file and checks the record against its section. A name in
        // the list alone would not show that its record was stored whole.
        for (const QString &name : listed) // each one listed is stored whole
            QVERIFY2(completeRecord(modIniFile::ReadIniValue(QStringLiteral("zwei Banden"), name, fx.iniPath()),
                                    QStringLiteral("zwei Banden")),
                     qPrintable(name));
    }

    // A name the text repeats is asked about like one the file holds; only what was written
    // is counted as inserted.
    void repeatedNameIsAskedAbout_data()
    {
        QTest::addColumn<bool>("later");
        QTest::newRow("Ja takes the later one") << true;
        QTest::newRow("Nein keeps the first") << false;
    }
    // There is no design file beforehand, so the only clash is within the text itself. As in the
    // file, "Doppel" and "DOPPEL" are one name.
    void repeatedNameIsAskedAbout()
    {
        QFETCH(bool, later);
        Fixture fx;
        fx.clipboard.contents = QStringLiteral("[zwei Banden]\nDoppel=") + WorkedRecord + QStringLiteral("\nDOPPEL=")
                                + QString(WorkedRecord).replace(QStringLiteral("(Test)"), QStringLiteral("(später)"));
        fx.dialogs.answers = {later};
        fx.f().PasteDesigns();
        QCOMPARE(fx.dialogs.questions, QStringList{QStringLiteral("Das Design „DOPPEL“ steht unter „zwei Banden“ mehrmals da."
                                                                  "\r\n\r\nDas spätere (Zeile 3) statt des früheren nehmen?")});
        // The count is the same for both answers, since one of the two designs is written and the
        // other dropped either way.
        QCOMPARE(fx.dialogs.notices, QStringList{QStringLiteral("1 Design eingefügt, 1 übersprungen.")});
        const QByteArray stored = fx.readIni();
        // Each stored design brings one "=", so a count of 1 means that the two spellings did not
        // both end up in the file.
        QCOMPARE(stored.count("=") , 1);
        // \xE4 is "ä" in Windows-1252, the encoding a newly made design file gets here.
        QCOMPARE(stored.contains("(sp\xE4ter)"), later);
    }

    // A name the design file's encoding cannot hold would come back as "?" and meet another:
    // it is refused, naming the character. A UTF-8 file keeps it.
    void namesOutsideTheCodePage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QByteArray>("stored");
        // The file holds plain ASCII only and is treated as Windows-1252. That code page has "€"
        // at \x80, but neither "Ł" nor "Ś", so one design goes in and two are refused; the message
        // names the first of them. The literal is split after \x80 because the following "1" would
        // otherwise be read as part of the hex escape.
        QTest::newRow("Windows-1252")
            << QByteArray("[zwei Banden]\r\nAlt=x\r\n")
            << QStringLiteral("1 Design eingefügt, 0 übersprungen. 2 Designs nicht übernommen: Der Name „Ł1“ enthält „Ł“, "
                              "das die Design-Datei (Windows-1252) nicht speichern kann.")
            << QByteArray("\x80" "1=");
        // The bytes C3 9F, "ß" in UTF-8, mark the file as UTF-8, so all three names can be kept.
        // The expected bytes are Ł (C5 81), Ś (C5 9A) and € (E2 82 AC), in the order of the text.
        QTest::newRow("UTF-8") << QByteArray("[zwei Banden]\r\nSto\xC3\x9F=x\r\n")
                               << QStringLiteral("3 Designs eingefügt, 0 übersprungen.")
                               << QByteArray("\xC5\x81" "1=" + WorkedRecord.toUtf8() + "\r\n\xC5\x9A" "1=" + WorkedRecord.toUtf8() + "\r\n\xE2\x82\xAC" "1=");
    }
    void namesOutsideTheCodePage()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, summary);
        QFETCH(QByteArray, stored);
        Fixture fx;
        fx.writeIni(file);
        // A single arg() call fills every %1, so the three names get the same record.
        fx.clipboard.contents = QStringLiteral("[zwei Banden]\nŁ1=%1\nŚ1=%1\n€1=%1\n").arg(WorkedRecord);
        fx.f().PasteDesigns();
        QCOMPARE(fx.dialogs.notices, QStringList{summary});
        QVERIFY2(fx.readIni().contains(stored), fx.readIni().constData());
        // Written with a replacement character, "Ł1" and "Ś1" would both become "?1", and the
        // second would overwrite the first.
        QVERIFY(!fx.readIni().contains("?1="));
    }

    // After a "?" typed into the cushion-count box its text is "zwei Banden?"; copying and
    // printing still use the section the list shows.
    void copyAndPrintUseTheListedSection()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\n");
        bool printed = false;
        // The document name is set before the dialog opens, so it shows which design would be
        // printed. Returning false then declines the dialog, and nothing is printed.
        f.services().askPrinter = [&](QPrinter &printer) {
            printed = printer.docName() == QStringLiteral("Karomat – Test1");
            return false;
        };
        showActive(f);
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.lstDesign->setCurrentRow(0);
        // Changes only the text in the box and chooses no entry, so the box and the list now
        // disagree about the section.
        f.cmbBandenAnz->setEditText(QStringLiteral("zwei Banden?"));
        ctrl(f.lstDesign, Qt::Key_C);
        QCOMPARE(fx.clipboard.contents, QStringLiteral("[zwei Banden]\nTest1=") + WorkedRecord + QLatin1Char('\n'));
        ctrl(f.lstDesign, Qt::Key_P);
        QVERIFY(printed);
        // Declining the print dialog is no error: neither a notice nor a refusal may follow, and
        // the copy is silent too.
        QCOMPARE(fx.dialogs.total(), 0);
    }

    // The focus starts in the cushion-count box. A design on the clipboard is pasted into the
    // list from there; the picture and the sheets answer wherever the focus is; plain text
    // over a selection in the box still goes into the box.
    void windowKeysFromTheCushionBox()
    {
        Fixture fx;
        Form1 &f = fx.f();
        // Both dialogs only count how often they were opened and then decline, so no picture or
        // PDF is written in this test.
        int pictures = 0, printers = 0;
        f.services().askImagePath = [&](const QString &) { ++pictures; return QString(); };
        f.services().askPrinter = [&](QPrinter &) { ++printers; return false; };
        fx.writeIni("[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\n");
        showActive(f);
        QCOMPARE(f.focusWidget(), f.cmbBandenAnz);
        const QString before = f.cmbBandenAnz->currentText();

        fx.clipboard.contents = QStringLiteral("[eine Bande]\nNeu=") + TwoGroups + QLatin1Char('\n');
        // The key goes to whatever has the focus, as a real key would. Sent to the list directly,
        // it would not show that the window answers from within the box.
        ctrl(keyTarget(), Qt::Key_V);
        QCOMPARE(fx.dialogs.notices, QStringList{QStringLiteral("1 Design eingefügt, 0 übersprungen.")});
        // The box must not have taken the text as well, nor have been switched to the section of
        // the pasted design.
        QCOMPARE(f.cmbBandenAnz->currentText(), before);
        QVERIFY(fx.readIni().contains("Neu="));

        ctrl(keyTarget(), Qt::Key_E);
        QCOMPARE(pictures, 1);
        // A design has to be selected before the focus goes back to the box, since Ctrl+P and
        // later Ctrl+C act on the list's selection, not on the focused widget.
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.lstDesign->setCurrentRow(0);
        f.cmbBandenAnz->setFocus();
        ctrl(keyTarget(), Qt::Key_P);
        QCOMPARE(printers, 1);
        f.txtDesignInfo->setFocus();
        ctrl(keyTarget(), Qt::Key_E);
        QCOMPARE(pictures, 2);

        // Nothing selected in the box: Ctrl+C copies the design.
        f.cmbBandenAnz->setFocus();
        // A selection in the box would belong to the box's own copy; without one the key is free
        // for the design.
        f.cmbBandenAnz->lineEdit()->deselect();
        ctrl(keyTarget(), Qt::Key_C);
        QVERIFY(fx.clipboard.contents.startsWith(QStringLiteral("[zwei Banden]\nTest1=")));
        // Plain text over the selected text: the box's own paste.
        fx.clipboard.contents = QStringLiteral("drei Banden");
        // The window's own paste reads the fixture's clipboard, but the box pastes by Qt's means
        // from the application's clipboard. Both need the same text, or the box would insert
        // something else.
        QApplication::clipboard()->setText(fx.clipboard.contents);
        f.cmbBandenAnz->lineEdit()->selectAll();
        // Earlier steps have already raised a notice, so the paste is measured against the number
        // so far rather than against zero.
        const int dialogs = fx.dialogs.total();
        ctrl(keyTarget(), Qt::Key_V);
        QCOMPARE(fx.dialogs.total(), dialogs);
        QCOMPARE(f.cmbBandenAnz->currentText(), QStringLiteral("drei Banden"));
    }

    // A club mate's design file dropped onto the window: each design checked, a damaged line
    // skipped and counted, the player's own file written once.
    void droppedFileIsMerged_data()
    {
        QTest::addColumn<QByteArray>("dropped");
        // Two numbers in the braces and no groups at all: this line has a name and "=", so it is
        // counted as damaged instead of being passed over like plain text.
        const QByteArray damaged = "kaputt={1|2}(x)";
        // \xDF is "ß" as a single byte. The row below brings the same designs with a byte order
        // mark, a two-byte "ß" and bare LF, and both rows must lead to the same file.
        QTest::newRow("Windows-1252, CR LF")
            << "[zwei Banden]\r\nSto\xDF=" + WorkedRecord.toLatin1() + "\r\n" + damaged + "\r\n\r\n[eine Bande]\r\nNeu="
                   + TwoGroups.toLatin1() + "\r\n";
        QTest::newRow("UTF-8 with mark, LF")
            << "\xEF\xBB\xBF[zwei Banden]\nSto\xC3\x9F=" + WorkedRecord.toUtf8() + "\n" + damaged + "\n\n[eine Bande]\nNeu="
                   + TwoGroups.toUtf8() + "\n";
    }
    // Works on the events a drag from outside would bring: the enter event has to be accepted,
    // then the drop does the merging. The path is inside the fixture's directory, next to the
    // player's own design file.
    void droppedFileIsMerged()
    {
        QFETCH(QByteArray, dropped);
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nMein=" + WorkedRecord.toLatin1() + "\r\n");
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
        // Inserted are "Stoß" and "Neu"; "kaputt" is the damaged line.
        QCOMPARE(fx.dialogs.notices.last(),
                 QStringLiteral("2 Designs eingefügt, 0 übersprungen. 1 beschädigte Zeile nicht übernommen."));
        // The result follows the player's own file, whatever the dropped one used: "ß" as one
        // byte, lines ended by CR LF. The new design comes after "Mein" in the existing section,
        // and the missing section is added at the end after a blank line.
        QCOMPARE(fx.readIni(), "[zwei Banden]\r\nMein=" + WorkedRecord.toLatin1() + "\r\nSto\xDF=" + WorkedRecord.toLatin1()
                                   + "\r\n\r\n[eine Bande]\r\nNeu=" + TwoGroups.toLatin1() + "\r\n");
    }

    // A drop is only ever a copy: a file manager must not delete the club mate's file.
    void dropIsOnlyACopy_data()
    {
        QTest::addColumn<int>("actions");
        QTest::addColumn<bool>("accepted");
        // Where the source offers both, the window has to settle on copying, because a source told
        // "move" may delete its file afterwards.
        QTest::newRow("copy or move") << int(Qt::CopyAction | Qt::MoveAction) << true;
        QTest::newRow("copy") << int(Qt::CopyAction) << true;
        // Without a copy on offer the drop is refused altogether, rather than taken as something
        // the source did not allow or as a move.
        QTest::newRow("move only") << int(Qt::MoveAction) << false;
        QTest::newRow("link only") << int(Qt::LinkAction) << false;
    }
    void dropIsOnlyACopy()
    {
        QFETCH(int, actions);
        QFETCH(bool, accepted);
        Fixture fx;
        Form1 &f = fx.f();
        const QString path = fx.dir.filePath(QStringLiteral("verein.ini"));
        writeFile(path, "[eine Bande]\r\nNeu=" + TwoGroups.toLatin1() + "\r\n");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const auto possible = Qt::DropActions(actions);
        QDragEnterEvent enter(QPoint(400, 300), possible, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        // The drop is sent even where the enter event was refused, so the drop handler has to make
        // the same decision on its own.
        QDropEvent drop(QPointF(400, 300), possible, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f, &drop);
        QCOMPARE(drop.isAccepted(), accepted);
        if (accepted) {
            QCOMPARE(enter.dropAction(), Qt::CopyAction);
            QCOMPARE(drop.dropAction(), Qt::CopyAction);
        }
        // Acceptance and effect must agree: a refused drop may not have merged the design all the
        // same.
        QCOMPARE(fx.readIni().contains("Neu="), accepted);
        QVERIFY(QFile::exists(path));
    }

    // What is no regular file is not read: a FIFO would block the window, /dev/zero would fill
    // the memory.
    void droppedSpecialFilesAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a FIFO") << QStringLiteral("<fifo>");
        QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero");
        QTest::newRow("a folder") << QStringLiteral("<folder>");
    }
    void droppedSpecialFilesAreRefused()
    {
        QFETCH(QString, path);
        Fixture fx;
        // The bracketed words stand for paths in the fixture's directory, which does not exist yet
        // when the data rows are made.
        if (path == QStringLiteral("<fifo>")) {
            path = fx.dir.filePath(QStringLiteral("pipe.ini"));
            // Nobody opens the other end of this pipe, so an ordinary open for reading would wait
            // forever and the test would hang rather than fail.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (path == QStringLiteral("<folder>")) {
            // The folder's name ends in ".ini" like a design file's, so it is not the name that
            // gives it away.
            path = fx.dir.filePath(QStringLiteral("ordner.ini"));
            QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("ordner.ini")));
        }
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&fx.f(), &enter);
        QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&fx.f(), &drop);
        // One message for the drop, and its first line is the same in all three rows. The reason
        // after it is left open here, and no design file may have come into being.
        QCOMPARE(fx.dialogs.plains.size(), 1);
        QVERIFY2(fx.dialogs.plains[0].startsWith(QStringLiteral("Die Datei kann nicht gelesen werden:\r\n")), qPrintable(fx.dialogs.plains[0]));
        QVERIFY(!QFile::exists(fx.iniPath()));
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
        // C belongs to another cushion count and must not be printed: all of "zwei Banden" are two
        // pages, not three.
        fx.writeIni("[zwei Banden]\r\nA=" + WorkedRecord.toLatin1() + "\r\nB=" + WorkedRecord.toLatin1() + "\r\n\r\n[eine Bande]\r\nC="
                    + TwoGroups.toLatin1() + "\r\n");
        const QString pdf = fx.dir.filePath(QStringLiteral("blaetter.pdf"));
        printInto(f, pdf);
        showActive(f);
        // With no cushion count chosen there is nothing to print. The user is told so, and no PDF
        // is made although the dialog would have agreed.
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

    // Ctrl+P names a design too long to be read: printed with the others, or, chosen alone, instead
    // of printing.
    void printingNamesTooLongDesigns_data()
    {
        QTest::addColumn<int>("row"); // -1: none chosen, all of the count
        QTest::addColumn<int>("pages");
        QTest::newRow("all of the count") << -1 << 1;
        QTest::newRow("the long design chosen") << 1 << 0;
    }
    void printingNamesTooLongDesigns()
    {
        QFETCH(int, row);
        QFETCH(int, pages);
        Fixture fx;
        Form1 &f = fx.f();
        // 64 * 1024 is a value of 65,536 characters, too long to be read as a record. The name is
        // still listed, which is why it can be chosen at all.
        fx.writeIni("[zwei Banden]\r\nA=" + WorkedRecord.toLatin1() + "\r\nLang=" + QByteArray(64 * 1024, 'x') + "\r\n");
        const QString pdf = fx.dir.filePath(QStringLiteral("blaetter.pdf"));
        printInto(f, pdf);
        showActive(f);
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        QCOMPARE(f.lstDesign->count(), 2);
        if (row >= 0)
            f.lstDesign->setCurrentRow(row);
        ctrl(f.lstDesign, Qt::Key_P);
        // The same notice is due in both rows, and only once. What differs is the PDF: with all of
        // the count chosen A still gets its page, with "Lang" alone no file is made.
        QCOMPARE(fx.dialogs.notices, QStringList{QStringLiteral("„Lang“ (zwei Banden): zu lang, übersprungen")});
        QCOMPARE(QFile::exists(pdf), pages > 0);
        if (pages > 0) {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QRegularExpressionMatch count =
                QRegularExpression(QStringLiteral("/Count (\\d+)")).match(QString::fromLatin1(file.readAll()));
            QCOMPARE(count.captured(1).toInt(), pages);
        }
    }

    // Ctrl+E saves what the table shows, pixel for pixel, under the design's name.
    void exportedPictureIsTheTable()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\n");
        QString suggested;
        const QString path = fx.dir.filePath(QStringLiteral("tisch.png"));
        // Returning only a path means a picture without caption; captionNamesTheShownDesign
        // returns a PictureChoice with true to get one.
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
        // Both sides are brought to the same pixel format first, since the image read from the PNG
        // and the one grabbed from the widget need not share one, and the comparison is meant for
        // the pixels.
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), f.table->grab().toImage().convertToFormat(QImage::Format_RGB32));
        // The point halfway between (158, 408) and (302, 300), that is (230, 354). Two empty
        // tables would also be equal to each other, so this pixel proves that the design was
        // drawn.
        QCOMPARE(saved.pixelColor((158 + 302) / 2, (408 + 300) / 2), QColor(Qt::red)); // the design's path
    }

    // The caption names the design the table shows, not the name the list has selected since:
    // another name clicked leaves the table as it was, a cleared table shows no design.
    void captionNamesTheShownDesign_data()
    {
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("caption");
        QTest::newRow("another name clicked") << false << QStringLiteral("Test1");
        QTest::newRow("table cleared") << true << QString();
    }
    // Both designs hold the same record, so the table and the description cannot tell them apart.
    // Only the name in the caption shows which one was taken.
    void captionNamesTheShownDesign()
    {
        QFETCH(bool, cleared);
        QFETCH(QString, caption);
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\nTest2=" + WorkedRecord.toLatin1() + "\r\n");
        const QString path = fx.dir.filePath(QStringLiteral("tisch.png"));
        f.services().askImagePath = [&](const QString &) { return Services::PictureChoice(path, true); };
        showActive(f);
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.lstDesign->setCurrentRow(0);
        f.lstDesign_DblClick();
        if (cleared)
            f.cmdClearDes_Click();
        // The row is changed and the click handler called, but without a double click: the list
        // now stands on Test2 while the table keeps what it had.
        f.lstDesign->setCurrentRow(1);
        f.lstDesign_Click();
        ctrl(f.lstDesign, Qt::Key_E);
        const QImage shown = f.table->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The description is read from the box at this moment, as the export takes what the box
        // shows; only the name is tied to the table.
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
                 captionedPicture(shown, caption, f.txtDesignInfo->toPlainText()).convertToFormat(QImage::Format_RGB32));
    }

    // Ctrl+E with the caption chosen: the table as shown, and under it the name and what the
    // description box shows; the sheets printed four a page make one page of two designs.
    void captionedPictureAndFourAPage()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\nTest2=" + WorkedRecord.toLatin1() + "\r\n");
        const QString path = fx.dir.filePath(QStringLiteral("tisch.png"));
        f.services().askImagePath = [&](const QString &) { return Services::PictureChoice(path, true); };
        const QString pdf = fx.dir.filePath(QStringLiteral("blaetter.pdf"));
        printInto(f, pdf, 4);
        showActive(f);
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.lstDesign->setCurrentRow(0);
        f.lstDesign_DblClick();
        ctrl(f.lstDesign, Qt::Key_E);
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        const QImage shown = f.table->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.width(), shown.width());
        // The caption is added below and makes the picture higher, not wider.
        QVERIFY(saved.height() > shown.height() + 20);
        // The upper part is compared by itself, so the table has to be untouched by the caption
        // regardless of what captionedPicture makes of the rest.
        QCOMPARE(saved.copy(0, 0, shown.width(), shown.height()), shown);
        QCOMPARE(saved, captionedPicture(shown, QStringLiteral("Test1"), QStringLiteral("Test")));

        // With no row selected Ctrl+P takes all designs of the count: two designs at four a page
        // fill one page.
        f.lstDesign->setCurrentRow(-1);
        ctrl(f.lstDesign, Qt::Key_P);
        const QRegularExpressionMatch count =
            QRegularExpression(QStringLiteral("/Count (\\d+)")).match(QString::fromLatin1(readFile(pdf)));
        QVERIFY(count.hasMatch());
        QCOMPARE(count.captured(1).toInt(), 1);
        QCOMPARE(fx.dialogs.total(), 0);
    }

    // Ctrl+P of many designs shows how far it has come, and its cancel button stops the run:
    // the older PDF stays as it was and nobody is told of an error.
    void manySheetsCanBeStopped()
    {
        Fixture fx;
        Form1 &f = fx.f();
        QByteArray ini = "[zwei Banden]\r\n";
        // D0 to D249, one a page, give the 250 pages named in the labels; far more than are
        // printed before the test cancels.
        for (int i = 0; i < 250; ++i)
            ini += "D" + QByteArray::number(i) + "=" + WorkedRecord.toLatin1() + "\r\n";
        fx.writeIni(ini);
        const QString pdf = fx.dir.filePath(QStringLiteral("blaetter.pdf"));
        const QByteArray old = "%PDF-1.4 an older sheet";
        writeFile(pdf, old);
        printInto(f, pdf);
        QStringList seen;
        QTimer watch; // answers while the run lets the window answer
        // The lambda runs inside the ctrl() call below, whenever the print run lets events
        // through. Before the run starts and once it has been cancelled it returns at once, so
        // nothing is noted for those times.
        connect(&watch, &QTimer::timeout, &f, [&] {
            auto *progress = f.findChild<QProgressDialog *>(QStringLiteral("druckFortschritt"));
            if (!progress || !progress->isVisible() || progress->wasCanceled())
                return;
            // The timer can fire several times during one page, so a label is noted only when it
            // has changed.
            if (seen.isEmpty() || seen.last() != progress->labelText())
                seen.append(progress->labelText());
            // Comes after the label was noted, so the page at which the run is stopped is the last
            // one in seen.
            if (progress->value() >= 3)
                progress->cancel();
        });
        watch.start(0);
        showActive(f);
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.lstDesign->setCurrentRow(-1);
        ctrl(f.lstDesign, Qt::Key_P);
        watch.stop();
        // Besides the wording this shows that the run really stopped: after the cancel at page 3
        // no further label came up.
        QCOMPARE(seen, (QStringList{QStringLiteral("Seite 2 von 250"), QStringLiteral("Seite 3 von 250")}));
        // The PDF that was there is untouched although the run had begun, so the pages may not go
        // straight into the target file.
        QCOMPARE(readFile(pdf), old);
        // Hidden files are listed too, because a half-finished copy might have a name starting
        // with a dot. Only the older PDF may remain.
        QCOMPARE(QDir(fx.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("blaetter")).size(), 1);
        QCOMPARE(fx.dialogs.total(), 0);
        QVERIFY(!f.findChild<QProgressDialog *>(QStringLiteral("druckFortschritt")));
    }

    // Ctrl+E never writes over the design file or a file that is no picture; a picture is
    // replaced whole.
    void exportWritesOnlyWhereMeant_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("before"); // "-": nothing there
        QTest::addColumn<QString>("refusal");   // part of the reason given; "" when it is written
        const QString designFile = QStringLiteral("ist die Design-Datei");
        QTest::newRow("a new picture") << "tisch.png" << QByteArray("-") << QString();
        // Only the eight-byte PNG signature is genuine, with "alt" after it. Beginning like a PNG
        // is enough to count as a picture that may be replaced.
        QTest::newRow("an older picture") << "tisch.png" << QByteArray("\x89PNG\r\n\x1a\nalt") << QString();
        QTest::newRow("the design file") << "Karomat.ini" << QByteArray("<ini>") << designFile;
        // A hard link is the same file under another name, so comparing paths would not find out
        // that it is the design file; the files themselves have to be compared.
        QTest::newRow("the design file under a second name") << "zweitname.png" << QByteArray("<hard link>") << designFile;
        // Nothing in it to tell it from an empty picture: only being the design file refuses it.
        QTest::newRow("the empty design file under a second name") << "zweitname.png" << QByteArray("<hard link, empty>") << designFile;
        // The name ends in ".png", but the content decides: it does not begin like a PNG, so it is
        // kept.
        QTest::newRow("a text") << "notizen.png" << QByteArray("Notizen") << QStringLiteral("kein PNG-Bild");
        QTest::newRow("a folder that is not there") << "fehlt/tisch.png" << QByteArray("-") << QStringLiteral("nicht vorhanden");
    }
    void exportWritesOnlyWhereMeant()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, before);
        QFETCH(QString, refusal);
        const bool written = refusal.isEmpty();
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni(before == "<hard link, empty>" ? QByteArray() : "[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\n");
        const QString path = fx.dir.filePath(name);
        // The link needs an existing target, so it is made after writeIni. For "-" and "<ini>"
        // nothing is prepared: the path is then free, or is the design file just written.
        if (before.startsWith("<hard link"))
            QCOMPARE(::link(QFile::encodeName(fx.iniPath()).constData(), QFile::encodeName(path).constData()), 0);
        else if (before != "-" && before != "<ini>")
            writeFile(path, before);
        // What the file holds before the export, to be compared after a refusal. With a hard link
        // this is the content of the design file itself.
        const QByteArray old = readFile(path);
        f.services().askImagePath = [&](const QString &) { return path; };
        f.ExportTable();
        if (written) {
            QVERIFY(fx.dialogs.plains.isEmpty());
            QCOMPARE(QImage(path).size(), QSize(TableWidth, TableHeight));
        } else {
            QCOMPARE(fx.dialogs.plains.size(), 1);
            QVERIFY(fx.dialogs.plains[0].startsWith(QStringLiteral("Das Bild konnte nicht gespeichert werden:\r\n")));
            QVERIFY2(fx.dialogs.plains[0].contains(refusal), qPrintable(fx.dialogs.plains[0]));
            QCOMPARE(readFile(path), old);
        }
        // Nothing else is left beside them: no half-written copy.
        const int there = 1 + int(QFileInfo::exists(path) && name != QStringLiteral("Karomat.ini"));
        QCOMPARE(QDir(fx.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), there);
    }
};

// Makes the main function with a QApplication, which the widgets, the focus and the clipboard
// need. The moc output is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
