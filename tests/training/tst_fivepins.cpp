// Five-pins points: each rule of the Italian and the German table, the centre pin alone, a foul
// counted for the opponent, the red ball by one's own ball; the short form the log keeps, the
// cycling of a click or key, and the text of the last attempt.
#include "training/fivepins.h"

#include <QTest>

using namespace karomat;

Q_DECLARE_METATYPE(Counting)

namespace {
// A shot from the log's short form; a broken form fails the test.
PinShot shot(const char *code)
{
    const std::optional<PinShot> s = shotOfCode(QString::fromLatin1(code));
    if (!s)
        qFatal("bad shot code %s", code);
    return *s;
}
} // namespace

class TestFivePins : public QObject {
    Q_OBJECT
private slots:
    // The code: pins 1 (centre) .. 5, then the red ball; '-' standing / not hit, 'x' by the
    // opponent's ball, 'e' by one's own ball.
    void points_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Counting>("counting");
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("opponent");
        const Counting it = Counting::FivePinsItalian, de = Counting::FivePinsGerman;
        QTest::addRow("it: nothing") << "------" << it << 0 << 0;
        QTest::addRow("it: an outer pin 2") << "-x----" << it << 2 << 0;
        QTest::addRow("it: each outer pin counts") << "----x-" << it << 2 << 0;
        QTest::addRow("it: two outer pins 4") << "--x-x-" << it << 4 << 0;
        QTest::addRow("it: the centre pin alone 10") << "x-----" << it << 10 << 0;
        QTest::addRow("it: the centre pin with an outer one 4 + 2") << "xx----" << it << 6 << 0;
        QTest::addRow("it: the four outer pins 8") << "-xxxx-" << it << 8 << 0;
        QTest::addRow("it: all five 12") << "xxxxx-" << it << 12 << 0;
        QTest::addRow("it: red by the opponent's ball 3") << "-----x" << it << 3 << 0;
        QTest::addRow("it: red by one's own ball after 4") << "-----e" << it << 4 << 0;
        QTest::addRow("it: the centre alone and red 13") << "x----x" << it << 13 << 0;
        QTest::addRow("it: an outer pin and red by one's own ball 6") << "--x--e" << it << 6 << 0;
        QTest::addRow("it: foul, an outer pin by one's own ball") << "-e----" << it << 0 << 2;
        QTest::addRow("it: foul takes the pins the opponent's ball felled too") << "-xe--x" << it << 0 << 7;
        QTest::addRow("it: foul, the centre not alone with a fouled pin") << "xe----" << it << 0 << 6;
        QTest::addRow("it: foul, the centre alone by one's own ball") << "e-----" << it << 0 << 10;
        QTest::addRow("de: nothing") << "------" << de << 0 << 0;
        QTest::addRow("de: a carom alone 4") << "-----x" << de << 4 << 0;
        QTest::addRow("de: red by one's own ball is a carom too") << "-----e" << de << 4 << 0;
        QTest::addRow("de: one pin 2") << "---x--" << de << 2 << 0;
        QTest::addRow("de: one pin with a carom 6") << "---x-x" << de << 6 << 0;
        QTest::addRow("de: two pins 4") << "xx----" << de << 4 << 0;
        QTest::addRow("de: two pins with a carom 12") << "xx---x" << de << 12 << 0;
        QTest::addRow("de: three pins 6") << "-xx-x-" << de << 6 << 0;
        QTest::addRow("de: three pins with a carom 16") << "-xx-xe" << de << 16 << 0;
        QTest::addRow("de: four pins with the centre 12") << "xxxx--" << de << 12 << 0;
        QTest::addRow("de: four pins with the centre and a carom 20") << "xx-xxx" << de << 20 << 0;
        QTest::addRow("de: all five 36") << "xxxxx-" << de << 36 << 0;
        QTest::addRow("de: all five with a carom 48") << "xxxxxx" << de << 48 << 0;
        QTest::addRow("de: the centre alone 10") << "x-----" << de << 10 << 0;
        QTest::addRow("de: the centre alone with a carom 14") << "x----x" << de << 14 << 0;
        QTest::addRow("de: the ring of four outer pins 20") << "-xxxx-" << de << 20 << 0;
        QTest::addRow("de: the ring with a carom 24") << "-xxxxx" << de << 24 << 0;
        QTest::addRow("de: foul, the whole result for the opponent") << "x-e---" << de << 0 << 4;
        QTest::addRow("de: foul in the ring") << "-exxx-" << de << 0 << 20;
        QTest::addRow("de: foul with all five and a carom") << "xxxxex" << de << 0 << 48;
        QTest::addRow("makes: no points") << "xxxxxx" << Counting::Makes << 0 << 0;
    }
    void points()
    {
        QFETCH(QString, code);
        QFETCH(Counting, counting);
        QFETCH(int, own);
        QFETCH(int, opponent);
        const std::optional<PinShot> s = shotOfCode(code);
        QVERIFY(s);
        QCOMPARE(fivePinsPoints(*s, counting), (FivePinsPoints{own, opponent}));
        QCOMPARE(shotCode(*s), code);
    }

    void codesRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addRow("empty") << "";
        QTest::addRow("short") << "xxxxx";
        QTest::addRow("long") << "xxxxxx-";
        QTest::addRow("another letter") << "x-o---";
        QTest::addRow("capital") << "X-----";
    }
    void codesRefused()
    {
        QFETCH(QString, code);
        QVERIFY(!shotOfCode(code));
    }

    void cycling()
    {
        PinShot s;
        s.cyclePin(3);
        QCOMPARE(s.pin(3), PinState::Felled);
        s.cyclePin(3);
        QCOMPARE(s.pin(3), PinState::FelledOwn);
        QVERIFY(s.foul());
        s.cyclePin(3);
        QCOMPARE(s.pin(3), PinState::Standing);
        s.cyclePin(0);
        s.cyclePin(6);
        QVERIFY(s.nothing());
        s.cycleRed();
        QCOMPARE(s.red, RedBall::ByOpponentBall);
        s.cycleRed();
        QCOMPARE(s.red, RedBall::ByOwnBallAfter);
        s.cycleRed();
        QCOMPARE(s.red, RedBall::NotHit);
        s.cyclePin(1);
        QCOMPARE(shotCode(s), QStringLiteral("x-----"));
    }

    void counting()
    {
        for (Counting c : {Counting::Makes, Counting::FivePinsItalian, Counting::FivePinsGerman})
            QCOMPARE(countingOfCode(countingCode(c)), std::optional<Counting>(c));
        QVERIFY(!countingOfCode(3));
        QVERIFY(!countingOfCode(-1));
        QVERIFY(!countsPoints(Counting::Makes));
        QVERIFY(countsPoints(Counting::FivePinsGerman));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Counting>("counting");
        QTest::addColumn<QString>("text");
        const Counting it = Counting::FivePinsItalian;
        QTest::addRow("nothing") << "------" << it << "nichts gefallen: 0 Punkte";
        QTest::addRow("pins and red") << "x-x--x" << it << "Pin 1 und 3, Rot: 9 Punkte";
        QTest::addRow("three pins") << "-xx-x-" << it << "Pin 2, 3 und 5: 6 Punkte";
        QTest::addRow("the centre alone") << "x-----" << it << "Pin 1 allein: 10 Punkte";
        QTest::addRow("red by one's own ball") << "-----e" << it << "Rot mit eigenem Ball: 4 Punkte";
        QTest::addRow("a foul") << "-x-e--" << it << "Pin 2, eigener Ball: Pin 4 – Fehler: 4 Punkte für den Gegner";
        QTest::addRow("german table") << "-xxxx-" << Counting::FivePinsGerman << "Pin 2, 3, 4 und 5: 20 Punkte";
    }
    void texts()
    {
        QFETCH(QString, code);
        QFETCH(Counting, counting);
        QFETCH(QString, text);
        QCOMPARE(shotText(shot(code.toLatin1().constData()), counting), text);
    }

    void pointsWords()
    {
        QCOMPARE(pointsWord(1), QStringLiteral("1 Punkt"));
        QCOMPARE(pointsWord(0), QStringLiteral("0 Punkte"));
        QCOMPARE(pointsWord(12), QStringLiteral("12 Punkte"));
    }
};

QTEST_GUILESS_MAIN(TestFivePins)
#include "tst_fivepins.moc"
