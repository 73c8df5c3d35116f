#include "store/cp1252.h"
#include "store/designfile.h"
#include "store/inifile.h"

#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace modIniFile;
using namespace karomat;

namespace {
const QString Worked = QStringLiteral(
    "{400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}158|408|302|300;302|300|42|120;42|120|237|187;(Test)");
const QString Zwei = QStringLiteral("zwei Banden");
const QString Eine = QStringLiteral("eine Bande");

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;

private slots:
    void init()
    {
        path = dir.filePath(QStringLiteral("Karomat.ini"));
        QFile::remove(path);
    }

    void layoutFromAnEmptyFolder()
    {
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("Test1"), Worked, path), QString());
        QCOMPARE(readFile(path), "[zwei Banden]\r\nTest1=" + Worked.toLatin1() + "\r\n");
        QCOMPARE(WriteIniValue(Eine, QStringLiteral("A1"), QStringLiteral("{1}(a)"), path), QString());
        QCOMPARE(readFile(path), "[zwei Banden]\r\nTest1=" + Worked.toLatin1()
                                     + "\r\n\r\n[eine Bande]\r\nA1={1}(a)\r\n");
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("Test1"), path), Worked);
        QCOMPARE(Worked.size(), 106);
    }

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

    void deletingKeepsTheHeader()
    {
        writeFile(path, "[zwei Banden]\r\nTest1=a\r\n\r\n[eine Bande]\r\nA1=b\r\n");
        QCOMPARE(DeleteIniKey(Zwei, QStringLiteral("TEST1"), path), QString());
        QCOMPARE(readFile(path), QByteArray("[zwei Banden]\r\n\r\n[eine Bande]\r\nA1=b\r\n"));
        const auto listing = ReadDesignNames(path, Zwei);
        QVERIFY(listing.fileFound);
        QVERIFY(listing.names.isEmpty());
        // Nothing to delete: nothing changes, no error.
        const QByteArray before = readFile(path);
        QCOMPARE(DeleteIniKey(Zwei, QStringLiteral("nope"), path), QString());
        QCOMPARE(DeleteIniKey(QStringLiteral("drei Banden"), QStringLiteral("A1"), path), QString());
        QCOMPARE(readFile(path), before);
        QCOMPARE(DeleteIniKey(Zwei, QStringLiteral("x"), dir.filePath(QStringLiteral("none.ini"))), QString());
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
        QTest::newRow("line beginning with =") << QByteArray("[zwei Banden]\r\n=x\r\n") << QStringList{""};
        QTest::newRow("repeated header collects again")
            << QByteArray("[zwei Banden]\na=1\n[eine Bande]\nb=2\n[zwei Banden]\nc=3") << QStringList{"a", "c"};
        QTest::newRow("LF only, no last line end") << QByteArray("[zwei Banden]\nx=1\ny=2") << QStringList{"x", "y"};
        QTest::newRow("header with trailing blank is another header")
            << QByteArray("[zwei Banden] \r\nx=1\r\n") << QStringList();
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

    void missingFileIsNotFound()
    {
        QVERIFY(!ReadDesignNames(path, Zwei).fileFound);
        QVERIFY(!FileExists(path));
        QVERIFY(!FileExists(dir.path()));
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("a"), path), QString());
    }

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
        QByteArray junk("garbage\x00\x01\xff\r\n[broken\r\nnoequals\r\n   \r\n[zwei Banden]\nk=v\r\n[zwei Banden]\r\nk=second\r\n", 78);
        junk += QByteArray(1 << 20, 'q') + "\r\n";
        writeFile(path, junk);
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("k"), path), QStringLiteral("v"));
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("k"), QStringLiteral("w"), path), QString());
        QByteArray expected = junk;
        expected.replace("[zwei Banden]\nk=v\r\n", "[zwei Banden]\r\nk=w\r\n");
        QCOMPARE(readFile(path), expected);
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("k"), path), QStringLiteral("w"));
    }

    void refusedWritesLeaveTheFile()
    {
        writeFile(path, "[zwei Banden]\r\na=1\r\n");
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
            QTemporaryDir locked;
            const QString inLocked = locked.filePath(QStringLiteral("K.ini"));
            writeFile(inLocked, "[x]\r\n");
            QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QVERIFY(!WriteIniValue(QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("1"), inLocked).isEmpty());
            QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QCOMPARE(readFile(inLocked), QByteArray("[x]\r\n"));
        }
    }

    void newSectionAfterOneBlankLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("text") << QByteArray("[a]\r\nk=1\r\n") << QByteArray("[a]\r\nk=1\r\n\r\n[b]\r\nn=v\r\n");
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

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
