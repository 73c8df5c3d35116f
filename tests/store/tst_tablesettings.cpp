#include "store/tablesettings.h"

#include <QTest>

using namespace karomat;

Q_DECLARE_METATYPE(karomat::TableSettings)

namespace {
TableSettings tables(QList<TableEntry> entries, int current = 0) { return TableSettings{std::move(entries), current}; }
const QString Heim = QStringLiteral("Heimtisch");
const QString Verein = QStringLiteral("Vereinstisch 1");
} // namespace

class TestTableSettings : public QObject {
    Q_OBJECT
private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<TableSettings>("expected");
        const TableEntry first{DefaultTableName, 0};
        QTest::newRow("no file") << QByteArray() << tables({first});
        QTest::newRow("older Karomat") << QByteArray("[system]\r\nkorrektur=2.5\r\n") << tables({{DefaultTableName, 2.5}});
        QTest::newRow("older Karomat, typed by hand") << QByteArray("[system]\nkorrektur= -1,5 \n") << tables({{DefaultTableName, -1.5}});
        QTest::newRow("older Karomat, no number") << QByteArray("[system]\nkorrektur=viel\n") << tables({first});
        QTest::newRow("older Karomat, beyond the range") << QByteArray("[system]\nkorrektur=81\n") << tables({first});
        QTest::newRow("older Karomat, nan") << QByteArray("[system]\nkorrektur=nan\n") << tables({first});
        const QByteArray two = "[system]\nkorrektur=2.5\ntisch=Heimtisch\n[tische]\ntisch1=Vereinstisch 1\nkorrektur1=-1\n"
                               "tisch2=Heimtisch\nkorrektur2=2.5\n";
        QTest::newRow("two tables") << two << tables({{Verein, -1}, {Heim, 2.5}}, 1);
        QTest::newRow("current in other letters") << QByteArray(two).replace("tisch=Heimtisch", "tisch=HEIMTISCH")
                                                  << tables({{Verein, -1}, {Heim, 2.5}}, 1);
        QTest::newRow("current missing") << QByteArray(two).replace("tisch=Heimtisch\n", "").replace("korrektur=2.5", "korrektur=-1")
                                         << tables({{Verein, -1}, {Heim, 2.5}}, 0);
        QTest::newRow("current unknown") << QByteArray(two).replace("tisch=Heimtisch", "tisch=Kneipe").replace("korrektur=2.5", "korrektur=-1")
                                         << tables({{Verein, -1}, {Heim, 2.5}}, 0);
        // An older Karomat changed system/korrektur since: it meant the table played on then.
        QTest::newRow("changed by an older Karomat") << QByteArray(two).replace("korrektur=2.5", "korrektur=4")
                                                     << tables({{Verein, -1}, {Heim, 4}}, 1);
        QTest::newRow("system/korrektur damaged") << QByteArray(two).replace("korrektur=2.5", "korrektur=x")
                                                  << tables({{Verein, -1}, {Heim, 2.5}}, 1);
        QTest::newRow("system/korrektur missing") << QByteArray(two).replace("korrektur=2.5\n", "")
                                                  << tables({{Verein, -1}, {Heim, 2.5}}, 1);
        QTest::newRow("table's correction no number") << QByteArray(two).replace("korrektur1=-1", "korrektur1=lang")
                                                      << tables({{Verein, 0}, {Heim, 2.5}}, 1);
        QTest::newRow("table's correction typed by hand") << QByteArray(two).replace("korrektur1=-1", "korrektur1= −1,5")
                                                         << tables({{Verein, -1.5}, {Heim, 2.5}}, 1);
        QTest::newRow("table's correction beyond the range") << QByteArray(two).replace("korrektur1=-1", "korrektur1=1e9")
                                                             << tables({{Verein, 0}, {Heim, 2.5}}, 1);
        QTest::newRow("table's correction missing") << QByteArray(two).replace("korrektur1=-1\n", "")
                                                    << tables({{Verein, 0}, {Heim, 2.5}}, 1);
        QTest::newRow("gap in the numbers") << QByteArray("[tische]\ntisch3=Heimtisch\nkorrektur3=1\ntisch7=Keller\n")
                                            << tables({{Heim, 1}, {QStringLiteral("Keller"), 0}});
        QTest::newRow("a name twice") << QByteArray("[tische]\ntisch1=Heimtisch\nkorrektur1=1\ntisch2=heimtisch\nkorrektur2=5\n")
                                      << tables({{Heim, 1}});
        QTest::newRow("empty name") << QByteArray("[tische]\ntisch1=\nkorrektur1=1\ntisch2= Keller \n")
                                    << tables({{QStringLiteral("Keller"), 0}});
        QTest::newRow("corrections without names") << QByteArray("[system]\nkorrektur=2\n[tische]\nkorrektur1=1\n")
                                                   << tables({{DefaultTableName, 2}});
        QTest::newRow("beyond the numbers read") << QByteArray("[tische]\ntisch51=Heimtisch\n") << tables({first});
        QTest::newRow("name too long") << QByteArray("[tische]\ntisch1=" + QByteArray(41, 'x') + "\ntisch2=Keller\n")
                                       << tables({{QStringLiteral("Keller"), 0}});
        QTest::newRow("not INI at all") << QByteArray("\x01\x02\xff korrektur\n[[[\n=\n") << tables({first});
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(TableSettings, expected);
        const TableSettings read = readTableSettings(file);
        QCOMPARE(read.tables, expected.tables);
        QCOMPARE(read.current, expected.current);
        QCOMPARE(read.currentCorrection(), expected.tables[expected.current].correction);
    }

    void writtenAndReadBack_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<TableSettings>("settings");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("one default table stays as an older Karomat wrote it")
            << QByteArray("[system]\r\nkorrektur=1\r\n") << tables({{DefaultTableName, 2.5}})
            << QByteArray("[system]\r\nkorrektur=2.5\r\n");
        QTest::newRow("the first table after an older Karomat")
            << QByteArray("[andere]\nx=1\n\n[system]\nkorrektur=1\n") << tables({{DefaultTableName, 1}, {Heim, -2}}, 1)
            << QByteArray("[andere]\nx=1\n\n[system]\nkorrektur=-2\r\ntisch=Heimtisch\r\n\r\n[tische]\r\ntisch1=Tisch 1\r\n"
                          "korrektur1=1\r\ntisch2=Heimtisch\r\nkorrektur2=-2\r\n");
        QTest::newRow("a table deleted")
            << QByteArray("[system]\r\nkorrektur=-2\r\ntisch=Heimtisch\r\n\r\n[tische]\r\ntisch1=Tisch 1\r\nkorrektur1=1\r\n"
                          "tisch2=Heimtisch\r\nkorrektur2=-2\r\n")
            << tables({{Heim, -2}}) << QByteArray("[system]\r\nkorrektur=-2\r\ntisch=Heimtisch\r\n\r\n[tische]\r\ntisch1=Heimtisch\r\n"
                                                  "korrektur1=-2\r\n");
        QTest::newRow("back to the default table alone")
            << QByteArray("[system]\r\nkorrektur=-2\r\ntisch=Heimtisch\r\n\r\n[tische]\r\ntisch1=Tisch 1\r\nkorrektur1=1\r\n"
                          "tisch2=Heimtisch\r\nkorrektur2=-2\r\n")
            << tables({{DefaultTableName, 1}}) << QByteArray("[system]\r\nkorrektur=1\r\n\r\n[tische]\r\n");
    }
    void writtenAndReadBack()
    {
        QFETCH(QByteArray, file);
        QFETCH(TableSettings, settings);
        QFETCH(QByteArray, written);
        const QByteArray bytes = writeTableSettings(file, settings);
        QCOMPARE(bytes, written);
        const TableSettings back = readTableSettings(bytes);
        QCOMPARE(back.tables, settings.tables);
        QCOMPARE(back.current, settings.current);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("new") << QStringLiteral("Keller") << -1 << QString();
        QTest::newRow("taken") << QStringLiteral(" heimtisch ") << -1 << QStringLiteral("Einen Tisch „Heimtisch“ gibt es schon.");
        QTest::newRow("its own, other letters") << QStringLiteral("HEIMTISCH") << 1 << QString();
        QTest::newRow("empty") << QStringLiteral("  ") << -1 << QStringLiteral("Ein Tisch braucht einen Namen.");
        QTest::newRow("line break") << QStringLiteral("a\nb") << -1
                                    << QStringLiteral("Der Name eines Tischs darf keine Steuerzeichen wie Zeilenumbrüche enthalten.");
        QTest::newRow("too long") << QString(41, QLatin1Char('x')) << -1
                                  << QStringLiteral("Der Name eines Tischs darf höchstens 40 Zeichen lang sein.");
        QTest::newRow("INI characters are fine") << QStringLiteral("[Tisch] = 2; Ecke") << -1 << QString();
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, refusal);
        QCOMPARE(tableNameRefusal(tables({{Verein, 0}, {Heim, 1}}), name, index), refusal);
    }

    // A name with the INI's own characters is a value, never a key: it reads back as written.
    void oddNameReadsBack()
    {
        const TableSettings odd = tables({{QStringLiteral("[Tisch] = 2; Ecke"), 1}, {QStringLiteral("Café „Eck“"), 2}}, 1);
        const TableSettings back = readTableSettings(writeTableSettings(QByteArray(), odd));
        QCOMPARE(back.tables, odd.tables);
        QCOMPARE(back.current, 1);
    }
};

QTEST_GUILESS_MAIN(TestTableSettings)
#include "tst_tablesettings.moc"
