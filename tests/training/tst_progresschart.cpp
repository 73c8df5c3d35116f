// The progress chart without a window: the log's per-session tallies, the figures charted (the
// moving pooled figure, the best session), the time and value scales, the layout inside its
// rect, and the drawing at device pixel ratios 1 and 2.
#include "support/playlog.h"
#include "training/progresschart.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace karomat;

namespace {
const QString Drei = QStringLiteral("drei Banden");
const QDateTime Now = QDateTime(QDate(2025, 3, 14), QTime(18, 0));

QDateTime at(int y, int m, int d, int h = 18) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

// Plays a session: "1" a make, "0" a miss, "|" the next design of the series.
qint64 play(PracticeLog &log, qint64 seriesId, const QString &keys, const QDateTime &start)
{
    return test::playSession(log, seriesId, keys, start);
}

QList<SeriesItem> items(std::initializer_list<const char *> names, int attempts = 10)
{
    return test::seriesItems(Drei, names, attempts);
}

// Points from "value/attempts@day-offset-from-Now" cells.
QList<ChartPoint> pointsOf(const QList<std::tuple<double, int, int>> &cells)
{
    QList<ChartPoint> points;
    for (const auto &[value, attempts, days] : cells)
        points.append({Now.addDays(days), value, attempts});
    return points;
}

// Every label a fixed 6 units a character, so that the scales do not depend on the fonts here.
double sixEach(const QString &s) { return 6.0 * s.size(); }

QStringList labelsOf(const TimeScale &s)
{
    QStringList l;
    for (const TimeTick &t : s.ticks)
        l << t.label;
    return l;
}
} // namespace

class TestProgressChart : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int logs = 0;
    QString freshPath() { return dir.filePath(QStringLiteral("log%1/training.sqlite").arg(++logs)); }

private slots:
    // ---- the log's tallies a session ----

    void seriesSessionsArePooledPerSessionInOrderPlayed()
    {
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const auto id = log.createSeries(QStringLiteral("Reihe"), items({"A", "B"}, 3));
        const auto other = log.createSeries(QStringLiteral("Andere"), items({"A"}, 3));
        QVERIFY(id && other);
        // Made in this order, played in another: the second one made started first.
        const qint64 late = play(log, *id, QStringLiteral("110|001"), at(2025, 3, 10));
        const qint64 early = play(log, *id, QStringLiteral("000|1"), at(2025, 2, 1));
        play(log, *other, QStringLiteral("111"), at(2025, 2, 15));
        const qint64 middle = play(log, *id, QStringLiteral("1"), at(2025, 2, 20));
        log.startSession(*id, at(2025, 3, 12)); // nothing played: no point

        const QList<SessionTally> s = log.seriesSessions(*id);
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].sessionId, early);
        QCOMPARE(s[0].tally, (Tally{4, 1}));
        QCOMPARE(s[0].started, at(2025, 2, 1));
        QCOMPARE(s[1].sessionId, middle);
        QCOMPARE(s[1].tally, (Tally{1, 1}));
        QCOMPARE(s[2].sessionId, late);
        QCOMPARE(s[2].tally, (Tally{6, 3}));
        QVERIFY(log.seriesSessions(*id + 100).isEmpty());
    }

    void designSessionsCountOnlyThatDesignInAnySeries()
    {
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const auto id = log.createSeries(QStringLiteral("Reihe"), items({"A", "B"}, 3));
        const auto other = log.createSeries(QStringLiteral("Andere"), items({"B", "A"}, 3));
        QVERIFY(id && other);
        const qint64 first = play(log, *id, QStringLiteral("110|111"), at(2025, 3, 1));
        const qint64 second = play(log, *other, QStringLiteral("000|001"), at(2025, 3, 2));
        play(log, *id, QStringLiteral("|1"), at(2025, 3, 3)); // only B

        const QList<SessionTally> a = log.designSessions(Drei, QStringLiteral("A"));
        QCOMPARE(a.size(), 2);
        QCOMPARE(a[0].sessionId, first);
        QCOMPARE(a[0].tally, (Tally{3, 2}));
        QCOMPARE(a[1].sessionId, second);
        QCOMPARE(a[1].tally, (Tally{3, 1}));
        QVERIFY(log.designSessions(QStringLiteral("zwei Banden"), QStringLiteral("A")).isEmpty());
    }

    void aPointsSeriesChartsItsPointsPerAttempt()
    {
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const auto id = log.createSeries(QStringLiteral("Kegel"), items({"A", "B"}, 2));
        QVERIFY(id && log.setSeriesCounting(*id, Counting::FivePinsItalian));
        const Series series = *log.seriesById(*id);
        QCOMPARE(chartKindOf(series.counting), ChartKind::PointsPerAttempt);
        QCOMPARE(chartKindOf(Counting::Makes), ChartKind::Rate);
        const auto session = log.startSession(*id, at(2025, 3, 1));
        QVERIFY(session);
        // 10 and 0 points on A, 6 on B: 16 points in 3 attempts, of which 2 made.
        for (const auto &[item, points] : QList<std::pair<int, int>>{{0, 10}, {0, 0}, {1, 6}}) {
            NewAttempt a;
            a.itemPosition = item;
            a.section = series.items[item].section;
            a.name = series.items[item].name;
            a.made = points > 0;
            a.points = points;
            QVERIFY(log.recordAttempt(*session, a, at(2025, 3, 1)));
        }
        const QList<SessionTally> all = log.seriesSessions(*id);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].tally, (Tally{3, 2, 16}));
        QCOMPARE(*chartValue(all[0].tally, ChartKind::PointsPerAttempt), 16.0 / 3);
        const QList<SessionTally> a = log.designSessions(Drei, QStringLiteral("A"));
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0].tally, (Tally{2, 1, 10}));
        QCOMPARE(*chartValue(a[0].tally, ChartKind::PointsPerAttempt), 5.0);
        QCOMPARE(*chartValue(a[0].tally, ChartKind::Rate), 0.5);
    }

    // ---- the figures charted ----

    void chartValueOfATally_data()
    {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("makes");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("value");
        QTest::newRow("nothing played") << 0 << 0 << false << 0.0;
        QTest::newRow("3 of 4") << 4 << 3 << true << 0.75;
        QTest::newRow("all") << 10 << 10 << true << 1.0;
        QTest::newRow("none made") << 7 << 0 << true << 0.0;
    }
    void chartValueOfATally()
    {
        QFETCH(int, attempts);
        QFETCH(int, makes);
        QFETCH(bool, shown);
        QFETCH(double, value);
        const auto v = chartValue(Tally{attempts, makes}, ChartKind::Rate);
        QCOMPARE(v.has_value(), shown);
        if (shown)
            QCOMPARE(*v, value);
    }

    void movingFigureIsPooledOverFiveSessions_data()
    {
        QTest::addColumn<QList<ChartPoint>>("points");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("one session") << pointsOf({{0.5, 10, 0}}) << QList<double>{0.5};
        // Pooled, not a mean of rates: 1 of 1 and 0 of 9 is 1 of 10.
        QTest::newRow("pooled") << pointsOf({{1.0, 1, -1}, {0.0, 9, 0}}) << QList<double>{1.0, 0.1};
        // The sixth session drops the first: 10/10, then five of 0/10 .. and one 10/10.
        QTest::newRow("window of five")
            << pointsOf({{1.0, 10, -6}, {0.0, 10, -5}, {0.0, 10, -4}, {0.0, 10, -3}, {0.0, 10, -2}, {0.0, 10, -1}, {1.0, 10, 0}})
            << QList<double>{1.0, 0.5, 1.0 / 3, 0.25, 0.2, 0.0, 0.2};
        QTest::newRow("points per attempt") << pointsOf({{4.0, 2, -1}, {1.0, 6, 0}}) << QList<double>{4.0, 14.0 / 8};
    }
    void movingFigureIsPooledOverFiveSessions()
    {
        QFETCH(QList<ChartPoint>, points);
        QFETCH(QList<double>, expected);
        const QList<double> got = movingValues(points);
        QCOMPARE(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            QVERIFY2(qFuzzyCompare(1 + got[i], 1 + expected[i]), qPrintable(QStringLiteral("%1: %2").arg(i).arg(got[i])));
    }

    void bestSession_data()
    {
        QTest::addColumn<QList<Tally>>("tallies");
        QTest::addColumn<int>("best"); // -1 none
        QTest::newRow("none") << QList<Tally>{} << -1;
        QTest::newRow("highest rate") << QList<Tally>{{10, 5}, {10, 8}, {10, 6}} << 1;
        QTest::newRow("tie: more attempts") << QList<Tally>{{20, 10}, {10, 5}} << 0;
        QTest::newRow("tie: the later") << QList<Tally>{{10, 5}, {10, 5}} << 1;
        QTest::newRow("empty session left out") << QList<Tally>{{0, 0}, {4, 1}} << 0;
    }
    void bestSession()
    {
        QFETCH(QList<Tally>, tallies);
        QFETCH(int, best);
        QList<SessionTally> sessions;
        for (qsizetype i = 0; i < tallies.size(); ++i)
            sessions.append({i + 1, Now.addDays(i - 10), tallies[i]});
        const ChartData data = chartDataOf(sessions, ChartKind::Rate, QStringLiteral("R"), Now);
        QCOMPARE(data.best.value_or(-1), best);
        if (best >= 0)
            QCOMPARE(bestText(data), QStringLiteral("Bestwert ") + valueText(ChartKind::Rate, data.points[best].value));
    }

    // ---- scales ----

    void timeSpanReachesNowAndAWeek()
    {
        // One session today: the week up to today.
        auto [from, to] = timeSpan(pointsOf({{0.5, 10, 0}}), Now);
        QCOMPARE(from, QDateTime(QDate(2025, 3, 8), QTime(0, 0)));
        QCOMPARE(to, QDateTime(QDate(2025, 3, 15), QTime(0, 0)));
        // Sessions long ago: the axis still ends today, where the last 30 days end.
        std::tie(from, to) = timeSpan(pointsOf({{0.5, 10, -400}, {0.5, 10, -300}}), Now);
        QCOMPARE(from.date(), Now.date().addDays(-400));
        QCOMPARE(to.date(), Now.date().addDays(1));
    }

    void timeTicks_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("firstSub");
        const auto U = [](TimeUnit u) { return int(u); };
        QTest::newRow("one session") << QDate(2025, 3, 8) << QDate(2025, 3, 15) << 400.0 << U(TimeUnit::Day) << 1
                                     << QStringList{"8.3.", "9.3.", "10.3.", "11.3.", "12.3.", "13.3.", "14.3.", "15.3."}
                                     << "2025";
        QTest::newRow("a week, narrow") << QDate(2025, 3, 7) << QDate(2025, 3, 15) << 200.0 << U(TimeUnit::Day) << 2
                                        << QStringList{"7.3.", "9.3.", "11.3.", "13.3.", "15.3."} << "2025";
        // Each day would fit, but with no room between the labels.
        QTest::newRow("a week, too narrow for each day")
            << QDate(2025, 3, 7) << QDate(2025, 3, 15) << 260.0 << U(TimeUnit::Day) << 2
            << QStringList{"7.3.", "9.3.", "11.3.", "13.3.", "15.3."} << "2025";
        QTest::newRow("a year") << QDate(2024, 3, 14) << QDate(2025, 3, 15) << 400.0 << U(TimeUnit::Month) << 2
                                << QStringList{"Mai", "Juli", "Sept.", "Nov.", "Jan.", "März"} << "2024";
        QTest::newRow("a year, wide")
            << QDate(2024, 3, 14) << QDate(2025, 3, 15) << 800.0 << U(TimeUnit::Month) << 1
            << QStringList{"Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez.", "Jan.", "Feb.", "März"}
            << "2024";
        QTest::newRow("a gap of months") << QDate(2025, 1, 10) << QDate(2025, 5, 22) << 400.0 << U(TimeUnit::Week) << 2
                                         << QStringList{"13.1.", "27.1.", "10.2.", "24.2.", "10.3.", "24.3.", "7.4.",
                                                        "21.4.", "5.5.", "19.5."}
                                         << "2025";
        QTest::newRow("ten years") << QDate(2015, 6, 1) << QDate(2025, 6, 2) << 400.0 << U(TimeUnit::Month) << 12
                                   << QStringList{"2016", "2017", "2018", "2019", "2020", "2021", "2022", "2023", "2024",
                                                  "2025"}
                                   << "";
    }
    void timeTicks()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(double, width);
        QFETCH(int, unit);
        QFETCH(int, step);
        QFETCH(QStringList, labels);
        QFETCH(QString, firstSub);
        const TimeScale s = timeScale(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)), width, sixEach, 6);
        QCOMPARE(int(s.unit), unit);
        QCOMPARE(s.step, step);
        QCOMPARE(labelsOf(s), labels);
        QCOMPARE(s.ticks.first().sub, firstSub);
        // The year is said again where it changes, and nowhere else.
        for (qsizetype i = 1; i < s.ticks.size(); ++i) {
            const bool changed = s.ticks[i].when.date().year() != s.ticks[i - 1].when.date().year();
            QCOMPARE(!s.ticks[i].sub.isEmpty(), changed && s.step < 12);
        }
        // Room for each label between the ticks.
        for (qsizetype i = 1; i < s.ticks.size(); ++i) {
            const double gap = xOf(s.ticks[i].when, s.from, s.to, 0, width) - xOf(s.ticks[i - 1].when, s.from, s.to, 0, width);
            QVERIFY(gap >= std::max(sixEach(s.ticks[i].label), sixEach(s.ticks[i - 1].label)) + 6);
        }
    }

    void valueScales_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("highest");
        QTest::addColumn<double>("max");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("rate") << int(ChartKind::Rate) << 0.3 << 1.0 << QStringList{"0 %", "25 %", "50 %", "75 %", "100 %"};
        QTest::newRow("points 3,4") << int(ChartKind::PointsPerAttempt) << 3.4 << 4.0 << QStringList{"0", "1", "2", "3", "4"};
        QTest::newRow("points 10") << int(ChartKind::PointsPerAttempt) << 10.0 << 10.0
                                   << QStringList{"0", "2", "4", "6", "8", "10"};
        QTest::newRow("points 0,37") << int(ChartKind::PointsPerAttempt) << 0.37 << 0.4
                                     << QStringList{"0,0", "0,1", "0,2", "0,3", "0,4"};
        QTest::newRow("no points") << int(ChartKind::PointsPerAttempt) << 0.0 << 1.0
                                   << QStringList{"0,0", "0,2", "0,4", "0,6", "0,8", "1,0"};
    }
    void valueScales()
    {
        QFETCH(int, kind);
        QFETCH(double, highest);
        QFETCH(double, max);
        QFETCH(QStringList, labels);
        const ValueScale s = valueScale(ChartKind(kind), highest);
        QVERIFY(qFuzzyCompare(s.max, max));
        QStringList got;
        for (const ValueTick &t : s.ticks)
            got << t.label;
        QCOMPARE(got, labels);
        QVERIFY(qFuzzyCompare(s.ticks.last().value, s.max));
    }

    void valueAndTimeToPixels_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("y");
        QTest::newRow("zero at the bottom") << 0.0 << 1.0 << 200.0;
        QTest::newRow("full at the top") << 1.0 << 1.0 << 100.0;
        QTest::newRow("half") << 0.5 << 1.0 << 150.0;
        QTest::newRow("points") << 3.0 << 4.0 << 125.0;
        QTest::newRow("above the scale stays on it") << 5.0 << 4.0 << 100.0;
    }
    void valueAndTimeToPixels()
    {
        QFETCH(double, value);
        QFETCH(double, max);
        QFETCH(double, y);
        QCOMPARE(yOf(value, max, 100, 200), y);
        const QDateTime from(QDate(2025, 1, 1), QTime(0, 0)), to(QDate(2025, 1, 11), QTime(0, 0));
        QCOMPARE(xOf(from, from, to, 50, 150), 50.0);
        QCOMPARE(xOf(to, from, to, 50, 150), 150.0);
        QCOMPARE(xOf(from.addDays(3), from, to, 50, 150), 80.0);
    }

    void germanMonthNamesWhateverTheLocale()
    {
        const QLocale old;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const TimeScale s = timeScale(QDateTime(QDate(2024, 12, 20), QTime(0, 0)), QDateTime(QDate(2025, 12, 20), QTime(0, 0)),
                                      2000, sixEach, 6);
        QLocale::setDefault(old);
        QCOMPARE(labelsOf(s).mid(0, 4), (QStringList{"Jan.", "Feb.", "März", "Apr."}));
        QCOMPARE(labelsOf(s).at(4), QStringLiteral("Mai"));
        QCOMPARE(labelsOf(s).at(9), QStringLiteral("Okt."));
        QCOMPARE(labelsOf(s).at(11), QStringLiteral("Dez."));
    }

    // ---- layout ----

    void layoutStaysInsideAndApart_data()
    {
        QTest::addColumn<QList<ChartPoint>>("points");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("pxPerMm");
        const QSizeF window(660, 230), small(320, 150), narrow(150, 150), page(170 * 600 / 25.4, 80 * 600 / 25.4);
        const auto year = [] {
            QList<ChartPoint> p;
            for (int d = -365; d <= 0; d += 9)
                p.append({Now.addDays(d), 0.3 + 0.5 * ((d / 9) % 3) / 2.0, 20 + (d % 40)});
            return p;
        }();
        const auto one = pointsOf({{1.0, 10, 0}});
        const auto gap = pointsOf({{0.2, 10, -130}, {0.6, 50, -128}, {0.4, 5, -2}});
        // More years than a narrow axis has room for, even a label a decade: some are left out.
        const auto lifetime = pointsOf({{0.2, 10, -365 * 60}, {0.5, 10, -365 * 30}, {0.4, 5, -2}});
        const auto week = pointsOf({{0.5, 10, -6}, {0.6, 12, -4}, {0.7, 8, -3}, {0.3, 30, 0}});
        QTest::addRow("sixty years, narrow") << lifetime << narrow << ScreenPxPerMm;
        for (const auto &[name, points] : {std::pair{"one session", one}, std::pair{"a week", week},
                                           std::pair{"a year", year}, std::pair{"a gap of months", gap}}) {
            QTest::addRow("%s, window", name) << points << window << ScreenPxPerMm;
            QTest::addRow("%s, small", name) << points << small << ScreenPxPerMm;
            QTest::addRow("%s, printed at 600 dpi", name) << points << page << 600 / 25.4;
            QTest::addRow("%s, narrow", name) << points << narrow << ScreenPxPerMm;
        }
    }
    void layoutStaysInsideAndApart()
    {
        QFETCH(QList<ChartPoint>, points);
        QFETCH(QSizeF, size);
        QFETCH(double, pxPerMm);
        QList<SessionTally> sessions;
        for (const ChartPoint &p : points)
            sessions.append({0, p.when, Tally{p.attempts, int(std::lround(p.value * p.attempts))}});
        const ChartData data = chartDataOf(sessions, ChartKind::Rate, QStringLiteral("Reihe „Täglich“"), Now);
        const QRectF rect(QPointF(7, 5), size);
        const ChartLayout l = chartLayout(data, rect, pxPerMm);
        const QSizeF narrow(150, 150);

        QVERIFY(rect.contains(l.plot));
        QVERIFY(rect.contains(l.titleRect));
        QCOMPARE(l.legend.size(), 3);
        for (qsizetype i = 0; i < l.legend.size(); ++i) {
            QVERIFY(rect.contains(l.legend[i]));
            QVERIFY(l.titleRect.bottom() <= l.legend[i].top());
            QVERIFY(l.legend[i].bottom() <= l.plot.top());
            for (qsizetype j = i + 1; j < l.legend.size(); ++j)
                QVERIFY(!l.legend[i].intersects(l.legend[j]));
        }
        QVERIFY(!l.time.ticks.isEmpty());
        QVERIFY(l.timeLabels.size() >= 2);
        for (const QRectF &r : l.timeLabels) {
            QVERIFY2(rect.contains(r), qPrintable(QStringLiteral("%1,%2 %3").arg(r.left()).arg(r.top()).arg(r.width())));
            QVERIFY(r.top() >= l.plot.bottom());
        }
        for (qsizetype i = 0; i < l.timeLabels.size(); ++i)
            for (qsizetype j = i + 1; j < l.timeLabels.size(); ++j)
                QVERIFY2(!l.timeLabels[i].intersects(l.timeLabels[j]), qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
        for (const QRectF &r : l.valueLabels) {
            QVERIFY(rect.contains(r));
            QVERIFY(r.right() <= l.plot.left());
        }
        for (qsizetype i = 0; i < l.centres.size(); ++i) {
            QVERIFY(l.plot.adjusted(-0.01, -0.01, 0.01, 0.01).contains(l.centres[i]));
            QVERIFY(l.radii[i] > 0);
        }
        QVERIFY(data.best);
        // Beside the best point's ring, not over it; left out only where the plot is too small.
        if (size != narrow)
            QVERIFY(!l.bestLabel.isEmpty());
        if (!l.bestLabel.isEmpty()) {
            QVERIFY(l.plot.contains(l.bestLabel));
            const double ring = l.radii[*data.best] + 0.8 * pxPerMm;
            const QPointF best = l.centres[*data.best];
            QVERIFY(!l.bestLabel.intersects(QRectF(best - QPointF(ring, ring), best + QPointF(ring, ring))));
        }
        // The band ends where now is on the axis and is 30 days wide (or reaches the axis' start).
        QVERIFY(!l.band.isEmpty());
        QCOMPARE(l.band.right(), xOf(Now, l.time.from, l.time.to, l.plot.left(), l.plot.right()));
        const double thirty = xOf(Now.addDays(-30), l.time.from, l.time.to, l.plot.left(), l.plot.right());
        QCOMPARE(l.band.left(), std::max(l.plot.left(), thirty));
    }

    void moreAttemptsMakeABiggerPoint()
    {
        QVERIFY(pointRadiusMm(1) < pointRadiusMm(10));
        QVERIFY(pointRadiusMm(10) < pointRadiusMm(50));
        QVERIFY(pointRadiusMm(50) < pointRadiusMm(100));
        QVERIFY(pointRadiusMm(100000) <= 2.0);
    }

    // ---- drawing ----

    void drawnInsideItsRectAtEveryRatio_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("1") << 1.0 << QRectF(10, 10, 580, 220);
        QTest::newRow("1.5") << 1.5 << QRectF(10, 10, 580, 220);
        QTest::newRow("2") << 2.0 << QRectF(10, 10, 580, 220);
        // Too small for what it must say: cut off at its edges, never drawn beyond them.
        QTest::newRow("too small") << 1.0 << QRectF(100, 100, 90, 60);
    }
    void drawnInsideItsRectAtEveryRatio()
    {
        QFETCH(double, ratio);
        QFETCH(QRectF, rect);
        const QSize logical(600, 240);
        QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(0, 255, 0));
        // Figures at most 60 %, so that the top grid line is crossed by nothing.
        const ChartData data = chartDataOf({{1, Now.addDays(-60), {10, 3}}, {2, Now.addDays(-20), {20, 12}}, {3, Now, {10, 5}}},
                                           ChartKind::Rate, QStringLiteral("Reihe"), Now);
        {
            QPainter p(&image);
            paintChart(p, rect, data);
        }
        const QRect inside((rect.topLeft() * ratio).toPoint(), (rect.size() * ratio).toSize());
        int green = 0, dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                const bool isGreen = c == qRgb(0, 255, 0);
                if (inside.contains(x, y))
                    green += isGreen;
                else
                    QVERIFY2(isGreen, qPrintable(QStringLiteral("drawn outside at %1,%2").arg(x).arg(y)));
                dark += qGray(c) < 100;
            }
        QCOMPARE(green, 0); // white behind everything
        QVERIFY(dark > 50); // and something drawn on it
        if (rect.width() < 200)
            return;

        // The 100 % grid line lies on whole device pixels: the rows it covers are all the grid's
        // grey, none a lighter blend.
        const ChartLayout l = chartLayout(data, rect, ScreenPxPerMm);
        const int x = int((l.plot.left() + 0.3 * (l.plot.width())) * ratio);
        const int y0 = int((l.plot.top() - 3) * ratio), y1 = int((l.plot.top() + 3) * ratio);
        int covered = 0;
        for (int y = y0; y <= y1; ++y) {
            const QRgb c = image.pixel(x, y);
            if (c == qRgb(255, 255, 255))
                continue;
            QCOMPARE(QColor(c), QColor(0xc0, 0xc0, 0xc0));
            ++covered;
        }
        QVERIFY(covered >= 1);
    }

    void emptyChartSaysSo()
    {
        const ChartData data = chartDataOf({}, ChartKind::Rate, QStringLiteral("Reihe"), Now);
        QVERIFY(data.points.isEmpty());
        QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
        QImage blank(400, 200, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::white);
        {
            QPainter p(&image);
            paintChart(p, QRectF(0, 0, 400, 200), data);
            QPainter b(&blank);
            b.setFont(chartFont(ScreenPxPerMm));
            b.drawText(QRectF(0, 0, 400, 200), Qt::AlignCenter, EmptyChartText);
        }
        // The middle of the chart is the text, where it is written alone.
        const auto inked = [](const QImage &i) {
            QRect r;
            for (int y = 40; y < 160; ++y)
                for (int x = 0; x < i.width(); ++x)
                    if (qGray(i.pixel(x, y)) < 128)
                        r |= QRect(x, y, 1, 1);
            return r;
        };
        QVERIFY(!inked(blank).isEmpty());
        QCOMPARE(inked(image), inked(blank));
    }

    void writeLook() // a picture to look at, when asked for
    {
        const QString dirName = qEnvironmentVariable("KAROMAT_CHART_LOOK");
        if (dirName.isEmpty())
            QSKIP("KAROMAT_CHART_LOOK not set");
        QList<SessionTally> year;
        quint32 seed = 7;
        for (int d = -400; d <= -2; d += 5) {
            seed = seed * 1103515245 + 12345;
            const int attempts = 10 + int(seed >> 16) % 60;
            const int makes = std::min(attempts, int(attempts * (0.25 + 0.4 * (d + 400) / 400.0 + ((seed >> 8) % 20) / 100.0)));
            if (d > -200 && d < -120)
                continue;
            year.append({d + 500, Now.addDays(d), {attempts, makes}});
        }
        for (double ratio : {1.0, 2.0}) {
            QImage image(QSize(660, 240) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            QPainter p(&image);
            paintChart(p, QRectF(0, 0, 660, 240), chartDataOf(year, ChartKind::Rate, QStringLiteral("Reihe „Täglich“"), Now));
            p.end();
            image.save(QStringLiteral("%1/chart-year-%2.png").arg(dirName).arg(ratio));
        }
        QImage image(QSize(660, 240), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        paintChart(p, QRectF(0, 0, 660, 240),
                   chartDataOf(year.mid(year.size() - 3), ChartKind::Rate, QStringLiteral("Design „Faq“"), Now));
        p.end();
        image.save(dirName + QStringLiteral("/chart-few.png"));
    }
};

QTEST_MAIN(TestProgressChart)
#include "tst_progresschart.moc"
