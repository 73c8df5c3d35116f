// The cells of the semicolon-separated lines for spreadsheets: what is written reads back as
// the text it was made from, and no cell starts like a formula.
#include "store/csv.h"

#include <QTest>

using namespace karomat;

class TestCsv : public QObject {
    Q_OBJECT

private slots:
    void cellsReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << "Faq" << "Faq";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("a formula") << "=1+1" << "'=1+1";
        QTest::newRow("a plus") << "+49" << "'+49";
        QTest::newRow("a minus") << "-cmd|' /C calc'!A0" << "'-cmd|' /C calc'!A0";
        QTest::newRow("an at") << "@SUMME(1)" << "'@SUMME(1)";
        // A leading apostrophe gets a second one, because csv::textOf takes one off the front
        // again, as it does with '=1+1. An apostrophe further in, as in the next row, is left as
        // it is.
        QTest::newRow("an apostrophe first") << "'Zitat" << "''Zitat";
        QTest::newRow("an apostrophe later") << "Ecke's" << "Ecke's";
        QTest::newRow("a separator") << "A;B" << "\"A;B\"";
        QTest::newRow("quotes") << "\"A\"" << "\"\"\"A\"\"\"";
        // The apostrophe goes on first and the quotes go around it, so a program that unquotes the
        // cell still finds the apostrophe ahead of the equals sign.
        QTest::newRow("a formula with a separator") << "=A;B" << "\"'=A;B\"";
        QTest::newRow("umlauts") << "Übung groß" << "Übung groß";
    }
    void cellsReadBack()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(csv::textCell(text), cell);
        // The neighbours x and y show that the cell keeps to its own field. For A;B the line is
        // x;"A;B";y, which must split into three fields and not four.
        const std::optional<QStringList> fields = csv::splitLine(QStringLiteral("x;") + cell + QStringLiteral(";y"));
        QVERIFY(fields);
        QCOMPARE(fields->size(), 3);
        QCOMPARE(csv::textOf(fields->at(1)), text);
        QCOMPARE(fields->at(2), QStringLiteral("y"));
    }

    // Control characters would reach a terminal: they become blanks.
    void controlCharactersBecomeBlanks()
    {
        QCOMPARE(csv::textCell(QStringLiteral("A\nB\x1b]0;x")), QStringLiteral("\"A B ]0;x\""));
        // A tab in front becomes a blank and still gets the apostrophe.
        QCOMPARE(csv::textCell(QStringLiteral("\tA")), QStringLiteral("' A"));
    }

    void linesThatAreNotCsv_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("fields"); // -1: refused
        QTest::newRow("one empty field") << "" << 1;
        QTest::newRow("empty fields") << ";;" << 3;
        QTest::newRow("a quote not closed") << "\"A;B" << -1;
        QTest::newRow("text after a closing quote") << "\"A\"B;C" << -1;
        QTest::newRow("a quoted empty field") << "\"\";x" << 2;
        // A quote opens a quoted field just at the field's start. Here it is an ordinary
        // character, so the semicolon after it still separates.
        QTest::newRow("a quote inside an unquoted field") << "A\"B;C" << 2;
    }
    void linesThatAreNotCsv()
    {
        QFETCH(QString, line);
        QFETCH(int, fields);
        const std::optional<QStringList> got = csv::splitLine(line);
        QCOMPARE(got ? int(got->size()) : -1, fields);
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
