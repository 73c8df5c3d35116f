// One playing of a series at the table: where the next key counts, what is shown large, what a
// take-back and an early end leave, the arrival typed before the key, and the summary's lines.
#include "training/session.h"

#include <QTest>

using namespace karomat;

Q_DECLARE_METATYPE(SummaryContext)
Q_DECLARE_METATYPE(Tally)

namespace {
// Two designs of three and two attempts.
QList<SeriesItem> twoDesigns()
{
    return {{QStringLiteral("zwei Banden"), QStringLiteral("Faq"), 3}, {QStringLiteral("drei Banden"), QStringLiteral("Ecke"), 2}};
}

// Plays a script of keys: '+' make, '-' miss, '<' take back, 'x' end early.
void play(Session &s, const QString &keys)
{
    for (QChar k : keys) {
        if (k == QLatin1Char('+'))
            s.record(true);
        else if (k == QLatin1Char('-'))
            s.record(false);
        else if (k == QLatin1Char('<'))
            s.undo();
        else if (k == QLatin1Char('x'))
            s.endEarly();
    }
}
} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void playing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("makes");
        QTest::addColumn<bool>("finished");
        QTest::addRow("nothing played") << ""
                                        << "Design 1 von 2 · Faq · Versuch 1 von 3"
                                        << "Treffer: 0 von 0 bei diesem Design · 0 von 0 in der Reihe" << false;
        QTest::addRow("a make and a miss") << "+-"
                                           << "Design 1 von 2 · Faq · Versuch 3 von 3"
                                           << "Treffer: 1 von 2 bei diesem Design · 1 von 2 in der Reihe" << false;
        QTest::addRow("the first design done, on to the second") << "+-+"
                                                                 << "Design 2 von 2 · Ecke · Versuch 1 von 2"
                                                                 << "Treffer: 0 von 0 bei diesem Design · 2 von 3 in der Reihe"
                                                                 << false;
        QTest::addRow("a take-back goes back over the design's edge") << "+-++<"
                                                                       << "Design 2 von 2 · Ecke · Versuch 1 von 2"
                                                                       << "Treffer: 0 von 0 bei diesem Design · 2 von 3 in der Reihe"
                                                                       << false;
        QTest::addRow("two take-backs, back to the first design") << "+-++<<"
                                                                  << "Design 1 von 2 · Faq · Versuch 3 von 3"
                                                                  << "Treffer: 1 von 2 bei diesem Design · 1 von 2 in der Reihe"
                                                                  << false;
        QTest::addRow("a take-back with nothing played") << "<"
                                                         << "Design 1 von 2 · Faq · Versuch 1 von 3"
                                                         << "Treffer: 0 von 0 bei diesem Design · 0 von 0 in der Reihe" << false;
        QTest::addRow("all played") << "+-+-+" << "Reihe beendet" << "Treffer: 3 von 5 in der Reihe" << true;
        QTest::addRow("keys after the end count nothing") << "+-+-++-" << "Reihe beendet" << "Treffer: 3 von 5 in der Reihe" << true;
        QTest::addRow("the last one taken back after the end") << "+-+-+<"
                                                               << "Design 2 von 2 · Ecke · Versuch 2 von 2"
                                                               << "Treffer: 0 von 1 bei diesem Design · 2 von 4 in der Reihe"
                                                               << false;
        QTest::addRow("ended early keeps what was played") << "+-x"
                                                           << "Reihe vorzeitig beendet" << "Treffer: 1 von 2 in der Reihe" << true;
        QTest::addRow("an early end is not taken back") << "+-x<+" << "Reihe vorzeitig beendet"
                                                        << "Treffer: 1 von 2 in der Reihe" << true;
    }
    void playing()
    {
        QFETCH(QString, keys);
        QFETCH(QString, status);
        QFETCH(QString, makes);
        QFETCH(bool, finished);
        Session s(twoDesigns());
        play(s, keys);
        QCOMPARE(s.statusText(), status);
        QCOMPARE(s.makesText(), makes);
        QCOMPARE(s.finished(), finished);
    }

    // The attempts kept carry their design, their number and the arrival typed before the key.
    void attemptsKeepTheirPlace()
    {
        Session s(twoDesigns());
        s.record(true, 22.5);
        s.record(false);
        s.record(false, 0.0);
        s.record(true);
        QCOMPARE(s.played().size(), 4);
        const PlayedAttempt &third = s.played()[2];
        QCOMPARE(third.item, 0);
        QCOMPARE(third.number, 3);
        QVERIFY(!third.made);
        QCOMPARE(third.arrival, std::optional<double>(0.0));
        QCOMPARE(s.played()[3].item, 1);
        QCOMPARE(s.played()[3].number, 1);
        QCOMPARE(s.played()[0].arrival, std::optional<double>(22.5));
        QCOMPARE(s.played()[1].arrival, std::nullopt);
        QCOMPARE(s.lastText(), QStringLiteral("Letzter Versuch: Treffer"));
        const auto back = s.undo();
        QVERIFY(back);
        QCOMPARE(back->item, 1);
        QCOMPARE(s.lastText(), QStringLiteral("Letzter Versuch: Fehler, Ankunft 0"));
        s.undo();
        s.record(false, 37.5);
        QCOMPARE(s.lastText(), QStringLiteral("Letzter Versuch: Fehler, Ankunft 37,5"));
    }

    void eightDesigns()
    {
        QList<SeriesItem> items;
        for (int i = 0; i < 8; ++i)
            items.append({QStringLiteral("drei Banden"), i == 1 ? QStringLiteral("Faq") : QStringLiteral("D%1").arg(i), 10});
        Session s(items);
        for (int i = 0; i < 12; ++i)
            s.record(i % 2 == 0);
        QCOMPARE(s.statusText(), QStringLiteral("Design 2 von 8 · Faq · Versuch 3 von 10"));
        QCOMPARE(s.totalAttempts(), 80);
    }

    void arrival_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<std::optional<double>>("value");
        const std::optional<double> none;
        QTest::addRow("empty: none") << "" << true << none;
        QTest::addRow("blanks: none") << "  " << true << none;
        QTest::addRow("comma") << "22,5" << true << std::optional<double>(22.5);
        QTest::addRow("point") << "22.5" << true << std::optional<double>(22.5);
        QTest::addRow("whole") << "40" << true << std::optional<double>(40);
        QTest::addRow("0, the lowest") << "0" << true << std::optional<double>(0);
        QTest::addRow("80, the highest") << "80" << true << std::optional<double>(80);
        QTest::addRow("-0 is 0") << "-0" << true << std::optional<double>(0);
        QTest::addRow("past the scale") << "80,5" << false << none;
        QTest::addRow("below the scale") << "-1" << false << none;
        QTest::addRow("two decimals") << "22,25" << false << none;
        QTest::addRow("a word") << "links" << false << none;
        QTest::addRow("two separators") << "1.2,5" << false << none;
    }
    void arrival()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(std::optional<double>, value);
        const ArrivalEntry entry = parseArrival(text);
        QCOMPARE(entry.ok, ok);
        QCOMPARE(entry.value, value);
        QCOMPARE(entry.error.isEmpty(), ok);
        if (value)
            QVERIFY(!std::signbit(*value));
    }

    void rates_data()
    {
        QTest::addColumn<int>("makes");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("text");
        QTest::addRow("half") << 3 << 6 << QStringLiteral("50 %");
        QTest::addRow("two thirds") << 2 << 3 << QStringLiteral("66,7 %");
        QTest::addRow("one eighth") << 1 << 8 << QStringLiteral("12,5 %");
        QTest::addRow("all") << 10 << 10 << QStringLiteral("100 %");
        QTest::addRow("none made") << 0 << 9 << QStringLiteral("0 %");
        QTest::addRow("nothing to rate") << 0 << 0 << QStringLiteral("–");
    }
    void rates()
    {
        QFETCH(int, makes);
        QFETCH(int, attempts);
        QFETCH(QString, text);
        QCOMPARE(percentText(Tally{attempts, makes}), text);
    }

    void summary_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<SummaryContext>("context");
        QTest::addColumn<QStringList>("lines");
        const SummaryContext first;
        QTest::addRow("the first session") << "++-+-" << first
                                           << QStringList{QStringLiteral("1. Faq (zwei Banden): 2 von 3 · 66,7 %"),
                                                          QStringLiteral("2. Ecke (drei Banden): 1 von 2 · 50 %"),
                                                          QStringLiteral("Reihe: 3 von 5 · 60 %"),
                                                          QStringLiteral("Die erste Sitzung dieser Reihe.")};
        SummaryContext worse;
        worse.designTotals = {Tally{9, 5}, Tally{}};
        worse.previous = SessionTally{0, QDateTime(QDate(2025, 3, 4), QTime(18, 30)), Tally{5, 2}};
        worse.best = SessionTally{0, QDateTime(QDate(2025, 2, 1), QTime(18, 30)), Tally{5, 4}};
        QTest::addRow("against a weaker previous and a better best")
            << "++-+-" << worse
            << QStringList{QStringLiteral("1. Faq (zwei Banden): 2 von 3 · 66,7 % (insgesamt 5 von 9, 55,6 %)"),
                           QStringLiteral("2. Ecke (drei Banden): 1 von 2 · 50 %"),
                           QStringLiteral("Reihe: 3 von 5 · 60 %"),
                           QStringLiteral("Vorige Sitzung (04.03.2025): 2 von 5 (40 %), diesmal +20 Prozentpunkte"),
                           QStringLiteral("Beste Sitzung (01.02.2025): 4 von 5 (80 %)")};
        SummaryContext beaten;
        beaten.previous = SessionTally{0, {}, Tally{5, 4}};
        beaten.best = SessionTally{0, {}, Tally{5, 4}};
        QTest::addRow("a new best") << "+++++" << beaten
                                    << QStringList{QStringLiteral("1. Faq (zwei Banden): 3 von 3 · 100 %"),
                                                   QStringLiteral("2. Ecke (drei Banden): 2 von 2 · 100 %"),
                                                   QStringLiteral("Reihe: 5 von 5 · 100 %"),
                                                   QStringLiteral("Vorige Sitzung: 4 von 5 (80 %), diesmal +20 Prozentpunkte"),
                                                   QStringLiteral("Beste Sitzung: 4 von 5 (80 %) – diesmal besser!")};
        SummaryContext same;
        same.previous = SessionTally{0, {}, Tally{2, 1}};
        same.best = SessionTally{0, {}, Tally{1, 1}};
        QTest::addRow("ended early, rate as before") << "+-x" << same
                                                     << QStringList{QStringLiteral("1. Faq (zwei Banden): 1 von 2 · 50 %"),
                                                                    QStringLiteral("2. Ecke (drei Banden): nicht gespielt"),
                                                                    QStringLiteral("Reihe: 1 von 2 · 50 %"),
                                                                    QStringLiteral("Vorige Sitzung: 1 von 2 (50 %), diesmal gleich"),
                                                                    QStringLiteral("Beste Sitzung: 1 von 1 (100 %)")};
        SummaryContext lower;
        lower.previous = SessionTally{0, {}, Tally{3, 3}};
        lower.best = SessionTally{0, {}, Tally{3, 3}};
        QTest::addRow("worse than before") << "+--+-" << lower
                                           << QStringList{QStringLiteral("1. Faq (zwei Banden): 1 von 3 · 33,3 %"),
                                                          QStringLiteral("2. Ecke (drei Banden): 1 von 2 · 50 %"),
                                                          QStringLiteral("Reihe: 2 von 5 · 40 %"),
                                                          QStringLiteral("Vorige Sitzung: 3 von 3 (100 %), diesmal -60 Prozentpunkte"),
                                                          QStringLiteral("Beste Sitzung: 3 von 3 (100 %)")};
        // Pooled, not a mean of the designs' rates: 1 of 1 and 0 of 2 is 33,3 %, not 50 %.
        QTest::addRow("the series' rate is pooled") << "---+-x" << first
                                                    << QStringList{QStringLiteral("1. Faq (zwei Banden): 0 von 3 · 0 %"),
                                                                   QStringLiteral("2. Ecke (drei Banden): 1 von 2 · 50 %"),
                                                                   QStringLiteral("Reihe: 1 von 5 · 20 %"),
                                                                   QStringLiteral("Die erste Sitzung dieser Reihe.")};
        QTest::addRow("nothing played") << "x" << first
                                        << QStringList{QStringLiteral("1. Faq (zwei Banden): nicht gespielt"),
                                                       QStringLiteral("2. Ecke (drei Banden): nicht gespielt"),
                                                       QStringLiteral("Reihe: 0 von 0 · –")};
    }
    void summary()
    {
        QFETCH(QString, keys);
        QFETCH(SummaryContext, context);
        QFETCH(QStringList, lines);
        Session s(twoDesigns());
        play(s, keys);
        QCOMPARE(summaryLines(s, context), lines);
    }
    // ---- a series counting five-pins points

    // Shots played one after the other, each a shot code; what is shown large and what the last
    // attempt says.
    void pointsPlaying_data()
    {
        QTest::addColumn<QStringList>("shots");
        QTest::addColumn<int>("counting"); // Counting
        QTest::addColumn<QString>("makes");
        QTest::addColumn<QString>("last");
        const int it = int(Counting::FivePinsItalian), de = int(Counting::FivePinsGerman);
        QTest::addRow("nothing played") << QStringList{} << it
                                        << "Design: 0 Punkte in 0 Versuchen · Reihe: 0 Punkte in 0 Versuchen"
                                        << "";
        QTest::addRow("the centre pin alone") << QStringList{"x-----"} << it
                                              << "Design: 10 Punkte in 1 Versuch · Reihe: 10 Punkte in 1 Versuch"
                                              << "Letzter Versuch: Pin 1 allein: 10 Punkte";
        QTest::addRow("a foul adds nothing for the player") << QStringList{"x-x--x", "-e----"} << it
                                                            << "Design: 9 Punkte in 2 Versuchen · Reihe: 9 Punkte in 2 Versuchen"
                                                            << "Letzter Versuch: eigener Ball: Pin 2 – Fehler: 2 Punkte für den Gegner";
        QTest::addRow("on to the second design") << QStringList{"-x----", "------", "-x---x"} << it
                                                 << "Design: 0 Punkte in 0 Versuchen · Reihe: 7 Punkte in 3 Versuchen"
                                                 << "Letzter Versuch: Pin 2, Rot: 5 Punkte";
        QTest::addRow("the german table") << QStringList{"-xxxx-"} << de
                                          << "Design: 20 Punkte in 1 Versuch · Reihe: 20 Punkte in 1 Versuch"
                                          << "Letzter Versuch: Pin 2, 3, 4 und 5: 20 Punkte";
    }
    void pointsPlaying()
    {
        QFETCH(QStringList, shots);
        QFETCH(int, counting);
        QFETCH(QString, makes);
        QFETCH(QString, last);
        Session s(twoDesigns(), Counting(counting));
        for (const QString &code : shots)
            QVERIFY(s.recordShot(*shotOfCode(code)));
        QCOMPARE(s.makesText(), makes);
        QCOMPARE(s.lastText(), last);
    }

    // A make is an attempt that gave the player points; the points stay with the attempt and
    // go with a take-back.
    void pointsKeptWithTheAttempt()
    {
        Session s(twoDesigns(), Counting::FivePinsItalian);
        s.recordShot(*shotOfCode(QStringLiteral("xx----")), 31.5);
        s.recordShot(*shotOfCode(QStringLiteral("-e----")));
        s.recordShot(*shotOfCode(QStringLiteral("------")));
        QCOMPARE(s.played()[0].points, 6);
        QVERIFY(s.played()[0].made);
        QCOMPARE(s.played()[1].opponentPoints, 2);
        QVERIFY(!s.played()[1].made);
        QVERIFY(!s.played()[2].made);
        QCOMPARE(s.tally(), (Tally{3, 1, 6}));
        QCOMPARE(s.lastText(), QStringLiteral("Letzter Versuch: nichts gefallen: 0 Punkte"));
        s.undo();
        s.undo();
        QCOMPARE(s.lastText(), QStringLiteral("Letzter Versuch: Pin 1 und 2: 6 Punkte, Ankunft 31,5"));
        QCOMPARE(s.points(), 6);
    }

    void figures_data()
    {
        QTest::addColumn<Tally>("tally");
        QTest::addColumn<int>("counting");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::addRow("makes") << Tally{3, 2, 0} << int(Counting::Makes) << "66,7 %" << "66,7 %";
        QTest::addRow("points") << Tally{5, 2, 21} << int(Counting::FivePinsItalian) << "4,2 Punkte je Versuch" << "4,2";
        QTest::addRow("points, nothing played") << Tally{} << int(Counting::FivePinsGerman) << "–" << "–";
    }
    void figures()
    {
        QFETCH(Tally, tally);
        QFETCH(int, counting);
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(figureText(tally, Counting(counting)), text);
        QCOMPARE(shortFigureText(tally, Counting(counting)), cell);
    }

    void pointsSummary_data()
    {
        QTest::addColumn<QStringList>("shots");
        QTest::addColumn<SummaryContext>("context");
        QTest::addColumn<QStringList>("lines");
        const QStringList played{"x-----", "------", "-e----", "--x--x", "------"};
        QTest::addRow("the first session")
            << played << SummaryContext{}
            << QStringList{"1. Faq (zwei Banden): 10 Punkte in 3 Versuchen · 3,3 Punkte je Versuch",
                           "2. Ecke (drei Banden): 5 Punkte in 2 Versuchen · 2,5 Punkte je Versuch",
                           "Reihe: 15 Punkte in 5 Versuchen · 3,0 Punkte je Versuch", "Die erste Sitzung dieser Reihe."};
        SummaryContext earlier;
        earlier.designTotals = {Tally{6, 3, 14}, Tally{}};
        earlier.previous = SessionTally{0, QDateTime(QDate(2025, 3, 4), QTime(18, 30)), Tally{4, 2, 9}};
        earlier.best = SessionTally{0, QDateTime(QDate(2025, 2, 1), QTime(18, 30)), Tally{5, 3, 14}};
        QTest::addRow("against the previous and the best")
            << played << earlier
            << QStringList{"1. Faq (zwei Banden): 10 Punkte in 3 Versuchen · 3,3 Punkte je Versuch "
                           "(insgesamt 2,3 Punkte je Versuch)",
                           "2. Ecke (drei Banden): 5 Punkte in 2 Versuchen · 2,5 Punkte je Versuch",
                           "Reihe: 15 Punkte in 5 Versuchen · 3,0 Punkte je Versuch",
                           "Vorige Sitzung (04.03.2025): 2,3 Punkte je Versuch, diesmal +0,8 Punkte je Versuch",
                           "Beste Sitzung (01.02.2025): 2,8 Punkte je Versuch – diesmal besser!"};
        SummaryContext better;
        better.previous = SessionTally{0, {}, Tally{1, 1, 10}};
        better.best = SessionTally{0, {}, Tally{1, 1, 10}};
        QTest::addRow("worse than before") << played << better
                                           << QStringList{"1. Faq (zwei Banden): 10 Punkte in 3 Versuchen · 3,3 Punkte je Versuch",
                                                          "2. Ecke (drei Banden): 5 Punkte in 2 Versuchen · 2,5 Punkte je Versuch",
                                                          "Reihe: 15 Punkte in 5 Versuchen · 3,0 Punkte je Versuch",
                                                          "Vorige Sitzung: 10,0 Punkte je Versuch, diesmal -7,0 Punkte je Versuch",
                                                          "Beste Sitzung: 10,0 Punkte je Versuch"};
    }
    void pointsSummary()
    {
        QFETCH(QStringList, shots);
        QFETCH(SummaryContext, context);
        QFETCH(QStringList, lines);
        Session s(twoDesigns(), Counting::FivePinsItalian);
        for (const QString &code : shots)
            s.recordShot(*shotOfCode(code));
        QCOMPARE(summaryLines(s, context), lines);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
