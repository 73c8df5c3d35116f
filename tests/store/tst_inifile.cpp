/*
 * Checks reading, listing, writing and deleting keys in INI files, down to the exact bytes and
 * error texts. Some tests call the ini:: functions, which take a file's bytes and hand back values
 * or new bytes; others call the functions that take a path, then read the file back and compare
 * it. A slot ending in _data fills a table, and the slot of the same name runs once for each of
 * its rows. The tests share one temporary folder and one path in it, which init() clears before
 * each run, so no test may rely on what another left behind.
 */
#include "store/cp1252.h"

#include <QStringDecoder>
#include "store/designfile.h"
#include "store/inifile.h"
#include "support/files.h"
#include "support/worked.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace modIniFile;
using karomat::test::readFile;
using karomat::test::writeFile;
using karomat::test::WorkedRecord;
using namespace karomat;

namespace {
// The lower-case spelling matters: reading, writing and deleting also match "[Zwei Banden]", but
// ReadDesignNames lists only a header spelled exactly like the name it is given.
const QString Zwei = QStringLiteral("zwei Banden");
const QString Eine = QStringLiteral("eine Bande");

} // namespace

// Qt Test calls the private slots by name: a _data slot before its namesake, and init() before
// each test function and again before each row of its table. A renamed _data slot is no longer
// paired with its test.
class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Set by init() before each run. No file exists there until the test itself writes one, which
    // the tests of an empty folder and of a missing file depend on.
    QString path;

private slots:
    // Many keys in one pass read exactly what reading them one by one reads.
    void readValuesEqualsReadValue_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("keys");
        // The section comes twice, the second time with other case and with blanks inside and
        // outside the brackets, and "a" stands in both copies and in [x] too. One pass over the
        // file must therefore settle the same questions about copies and section ends as a
        // separate search for each key.
        const QByteArray copies = "[zwei Banden]\r\na=1\r\nB=2\r\n[x]\r\na=9\r\n [ ZWEI banden ] \r\nc=3\r\na=4\r\n";
        QTest::newRow("copies of a section") << copies << "zwei Banden" << QStringList{"a", "b", "c", "fehlt"};
        // The same key in two spellings, and one with blanks around it: a pass that ticks off each
        // line for only one asked key would leave the second "a" without its answer.
        QTest::newRow("a key asked twice") << copies << "Zwei Banden" << QStringList{"A", "a", " c "};
        QTest::newRow("another section") << copies << "x" << QStringList{"a", "b"};
        QTest::newRow("no such section") << copies << "drei Banden" << QStringList{"a"};
        QTest::newRow("UTF-8") << QByteArray("[eine Bande]\nSto\xC3\x9F=\xC3\xA4\nSTO\xC3\x9F=2\n") << "eine Bande"
                               << QStringList{"stoß", "Ł"};
        QTest::newRow("Windows-1252") << QByteArray("[eine Bande]\r\nSto\xDF=\xE4\r\n") << "eine Bande" << QStringList{"STOSS", "Stoß"};
        // The first "k" line is over the length limit and a usable one follows. Whatever the
        // single read makes of that pair, the pass for many keys must make of it too.
        QTest::newRow("a damaged line first") << "[s]\r\nk=" + QByteArray(ini::MaxLineBytes + 1, 'x') + "\r\nk=2\r\n" << "s"
                                              << QStringList{"k"};
    }
    void readValuesEqualsReadValue()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QStringList, keys);
        // The answers come in the order of the keys, one for each, with an empty optional for a
        // key that is not found. The size is compared first because a failed QCOMPARE leaves the
        // function, so the loop below never indexes past a short list.
        const QList<std::optional<QString>> many = ini::readValues(file, section, keys);
        QCOMPARE(many.size(), keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(many[i], ini::readValue(file, section, keys[i]));
    }

    // Reading, deleting and the batch writer's index find a name by one rule, whichever way
    // they compare it: case aside in both encodings, byte by byte where the encoding allows.
    void namesMatchByOneRule_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        // A lone byte such as C4 before "R" is not valid UTF-8, so the rows built on this head are
        // read as Windows-1252. Those that stay pure ASCII are read so too.
        const QByteArray cp = "[s]\r\n";
        const QByteArray utf = "[s]\r\n\xC3\xBC=0\r\n"; // a non-ASCII line makes the file UTF-8
        QTest::newRow("1252 capital umlaut, asked small") << cp + "\xC4RGER=1\r\n" << "ärger" << true;
        QTest::newRow("1252 small umlaut, asked capital") << cp + "\xE4rger=1\r\n" << "ÄRGER" << true;
        QTest::newRow("1252 umlaut is no plain letter") << cp + "Arger=1\r\n" << "Ärger" << false;
        // Case folding here goes letter by letter and never changes a name's length, so "Stoß" and
        // "STOSS" are two different keys.
        QTest::newRow("1252 sharp s is not ss") << cp + "Sto\xDF=1\r\n" << "STOSS" << false;
        QTest::newRow("1252 micro sign") << cp + "\xB5m=1\r\n" << "µM" << true;
        QTest::newRow("1252 euro sign") << cp + "\x80x=1\r\n" << "€X" << true;
        QTest::newRow("1252 blanks around the name") << cp + "  abc \t=1\r\n" << " ABC " << true;
        QTest::newRow("1252 longer name") << cp + "abc=1\r\n" << "abcd" << false;
        // A no-break space is no blank: the file keeps it in the name, so the name asked keeps it.
        QTest::newRow("1252 no-break space ends the name") << cp + "\xDC" "bung\xA0=1\r\n" << "Übung\u00A0" << true;
        QTest::newRow("1252 no-break space, another name") << cp + "\xDC" "bung=1\r\n" << "Übung\u00A0" << false;
        // The literal is split because a hex escape takes in all hex digits after it: written in
        // one piece, "\x9CBUNG" would make the B part of the number. The other split literals in
        // these tests that go on with a letter from a to f need it for the same reason.
        QTest::newRow("UTF-8 umlaut both ways") << utf + "\xC3\x9C" "BUNG=1\r\n" << "übung" << true;
        // U+212A takes three bytes in UTF-8 (E2 84 AA) but folds to a plain "k". The name in the
        // file is 8 bytes long and the one asked is 6, so in a UTF-8 file names of different byte
        // length can still match.
        QTest::newRow("UTF-8 Kelvin sign in the file") << utf + "\xE2\x84\xAA" "elvin=1\r\n" << "KELVIN" << true;
        QTest::newRow("UTF-8 Kelvin sign asked") << utf + "kelvin=1\r\n" << "\u212Aelvin" << true;
        QTest::newRow("UTF-8 ASCII is not an umlaut") << utf + "uebung=1\r\n" << "übung" << false;
        QTest::newRow("UTF-8 case of ASCII") << utf + "MiXeD=1\r\n" << "mixed" << true;
        QTest::newRow("UTF-8 no-break space, another name") << utf + "a=1\r\n" << "\u00A0A" << false;
        // A to Z fold onto a to z, the ends of the range too, and their neighbours onto nothing.
        for (const char *encoding : {"1252", "UTF-8"}) {
            const QByteArray head = qstrcmp(encoding, "1252") == 0 ? cp : utf;
            QTest::addRow("%s Zug asked zug", encoding) << head + "Zug=1\r\n" << "zug" << true;
            QTest::addRow("%s zug asked ZUG", encoding) << head + "zug=1\r\n" << "ZUG" << true;
            QTest::addRow("%s Abend asked aBEND", encoding) << head + "Abend=1\r\n" << "aBEND" << true;
            QTest::addRow("%s abend asked ABEND", encoding) << head + "abend=1\r\n" << "ABEND" << true;
            // "@" is 40 and "`" is 60 in hex, the same distance of 20 that lies between "A" and
            // "a"; "[" and "{" are 5B and 7B. A fold that just sets that bit, without checking for
            // A to Z first, would wrongly join them.
            QTest::addRow("%s x@ is not x`", encoding) << head + "x@=1\r\n" << "x`" << false;
            QTest::addRow("%s x[ is not x{", encoding) << head + "x[=1\r\n" << "x{" << false;
            QTest::addRow("%s x` is not x@", encoding) << head + "x`=1\r\n" << "x@" << false;
            QTest::addRow("%s x{ is not x[", encoding) << head + "x{=1\r\n" << "x[" << false;
        }
    }
    // Asks the same question by five routes: single read, read of many, delete, the batch index
    // and the writer. The header in the file is "[s]" and the section asked is "S", so section
    // names have to match without regard to case as well.
    void namesMatchByOneRule()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        QCOMPARE(ini::readValue(file, QStringLiteral("S"), asked).has_value(), found);
        QCOMPARE(ini::readValues(file, QStringLiteral("S"), {asked}).constFirst().has_value(), found);
        QCOMPARE(ini::deleteKey(file, QStringLiteral("S"), asked).has_value(), found);
        QCOMPARE(ini::containsKeys(file, {{QStringLiteral("S"), asked, QString()}}).constFirst(), found);
        // Written over when found, added when not: the file grows by one line exactly then.
        const QByteArray written = ini::writeValue(file, QStringLiteral("S"), asked, QStringLiteral("2"));
        // A replaced line keeps the number of line ends, and an added "name=2" brings one more.
        // The heads and rows all end in a line end, so no further one is needed to close the last
        // line and blur the count.
        QCOMPARE(written.count('\n') > file.count('\n'), !found);
    }

    // The code page decoded by table: each of its 256 bytes as the codec has it.
    void windows1252TableIsTheCodec()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        QStringDecoder codec("windows-1252");
        QCOMPARE(fromCp1252(all), codec.decode(all));
        // Three times 256 bytes less 7 makes 761, starting at byte 7. Neither the start nor the
        // length is a multiple of 8, so decoding in blocks would also have to get its leftover
        // bytes right.
        QCOMPARE(fromCp1252(all.repeated(3).mid(7)), codec.decode(all.repeated(3).mid(7)));
        // What a name may hold: exactly the characters that come back from the file as themselves.
        for (int u = 0; u < 0x10000; ++u) {
            // Example: "Ł" is stored as "?" and comes back as "?", so inCp1252 must be false for
            // it, while "?" itself comes back unchanged and counts as held. The loop counter is an
            // int because a 16-bit one could never reach 0x10000.
            const QString one{QChar(char16_t(u))};
            QVERIFY2(inCp1252(QChar(char16_t(u))) == (fromCp1252(toCp1252(one)) == one), qPrintable(QString::number(u, 16)));
        }
    }

    // Removing the file here, not after a test, also covers a test that stopped early at a failed
    // check. Removing a file that does not exist does no harm, as the result is ignored.
    void init()
    {
        path = dir.filePath(QStringLiteral("Karomat.ini"));
        QFile::remove(path);
    }

    // The first write creates the file and starts with the header, with no blank line before it. A
    // second section is set off from the first by exactly one blank line.
    void layoutFromAnEmptyFolder()
    {
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("Test1"), WorkedRecord, path), QString());
        QCOMPARE(readFile(path), "[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1() + "\r\n");
        QCOMPARE(WriteIniValue(Eine, QStringLiteral("A1"), QStringLiteral("{1}(a)"), path), QString());
        QCOMPARE(readFile(path), "[zwei Banden]\r\nTest1=" + WorkedRecord.toLatin1()
                                     + "\r\n\r\n[eine Bande]\r\nA1={1}(a)\r\n");
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("Test1"), path), WorkedRecord);
        QCOMPARE(WorkedRecord.size(), 106);
    }

    // Writing to "abc" finds "ABC" and changes only what follows the "=", so the spelling in the
    // file wins over the spelling asked. The new key "z" goes after "x", the last key of its
    // section, and before the blank line that separates the next one.
    void keysKeepOrderAndSpelling()
    {
        writeFile(path, "[Zwei Banden]\r\nABC=1\r\nx=2\r\n\r\n[eine Bande]\r\ny=3\r\n");
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("abc"), QStringLiteral("new"), path), QString());
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("z"), QStringLiteral("4"), path), QString());
        QCOMPARE(readFile(path), QByteArray("[Zwei Banden]\r\nABC=new\r\nx=2\r\nz=4\r\n\r\n[eine Bande]\r\ny=3\r\n"));
        QCOMPARE(ReadIniValue(QStringLiteral("ZWEI BANDEN"), QStringLiteral("Abc"), path), QStringLiteral("new"));
        // The list matches the header exactly: another spelling is not listed.
        QCOMPARE(ReadDesignNames(path, Zwei).names, QStringList());
        QCOMPARE(ReadDesignNames(path, QStringLiteral("Zwei Banden")).names, (QStringList{"ABC", "x", "z"}));
    }

    // Deleting the last key leaves an empty section, which is not the same as a missing file: the
    // listing still reports fileFound, with no names.
    void deletingKeepsTheHeader()
    {
        writeFile(path, "[zwei Banden]\r\nTest1=a\r\n\r\n[eine Bande]\r\nA1=b\r\n");
        QCOMPARE(DeleteIniKey(Zwei, QStringLiteral("TEST1"), path), QString());
        QCOMPARE(readFile(path), QByteArray("[zwei Banden]\r\n\r\n[eine Bande]\r\nA1=b\r\n"));
        const auto listing = ReadDesignNames(path, Zwei);
        QVERIFY(listing.fileFound);
        QVERIFY(listing.names.isEmpty());
        // Nothing to delete: nothing changes, and the caller is told so.
        const QByteArray before = readFile(path);
        // An error is a number, a blank and a sentence for the user, while an empty string means
        // success. Callers tell the two apart by that alone, so a deletion that finds nothing must
        // not return an empty string.
        QCOMPARE(DeleteIniKey(Zwei, QStringLiteral("nope"), path),
                 QStringLiteral("2 Unter „zwei Banden“ ist kein Design „nope“ gespeichert."));
        QVERIFY(!DeleteIniKey(QStringLiteral("drei Banden"), QStringLiteral("A1"), path).isEmpty());
        QCOMPARE(readFile(path), before);
        // Deleting from a file that does not exist is an error too, and must not create that file
        // on the way.
        QVERIFY(!DeleteIniKey(Zwei, QStringLiteral("x"), dir.filePath(QStringLiteral("none.ini"))).isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.ini"))));
    }

    void listing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two sections") << QByteArray("[zwei Banden]\r\nb=1\r\na=2\r\n\r\n[eine Bande]\r\nc=3\r\n")
                                      << QStringList{"b", "a"};
        QTest::newRow("missing section") << QByteArray("[eine Bande]\r\nc=3\r\n") << QStringList();
        QTest::newRow("empty file") << QByteArray() << QStringList();
        // A line that starts with "=" has an empty name, and that name is listed. The expected
        // list holds one empty string and is not an empty list.
        QTest::newRow("line beginning with =") << QByteArray("[zwei Banden]\r\n=x\r\n") << QStringList{""};
        // Listing stops at "[eine Bande]" and starts again at the second "[zwei Banden]", giving a
        // and c without b. The last line counts although it has no line end.
        QTest::newRow("repeated header collects again")
            << QByteArray("[zwei Banden]\na=1\n[eine Bande]\nb=2\n[zwei Banden]\nc=3") << QStringList{"a", "c"};
        QTest::newRow("LF only, no last line end") << QByteArray("[zwei Banden]\nx=1\ny=2") << QStringList{"x", "y"};
        QTest::newRow("header with trailing blank is another header")
            << QByteArray("[zwei Banden] \r\nx=1\r\n") << QStringList();
        // Long enough to be read in two halves at once, with names in Windows-1252.
        QByteArray big = "[zwei Banden]\r\n";
        // The names are numbered so that one lost, doubled or out of order where the two halves
        // meet shows up in the comparison. The section added after them must contribute nothing.
        QStringList bigNames;
        for (int i = 0; i < 30001; ++i) {
            big += "\xDC" "bung" + QByteArray::number(i) + "=1\r\n";
            bigNames << QStringLiteral("Übung%1").arg(i);
        }
        QTest::newRow("30,001 names") << big + "[eine Bande]\r\nc=3\r\n" << bigNames;
    }
    void listing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        writeFile(path, file);
        const auto listing = ReadDesignNames(path, Zwei);
        QVERIFY(listing.fileFound);
        QCOMPARE(listing.names, names);
    }

    // ReadIniValue returns an empty string for a missing file, just as for a missing key, so a
    // caller who must know the difference has to ask FileExists or look at fileFound. A folder
    // does not count as a file.
    void missingFileIsNotFound()
    {
        QVERIFY(!ReadDesignNames(path, Zwei).fileFound);
        QVERIFY(!FileExists(path));
        QVERIFY(!FileExists(dir.path()));
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("a"), path), QString());
    }

    // The dash and the euro sign are 96 and 80 in Windows-1252 and have no place in Latin-1, so
    // writing through Latin-1 would fail here. In the last check a character made of two UTF-16
    // units becomes a single "?", not two.
    void windows1252BothWays()
    {
        const QString text = QStringLiteral("Übung für Rückläufer – 5 € Wette");
        QCOMPARE(WriteIniValue(QStringLiteral("drei Banden"), QStringLiteral("Übung"), text, path), QString());
        const QByteArray bytes = readFile(path);
        QVERIFY(bytes.contains("\xDC" "bung=\xDC" "bung f\xFC" "r R\xFC" "ckl\xE4" "ufer \x96 5 \x80 Wette\r\n"));
        QCOMPARE(ReadIniValue(QStringLiteral("DREI BANDEN"), QStringLiteral("übung"), path), text);
        QCOMPARE(ReadDesignNames(path, QStringLiteral("drei Banden")).names, QStringList{QStringLiteral("Übung")});
        // What the code page lacks becomes "?".
        QCOMPARE(toCp1252(QStringLiteral("a\u0142b\U0001F600c")), QByteArray("a?b?c"));
    }

    void handWrittenFileIsRead()
    {
        // Blanks around the name are dropped, but the value starts right after the "=" and keeps
        // its leading blank. The asked "GRÖßE" matches because only the case of the letters
        // differs and the "ß" stays as it is.
        writeFile(path, "; notes\r\n[vier Banden]\r\n  Gr\xF6\xDF" "e = {1|2}(gro\xDF)\r\n");
        QCOMPARE(ReadIniValue(QStringLiteral("vier Banden"), QStringLiteral("GRÖßE"), path), QStringLiteral(" {1|2}(groß)"));
    }

    void longValueIsNotCut()
    {
        const QString value = QString(297, QLatin1Char('x'));
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("long"), value, path), QString());
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("long"), path), value);
    }

    void damagedFileKeepsUntouchedLines()
    {
        // The length has to be given because the text holds a zero byte; without it the array
        // would end after "garbage".
        QByteArray junk("garbage\x00\x01\xff\r\n[broken\r\nnoequals\r\n   \r\n[zwei Banden]\nk=v\r\n[zwei Banden]\r\nk=second\r\n", 78);
        junk += QByteArray(1 << 20, 'q') + "\r\n";
        writeFile(path, junk);
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("k"), path), QStringLiteral("v"));
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("k"), QStringLiteral("w"), path), QString());
        QByteArray expected = junk;
        // The pattern fits only the first copy of the section, whose header ends in LF, while the
        // second ends in CR LF. So of two equal keys the first is the one that is read and
        // overwritten, and "k=second" must stay as it was.
        expected.replace("[zwei Banden]\nk=v\r\n", "[zwei Banden]\nk=w\r\n");
        QCOMPARE(readFile(path), expected);
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("k"), path), QStringLiteral("w"));
    }

    void refusedWritesLeaveTheFile()
    {
        writeFile(path, "[zwei Banden]\r\na=1\r\n");
        // This part runs for root as well, unlike the folder case further down: a file without
        // write permission has to be refused whoever runs the test.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        QString error = WriteIniValue(Zwei, QStringLiteral("b"), QStringLiteral("2"), path);
        QVERIFY(!error.isEmpty());
        QVERIFY(error.at(0).isDigit() && error.contains(QLatin1Char(' ')));
        QVERIFY(!DeleteIniKey(Zwei, QStringLiteral("a"), path).isEmpty());
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readFile(path), QByteArray("[zwei Banden]\r\na=1\r\n"));

        // A folder in the way, and a folder that does not exist.
        QVERIFY(!WriteIniValue(Zwei, QStringLiteral("b"), QStringLiteral("2"), dir.path()).isEmpty());
        QVERIFY(!WriteIniValue(Zwei, QStringLiteral("b"), QStringLiteral("2"), dir.filePath(QStringLiteral("no/such.ini"))).isEmpty());

        // A read-only folder (root writes there regardless, so only for other users).
        if (geteuid() != 0) {
            // A folder of its own, so that the shared one stays writable for the tests that
            // follow. Only the folder is locked and the file in it is not, so a write needs more
            // than permission on the file itself.
            QTemporaryDir locked;
            const QString inLocked = locked.filePath(QStringLiteral("K.ini"));
            writeFile(inLocked, "[x]\r\n");
            QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QVERIFY(!WriteIniValue(QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("1"), inLocked).isEmpty());
            // Without write permission on the folder, QTemporaryDir could not remove the file in
            // it when it goes out of scope.
            QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QCOMPARE(readFile(inLocked), QByteArray("[x]\r\n"));
        }
    }

    // Whatever is written must read back as exactly one header line and one key line; what
    // cannot is refused with a reason, and the file stays as it was.
    void linesThatWouldNotReadBackAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QString ok = QStringLiteral("{1|2}(a)");
        // Written as it stands, this name would put a broken header "[x Banden" into the file,
        // then a key line "Evil=..." and then another header.
        QTest::newRow("pasted lines in the cushion count")
            << QStringLiteral("x Banden\nEvil={1|2|3}(eingeschleust)\n[y]") << QStringLiteral("k") << ok;
        QTest::newRow("section with ]") << QStringLiteral("x]y Banden") << QStringLiteral("k") << ok;
        QTest::newRow("section with a tab") << QStringLiteral("x\tBanden") << QStringLiteral("k") << ok;
        QTest::newRow("section with a line separator") << QStringLiteral("x\u2028y") << QStringLiteral("k") << ok;
        QTest::newRow("key with =") << Zwei << QStringLiteral("a=b") << ok;
        QTest::newRow("key with a line break") << Zwei << QStringLiteral("Serie7\n") << ok;
        QTest::newRow("key with CR") << Zwei << QStringLiteral("a\rb") << ok;
        QTest::newRow("key with DEL") << Zwei << QStringLiteral("a\x7f") << ok;
        QTest::newRow("key that would be a header") << Zwei << QStringLiteral("[neu]") << ok;
        // Blanks before the bracket do not make the name acceptable, since the line would still
        // start with "[" once they are skipped.
        QTest::newRow("key that would be a header after blanks") << Zwei << QStringLiteral("  [neu") << ok;
        QTest::newRow("key that would be a comment") << Zwei << QStringLiteral(";x") << ok;
        // Stored unchanged, this value would become three lines: "k={1}(a", a header "[b]" and a
        // key "c" with the value "d)".
        QTest::newRow("value with LF") << Zwei << QStringLiteral("k") << QStringLiteral("{1}(a\n[b]\nc=d)");
        QTest::newRow("value with CR") << Zwei << QStringLiteral("k") << QStringLiteral("{1}(a\rb)");
    }
    void linesThatWouldNotReadBackAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before("[zwei Banden]\r\na=1\r\n");
        writeFile(path, before);
        const QString error = WriteIniValue(section, key, value, path);
        QVERIFY(error.startsWith(QStringLiteral("22 ")));
        QCOMPARE(readFile(path), before);
    }

    // A value holding a character the file's encoding lacks would be stored with "?" in its
    // place: refused as a name is, naming the character, by the single and the batch writer
    // alike. A UTF-8 file takes it.
    void valuesOutsideTheFilesEncoding_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        const QByteArray cp1252 = "[zwei Banden]\r\na=1\r\n";
        // The "ß" as C3 9F makes this file UTF-8, while the file above is pure ASCII and counts as
        // Windows-1252. That alone decides whether the same value is refused or stored.
        const QByteArray utf8 = "[zwei Banden]\r\nSto\xC3\x9F=1\r\n";
        const QString tail = QStringLiteral(", das die Design-Datei (Windows-1252) nicht speichern kann.");
        // Two letters of "Łódź" are not in Windows-1252, the "Ł" and the "ź", and the message
        // names the first. It quotes the description, which is the part in round brackets, not the
        // whole value.
        const QString lodz = QStringLiteral("22 Die Beschreibung „Łódź“ enthält „Ł“") + tail;
        QTest::newRow("one, Windows-1252") << false << cp1252 << "{1}(Łódź)" << lodz;
        QTest::newRow("batch, Windows-1252") << true << cp1252 << "{1}(Łódź)" << lodz;
        // This sign takes two UTF-16 units. The message has to show it whole, since half of such a
        // pair is not a character.
        QTest::newRow("one, a sign beyond 16 bits")
            << false << cp1252 << "{1}(Kreide 🎱)" << QStringLiteral("22 Die Beschreibung „Kreide 🎱“ enthält „🎱“") + tail;
        // Here the odd letter stands before the round brackets, so the message speaks of the
        // design and quotes no description.
        QTest::newRow("one, outside the description") << false << cp1252 << "{1Ł}(x)"
                                                      << QStringLiteral("22 Das Design enthält „Ł“") + tail;
        QTest::newRow("one, in Windows-1252") << false << cp1252 << "{1}(Übung – €)" << "";
        QTest::newRow("one, UTF-8") << false << utf8 << "{1}(Łódź 🎱)" << "";
        QTest::newRow("batch, UTF-8") << true << utf8 << "{1}(Łódź 🎱)" << "";
    }
    void valuesOutsideTheFilesEncoding()
    {
        QFETCH(bool, batch);
        QFETCH(QByteArray, file);
        QFETCH(QString, value);
        QFETCH(QString, error);
        writeFile(path, file);
        QCOMPARE(batch ? WriteIniValues({{Zwei, QStringLiteral("neu"), value}}, path)
                       : WriteIniValue(Zwei, QStringLiteral("neu"), value, path),
                 error);
        // A value that was taken must read back unchanged, not with "?" in it. For a refused one
        // the file has to be the same byte for byte.
        if (error.isEmpty())
            QCOMPARE(ReadIniValue(Zwei, QStringLiteral("neu"), path), value);
        else
            QCOMPARE(readFile(path), file);
    }

    // Finding and writing a section share one rule, so a second save never adds a second header.
    void oneHeaderPerName_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("trailing blank") << QStringLiteral("zwei Banden ") << QByteArray("[zwei Banden ]");
        QTest::newRow("leading blank") << QStringLiteral(" zwei Banden") << QByteArray("[ zwei Banden]");
        // Section names, unlike values, are stored with "?" for a letter the code page lacks. The
        // second write finds this header only because the name asked goes through the same
        // conversion before it is compared.
        QTest::newRow("letter the code page lacks") << QStringLiteral("\u0141 Banden") << QByteArray("[? Banden]");
        QTest::newRow("plain") << Zwei << QByteArray("[zwei Banden]");
    }
    // The first call creates the header, the second adds under it, the third replaces in place and
    // the last deletes. If one of them looked for the name by another rule, a second header or a
    // leftover "a" line would show in the bytes.
    void oneHeaderPerName()
    {
        QFETCH(QString, section);
        QFETCH(QByteArray, header);
        QCOMPARE(WriteIniValue(section, QStringLiteral("a"), QStringLiteral("1"), path), QString());
        QCOMPARE(WriteIniValue(section, QStringLiteral("b"), QStringLiteral("2"), path), QString());
        QCOMPARE(WriteIniValue(section, QStringLiteral("a"), QStringLiteral("3"), path), QString());
        QCOMPARE(readFile(path), header + "\r\na=3\r\nb=2\r\n");
        QCOMPARE(ReadIniValue(section, QStringLiteral("b"), path), QStringLiteral("2"));
        QCOMPARE(DeleteIniKey(section, QStringLiteral("a"), path), QString());
        QCOMPARE(readFile(path), header + "\r\nb=2\r\n");
    }

    // A file is read in its own encoding and written back in it; lines end in CR, LF or CR LF.
    void encodingsAndLineEnds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("storedA");
        QTest::addColumn<QByteArray>("afterWrite");
        QTest::addColumn<QStringList>("listed");
        // The same written text shows which encoding was chosen: "Ü" and "€" are C3 9C and E2 82
        // AC in UTF-8, but DC and 80 in Windows-1252.
        const QByteArray bom("\xEF\xBB\xBF");
        QTest::newRow("UTF-8 with mark")
            << bom + "[zwei Banden]\r\nA=Sto\xC3\x9F\r\n" << QStringLiteral("Stoß")
            << bom + "[zwei Banden]\r\nA=Sto\xC3\x9F\r\nB=\xC3\x9C" "bung \xE2\x82\xAC\r\n" << QStringList{"A", "B"};
        // An added line ends in CR LF even in a file that uses LF throughout; the lines already
        // there keep their own ends.
        QTest::newRow("UTF-8 without mark, LF")
            << QByteArray("[zwei Banden]\nA=Sto\xC3\x9F\n") << QStringLiteral("Stoß")
            << QByteArray("[zwei Banden]\nA=Sto\xC3\x9F\nB=\xC3\x9C" "bung \xE2\x82\xAC\r\n") << QStringList{"A", "B"};
        QTest::newRow("Windows-1252")
            << QByteArray("[zwei Banden]\r\nA=Sto\xDF\r\n") << QStringLiteral("Stoß")
            << QByteArray("[zwei Banden]\r\nA=Sto\xDF\r\nB=\xDC" "bung \x80\r\n") << QStringList{"A", "B"};
        QTest::newRow("ASCII stays Windows-1252")
            << QByteArray("[zwei Banden]\r\nA=x\r\n") << QStringLiteral("x")
            << QByteArray("[zwei Banden]\r\nA=x\r\nB=\xDC" "bung \x80\r\n") << QStringList{"A", "B"};
        QTest::newRow("CR alone, no last line end")
            << QByteArray("[zwei Banden]\rA=1\rC=2") << QStringLiteral("1")
            << QByteArray("[zwei Banden]\rA=1\rC=2\r\nB=\xDC" "bung \x80\r\n") << QStringList{"A", "C", "B"};
        // A CR as the very last byte already ends the line, so the new key follows it directly. In
        // the row above, "C=2" has no end and is given CR LF first.
        QTest::newRow("CR alone at the very end")
            << QByteArray("[zwei Banden]\r\nA=1\r") << QStringLiteral("1")
            << QByteArray("[zwei Banden]\r\nA=1\rB=\xDC" "bung \x80\r\n") << QStringList{"A", "B"};
        QTest::newRow("UTF-8 cut off at the end is Windows-1252")
            << QByteArray("[zwei Banden]\r\nA=\xDF\r\nz=\xC3") << QStringLiteral("ß")
            << QByteArray("[zwei Banden]\r\nA=\xDF\r\nz=\xC3\r\nB=\xDC" "bung \x80\r\n") << QStringList{"A", "z", "B"};
        // A file of nothing but the mark has no lines yet, so the header follows the mark
        // directly, with no blank line. The mark is enough to make what is written UTF-8.
        QTest::newRow("only the mark")
            << bom << QString()
            << bom + "[zwei Banden]\r\nB=\xC3\x9C" "bung \xE2\x82\xAC\r\n" << QStringList{"B"};
    }
    void encodingsAndLineEnds()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, storedA);
        QFETCH(QByteArray, afterWrite);
        QFETCH(QStringList, listed);
        writeFile(path, file);
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("a"), path), storedA);
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("B"), QStringLiteral("Übung €"), path), QString());
        QCOMPARE(readFile(path), afterWrite);
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("b"), path), QStringLiteral("Übung €"));
        QCOMPARE(ReadDesignNames(path, Zwei).names, listed);
    }

    // Only the file's first bytes can be its mark; inside a line it is part of the text.
    void markInsideALineIsText()
    {
        // The second mark becomes the character U+FEFF at the start of the name. Asking for "A"
        // therefore finds nothing, and the list shows the name with that character in it.
        const QByteArray bom("\xEF\xBB\xBF");
        writeFile(path, bom + "[zwei Banden]\r\n" + bom + "A=1\r\n");
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("A"), path), QString());
        QCOMPARE(ReadDesignNames(path, Zwei).names, QStringList{QStringLiteral("\uFEFFA")});
    }

    void untouchedLinesKeepTheirEnds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("expected"); // after writing key=v, or deleting when empty
        const QByteArray lf("; kept\n[a]\nk=1\n\n[b]\nx=2");
        // Only the line that is written gets a CR LF end: "k=1" with LF becomes "k=v" with CR LF,
        // and the lines around it keep their LF.
        QTest::newRow("replace in LF file") << lf << "a" << "k" << QByteArray("; kept\n[a]\nk=v\r\n\n[b]\nx=2");
        QTest::newRow("add in LF file") << lf << "a" << "n" << QByteArray("; kept\n[a]\nk=1\nn=v\r\n\n[b]\nx=2");
        // "x=2" has no line end, so it gets one before the new line is added; otherwise the two
        // would run together as "x=2n=v".
        QTest::newRow("add after a last line without end")
            << lf << "b" << "n" << QByteArray("; kept\n[a]\nk=1\n\n[b]\nx=2\r\nn=v\r\n");
        QTest::newRow("new section after a last line without end")
            << lf << "c" << "n" << QByteArray("; kept\n[a]\nk=1\n\n[b]\nx=2\r\n\r\n[c]\r\nn=v\r\n");
        QTest::newRow("header is the last line, without end")
            << QByteArray("x\n[a]") << "a" << "n" << QByteArray("x\n[a]\r\nn=v\r\n");
        QTest::newRow("delete keeps the others' ends") << lf << "a" << "k" << QByteArray("; kept\n[a]\n\n[b]\nx=2");
        QTest::newRow("delete the last line") << lf << "b" << "x" << QByteArray("; kept\n[a]\nk=1\n\n[b]\n");
    }
    void untouchedLinesKeepTheirEnds()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QByteArray, expected);
        // The row's name chooses the operation: a name that starts with "delete" runs deleteKey,
        // any other runs writeValue. Renaming a row can therefore change what it tests.
        if (QByteArray(QTest::currentDataTag()).startsWith("delete"))
            QCOMPARE(ini::deleteKey(file, section, key), std::optional<QByteArray>(expected));
        else
            QCOMPARE(ini::writeValue(file, section, key, QStringLiteral("v")), expected);
    }

    // A hand-edited file may hold a section twice: every design listed can be read and deleted.
    void duplicateSections()
    {
        // Reading goes on into the second copy, so "b" is found there and replaced in place. "n"
        // is in neither copy and goes into the first. Deleting "a" takes out both "a=1" and "A=3";
        // otherwise the second would come to light as the design's value.
        writeFile(path, "[zwei Banden]\r\na=1\r\n\r\n[eine Bande]\r\nc=0\r\n\r\n[Zwei Banden]\r\nb=2\r\nA=3\r\n");
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("b"), path), QStringLiteral("2"));
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("a"), path), QStringLiteral("1"));
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("b"), QStringLiteral("4"), path), QString());
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("n"), QStringLiteral("5"), path), QString());
        QCOMPARE(DeleteIniKey(Zwei, QStringLiteral("a"), path), QString());
        QCOMPARE(readFile(path), QByteArray("[zwei Banden]\r\nn=5\r\n\r\n[eine Bande]\r\nc=0\r\n\r\n[Zwei Banden]\r\nb=4\r\n"));
        QVERIFY(!DeleteIniKey(Zwei, QStringLiteral("a"), path).isEmpty());
    }

    // A design line beyond the limit is damaged: not read, but still listed and deletable.
    void overlongLineIsDamaged()
    {
        // "ok={1}(" is 7 bytes and ")" is 1, so with MaxLineBytes - 8 letters between them the
        // line is exactly as long as the limit. That still fits, with the line end not counted,
        // and without "ok=" the value is 3 bytes shorter.
        const QByteArray fits = "ok={1}(" + QByteArray(ini::MaxLineBytes - 8, 'x') + ")";
        const QByteArray over = "big={1}(" + QByteArray(10 << 20, 'x') + ")";
        QCOMPARE(fits.size(), ini::MaxLineBytes);
        writeFile(path, "[zwei Banden]\r\n" + fits + "\r\n" + over + "\r\n");
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("ok"), path).size(), ini::MaxLineBytes - 3);
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("big"), path), QString());
        QCOMPARE(ReadDesignNames(path, Zwei).names, (QStringList{"ok", "big"}));
        QCOMPARE(DeleteIniKey(Zwei, QStringLiteral("big"), path), QString());
        QCOMPARE(readFile(path), "[zwei Banden]\r\n" + fits + "\r\n");
    }

    // A batch gives the file that one write after the other gives, also when a write changes
    // the file's encoding: the writes after it are then written, and matched, in the new one.
    void batchEqualsOneWriteAfterTheOther_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("entries"); // section, key, value, section, key, value, ...
        QTest::addColumn<QByteArray>("expected");
        const QByteArray bom("\xEF\xBB\xBF");
        // "Ã¼" in Windows-1252 is C3 BC, which is also UTF-8 for "ü".
        const QString utf8Lookalike = QStringLiteral("Ã¼");
        QTest::newRow("Windows-1252 stays")
            << QByteArray("[a]\r\nk=\xFC\r\n") << QStringList{"a", "j", "ö", "b", "x", "€"}
            << QByteArray("[a]\r\nk=\xFC\r\nj=\xF6\r\n\r\n[b]\r\nx=\x80\r\n");
        QTest::newRow("UTF-8 with the mark stays")
            << bom + "[a]\r\nk=\xC3\xBC\r\n" << QStringList{"a", "k", "1", "a", "j", "ö"}
            << bom + "[a]\r\nk=1\r\nj=\xC3\xB6\r\n";
        // After the first write the only bytes beyond ASCII are C3 BC, which make the file valid
        // UTF-8. So the next "ö" must be written as C3 B6; a batch that settled the encoding once
        // at the start would write F6.
        QTest::newRow("ASCII turned UTF-8 by a value")
            << QByteArray("[a]\r\n") << QStringList{"a", "k", utf8Lookalike, "a", "j", "ö"}
            << QByteArray("[a]\r\nk=\xC3\xBC\r\nj=\xC3\xB6\r\n");
        QTest::newRow("UTF-8 turned ASCII by a replaced value")
            << QByteArray("[a]\r\nk=\xC3\xBC\r\n") << QStringList{"a", "k", "1", "a", "j", "ö"}
            << QByteArray("[a]\r\nk=1\r\nj=\xF6\r\n");
        // FC is the only byte that is not valid UTF-8. Once "k" is replaced, the C3 BC that is
        // left turns the file into UTF-8.
        QTest::newRow("Windows-1252 turned UTF-8 when its one odd byte goes")
            << QByteArray("[a]\r\nk=\xFC\r\nx=\xC3\xBC\r\n") << QStringList{"a", "k", "1", "a", "j", "ö"}
            << QByteArray("[a]\r\nk=1\r\nx=\xC3\xBC\r\nj=\xC3\xB6\r\n");
        QTest::newRow("back and forth")
            << QByteArray("[a]\r\n") << QStringList{"a", "k", utf8Lookalike, "a", "k", "1", "a", "k", utf8Lookalike, "a", "j", "ö"}
            << QByteArray("[a]\r\nk=\xC3\xBC\r\nj=\xC3\xB6\r\n");
        QTest::newRow("a new section's name")
            << QByteArray("[a]\r\nk=1\r\n") << QStringList{utf8Lookalike, "n", "1", "b", "ö", "1"}
            << QByteArray("[a]\r\nk=1\r\n\r\n[\xC3\xBC]\r\nn=1\r\n\r\n[b]\r\n\xC3\xB6=1\r\n");
        // At first FC makes the file Windows-1252, where the name C3 B6 reads as "Ã¶". Once FC is
        // gone the same bytes read as "ö", so the second entry must replace that line and not add
        // another. An index of names built before the change is then out of date.
        QTest::newRow("a name found in the new encoding")
            << QByteArray("[a]\r\nk=\xFC\r\n\xC3\xB6=1\r\n") << QStringList{"a", "k", "1", "a", "ö", "2"}
            << QByteArray("[a]\r\nk=1\r\n\xC3\xB6=2\r\n");
    }
    void batchEqualsOneWriteAfterTheOther()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, entries);
        QFETCH(QByteArray, expected);
        QList<ini::Entry> batch;
        QByteArray oneByOne = file;
        // Takes the flat list three strings at a time and feeds the same entries to both ways of
        // writing, each single write starting from the result of the one before.
        for (qsizetype i = 0; i + 2 < entries.size(); i += 3) {
            batch.append({entries[i], entries[i + 1], entries[i + 2]});
            oneByOne = ini::writeValue(oneByOne, entries[i], entries[i + 1], entries[i + 2]);
        }
        // Comparing the single writes with fixed bytes first keeps both ways from being wrong
        // together. The batch is then checked twice, on bytes in memory and through a real file.
        QCOMPARE(oneByOne, expected);
        QCOMPARE(ini::writeValues(file, batch), expected);
        writeFile(path, file);
        QCOMPARE(WriteIniValues(batch, path), QString());
        QCOMPARE(readFile(path), expected);
    }

    void newSectionAfterOneBlankLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("text") << QByteArray("[a]\r\nk=1\r\n") << QByteArray("[a]\r\nk=1\r\n\r\n[b]\r\nn=v\r\n");
        // A blank line already at the end serves as the separator, so no second one is added. An
        // empty file gets none, because there is nothing to separate the header from.
        QTest::newRow("ends in a blank line") << QByteArray("[a]\r\nk=1\r\n\r\n") << QByteArray("[a]\r\nk=1\r\n\r\n[b]\r\nn=v\r\n");
        QTest::newRow("only blanks") << QByteArray("\r\n") << QByteArray("\r\n[b]\r\nn=v\r\n");
        QTest::newRow("empty") << QByteArray() << QByteArray("[b]\r\nn=v\r\n");
        QTest::newRow("key after the last key, not after blanks")
            << QByteArray("[b]\r\nk=1\r\n\r\n[c]\r\n") << QByteArray("[b]\r\nk=1\r\nn=v\r\n\r\n[c]\r\n");
    }
    void newSectionAfterOneBlankLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, expected);
        QCOMPARE(ini::writeValue(file, QStringLiteral("b"), QStringLiteral("n"), QStringLiteral("v")), expected);
    }
};

// Builds a main() with QCoreApplication, so the tests run without a display. A class with Q_OBJECT
// in a .cpp file needs its generated .moc included after the class, as below.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
