// The design file's workflows without a window: the merge plan, the designs for sheets, copying
// and describing anew.
#include "store/designlibrary.h"
#include "store/listorder.h"
#include "support/files.h"
#include "support/worked.h"

#include <QDir>
#include <QTemporaryDir>
#include <QCollator>
#include <QTest>
#include <sys/stat.h>

using namespace karomat;
using namespace karomat::test;

namespace {
const QString Zwei = QStringLiteral("zwei Banden");

// Swaps the description in the worked record and leaves its numbers alone. It relies on the record
// holding the text (Test); without that the record would come back unchanged and the rows built
// from it would test nothing new.
QString withDescription(const QString &text) { return QString(WorkedRecord).replace(QStringLiteral("(Test)"), QLatin1Char('(') + text + QLatin1Char(')')); }
} // namespace

// Each test that needs a design file writes one into a QTemporaryDir of its own. The directory
// goes away when the test function returns, so data rows cannot see each other's writes and may
// run alone or in any order.
class TestDesignLibrary : public QObject {
    Q_OBJECT
private slots:
    // The list's order: German alphabetical, case aside; names equal but for case keep the
    // file's order.
    void listOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("umlauts among their letters") << QStringList{"zebra", "Ärger", "Abend", "bogen", "Öl", "Ober"}
                                                     << QStringList{"Abend", "Ärger", "bogen", "Ober", "Öl", "zebra"};
        // ABC, abc and Abc compare as equal, so they must come out in the order they went in. A
        // sort that is not stable could pass the other rows and fail here.
        QTest::newRow("case aside, file order kept") << QStringList{"b", "ABC", "abc", "Abc", "a"}
                                                     << QStringList{"a", "ABC", "abc", "Abc", "b"};
        // ß is ordered as ss, so Stoß counts as Stoss and falls between Stos and Stoz.
        QTest::newRow("sharp s") << QStringList{"Stoz", "Stoß", "Stos"} << QStringList{"Stos", "Stoß", "Stoz"};
        // Digits are compared one by one and not as a number: B10 stands before B2 because 1 comes
        // before 2.
        QTest::newRow("digits before letters") << QStringList{"B2", "B10", "Ba", "B1"} << QStringList{"B1", "B10", "B2", "Ba"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void listOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, listed);
        QCOMPARE(inListOrder(names), listed);
    }

    // Plain names are sorted without the collator; the order is still exactly the collator's,
    // among plain names and mixed with names of umlauts, punctuation and other letters; a long
    // list, ordered in two halves and merged, too.
    void listOrderIsTheCollators_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("3,000 names") << 3000;
        QTest::newRow("30,000 names") << 30000;
    }
    void listOrderIsTheCollators()
    {
        QFETCH(int, count);
        // Mixes what the quick way can take with what needs the collator: umlauts, ß, punctuation,
        // a blank, accented letters, and signs such as { and ~ that stand after the letters in
        // ASCII.
        const QStringList alphabet = {"a", "B", "z", "Z", "0", "9", "ä", "Ä", "ö", "Ö", "ü", "Ü", "ß", "s", "S", "u", "_", "-", ".", " ", "é", "Ł", "{", "~"};
        // ß is ss with a mark of its own; an umlaut is its letter with a mark.
        QStringList names = {QString(), "a", "A", "SÖßu", "SÖSSÜ", "Maße", "Masse", "Mäße", "masse", "Mässe", "uß", "üss"};
        // The fixed start value gives the same names on every run, so a failing comparison can be
        // repeated. The type is unsigned because the multiplication below is meant to wrap around
        // at 32 bits.
        quint32 seed = 12345;
        for (int i = 0; i < count; ++i) {
            QString name;
            // Gives 1 to 6 characters. The first name has 4, since 12345 % 6 is 3.
            const int length = 1 + int(seed % 6);
            for (int c = 0; c < length; ++c) {
                seed = seed * 1103515245u + 12345u;
                // Mostly plain letters and digits, as in a club's file.
                const int pick = int((seed >> 16) % quint32(26 + alphabet.size()));
                // The alphabet has 24 entries, so pick runs from 0 to 49: 0 to 25 give the letters
                // a to z, and 26 to 49 give the entries 0 to 23. The pick comes from the upper
                // half of the seed because the low bits of such a generator repeat after a few
                // steps.
                name += pick < 26 ? QChar(u'a' + pick % 26) : alphabet[pick - 26];
                // Raises the whole name so far, not just the new character, so lower case can
                // still follow. An ß already in the name turns into SS, which makes the name
                // longer than the length drawn above.
                if (pick % 3 == 0)
                    name = name.toUpper();
            }
            names << name;
        }
        // This is the reference for the order: a German collator that ignores case. It has to be
        // set up as inListOrder expects, or the two lists differ for reasons that have nothing to
        // do with the sorting.
        QCollator collator(QLocale(QLocale::German, QLocale::Germany));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QStringList expected = names;
        // Many names here compare as equal, such as Masse and masse. A stable sort leaves them in
        // the order of the input, which is what the list promises; std::sort could swap them and
        // make the expected list arbitrary.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        QCOMPARE(inListOrder(names), expected);
    }

    // What a paste would do, decided before any question is asked: rows of text against a file
    // that holds "Alt" under "zwei Banden".
    void mergePlan_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outcome");   // Ready, TooLarge, NothingValid
        QTest::addColumn<QStringList>("designs"); // names to write, in order
        // One answer for each name in designs, at the same position: whether the file already
        // holds that design.
        QTest::addColumn<QList<bool>>("present");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<int>("damaged");
        QTest::addColumn<int>("refused");
        const QString n20(20, QLatin1Char('n'));
        const QString head = QStringLiteral("[zwei Banden]\n");
        QTest::newRow("a new name") << head + QStringLiteral("Neu=") + WorkedRecord << "Ready" << QStringList{"Neu"}
                                    << QList<bool>{false} << 0 << 0 << 0;
        QTest::newRow("a name the file holds, other case") << head + QStringLiteral("alt=") + WorkedRecord << "Ready"
                                                           << QStringList{"alt"} << QList<bool>{true} << 0 << 0 << 0;
        // A design is known by its count and its name together, so Alt under drei Banden does not
        // clash with the Alt that the file holds under zwei Banden.
        QTest::newRow("the same name under another count")
            << QStringLiteral("[drei Banden]\nAlt={1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}1|2|3|4;5|6|7|8;1|2|3|4;5|6|7|8;()")
            << "Ready" << QStringList{"Alt"} << QList<bool>{false} << 0 << 0 << 0;
        QTest::newRow("name of 20") << head + n20 + QLatin1Char('=') + WorkedRecord << "Ready" << QStringList{n20}
                                    << QList<bool>{false} << 0 << 0 << 0;
        // A name of 20 characters is the longest that passes. One more and the line counts as
        // damaged, and as it was the sole design, nothing valid is left.
        QTest::newRow("name of 21") << head + n20 + QStringLiteral("x=") + WorkedRecord << "NothingValid" << QStringList{}
                                    << QList<bool>{} << 0 << 1 << 0;
        QTest::newRow("description of 150") << head + QStringLiteral("D=") + withDescription(QString(150, QLatin1Char('d')))
                                            << "Ready" << QStringList{"D"} << QList<bool>{false} << 0 << 0 << 0;
        // The description has a limit too: 150 characters pass in the row above, and 151 make the
        // line count as damaged. It is not cut to fit.
        QTest::newRow("description of 151") << head + QStringLiteral("D=") + withDescription(QString(151, QLatin1Char('d')))
                                            << "NothingValid" << QStringList{} << QList<bool>{} << 0 << 1 << 0;
        // Names equal but for case are one design. The first line is the one planned, with its own
        // spelling, and the second is kept as a repeat to be asked about.
        QTest::newRow("a name twice") << head + QStringLiteral("Zwei=") + WorkedRecord + QStringLiteral("\nzwei=") + WorkedRecord
                                      << "Ready" << QStringList{"Zwei"} << QList<bool>{false} << 1 << 0 << 0;
        // A name that the file's code page cannot hold is counted as refused and not as damaged,
        // since its record is sound. The letter is not replaced by a similar one, or Ł1 would fall
        // together with L1.
        QTest::newRow("a name the code page lacks") << head + QStringLiteral("Ł1=") + WorkedRecord + QStringLiteral("\nL1=") + WorkedRecord
                                                    << "Ready" << QStringList{"L1"} << QList<bool>{false} << 0 << 0 << 1;
        // Lines of plain text such as the greeting are passed over without being counted. Kaputt
        // has the form of a design but a broken record, so it is the one damaged line.
        QTest::newRow("greeting and damage around")
            << QStringLiteral("Hallo!\n") + head + QStringLiteral("Gut=") + WorkedRecord + QStringLiteral("\nKaputt={1|2}()\nGruß")
            << "Ready" << QStringList{"Gut"} << QList<bool>{false} << 0 << 1 << 0;
        // The blanks alone come to 5 << 20, that is 5,242,880 characters. The size decides before
        // the content does: the valid design A in front is not planned, and nothing is counted.
        QTest::newRow("too large") << head + QStringLiteral("A=") + WorkedRecord + QString(5 << 20, QLatin1Char(' ')) << "TooLarge"
                                   << QStringList{} << QList<bool>{} << 0 << 0 << 0;
        QTest::newRow("nothing") << QStringLiteral("Hallo") << "NothingValid" << QStringList{} << QList<bool>{} << 0 << 0 << 0;
    }
    void mergePlan()
    {
        QFETCH(QString, text);
        QFETCH(QString, outcome);
        QFETCH(QStringList, designs);
        QFETCH(QList<bool>, present);
        QFETCH(int, repeats);
        QFETCH(int, damaged);
        QFETCH(int, refused);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Karomat.ini"));
        writeFile(path, "[zwei Banden]\r\nAlt=" + WorkedRecord.toLatin1() + "\r\n");
        // The bytes are kept so that the last check can tell whether planning touched the file at
        // all.
        const QByteArray before = readFile(path);
        const MergePlan plan = DesignLibrary(path).planMerge(text);
        // Indexed by the number of the outcome, so the names must stand in the order of
        // MergePlan::Outcome. With names, a failing row shows a word and not a number.
        const char *outcomes[] = {"Ready", "TooLarge", "NothingValid", "Unreadable"};
        QCOMPARE(QString::fromLatin1(outcomes[int(plan.outcome)]), outcome);
        QStringList names;
        for (const IncomingDesign &d : plan.designs)
            names << d.name;
        QCOMPARE(names, designs);
        QCOMPARE(plan.present, present);
        QCOMPARE(plan.repeats.size(), repeats);
        QCOMPARE(plan.incoming.damaged, damaged);
        QCOMPARE(plan.refused.size(), refused);
        QCOMPARE(readFile(path), before); // planning writes nothing
    }

    // The plan with the player's answers: which line of a repeated name and which designs the
    // file holds are written, what is counted as skipped, and what the summary says.
    void mergeChoice_data()
    {
        QTest::addColumn<QList<bool>>("takeLater"); // answers, in the order asked
        QTest::addColumn<QList<bool>>("replace");
        QTest::addColumn<QStringList>("written");   // name=description
        QTest::addColumn<QString>("summary");
        // The text has five valid lines, and each is either written or skipped. Here B and C are
        // written, while the later b and c and the refused Alt make three skipped. The damaged
        // line is counted apart.
        QTest::newRow("earlier lines, nothing replaced")
            << QList<bool>{false, false} << QList<bool>{false}
            << QStringList{"B=b1", "C=c1"} << "2 Designs eingefügt, 3 übersprungen. 1 beschädigte Zeile nicht übernommen.";
        // The later line brings its own spelling along, so b and c are written and not B and C.
        // The two earlier lines are the ones skipped.
        QTest::newRow("later lines, the held one replaced")
            << QList<bool>{true, true} << QList<bool>{true}
            << QStringList{"Alt=neu", "b=b2", "c=c2"} << "3 Designs eingefügt, 2 übersprungen. 1 beschädigte Zeile nicht übernommen.";
        QTest::newRow("one later line") << QList<bool>{false, true} << QList<bool>{true}
                                        << QStringList{"Alt=neu", "B=b1", "c=c2"}
                                        << "3 Designs eingefügt, 2 übersprungen. 1 beschädigte Zeile nicht übernommen.";
    }
    void mergeChoice()
    {
        QFETCH(QList<bool>, takeLater);
        QFETCH(QList<bool>, replace);
        QFETCH(QStringList, written);
        QFETCH(QString, summary);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Karomat.ini"));
        writeFile(path, "[zwei Banden]\r\nAlt=" + WorkedRecord.toLatin1() + "\r\n");
        const QString text = QStringLiteral("[zwei Banden]\nAlt=%1\nB=%2\nC=%3\nb=%4\nKaputt={1|2}()\nc=%5\n")
                                 .arg(withDescription(QStringLiteral("neu")), withDescription(QStringLiteral("b1")),
                                      withDescription(QStringLiteral("c1")), withDescription(QStringLiteral("b2")),
                                      withDescription(QStringLiteral("c2")));
        const MergePlan plan = DesignLibrary(path).planMerge(text);
        QStringList asked;
        // Makes a callback that plays the player: it notes the question and uses up the next
        // answer. It holds the list by reference, so the lists must outlive the call to decide,
        // and what is left in them afterwards shows which answers were not asked for.
        const auto answer = [&asked](QList<bool> &answers) {
            return [&asked, &answers](const QString &question) {
                asked << question;
                // A question too many is answered with no, as takeFirst must not be called on an
                // empty list. It still stands in asked, where the comparison finds it.
                return !answers.isEmpty() && answers.takeFirst();
            };
        };
        const MergePlan::Choice choice = plan.decide(answer(takeLater), answer(replace));
        // Both callbacks write to the same list, so this checks the order across the two kinds:
        // first the repeated names as they come in the text, then the designs the file already
        // holds.
        QCOMPARE(asked, (QStringList{
                            QStringLiteral("Das Design „b“ steht unter „zwei Banden“ mehrmals da.\r\n\r\n"
                                           "Das spätere (Zeile 5) statt des früheren nehmen?"),
                            QStringLiteral("Das Design „c“ steht unter „zwei Banden“ mehrmals da.\r\n\r\n"
                                           "Das spätere (Zeile 7) statt des früheren nehmen?"),
                            QStringLiteral("Das Design „Alt“ gibt es unter „zwei Banden“ schon.\r\n\r\nErsetzen?")}));
        QVERIFY(takeLater.isEmpty() && replace.isEmpty()); // every answer was asked for
        QStringList names;
        for (const ini::Entry &e : choice.write) {
            QCOMPARE(e.section, Zwei);
            // Takes the description out of the record: what follows the last opening bracket, less
            // the closing one. A value ending in (b1) under the key B gives B=b1.
            names << e.key + QLatin1Char('=') + e.value.mid(e.value.lastIndexOf(QLatin1Char('(')) + 1).chopped(1);
        }
        QCOMPARE(names, written);
        QCOMPARE(choice.summary, summary);
    }

    // The design file may be what no one should read: the plan says so instead of hanging.
    void mergePlanOverAFifo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Karomat.ini"));
        // Opening a FIFO for reading normally waits until someone opens it for writing, which
        // nobody does here. A plain open would therefore block this test for good.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const MergePlan plan = DesignLibrary(path).planMerge(QStringLiteral("[zwei Banden]\nA=") + WorkedRecord);
        QCOMPARE(int(plan.outcome), int(MergePlan::Outcome::Unreadable));
        QVERIFY(plan.error.contains(path));
    }

    // The sheets follow the list's order, not the file's; one name gives that design alone.
    void designsForSheets_data()
    {
        // An empty section stands for all counts, and an empty name for all designs of the count.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        // "Lang" is longer than a design line may be: there, marked, to be named as left out.
        QTest::newRow("all counts") << "" << "" << QStringList{"eine Bande/Ärger", "eine Bande/zulu", "zwei Banden/Abc",
                                                               "zwei Banden/Lang (zu lang)", "zwei Banden/Test1"};
        QTest::newRow("one count") << "zwei Banden" << "" << QStringList{"zwei Banden/Abc", "zwei Banden/Lang (zu lang)",
                                                                         "zwei Banden/Test1"};
        QTest::newRow("one design") << "zwei Banden" << "Test1" << QStringList{"zwei Banden/Test1"};
        // The name is found whatever its case, and the design comes back under the name asked for:
        // the file has Lang, the result says lang.
        QTest::newRow("the long design") << "zwei Banden" << "lang" << QStringList{"zwei Banden/lang (zu lang)"};
        QTest::newRow("a name not stored") << "zwei Banden" << "fehlt" << QStringList{};
        QTest::newRow("a count not stored") << "vier Banden" << "" << QStringList{};
    }
    void designsForSheets()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Karomat.ini"));
        // The file is in the wrong order on purpose: Test1 before Abc, zulu before Ärger, and zwei
        // Banden before eine Bande. Lang gets a whole MaxLineBytes of padding on top of its
        // record, so its line is over the limit whatever the limit is. The umlaut is written as
        // the single byte C4, not as UTF-8.
        writeFile(path, "[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\nAbc=" + WorkedRecord.toLatin1() + "\r\nLang="
                            + WorkedRecord.toLatin1() + QByteArray(ini::MaxLineBytes, 'x') + "\r\n\r\n[eine Bande]\r\nzulu={1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}1|2|3|4;5|6|7|8;()\r\n"
                              "\xC4rger={1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}1|2|3|4;5|6|7|8;()\r\n");
        QStringList got;
        for (const StoredDesign &d : DesignLibrary(path).designsFor(section, name)) {
            got << d.section + QLatin1Char('/') + d.name + (d.tooLong ? QStringLiteral(" (zu lang)") : QString());
            // A design that is too long carries no record, and any other design found does, so a
            // caller can tell by either one.
            QCOMPARE(d.record.isEmpty(), d.tooLong);
        }
        QCOMPARE(got, expected);
    }

    // A write hands back its count's names as the file then holds them, in list order, with a
    // club mate's design that came in before it; a write that fails hands back nothing.
    void namesAfterWrite_data()
    {
        // A verb and a name with a blank between them. The section column is the count to be
        // listed afterwards, which need not be the one written to.
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a new design") << "save Älter" << Zwei << QStringList{"Abc", "Älter", "Mate", "Test1"};
        // Replacing a design under another case keeps the spelling in the file: abc is saved, and
        // the list still says Abc.
        QTest::newRow("one replaced") << "save abc" << Zwei << QStringList{"Abc", "Mate", "Test1"};
        QTest::newRow("one deleted") << "remove Test1" << Zwei << QStringList{"Abc", "Mate"};
        QTest::newRow("a paste") << "merge Zebra" << Zwei << QStringList{"Abc", "Mate", "Test1", "Zebra"};
        // The design goes into zwei Banden while the names of eine Bande are asked for, so the new
        // name must not turn up.
        QTest::newRow("another count listed") << "save Älter" << QStringLiteral("eine Bande") << QStringList{"zulu"};
        QTest::newRow("a new count") << "save Neu" << QStringLiteral("vier Banden") << QStringList{"Neu"};
        // Deleting what is not there counts as a failed write, so no names come back although the
        // file could be listed.
        QTest::newRow("nothing to delete") << "remove fehlt" << Zwei << QStringList{};
        QTest::newRow("a write-protected file") << "protected Älter" << Zwei << QStringList{};
    }
    void namesAfterWrite()
    {
        QFETCH(QString, write);
        QFETCH(QString, section);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Karomat.ini"));
        writeFile(path, "[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\nAbc=" + WorkedRecord.toLatin1()
                            + "\r\n\r\n[eine Bande]\r\nzulu={1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}1|2|3|4;5|6|7|8;()\r\n");
        // This object exists before the other save below, so its own write must start from the
        // file as it is by then. If it wrote back an older state, Mate would be lost from the
        // list.
        DesignLibrary library(path);
        // A club mate's save between this window's listing and its write.
        QCOMPARE(DesignLibrary(path).save(Zwei, QStringLiteral("Mate"), WorkedRecord), QString());
        const QString verb = write.section(QLatin1Char(' '), 0, 0);
        const QString name = write.section(QLatin1Char(' '), 1);
        // Just the row with the new count writes to the section it lists. The others write to zwei
        // Banden, whatever they list.
        const QString into = section == QStringLiteral("vier Banden") ? section : Zwei;
        // The caller fills in the count to list, and the write fills in the listing. It starts out
        // empty, which is also how a failed write must leave it.
        modIniFile::NamesAfterWrite after{section, {}};
        QString error;
        // The file is protected after the club mate's save, which has to succeed in this row too.
        if (verb == QStringLiteral("protected"))
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        if (verb == QStringLiteral("save") || verb == QStringLiteral("protected"))
            error = library.save(into, name, WorkedRecord, &after);
        else if (verb == QStringLiteral("remove"))
            error = library.remove(into, name, &after);
        else
            error = library.merge({{into, name, WorkedRecord}}, &after);
        // An empty list of expected names marks the rows whose write must fail, and an empty error
        // text means success. A row that succeeds and leaves no names would not fit this rule.
        QCOMPARE(error.isEmpty(), !expected.isEmpty());
        QCOMPARE(after.listing.fileFound, error.isEmpty());
        QCOMPARE(after.listing.names, expected);
        // The names handed back must match a fresh reading of the file, so a window can show them
        // without reading again.
        if (error.isEmpty())
            QCOMPARE(after.listing.names, inListOrder(library.names(section).names));
    }

    // Copy text and a new description come from what is stored under that count.
    void copyAndDescribeAnew()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Karomat.ini"));
        writeFile(path, "[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\n");
        DesignLibrary library(path);
        // The name is looked up without regard to case and copied as it was asked for, so test1
        // finds Test1 and stands in the text as test1. The text has bare line feeds, unlike the
        // file.
        QCOMPARE(library.copyText(Zwei, QStringLiteral("test1")), QStringLiteral("[zwei Banden]\ntest1=") + WorkedRecord + QLatin1Char('\n'));
        QCOMPARE(library.copyText(QStringLiteral("drei Banden"), QStringLiteral("Test1")), QString());
        // The blanks around the description stay: this call puts the text in as given and does not
        // trim it.
        QCOMPARE(library.withNewDescription(Zwei, QStringLiteral("Test1"), QStringLiteral(" neu ")), withDescription(QStringLiteral(" neu ")));
        QVERIFY(!library.withNewDescription(Zwei, QStringLiteral("fehlt"), QStringLiteral("x")));
        // Saving under a name the file already holds replaces that design. The result can be
        // dereferenced here because Test1 is known to be stored; for a name that is missing it is
        // empty, as the check above shows.
        QCOMPARE(library.save(Zwei, QStringLiteral("Test1"), *library.withNewDescription(Zwei, QStringLiteral("Test1"), QStringLiteral("neu"))),
                 QString());
        QCOMPARE(library.record(Zwei, QStringLiteral("Test1")), withDescription(QStringLiteral("neu")));
        QCOMPARE(library.remove(Zwei, QStringLiteral("Test1")), QString());
        // After the last design is gone the file is still there. No names with fileFound set means
        // an empty count, which callers can tell from a missing file.
        QCOMPARE(library.names(Zwei).names, QStringList{});
        QVERIFY(library.names(Zwei).fileFound);
    }
};

QTEST_MAIN(TestDesignLibrary)
#include "tst_designlibrary.moc"
