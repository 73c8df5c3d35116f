// The practice log as a player uses it: series, sessions played key by key, the figures it
// counts (always pooled), a design's history against the design file, and the coach's copy.
#include "support/playlog.h"
#include "support/worked.h"
#include "training/practicelog.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace karomat;

Q_DECLARE_METATYPE(Tally)
using karomat::test::WorkedRecord;

namespace {
const QString Drei = QStringLiteral("drei Banden");
const QString Zwei = QStringLiteral("zwei Banden");
// The worked example with ball 1 moved by one pixel: another shape.
const QString MovedRecord = QString(WorkedRecord).replace(QStringLiteral("{400|150|"), QStringLiteral("{401|150|"));
const QString RedescribedRecord = QString(WorkedRecord).replace(QStringLiteral("(Test)"), QStringLiteral("(Neu)"));

// A fixed moment, so that every figure is the same on every day the test runs.
const QDateTime Now = QDateTime(QDate(2025, 3, 14), QTime(18, 0));

// Plays a session of the series: one character an attempt of the current design, "1" a make,
// "0" a miss; "|" moves on to the next design. Returns the session.
qint64 play(PracticeLog &log, qint64 seriesId, const QString &keys, const QDateTime &start,
            const QString &record = WorkedRecord)
{
    return test::playSession(log, seriesId, keys, start, designFingerprint(record));
}

QList<SeriesItem> items(std::initializer_list<const char *> names, int attempts = 10)
{
    return test::seriesItems(Drei, names, attempts);
}
// Plays a session of a points series: one shot code (see shotCode) an attempt, all of the
// first design. Returns the session.
qint64 playShots(PracticeLog &log, qint64 seriesId, const QStringList &codes, const QDateTime &start)
{
    const std::optional<qint64> session = log.startSession(seriesId, start);
    if (!session)
        return 0;
    const Series series = *log.seriesById(seriesId);
    int n = 0;
    for (const QString &code : codes) {
        NewAttempt a;
        a.section = series.items[0].section;
        a.name = series.items[0].name;
        a.shot = shotOfCode(code);
        const FivePinsPoints p = fivePinsPoints(*a.shot, series.counting);
        a.points = p.own;
        a.opponentPoints = p.opponent;
        a.made = p.own > 0;
        if (!log.recordAttempt(*session, a, start.addSecs(10 * ++n)))
            return 0;
    }
    log.endSession(*session, start.addSecs(10 * n + 5));
    return *session;
}
} // namespace

class TestPracticeLog : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int logs = 0;

    // A fresh log for each use.
    QString freshPath() { return dir.filePath(QStringLiteral("log%1/training.sqlite").arg(++logs)); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void defaultPathFollowsXdgDataHome()
    {
        const QByteArray old = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        QCOMPARE(defaultPracticeLogPath(), dir.filePath(QStringLiteral("data/Karomat/training.sqlite")));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(defaultPracticeLogPath(), QDir::homePath() + QStringLiteral("/.local/share/Karomat/training.sqlite"));
        qputenv("XDG_DATA_HOME", old);
    }

    // The shape, not the words: a new description keeps a design's history, a moved piece
    // or segment end does not.
    void fingerprintIsTheShape_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("same");
        QTest::newRow("the same record") << WorkedRecord << true;
        QTest::newRow("another description") << RedescribedRecord << true;
        QTest::newRow("no description block") << WorkedRecord.left(WorkedRecord.indexOf(QLatin1Char('('))) << true;
        QTest::newRow("a piece moved") << MovedRecord << false;
        QTest::newRow("a segment end moved")
            << QString(WorkedRecord).replace(QStringLiteral("42|120|237|187"), QStringLiteral("42|120|237|188")) << false;
        QTest::newRow("a segment less")
            << QString(WorkedRecord).replace(QStringLiteral("42|120|237|187;"), QString()) << false;
    }
    void fingerprintIsTheShape()
    {
        QFETCH(QString, other);
        QFETCH(bool, same);
        QCOMPARE(designFingerprint(other) == designFingerprint(WorkedRecord), same);
        QVERIFY(!designFingerprint(WorkedRecord).isEmpty());
        QCOMPARE(designFingerprint(QString()), QString());
    }

    // Every rate is the makes of all attempts over all attempts, never a mean of the
    // sessions' rates; a deleted or reshaped design keeps its figures and says what happened.
    void pooledRates_data()
    {
        QTest::addColumn<QStringList>("sessions"); // of design "A", one character an attempt
        QTest::addColumn<QString>("storedNow");    // its record in the design file now; "" deleted
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("makes");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("bestSession"); // its index in sessions; -1 none
        QTest::addColumn<QString>("bestRate");
        QTest::addColumn<int>("longestRun");
        QTest::addColumn<QString>("note");
        QTest::newRow("2 of 3 and 1 of 3 is 50 %")
            << QStringList{"110", "100"} << WorkedRecord << 6 << 3 << "50,0 %" << 0 << "66,7 %" << 2 << "";
        QTest::newRow("1 of 1 and 0 of 9 is 10 %")
            << QStringList{"1", "000000000"} << WorkedRecord << 10 << 1 << "10,0 %" << 0 << "100,0 %" << 1 << "";
        QTest::newRow("zero attempts") << QStringList{} << WorkedRecord << 0 << 0 << "–" << -1 << "" << 0 << "";
        QTest::newRow("a tie goes to more attempts")
            << QStringList{"10", "1100"} << WorkedRecord << 6 << 3 << "50,0 %" << 1 << "50,0 %" << 2 << "";
        // Equal in rate and attempts: the later session is the best.
        QTest::newRow("a run goes on into the next session")
            << QStringList{"0111", "1101"} << WorkedRecord << 8 << 6 << "75,0 %" << 1 << "75,0 %" << 5 << "";
        QTest::newRow("design deleted") << QStringList{"11", "0"} << QString() << 3 << 2 << "66,7 %" << 0 << "100,0 %"
                                        << 2 << "nicht mehr in der Design-Datei";
        QTest::newRow("design changed shape") << QStringList{"11", "0"} << MovedRecord << 3 << 2 << "66,7 %" << 0
                                              << "100,0 %" << 2 << "Form geändert";
        QTest::newRow("description changed only")
            << QStringList{"11", "0"} << RedescribedRecord << 3 << 2 << "66,7 %" << 0 << "100,0 %" << 2 << "";
    }
    void pooledRates()
    {
        QFETCH(QStringList, sessions);
        QFETCH(QString, storedNow);
        QFETCH(int, attempts);
        QFETCH(int, makes);
        QFETCH(QString, rate);
        QFETCH(int, bestSession);
        QFETCH(QString, bestRate);
        QFETCH(int, longestRun);
        QFETCH(QString, note);
        PracticeLog log;
        QVERIFY2(log.open(freshPath()), qPrintable(log.message()));
        const std::optional<qint64> series = log.createSeries(QStringLiteral("Reihe"), items({"A"}));
        QVERIFY(series);
        QList<qint64> ids;
        for (int i = 0; i < sessions.size(); ++i) {
            ids << play(log, *series, sessions[i], Now.addDays(-sessions.size() + i));
            QVERIFY(ids.last() != 0);
        }
        const Stats s = log.designStats(Drei, QStringLiteral("A"), Now);
        QCOMPARE(s.overall, (Tally{attempts, makes}));
        QCOMPARE(rateText(s.overall), rate);
        QCOMPARE(s.longestRun, longestRun);
        QCOMPARE(s.bestSession.has_value(), bestSession >= 0);
        if (bestSession >= 0) {
            QCOMPARE(s.bestSession->sessionId, ids[bestSession]);
            QCOMPARE(rateText(s.bestSession->tally), bestRate);
        }
        // One design a series: the series says the same.
        const Stats ofSeries = log.seriesStats(*series, Now);
        QCOMPARE(ofSeries.overall, s.overall);
        QCOMPARE(ofSeries.longestRun, s.longestRun);
        const std::optional<QString> now = storedNow.isEmpty() ? std::nullopt : std::optional<QString>(designFingerprint(storedNow));
        const DesignHistory history = log.designHistory(Drei, QStringLiteral("A"), now);
        QCOMPARE(historyNote(history), note);
        if (history.state == DesignHistory::State::ShapeChanged)
            QCOMPARE(history.otherShapeUntil, log.sessionAttempts(ids.last()).last().recorded);
    }

    // A series pools over its designs: 1 of 1 on one design and 0 of 9 on another is 10 %.
    void seriesPoolsOverItsDesigns()
    {
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const qint64 series = *log.createSeries(QStringLiteral("Zwei"), {{Drei, "A", 1}, {Drei, "B", 9}});
        QVERIFY(play(log, series, QStringLiteral("1|000000000"), Now.addDays(-1)));
        const std::optional<SeriesOverview> o = log.seriesOverview(series, Now);
        QVERIFY(o);
        QCOMPARE(rateText(o->stats.overall), QStringLiteral("10,0 %"));
        QCOMPARE(o->designs.size(), 2);
        QCOMPARE(rateText(o->designs[0].stats.overall), QStringLiteral("100,0 %"));
        QCOMPARE(rateText(o->designs[1].stats.overall), QStringLiteral("0,0 %"));
        // A design played in another series counts for the design, not for this series.
        const qint64 other = *log.createSeries(QStringLiteral("Nur A"), {{Drei, "A", 2}});
        QVERIFY(play(log, other, QStringLiteral("00"), Now.addSecs(-60)));
        QCOMPARE(log.seriesStats(series, Now).overall, (Tally{10, 1}));
        QCOMPARE(log.designStats(Drei, QStringLiteral("A"), Now).overall, (Tally{3, 1}));
    }

    // The window's overview reads each design once and takes the series' figures from those
    // reads where it can: it says what the series' and the designs' own figures say, also when
    // a design played in the series has left it since, is listed twice, or is played elsewhere.
    void overviewAgreesWithTheFigures_data()
    {
        QTest::addColumn<QList<SeriesItem>>("list");
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<QList<SeriesItem>>("listAfter"); // empty: unchanged
        QTest::addColumn<int>("seriesAttempts");
        QTest::addColumn<int>("seriesMakes");
        QTest::addColumn<int>("seriesRun");
        const QList<SeriesItem> ab{{Drei, "A", 2}, {Drei, "B", 3}};
        QTest::newRow("played in order") << ab << QStringList{"11|010", "01|111"} << QList<SeriesItem>{} << 10 << 7 << 4;
        QTest::newRow("a design left the series")
            << ab << QStringList{"11|010", "01|111"} << QList<SeriesItem>{{Drei, "A", 2}} << 10 << 7 << 4;
        QTest::newRow("a design listed twice") << QList<SeriesItem>{{Drei, "A", 2}, {Drei, "A", 2}}
                                               << QStringList{"11|01"} << QList<SeriesItem>{} << 4 << 3 << 2;
        QTest::newRow("nothing played") << ab << QStringList{} << QList<SeriesItem>{} << 0 << 0 << 0;
    }
    void overviewAgreesWithTheFigures()
    {
        QFETCH(QList<SeriesItem>, list);
        QFETCH(QStringList, sessions);
        QFETCH(QList<SeriesItem>, listAfter);
        QFETCH(int, seriesAttempts);
        QFETCH(int, seriesMakes);
        QFETCH(int, seriesRun);
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const qint64 series = *log.createSeries(QStringLiteral("R"), list);
        // Design A is played in another series too: it counts for A, not for R.
        const qint64 other = *log.createSeries(QStringLiteral("Andere"), items({"A"}, 3));
        QVERIFY(play(log, other, QStringLiteral("100"), Now.addDays(-40)));
        for (int i = 0; i < sessions.size(); ++i)
            QVERIFY(play(log, series, sessions[i], Now.addDays(-20 + 10 * i)));
        if (!listAfter.isEmpty())
            QVERIFY(log.setSeriesItems(series, listAfter));
        const std::optional<SeriesOverview> o = log.seriesOverview(series, Now);
        QVERIFY(o);
        const auto same = [](const Stats &a, const Stats &b) {
            QCOMPARE(a.overall, b.overall);
            QCOMPARE(a.last7, b.last7);
            QCOMPARE(a.last30, b.last30);
            QCOMPARE(a.longestRun, b.longestRun);
            QCOMPARE(a.lastPracticed, b.lastPracticed);
            QCOMPARE(a.daysSincePractice, b.daysSincePractice);
            QCOMPARE(a.bestSession.has_value(), b.bestSession.has_value());
            if (a.bestSession) {
                QCOMPARE(a.bestSession->sessionId, b.bestSession->sessionId);
                QCOMPARE(a.bestSession->tally, b.bestSession->tally);
            }
        };
        same(o->stats, log.seriesStats(series, Now));
        QCOMPARE(o->stats.overall, (Tally{seriesAttempts, seriesMakes}));
        QCOMPARE(o->stats.longestRun, seriesRun);
        QCOMPARE(o->designs.size(), o->series.items.size());
        for (const DesignStats &d : o->designs)
            same(d.stats, log.designStats(d.item.section, d.item.name, Now));
    }

    // The last 7 and 30 days count back from now; the age of the last practice in calendar days.
    void recentWindows_data()
    {
        QTest::addColumn<QList<int>>("daysAgo"); // one make each
        QTest::addColumn<int>("in7");
        QTest::addColumn<int>("in30");
        QTest::addColumn<QString>("age");
        QTest::newRow("nothing") << QList<int>{} << 0 << 0 << "noch nicht geübt";
        QTest::newRow("today") << QList<int>{0} << 1 << 1 << "heute geübt";
        QTest::newRow("yesterday") << QList<int>{1} << 1 << 1 << "nicht geübt seit 1 Tag";
        QTest::newRow("7 days, 8 days, 31 days") << QList<int>{31, 8, 7} << 1 << 2 << "nicht geübt seit 7 Tagen";
        QTest::newRow("30 days and 40") << QList<int>{40, 30} << 0 << 1 << "nicht geübt seit 30 Tagen";
    }
    void recentWindows()
    {
        QFETCH(QList<int>, daysAgo);
        QFETCH(int, in7);
        QFETCH(int, in30);
        QFETCH(QString, age);
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const qint64 series = *log.createSeries(QStringLiteral("R"), items({"A"}, 1));
        // Played a minute after this hour of the day, so "7 days ago" is within the 7 days.
        for (int days : daysAgo)
            QVERIFY(play(log, series, QStringLiteral("1"), Now.addDays(-days).addSecs(60 - 10)));
        const Stats s = log.designStats(Drei, QStringLiteral("A"), Now);
        QCOMPARE(s.last7.attempts, in7);
        QCOMPARE(s.last7.makes, in7);
        QCOMPARE(s.last30.attempts, in30);
        QCOMPARE(s.overall.attempts, int(daysAgo.size()));
        QCOMPARE(practiceAgeText(s), age);
    }

    // A design stored under another name is another design: its history stays apart, and a
    // design of the same name under another cushion count is another one too.
    void historyIsKeyedBySectionAndName()
    {
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const qint64 series = *log.createSeries(QStringLiteral("R"), {{Drei, "A", 2}, {Zwei, "A", 2}, {Drei, "B", 2}});
        QVERIFY(play(log, series, QStringLiteral("11|10|00"), Now.addDays(-1)));
        QCOMPARE(log.designStats(Drei, QStringLiteral("A"), Now).overall, (Tally{2, 2}));
        QCOMPARE(log.designStats(Zwei, QStringLiteral("A"), Now).overall, (Tally{2, 1}));
        QCOMPARE(log.designStats(Drei, QStringLiteral("B"), Now).overall, (Tally{2, 0}));
        QCOMPARE(log.designStats(Drei, QStringLiteral("a"), Now).overall, (Tally{0, 0}));
        // Renamed in the design file: the new name starts with nothing, the old one is gone.
        QCOMPARE(log.designStats(Drei, QStringLiteral("A2"), Now).overall, (Tally{0, 0}));
        QCOMPARE(historyNote(log.designHistory(Drei, QStringLiteral("A"), std::nullopt)), DeletedNote);
        QCOMPARE(historyNote(log.designHistory(Drei, QStringLiteral("A2"), designFingerprint(WorkedRecord))), QString());
    }

    // Where a session stands after any keys, Backspace included, and what it says at the end.
    void sessionPositionAndUndo()
    {
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const qint64 seriesId = *log.createSeries(QStringLiteral("R"), {{Drei, "A", 2}, {Drei, "B", 3}});
        const Series series = *log.seriesById(seriesId);
        const qint64 session = *log.startSession(seriesId, Now);
        const auto record = [&](bool made, int second) {
            const SessionPosition p = sessionPosition(series, log.sessionAttempts(session));
            NewAttempt a{p.itemIndex, series.items[p.itemIndex].section, series.items[p.itemIndex].name,
                         designFingerprint(WorkedRecord), made, std::nullopt};
            return log.recordAttempt(session, a, Now.addSecs(second));
        };
        QCOMPARE(sessionPosition(series, {}).itemIndex, 0);
        QVERIFY(record(true, 1));
        QVERIFY(record(false, 2));
        std::optional<Attempt> third = record(true, 3);
        QVERIFY(third);
        QCOMPARE(third->itemPosition, 1);
        QCOMPARE(third->attemptNumber, 1);
        SessionPosition p = sessionPosition(series, log.sessionAttempts(session));
        QCOMPARE(p.itemIndex, 1);
        QCOMPARE(p.attemptNumber, 2);
        QCOMPARE(p.makes, 2);
        QCOMPARE(p.attempts, 3);
        // Backspace twice: back on the first design's second attempt.
        QVERIFY(log.undoLastAttempt(session));
        QVERIFY(log.undoLastAttempt(session));
        p = sessionPosition(series, log.sessionAttempts(session));
        QCOMPARE(p.itemIndex, 0);
        QCOMPARE(p.attemptNumber, 2);
        QCOMPARE(p.makes, 1);
        // The attempt taken back is gone from the figures too, and its number is given again.
        QCOMPARE(log.designStats(Drei, QStringLiteral("A"), Now).overall, (Tally{1, 1}));
        const std::optional<Attempt> again = record(true, 5);
        QCOMPARE(again->attemptNumber, 2);
        for (int i = 0; i < 3; ++i)
            QVERIFY(record(i != 1, 6 + i));
        p = sessionPosition(series, log.sessionAttempts(session));
        QVERIFY(p.finished);
        QCOMPARE(p.itemIndex, 2);
        QCOMPARE(p.makes, 4);
        QVERIFY(log.undoLastAttempt(session));
        QVERIFY(!sessionPosition(series, log.sessionAttempts(session)).finished);
        // Nothing to take back in a session without attempts.
        const qint64 empty = *log.startSession(seriesId, Now.addSecs(100));
        QVERIFY(!log.undoLastAttempt(empty));
        QVERIFY(!log.message().isEmpty());
    }

    // After the last attempt: per design and the series, against the session before and the
    // best one before.
    void summaryAgainstPreviousAndBest()
    {
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const qint64 series = *log.createSeries(QStringLiteral("R"), {{Drei, "A", 2}, {Drei, "B", 2}});
        const qint64 best = play(log, series, QStringLiteral("11|10"), Now.addDays(-3));
        const qint64 previous = play(log, series, QStringLiteral("10|00"), Now.addDays(-1));
        // Another series in between is no previous session of this one.
        const qint64 other = *log.createSeries(QStringLiteral("Andere"), items({"A"}, 1));
        QVERIFY(play(log, other, QStringLiteral("1"), Now.addSecs(-3600)));
        const qint64 now = play(log, series, QStringLiteral("01|11"), Now);
        const SessionSummary s = log.sessionSummary(now);
        QCOMPARE(s.seriesName, QStringLiteral("R"));
        QCOMPARE(s.items.size(), 2);
        QCOMPARE(s.items[0].tally, (Tally{2, 1}));
        QCOMPARE(s.items[1].name, QStringLiteral("B"));
        QCOMPARE(s.items[1].tally, (Tally{2, 2}));
        QCOMPARE(s.total, (Tally{4, 3}));
        QVERIFY(s.previous && s.best);
        QCOMPARE(s.previous->sessionId, previous);
        QCOMPARE(s.previous->tally, (Tally{4, 1}));
        QCOMPARE(s.best->sessionId, best);
        QCOMPARE(s.best->tally, (Tally{4, 3}));
        // The first session has nothing to compare with.
        const SessionSummary first = log.sessionSummary(best);
        QVERIFY(!first.previous && !first.best);
        // A deleted series' sessions keep its name and still compare by it.
        QVERIFY(log.deleteSeries(series));
        const SessionSummary afterDelete = log.sessionSummary(now);
        QCOMPARE(afterDelete.seriesName, QStringLiteral("R"));
        QCOMPARE(afterDelete.previous->sessionId, previous);
    }

    // Series: made, renamed, changed and deleted; the attempts stay in the log.
    void seriesOperations_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<SeriesItem>>("list");
        QTest::addColumn<bool>("made");
        QTest::newRow("one design") << "Faq" << items({"A"}) << true;
        QTest::newRow("50 attempts") << "Viel" << items({"A"}, 50) << true;
        QTest::newRow("51 attempts") << "Zu viel" << items({"A"}, 51) << false;
        QTest::newRow("no attempt") << "Keiner" << items({"A"}, 0) << false;
        QTest::newRow("no designs") << "Leer" << QList<SeriesItem>{} << false;
        QTest::newRow("no name") << "  " << items({"A"}) << false;
        QTest::newRow("a name taken") << "Basis" << items({"B"}) << false;
    }
    void seriesOperations()
    {
        QFETCH(QString, name);
        QFETCH(QList<SeriesItem>, list);
        QFETCH(bool, made);
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        QVERIFY(log.createSeries(QStringLiteral("Basis"), items({"A", "B"})));
        const std::optional<qint64> id = log.createSeries(name, list);
        QCOMPARE(id.has_value(), made);
        QCOMPARE(log.series().size(), made ? 2 : 1);
        QCOMPARE(log.message().isEmpty(), made);
        if (!made)
            return;
        QCOMPARE(log.seriesById(*id)->items, list);
        QCOMPARE(log.series().last().name, name);
        // Reordered, one added, one removed.
        const QList<SeriesItem> changed{{Zwei, "C", 3}, list[0]};
        QVERIFY(log.setSeriesItems(*id, changed));
        QCOMPARE(log.seriesById(*id)->items, changed);
        QVERIFY(!log.renameSeries(*id, QStringLiteral("Basis")));
        QVERIFY(log.renameSeries(*id, QStringLiteral("Neu")));
        QCOMPARE(log.seriesByName(QStringLiteral("Neu"))->id, *id);
        QVERIFY(play(log, *id, QStringLiteral("101|1"), Now.addDays(-1)));
        QVERIFY(log.deleteSeries(*id));
        QVERIFY(!log.seriesById(*id));
        QCOMPARE(log.series().size(), 1);
        QCOMPARE(log.designStats(Zwei, QStringLiteral("C"), Now).overall, (Tally{3, 2}));
        QVERIFY(log.csvText().contains(QStringLiteral(";Neu;zwei Banden;C;3;1;;\n")));
    }

    // The coach's copy: one line an attempt, the same quoting and formula guard as --werte,
    // and taken back without doubling what is there.
    void csvRoundTrip()
    {
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const qint64 series = *log.createSeries(QStringLiteral("=Reihe"), {{Drei, "-cmd|' /C calc'!A0", 2},
                                                                          {Zwei, "Ecke;\"1\"", 1},
                                                                          {Drei, "'Zitat", 1}});
        const qint64 session = *log.startSession(series, Now);
        const QList<NewAttempt> keys{{0, Drei, "-cmd|' /C calc'!A0", "f", true, 12.5},
                                     {0, Drei, "-cmd|' /C calc'!A0", "f", false, -3.0},
                                     {1, Zwei, "Ecke;\"1\"", "f", true, std::nullopt},
                                     {2, Drei, "'Zitat", "f", false, 40.04}};
        for (int i = 0; i < keys.size(); ++i)
            QVERIFY(log.recordAttempt(session, keys[i], Now.addSecs(i + 1)));
        const QString copy = log.csvText();
        const QString expected = QStringLiteral(
            "Datum;Reihe;Banden;Design;Versuch;Treffer;Ankunft;Punkte\n"
            "2025-03-14T18:00:01;'=Reihe;drei Banden;'-cmd|' /C calc'!A0;1;1;12,5;\n"
            "2025-03-14T18:00:02;'=Reihe;drei Banden;'-cmd|' /C calc'!A0;2;0;-3,0;\n"
            "2025-03-14T18:00:03;'=Reihe;zwei Banden;\"Ecke;\"\"1\"\"\";1;1;;\n"
            "2025-03-14T18:00:04;'=Reihe;drei Banden;''Zitat;1;0;40,0;\n");
        QCOMPARE(copy, expected);

        // Into another log: the series is made, the copy of that log is the same.
        PracticeLog coach;
        QVERIFY(coach.open(freshPath()));
        ImportResult r = coach.importCsv(copy);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.added, 4);
        QCOMPARE(r.skipped, 0);
        QCOMPARE(r.seriesMade, QStringList{QStringLiteral("=Reihe")});
        QCOMPARE(coach.csvText(), copy);
        const Series made = *coach.seriesByName(QStringLiteral("=Reihe"));
        QCOMPARE(made.items, (QList<SeriesItem>{{Drei, "-cmd|' /C calc'!A0", 2}, {Zwei, "Ecke;\"1\"", 1}, {Drei, "'Zitat", 1}}));
        QCOMPARE(r.message, QStringLiteral("4 Versuche übernommen, 0 schon vorhanden.\nTrainingsreihe „=Reihe“ angelegt."));

        // Again, with one attempt more: only that one is taken.
        const QString more = copy + QStringLiteral("2025-03-15T09:00:00;'=Reihe;drei Banden;''Zitat;1;1;;\n");
        r = coach.importCsv(more);
        QVERIFY(r.ok);
        QCOMPARE(r.added, 1);
        QCOMPARE(r.skipped, 4);
        QVERIFY(r.seriesMade.isEmpty());
        QCOMPARE(coach.series().size(), 1);
        QCOMPARE(coach.designStats(Drei, QStringLiteral("'Zitat"), Now.addDays(1)).overall, (Tally{2, 1}));
        // The player's own log takes the coach's copy back the same way.
        r = log.importCsv(more);
        QCOMPARE(r.added, 1);
        QCOMPARE(log.csvText(), coach.csvText());
        // An attempt from before the others, taken in last, is listed first.
        const QString older = QStringLiteral("2025-03-13T08:00:00;'=Reihe;drei Banden;''Zitat;1;0;;\n");
        QCOMPARE(log.importCsv(PracticeLog::csvHeader() + QLatin1Char('\n') + older).added, 1);
        QCOMPARE(log.csvText(), PracticeLog::csvHeader() + QLatin1Char('\n') + older
                                    + coach.csvText().mid(PracticeLog::csvHeader().size() + 1));
    }

    // A copy that is not one, or lines that cannot be read: nothing or only those lines left out.
    void importRefusesWhatItCannotRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("added");
        QTest::addColumn<QStringList>("bad");
        // A copy of an earlier Karomat, without the points.
        const QString header = QStringLiteral("Datum;Reihe;Banden;Design;Versuch;Treffer;Ankunft\n");
        const QString good = QStringLiteral("2025-03-01T10:00:00;R;drei Banden;A;1;1;\n");
        QTest::newRow("another header") << QStringLiteral("Banden;Name\n") + good << false << 0 << QStringList{};
        QTest::newRow("empty") << QString() << false << 0 << QStringList{};
        QTest::newRow("header only, CR LF") << PracticeLog::csvHeader() + QStringLiteral("\r\n") << true << 0 << QStringList{};
        QTest::newRow("with a byte order mark") << QChar(0xFEFF) + header + good << true << 1 << QStringList{};
        QTest::newRow("bad lines left out")
            << header + good + QStringLiteral("gestern;R;drei Banden;A;2;1;\n")
                   + QStringLiteral("2025-03-01T10:00:05;R;drei Banden;A;0;1;\n")
                   + QStringLiteral("2025-03-01T10:00:06;R;drei Banden;A;2;ja;\n")
                   + QStringLiteral("2025-03-01T10:00:07;R;drei Banden;A;2;1;weit\n")
                   + QStringLiteral("2025-03-01T10:00:08;R;drei Banden;\"A;2;1;\n")
                   + QStringLiteral("2025-03-01T10:00:09;;drei Banden;A;2;1;\n")
            << true << 1
            << QStringList{"Zeile 3: kein Datum „gestern“", "Zeile 4: Versuch „0“ ist keine Zahl von 1 bis 50",
                           "Zeile 5: Treffer muss 1 oder 0 sein", "Zeile 6: Ankunft „weit“ ist keine Zahl",
                           "Zeile 7: nicht sieben Felder", "Zeile 8: Reihe, Banden oder Design fehlt"};
    }
    void importRefusesWhatItCannotRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, added);
        QFETCH(QStringList, bad);
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const ImportResult r = log.importCsv(text);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.added, added);
        QCOMPARE(r.badLines, bad);
        QVERIFY(!r.message.isEmpty());
        if (!ok)
            QVERIFY(log.series().isEmpty());
    }

    // The command line's two jobs: the copy to standard output without making a log, the
    // import with its summary.
    void commandLineJobs()
    {
        const QString path = freshPath();
        FILE *out = std::tmpfile();
        FILE *err = std::tmpfile();
        const auto take = [](FILE *f) {
            std::fflush(f);
            std::rewind(f);
            QByteArray bytes;
            char buf[4096];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
                bytes.append(buf, qsizetype(n));
            std::rewind(f);
            (void)!ftruncate(fileno(f), 0);
            return QString::fromUtf8(bytes);
        };
        QCOMPARE(exportTrainingCsv(path, out, err), 0);
        QCOMPARE(take(out), PracticeLog::csvHeader() + QLatin1Char('\n'));
        QVERIFY(take(err).startsWith(QStringLiteral("Es gibt noch kein Trainingsprotokoll")));
        QVERIFY(!QFileInfo::exists(path));

        const QString csvFile = dir.filePath(QStringLiteral("copy.csv"));
        QFile f(csvFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An earlier Karomat's copy, written back with the points column.
        f.write(QByteArray("Datum;Reihe;Banden;Design;Versuch;Treffer;Ankunft\n2025-03-01T10:00:00;R;drei Banden;A;1;1;7,5\n"));
        f.close();
        QCOMPARE(importTrainingCsv(path, csvFile, out, err), 0);
        QCOMPARE(take(out), QStringLiteral("1 Versuch übernommen, 0 schon vorhanden.\nTrainingsreihe „R“ angelegt.\n"));
        QCOMPARE(exportTrainingCsv(path, out, err), 0);
        QCOMPARE(take(out), PracticeLog::csvHeader() + QStringLiteral("\n2025-03-01T10:00:00;R;drei Banden;A;1;1;7,5;\n"));
        QCOMPARE(take(err), QString());
        // A copy that is no file to read.
        QCOMPARE(importTrainingCsv(path, dir.path(), out, err), 1);
        QVERIFY(!take(err).isEmpty());
        std::fclose(out);
        std::fclose(err);
    }
    // ---- five-pins points

    // A series counts makes until told otherwise; its counting is kept with it.
    void countingIsKeptWithTheSeries()
    {
        const QString path = freshPath();
        {
            PracticeLog log;
            QVERIFY(log.open(path));
            const qint64 id = *log.createSeries(QStringLiteral("Kegel"), items({"A"}));
            QCOMPARE(log.seriesById(id)->counting, Counting::Makes);
            QVERIFY(log.setSeriesCounting(id, Counting::FivePinsGerman));
            QVERIFY(!log.setSeriesCounting(id + 1, Counting::FivePinsItalian));
            QCOMPARE(log.message(), QStringLiteral("Diese Trainingsreihe gibt es nicht mehr."));
        }
        PracticeLog log;
        QVERIFY(log.open(path));
        QCOMPARE(log.seriesByName(QStringLiteral("Kegel"))->counting, Counting::FivePinsGerman);
        QCOMPARE(log.series().value(0).counting, Counting::FivePinsGerman);
    }

    // Each attempt keeps what fell and its points, a foul the opponent's; the session's
    // summary adds the points up.
    void attemptsKeepTheirPoints()
    {
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const qint64 id = *log.createSeries(QStringLiteral("Kegel"), items({"A"}));
        QVERIFY(log.setSeriesCounting(id, Counting::FivePinsItalian));
        const qint64 session = playShots(log, id, {"x----x", "-xe---", "------"}, Now);
        QVERIFY(session);
        const QList<Attempt> played = log.sessionAttempts(session);
        QCOMPARE(played.size(), 3);
        QCOMPARE(played[0].shot, shotOfCode(QStringLiteral("x----x")));
        QCOMPARE(played[0].points, std::optional<int>(13));
        QCOMPARE(played[0].opponentPoints, 0);
        QVERIFY(played[0].made);
        QCOMPARE(played[1].points, std::optional<int>(0));
        QCOMPARE(played[1].opponentPoints, 4);
        QVERIFY(!played[1].made);
        QCOMPARE(played[2].points, std::optional<int>(0));
        const SessionSummary summary = log.sessionSummary(session);
        QCOMPARE(summary.total, (Tally{3, 1, 13}));
        QCOMPARE(summary.items.value(0).tally, (Tally{3, 1, 13}));
        // An attempt of a makes series keeps no points.
        const qint64 makes = *log.createSeries(QStringLiteral("Treffer"), items({"B"}));
        const Attempt plain = log.sessionAttempts(play(log, makes, QStringLiteral("1"), Now)).value(0);
        QCOMPARE(plain.points, std::nullopt);
        QCOMPARE(plain.shot, std::nullopt);
    }

    // Points per attempt pool the points over all attempts: never a mean of the sessions'
    // figures. The best session has the most points per attempt.
    void pointsArePooled_data()
    {
        QTest::addColumn<QList<QStringList>>("sessions");
        QTest::addColumn<Tally>("overall");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("best"); // index into sessions
        QTest::addRow("one session") << QList<QStringList>{{"x-----", "-x----"}} << Tally{2, 2, 12}
                                     << "6,0 Punkte je Versuch" << 0;
        // A mean of the sessions would be (10 + 2/3) / 2 = 5,3.
        QTest::addRow("a short good and a long poor session")
            << QList<QStringList>{{"x-----"}, {"------", "------", "-x----"}} << Tally{4, 2, 12} << "3,0 Punkte je Versuch" << 0;
        QTest::addRow("a foul gives the player nothing")
            << QList<QStringList>{{"-e---x"}, {"--x---", "-----e", "------"}} << Tally{4, 2, 6} << "1,5 Punkte je Versuch" << 1;
        QTest::addRow("fewer points, but more per attempt")
            << QList<QStringList>{{"--x---", "--x---", "------", "------"}, {"-x----"}} << Tally{5, 3, 6}
            << "1,2 Punkte je Versuch" << 1;
    }
    void pointsArePooled()
    {
        QFETCH(QList<QStringList>, sessions);
        QFETCH(Tally, overall);
        QFETCH(QString, text);
        QFETCH(int, best);
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const qint64 id = *log.createSeries(QStringLiteral("Kegel"), items({"A"}, 50));
        QVERIFY(log.setSeriesCounting(id, Counting::FivePinsItalian));
        QList<qint64> ids;
        for (int i = 0; i < sessions.size(); ++i)
            ids << playShots(log, id, sessions[i], Now.addDays(-int(sessions.size()) + i));
        const Stats series = log.seriesStats(id, Now);
        QCOMPARE(series.overall, overall);
        // All played within the week: the recent windows pool the same points.
        QCOMPARE(series.last7, overall);
        QCOMPARE(series.last30, overall);
        QCOMPARE(pointsPerAttemptText(series.overall), text);
        QVERIFY(series.bestSession);
        QCOMPARE(series.bestSession->sessionId, ids[best]);
        QCOMPARE(log.designStats(Drei, QStringLiteral("A"), Now).overall, overall);
        QCOMPARE(log.seriesOverview(id, Now)->designs.value(0).stats.overall, overall);
        QCOMPARE(log.seriesOverview(id, Now)->stats.overall, overall);
    }

    void pointsTexts()
    {
        QCOMPARE(pointsPerAttemptText(Tally{}), QStringLiteral("–"));
        QCOMPARE(pointsPerAttemptText(Tally{5, 2, 21}), QStringLiteral("4,2 Punkte je Versuch"));
        QCOMPARE(pointsPerAttemptText(Tally{3, 0, 0}), QStringLiteral("0,0 Punkte je Versuch"));
    }

    // The coach's copy carries the points at the end of each line and takes them back.
    void csvCarriesPoints()
    {
        PracticeLog log;
        QVERIFY(log.open(freshPath()));
        const qint64 id = *log.createSeries(QStringLiteral("Kegel"), items({"A"}));
        QVERIFY(log.setSeriesCounting(id, Counting::FivePinsItalian));
        QVERIFY(playShots(log, id, {"x-----", "-e----"}, Now));
        const QString copy = log.csvText();
        QCOMPARE(copy, QStringLiteral("Datum;Reihe;Banden;Design;Versuch;Treffer;Ankunft;Punkte\n"
                                      "2025-03-14T18:00:10;Kegel;drei Banden;A;1;1;;10\n"
                                      "2025-03-14T18:00:20;Kegel;drei Banden;A;2;0;;0\n"));
        PracticeLog coach;
        QVERIFY(coach.open(freshPath()));
        const ImportResult r = coach.importCsv(copy);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.added, 2);
        QCOMPARE(coach.csvText(), copy);
        QCOMPARE(coach.designStats(Drei, QStringLiteral("A"), Now).overall, (Tally{2, 1, 10}));
        const ImportResult bad = coach.importCsv(PracticeLog::csvHeader()
                                                 + QStringLiteral("\n2025-03-15T10:00:00;Kegel;drei Banden;A;1;1;;viel\n"
                                                                  "2025-03-15T10:00:01;Kegel;drei Banden;A;2;1;;-2\n"
                                                                  "2025-03-15T10:00:02;Kegel;drei Banden;A;3;1;\n"));
        QCOMPARE(bad.badLines, (QStringList{"Zeile 2: Punkte „viel“ sind keine Zahl ab 0",
                                            "Zeile 3: Punkte „-2“ sind keine Zahl ab 0", "Zeile 4: nicht acht Felder"}));
    }
};

QTEST_GUILESS_MAIN(TestPracticeLog)
#include "tst_practicelog.moc"
