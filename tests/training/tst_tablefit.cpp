#include "geometry/tablegeometry.h"
#include "store/designrecord.h"
#include "support/paths.h"
#include "training/tablefit.h"

#include <QTemporaryDir>
#include <QTest>

using namespace karomat;
using namespace karomat::test;

namespace {
const QLocale German(QLocale::German, QLocale::Germany);
const QDateTime Now(QDate(2026, 3, 14), QTime(18, 0));
const QString Three = QStringLiteral("drei Banden");
const QString One = QStringLiteral("eine Bande"); // fewer than three cushions: outside the system

// A stored design of the worked example: S 50 − A 30 = 20.
QString workedRecord(const QString &section = Three, const Lanes &lanes = Worked)
{
    PiecePlaces pieces = geometry::homePlaces();
    pieces[0] = QPointF(242, 471.5);
    return buildDesignRecord(pieces, lanes, segmentCountFor(section), German) + QStringLiteral("(Ecke)");
}
// The same design with its last cushion elsewhere: another shape, the same S and A.
QString movedRecord()
{
    return workedRecord(Three, path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {41, 500}}));
}

// S 50 and A 30 read, but the second cushion is the other long one: outside the system, with a sum.
QString outsideRecord()
{
    return workedRecord(Three, path({{250, 480}, {41, 232}, {303, 300}, {41, 400}, {303, 500}}));
}

using Records = QHash<QString, QString>; // design name -> record
} // namespace

Q_DECLARE_METATYPE(QList<ArrivalGroup>)

class TestTableFit : public QObject {
    Q_OBJECT
private slots:
    void workedRecordPredictsTwenty()
    {
        const std::optional<double> p = predictedArrival(workedRecord(), Three, German);
        QVERIFY(p);
        QVERIFY(std::abs(*p - 20) < 0.05);
        QVERIFY(!predictedArrival(workedRecord(One), One, German));
        QVERIFY(!predictedArrival(outsideRecord(), Three, German));
        QVERIFY(!predictedArrival(QString(), Three, German));
    }

    void residuals_data()
    {
        QTest::addColumn<QList<double>>("residuals");
        QTest::addColumn<bool>("fitted");
        QTest::addColumn<double>("correction");
        QTest::addColumn<double>("spread");
        QTest::addColumn<QString>("text");
        QTest::newRow("plays 3 long") << QList<double>{3, 3.5, 2.5, 3, 4, 2, 3} << true << 3.0 << 0.5
                                      << QStringLiteral("+3,0 aus 7 Stößen (Streuung ±0,5)");
        QTest::newRow("scatter around 0") << QList<double>{-2, 1, 0, -1, 2, -0.5, 0.5} << true << 0.0 << 1.0
                                          << QStringLiteral("0,0 aus 7 Stößen (Streuung ±1,0)");
        QTest::newRow("plays short, even count") << QList<double>{-1, -2, -3, -4, -5, -6} << true << -3.5 << 1.5
                                                 << QStringLiteral("−3,5 aus 6 Stößen (Streuung ±1,5)");
        // One miscued shot far off does not pull the median (a mean would say +10,4).
        QTest::newRow("one wild shot") << QList<double>{3, 3, 40, 3, 3} << true << 3.0 << 0.0
                                       << QStringLiteral("+3,0 aus 5 Stößen (Streuung ±0,0)");
        QTest::newRow("four shots") << QList<double>{3, 3, 3, 3} << false << 0.0 << 0.0
                                    << QStringLiteral("Zu wenige Stöße mit Ankunft: 4 von mindestens 5.");
        QTest::newRow("none") << QList<double>{} << false << 0.0 << 0.0
                              << QStringLiteral("Noch keine Stöße mit Ankunft auf diesem Tisch.");
    }
    void residuals()
    {
        QFETCH(QList<double>, residuals);
        QFETCH(bool, fitted);
        QFETCH(double, correction);
        QFETCH(double, spread);
        QFETCH(QString, text);
        const TableFit fit = fitResiduals(residuals);
        QCOMPARE(fit.shots, residuals.size());
        QCOMPARE(fit.correction.has_value(), fitted);
        if (fitted) {
            QCOMPARE(*fit.correction, correction);
            QCOMPARE(fit.spread, spread);
            QVERIFY(fit.reason.isEmpty());
        }
        QCOMPARE(fitText(fit), text);
    }

    void texts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("long") << 3.0 << QStringLiteral("+3,0");
        QTest::newRow("short") << -1.5 << QStringLiteral("−1,5");
        QTest::newRow("none") << 0.0 << QStringLiteral("0,0");
        QTest::newRow("rounds to none") << -0.04 << QStringLiteral("0,0");
        QTest::newRow("rounded") << 2.26 << QStringLiteral("+2,3");
    }
    void texts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(correctionText(value), text);
    }

    void offered_data()
    {
        QTest::addColumn<QList<double>>("residuals");
        QTest::addColumn<double>("current");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<double>("taken");
        QTest::newRow("3 long, none set") << QList<double>{3, 3, 3, 3, 3} << 0.0 << true << 3.0;
        QTest::newRow("3 long, 3 set") << QList<double>{3, 3, 3, 3, 3} << 3.0 << false << 3.0;
        QTest::newRow("a tenth of a diamond") << QList<double>{3, 3, 3, 3, 3} << 2.0 << true << 3.0;
        QTest::newRow("within the scatter") << QList<double>{2.6, 2.6, 2.6, 2.6, 2.6} << 2.0 << false << 2.6;
        QTest::newRow("short") << QList<double>{-1.26, -1.26, -1.26, -1.26, -1.26} << 0.0 << true << -1.3;
        QTest::newRow("too few") << QList<double>{3, 3, 3} << 0.0 << false << 0.0;
    }
    void offered()
    {
        QFETCH(QList<double>, residuals);
        QFETCH(double, current);
        QFETCH(bool, offered);
        QFETCH(double, taken);
        const TableFit fit = fitResiduals(residuals);
        QCOMPARE(worthOffering(fit, current), offered);
        QCOMPARE(takenCorrection(fit), taken);
    }

    // Designs outside the system, deleted ones and attempts on another shape are left out; an
    // attempt of unknown shape counts.
    void designsLeftOut_data()
    {
        QTest::addColumn<QList<ArrivalGroup>>("groups");
        QTest::addColumn<int>("shots");
        QTest::addColumn<double>("correction");
        const QString print = designFingerprint(workedRecord());
        const ArrivalGroup worked{Three, QStringLiteral("Ecke"), print, {23, 23.5, 22.5, 23, 23}};
        QTest::newRow("plays 3 long") << QList<ArrivalGroup>{worked} << 5 << 3.0;
        QTest::newRow("fewer than three cushions") << QList<ArrivalGroup>{worked, {One, QStringLiteral("Kurz"), designFingerprint(workedRecord(One)), {70, 70, 70, 70, 70, 70}}}
                                                   << 5 << 3.0;
        QTest::newRow("outside the system") << QList<ArrivalGroup>{worked, {Three, QStringLiteral("Falsch"), designFingerprint(outsideRecord()), {70, 70, 70, 70, 70, 70}}}
                                            << 5 << 3.0;
        QTest::newRow("deleted") << QList<ArrivalGroup>{worked, {Three, QStringLiteral("Weg"), print, {70, 70, 70, 70, 70, 70}}} << 5 << 3.0;
        QTest::newRow("another shape") << QList<ArrivalGroup>{worked, {Three, QStringLiteral("Ecke"), designFingerprint(movedRecord()), {70, 70, 70, 70, 70, 70}}}
                                       << 5 << 3.0;
        QTest::newRow("shape unknown") << QList<ArrivalGroup>{worked, {Three, QStringLiteral("Ecke"), QString(), {21, 21}}} << 7 << 3.0;
        QTest::newRow("moved design, its stored shape")
            << QList<ArrivalGroup>{{Three, QStringLiteral("Neu"), designFingerprint(movedRecord()), {19, 19, 19, 19, 19}}} << 5 << -1.0;
    }
    void designsLeftOut()
    {
        QFETCH(QList<ArrivalGroup>, groups);
        QFETCH(int, shots);
        QFETCH(double, correction);
        const Records stored{{QStringLiteral("Ecke"), workedRecord()},
                             {QStringLiteral("Kurz"), workedRecord(One)},
                             {QStringLiteral("Falsch"), outsideRecord()},
                             {QStringLiteral("Neu"), movedRecord()}};
        int asked = 0;
        const auto records = [&](const QList<SeriesItem> &designs) {
            ++asked;
            QStringList r;
            for (const SeriesItem &d : designs)
                r << stored.value(d.name);
            return r;
        };
        const TableFit fit = fitTable(groups, records, German);
        QCOMPARE(asked, 1);
        QCOMPARE(fit.shots, shots);
        QVERIFY(fit.correction);
        QVERIFY2(std::abs(*fit.correction - correction) < 0.05, qPrintable(QString::number(*fit.correction)));
    }

    // The log hands over the arrivals of the table's sessions only, by design and shape, whichever
    // way it reads them.
    void arrivalsOfATable()
    {
        QTemporaryDir dir;
        PracticeLog log;
        QVERIFY(log.open(dir.filePath(QStringLiteral("t.sqlite"))));
        const auto series = log.createSeries(QStringLiteral("R"), {{Three, QStringLiteral("Ecke"), 10}, {Three, QStringLiteral("Lang"), 10}});
        QVERIFY(series);
        const auto play = [&](const QString &table, const QString &name, const QString &print, std::optional<double> arrival) {
            const auto session = log.startSession(*series, Now, table);
            QVERIFY(session);
            QVERIFY(log.recordAttempt(*session, {0, Three, name, print, true, arrival}, Now));
        };
        play(QStringLiteral("Heimtisch"), QStringLiteral("Ecke"), QStringLiteral("a"), 23);
        play(QStringLiteral("Heimtisch"), QStringLiteral("Ecke"), QStringLiteral("a"), 24);
        play(QStringLiteral("Heimtisch"), QStringLiteral("Ecke"), QStringLiteral("b"), 25);
        play(QStringLiteral("Heimtisch"), QStringLiteral("Lang"), QStringLiteral("c"), 30);
        play(QStringLiteral("Heimtisch"), QStringLiteral("Lang"), QStringLiteral("c"), std::nullopt);
        play(QStringLiteral("Verein"), QStringLiteral("Ecke"), QStringLiteral("a"), 40);
        play(QStringLiteral("Verein"), QStringLiteral("Ecke"), QStringLiteral("a"), std::nullopt);
        for (int i = 0; i < 3; ++i)
            play(QString(), QStringLiteral("Ecke"), QStringLiteral("a"), 50);
        // Heimtisch holds half the sessions, read in one pass; Verein two of ten, read session by session.

        QList<ArrivalGroup> groups = log.tableArrivals(QStringLiteral("Heimtisch"));
        std::sort(groups.begin(), groups.end(), [](const ArrivalGroup &x, const ArrivalGroup &y) {
            return std::tie(x.name, x.fingerprint) < std::tie(y.name, y.fingerprint);
        });
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].fingerprint, QStringLiteral("a"));
        QCOMPARE(groups[0].arrivals, (QList<double>{23, 24}));
        QCOMPARE(groups[1].arrivals, (QList<double>{25}));
        QCOMPARE(groups[2].name, QStringLiteral("Lang"));
        QCOMPARE(groups[2].arrivals, (QList<double>{30}));
        QCOMPARE(log.tableArrivals(QStringLiteral("Verein")).constFirst().arrivals, (QList<double>{40}));
        // Sessions played before tables were kept belong to none.
        QVERIFY(log.tableArrivals(QString()).isEmpty());
        QVERIFY(log.tableArrivals(QStringLiteral("Keiner")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTableFit)
#include "tst_tablefit.moc"
