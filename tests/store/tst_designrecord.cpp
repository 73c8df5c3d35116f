/*
 * Checks the one-line record of a design in both directions: pieces and lanes written as text, and
 * text read back into fields that may stay unread. The worked example ties the two together, as
 * the same coordinates are built into WorkedRecord and parsed out of it again. The helpers flatten
 * a parsed design into plain lists of numbers, so that a data row can state the whole expected
 * result, gaps included. Further tests cover single numbers, which depend on the locale, and
 * changes to the description.
 */
#include "store/designrecord.h"
#include "support/worked.h"

#include <QTest>
#include <cmath>

using namespace karomat;
using karomat::test::WorkedRecord;

namespace {
// Named outright so that the decimal comma does not depend on the settings of the machine that
// runs the tests.
const QLocale German(QLocale::German, QLocale::Germany);

// The pieces where the table puts them at the start: the three balls, then the five pins.
const PiecePlaces Home = {QPointF(2, 490), QPointF(2, 510), QPointF(2, 530), QPointF(4, 565), QPointF(4, 565),
                          QPointF(4, 565), QPointF(4, 565), QPointF(4, 565)};

// The points are x and y, but a record holds y first: the ball at {150, 400} is written as
// 400|150. The five pins stay where Home has them.
PiecePlaces workedPieces()
{
    PiecePlaces p = Home;
    p[0] = {150, 400};
    p[1] = {230, 180};
    p[2] = {90, 120};
    return p;
}
// Each lane is a start and an end, and begins where the one before ended: the first ends at 302,
// 300 and the second starts there. Unlike the pieces, lanes are written in the order they stand
// here.
Lanes workedLanes()
{
    Lanes l;
    l[0] = {158, 408, 302, 300};
    l[1] = {302, 300, 42, 120};
    l[2] = {42, 120, 237, 187};
    return l;
}
using Fields = QList<float>; // -1000 marks a field that stays unread
// Puts the fields of the lines one after the other, 20 in all, with four to a line. A gap keeps
// its place, so a missing field cannot shift the ones behind it.
Fields linesOf(const LoadedDesign &d)
{
    Fields out;
    for (const auto &line : d.lineFields)
        for (const auto &f : line)
            out << f.value_or(-1000);
    return out;
}
Fields piecesOf(const LoadedDesign &d)
{
    Fields out;
    for (const auto &f : d.pieceFields)
        out << f.value_or(-1000);
    return out;
}
Fields unreadLines(int from = 0)
{
    // The number of fields already listed is taken off the 20, so unreadLines(12) gives the last
    // 8. The round brackets matter: braces would make a list of two numbers.
    return Fields(20 - from, -1000);
}
} // namespace

class TestDesignRecord : public QObject {
    Q_OBJECT
private slots:
    void workedExampleWrites()
    {
        const QString head = buildDesignRecord(workedPieces(), workedLanes(), 3, German);
        // The blanks around the description are trimmed when a record is first completed, so this
        // gives (Test).
        QCOMPARE(withDescription(head, QStringLiteral("  Test ")), WorkedRecord);
        // With a count of 0 the lanes passed in are ignored and the record ends after the pieces.
        QCOMPARE(buildDesignRecord(Home, workedLanes(), 0, German),
                 QStringLiteral("{490|2|510|2|530|2|565|4|565|4|565|4|565|4|565|4}"));
    }

    void workedExampleReads()
    {
        // The cushion text decides how many lines are read, one more than it names: zwei Banden
        // gives three lines and so 12 fields.
        const LoadedDesign d = parseDesignRecord(WorkedRecord, QStringLiteral("zwei Banden"), German);
        QCOMPARE(linesOf(d), Fields({158, 408, 302, 300, 302, 300, 42, 120, 42, 120, 237, 187}) + unreadLines(12));
        QCOMPARE(piecesOf(d), Fields({400, 150, 180, 230, 120, 90, 565, 4, 565, 4, 565, 4, 565, 4, 565, 4}));
        QCOMPARE(d.description, QStringLiteral("Test"));
    }

    void numbers_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        QTest::newRow("whole") << 565.0f << "565" << "565";
        QTest::newRow("zero") << 0.0f << "0" << "0";
        QTest::newRow("negative") << -100.0f << "-100" << "-100";
        QTest::newRow("fraction") << 150.5f << "150,5" << "150.5";
        QTest::newRow("seven digits") << 1.0f / 3.0f << "0,3333333" << "0.3333333";
        QTest::newRow("no group separator") << 12345.25f << "12345,25" << "12345.25";
    }
    void numbers()
    {
        QFETCH(float, value);
        QFETCH(QString, german);
        QFETCH(QString, english);
        QCOMPARE(formatCoordinate(value, German), german);
        QCOMPARE(formatCoordinate(value, QLocale::c()), english);
        // Reading gives a double, which is narrowed before comparing. QCOMPARE allows floats a
        // small relative difference, so seven digits are enough for a third.
        QCOMPARE(float(*parseNumber(german, German)), value);
    }

    // The quick way through whole numbers gives exactly what the locale's own reading gives,
    // field for field, in locales with other signs, separators and digits.
    void numbersAsTheLocaleReadsThem_data()
    {
        QTest::addColumn<QString>("field");
        // The fields probe signs, blanks, separators and lengths around the range of an int. In
        // the one with U+2212, the minus sign many locales use, the escape takes four digits and
        // the 4 after it is the number.
        for (const char *field : {"565", "-4", "12,5", "12.5", "1.000", " 7", "7 ", "", "abc", "1e3", "+5", "007", "-0",
                                  "-", "--4", "4-", "123456789", "1234567890", "99999999999", "\u0665\u0666\u0665",
                                  "\u22124", "1 000"})
            QTest::newRow(field) << QString::fromUtf8(field); // "\u0665..." are Arabic-Indic digits
    }
    void numbersAsTheLocaleReadsThem()
    {
        QFETCH(QString, field);
        for (const char *name : {"de_DE", "en_US", "C", "sv_SE", "fr_CH", "ar_EG", "fa_IR", "hi_IN"}) {
            const QLocale locale(QString::fromLatin1(name));
            bool ok = false;
            const double expected = locale.toDouble(field, &ok);
            // The locale's own answer is narrowed in two ways: infinite values and fields of
            // nothing but blanks must be refused whatever the locale says.
            const bool read = ok && std::isfinite(expected) && !field.trimmed().isEmpty();
            // Twice: the second time the locale is known.
            for (int round = 0; round < 2; ++round) {
                const std::optional<double> got = parseNumber(field, locale);
                QVERIFY2(got.has_value() == read, name);
                // Zero and minus zero compare as equal, so the sign is checked on its own; -0 must
                // keep it.
                if (read)
                    QVERIFY2(*got == expected && std::signbit(*got) == std::signbit(expected), name);
            }
        }
    }

    void reading_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cushions");
        QTest::addColumn<Fields>("lines");
        QTest::addColumn<Fields>("pieces");
        QTest::addColumn<QString>("description");
        const Fields workedPieceFields{400, 150, 180, 230, 120, 90, 565, 4, 565, 4, 565, 4, 565, 4, 565, 4};
        const QString P = QStringLiteral("{1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}");
        const Fields pieceFields{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        QTest::newRow("no record") << "" << "zwei Banden" << unreadLines() << Fields(16, -1000) << "";
        // With no closing brace the lines are read from the very start. The first field is then
        // {400, which is no number, while 150, 1 and 2 are read.
        QTest::newRow("record without }: pieces stay home, the first field is no number")
            << "{400|150|1|2;(x)" << "eine Bande" << Fields{-1000, 150, 1, 2} + unreadLines(4) << Fields(16, -1000) << "x";
        QTest::newRow("empty field skips one coordinate")
            << P + "5||7|8;(d)" << "eine Bande" << Fields{5, -1000, 7, 8} + unreadLines(4) << pieceFields << "d";
        QTest::newRow("surplus groups ignored, description found")
            << P + "1|2|3|4;5|6|7|8;9|10|11|12;(more)" << "eine Bande"
            << Fields{1, 2, 3, 4, 5, 6, 7, 8} + unreadLines(8) << pieceFields << "more";
        QTest::newRow("count 0 record") << P + "(only pieces)" << "zwei Banden" << unreadLines() << pieceFields
                                        << "only pieces";
        QTest::newRow("empty description") << P + "()" << "eine Bande" << unreadLines() << pieceFields << "";
        QTest::newRow(") inside a description") << P + "(a)b)" << "eine Bande" << unreadLines() << pieceFields << "a";
        QTest::newRow("another cushion text sets no line")
            << WorkedRecord << "Zwei Banden" << unreadLines() << workedPieceFields << "Test";
        // This count would allow five lines, but the record holds two. The other 12 fields stay
        // unread, and the bracket of the description is not taken for a number.
        QTest::newRow("short record: the scan stops at the missing terminator")
            << P + "1|2|3|4;5|6|7|8;(short)" << "vier Banden" << Fields{1, 2, 3, 4, 5, 6, 7, 8} + unreadLines(8)
            << pieceFields << "short";
        // The 1 ends at its separator and is read. The 2 ends at the brace where a separator is
        // due, so it stays unread like the rest.
        QTest::newRow("short pieces block: read up to the missing terminator")
            << "{1|2}(p)" << "eine Bande" << unreadLines() << Fields{1} + Fields(15, -1000) << "p";
        // Line fields are rounded to whole numbers and a half goes to the even side: 0,5 gives 0,
        // while 1,5 and 2,5 both give 2, and -3,5 gives -4.
        QTest::newRow("halves go to the even neighbour, pieces keep fractions")
            << "{2,5|3,5|3|4|5|6|7|8|9|10|11|12|13|14|15|16,25}0,5|1,5|2,5|-3,5;(r)" << "eine Bande"
            << Fields{0, 2, 2, -4} + unreadLines(4)
            << Fields{2.5f, 3.5f, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16.25f} << "r";
        // 1e300 is beyond the range of a float. 1e30 would fit into one, but as a line field it
        // stays unread as well. The fields after a bad one are still read.
        QTest::newRow("not a number, absurd values")
            << "{a|1e300|3|4|5|6|7|8|9|10|11|12|13|14|15|}x|1e30|3|4;(n)" << "eine Bande"
            << Fields{-1000, -1000, 3, 4} + unreadLines(4)
            << Fields{-1000, -1000, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1000} << "n";
        QTest::newRow("cut record loses its description")
            << P + "1|2|3|4;5|6|7|8;(long" << "eine Bande" << Fields{1, 2, 3, 4, 5, 6, 7, 8} + unreadLines(8)
            << pieceFields << "";
    }
    void reading()
    {
        QFETCH(QString, value);
        QFETCH(QString, cushions);
        QFETCH(Fields, lines);
        QFETCH(Fields, pieces);
        QFETCH(QString, description);
        const LoadedDesign d = parseDesignRecord(value, cushions, German);
        QCOMPARE(linesOf(d), lines);
        QCOMPARE(piecesOf(d), pieces);
        QCOMPARE(d.description, description);
    }

    void descriptionChange()
    {
        QCOMPARE(*redescribed(WorkedRecord, QStringLiteral(" neu ")), WorkedRecord.left(WorkedRecord.indexOf('(')) + QStringLiteral("( neu )"));
        QCOMPARE(*redescribed(QStringLiteral("(alt)"), QStringLiteral("x")), QStringLiteral("(x)"));
        // Without an opening bracket there is no description to replace, so the result is empty
        // and not a record with one added.
        QVERIFY(!redescribed(QString(), QStringLiteral("x")));
        QVERIFY(!redescribed(QStringLiteral("{1}2|3|4|5;"), QStringLiteral("x")));
        // A carriage return with its line feed becomes one blank, not two. Brackets, the equals
        // sign and the bar have a meaning in the file or the record, so they are dropped.
        QCOMPARE(cleanDescription(QStringLiteral("a\r\nb\nc[x](y)=|z")), QStringLiteral("a b cxyz"));
        QCOMPARE(cleanDescription(QString(200, QLatin1Char('k'))).size(), 150);
    }
};

QTEST_GUILESS_MAIN(TestDesignRecord)
#include "tst_designrecord.moc"
