// The practice log under the faults a player's machine can have: logs of older and newer
// versions, files that are no log or a damaged one, links, FIFOs and folders where the log
// should be, read-only and full disks, and the program killed while attempts are recorded.
#include "training/practicelog.h"
#include "support/child.h"
#include "support/files.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace karomat;
using karomat::test::readFile;
using karomat::test::writeFile;

namespace {
const QString Drei = QStringLiteral("drei Banden");
const QDateTime Now = QDateTime(QDate(2025, 3, 14), QTime(18, 0));
constexpr int Current = 3;

// Statements on a log file outside PracticeLog: to make old and foreign logs and to look into
// them. Returns the first column of every row of the last statement, or "<error ...>".
QStringList sql(const QString &path, const QStringList &statements)
{
    static int n = 0;
    const QString name = QStringLiteral("test-%1").arg(++n);
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            rows << QStringLiteral("<error %1>").arg(db.lastError().text());
        for (const QString &s : statements) {
            if (!db.isOpen())
                break;
            QSqlQuery q(db);
            rows.clear();
            if (!q.exec(s)) {
                rows << QStringLiteral("<error %1>").arg(q.lastError().text());
                break;
            }
            while (q.next())
                rows << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// The log as the first version of the program wrote it.
const QStringList Version1 = {
    "CREATE TABLE series(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, position INTEGER NOT NULL)",
    "CREATE TABLE series_items(series_id INTEGER NOT NULL REFERENCES series(id) ON DELETE CASCADE, position INTEGER "
    "NOT NULL, section TEXT NOT NULL, name TEXT NOT NULL, attempts INTEGER NOT NULL CHECK(attempts BETWEEN 1 AND 50), "
    "PRIMARY KEY(series_id, position))",
    "CREATE TABLE sessions(id INTEGER PRIMARY KEY, series_id INTEGER REFERENCES series(id) ON DELETE SET NULL, "
    "series_name TEXT NOT NULL, started INTEGER NOT NULL, ended INTEGER)",
    "CREATE TABLE attempts(id INTEGER PRIMARY KEY, session_id INTEGER NOT NULL REFERENCES sessions(id), section TEXT "
    "NOT NULL, name TEXT NOT NULL, fingerprint TEXT NOT NULL DEFAULT '', item_position INTEGER NOT NULL, "
    "attempt_number INTEGER NOT NULL, made INTEGER NOT NULL CHECK(made IN (0, 1)), arrival REAL, recorded INTEGER NOT "
    "NULL)",
    "INSERT INTO series VALUES (1, 'Alt', 0)",
    "INSERT INTO series_items VALUES (1, 0, 'drei Banden', 'A', 3)",
    "INSERT INTO sessions(id, series_id, series_name, started, ended) VALUES (1, 1, 'Alt', 1700000000000, 1700000100000)",
    "INSERT INTO attempts VALUES (1, 1, 'drei Banden', 'A', 'f', 0, 1, 1, 12.5, 1700000010000)",
    "INSERT INTO attempts VALUES (2, 1, 'drei Banden', 'A', 'f', 0, 2, 0, NULL, 1700000020000)",
    "PRAGMA user_version = 1",
};

// The log as the second version wrote it: a session's table, the figures' indices, no points.
QStringList version2()
{
    QStringList steps = Version1;
    steps.removeLast();
    steps << "ALTER TABLE sessions ADD COLUMN table_name TEXT"
          << "CREATE INDEX attempts_design ON attempts(section, name, session_id, recorded, made)"
          << "CREATE INDEX attempts_session ON attempts(session_id, recorded, made)"
          << "CREATE INDEX sessions_series ON sessions(series_id, started)"
          << "PRAGMA user_version = 2";
    return steps;
}

// A log of this version with a series and n attempts, closed.
void makeLog(const QString &path, int attempts)
{
    PracticeLog log;
    QVERIFY2(log.open(path), qPrintable(log.message()));
    const std::optional<qint64> series = log.createSeries(QStringLiteral("R"), {{Drei, QStringLiteral("A"), 50}});
    QVERIFY(series);
    const qint64 session = *log.startSession(*series, Now);
    for (int i = 0; i < attempts; ++i)
        QVERIFY(log.recordAttempt(session, {0, Drei, QStringLiteral("A"), QStringLiteral("f"), i % 2 == 0, std::nullopt},
                                  Now.addSecs(i)));
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QString quoted(const QString &path) { return QStringLiteral("„%1“").arg(path); }

void chownNobody(const QString &path)
{
    if (geteuid() == 0)
        QCOMPARE(::lchown(QFile::encodeName(path).constData(), test::Nobody, test::Nobody), 0);
}
} // namespace

class TestPracticeLogFaults : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int folders = 0;

    QString freshFolder()
    {
        const QString f = dir.filePath(QString::number(++folders));
        QDir().mkpath(f);
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // "nobody" must reach the folders below it.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
    }

    // Each schema step runs once, all of them in one transaction: an older log keeps its rows,
    // one that cannot be brought up to date stays as it was, a newer one is only read.
    void migrations_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("message"); // %1 the path
        QTest::addColumn<int>("versionAfter");
        QTest::addColumn<int>("attemptsAfter");
        QTest::newRow("no file") << "none" << true << false << "" << Current << 0;
        QTest::newRow("an empty file") << "empty" << true << false << "" << Current << 0;
        QTest::newRow("version 0, a fresh SQLite file") << "version 0" << true << false << "" << Current << 0;
        QTest::newRow("version 1 with rows") << "version 1" << true << false << "" << Current << 2;
        QTest::newRow("version 1, a step fails")
            << "version 1 broken" << false << false
            << "Das Trainingsprotokoll %1 kann nicht auf den Stand dieser Karomat-Version gebracht werden: Fehler 1: "
               "duplicate column name: table_name. Es bleibt unverändert; das Training bleibt ohne Protokoll."
            << 1 << 2;
        QTest::newRow("version 2 with rows") << "version 2" << true << false << "" << Current << 2;
        QTest::newRow("version 2, a step fails")
            << "version 2 broken" << false << false
            << "Das Trainingsprotokoll %1 kann nicht auf den Stand dieser Karomat-Version gebracht werden: Fehler 1: "
               "duplicate column name: pins. Es bleibt unverändert; das Training bleibt ohne Protokoll."
            << 2 << 2;
        QTest::newRow("a newer version")
            << "newer" << true << true
            << "Das Trainingsprotokoll %1 stammt von einer neueren Karomat-Version: es wird nur gelesen, neue Versuche "
               "werden nicht gespeichert."
            << Current + 1 << 3;
    }
    void migrations()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        QFETCH(bool, readOnly);
        QFETCH(QString, message);
        QFETCH(int, versionAfter);
        QFETCH(int, attemptsAfter);
        const QString path = freshFolder() + QStringLiteral("/training.sqlite");
        if (kind == QLatin1String("empty"))
            writeFile(path, QByteArray());
        else if (kind == QLatin1String("version 0"))
            QCOMPARE(sql(path, {"CREATE TABLE other(x)", "DROP TABLE other", "PRAGMA user_version"}), QStringList{"0"});
        else if (kind.startsWith(QLatin1String("version 1"))) {
            QStringList steps = Version1;
            if (kind.endsWith(QLatin1String("broken")))
                steps.insert(3, QStringLiteral("ALTER TABLE sessions ADD COLUMN table_name TEXT"));
            QCOMPARE(sql(path, steps).join(QLatin1Char('\n')), QString());
        } else if (kind.startsWith(QLatin1String("version 2"))) {
            QStringList steps = version2();
            if (kind.endsWith(QLatin1String("broken")))
                steps.insert(steps.size() - 1, QStringLiteral("ALTER TABLE attempts ADD COLUMN pins TEXT"));
            QCOMPARE(sql(path, steps).join(QLatin1Char('\n')), QString());
        } else if (kind == QLatin1String("newer")) {
            makeLog(path, 3);
            QCOMPARE(sql(path, {"PRAGMA journal_mode = DELETE", QStringLiteral("PRAGMA user_version = %1").arg(Current + 1)}),
                     QStringList{});
        }
        const QByteArray before = readFile(path);
        PracticeLog log;
        QCOMPARE(log.open(path), opens);
        QCOMPARE(log.message(), message.isEmpty() ? QString() : message.arg(quoted(path)));
        QCOMPARE(log.readOnly(), readOnly);
        if (opens)
            QCOMPARE(log.designStats(Drei, QStringLiteral("A"), Now).overall.attempts, attemptsAfter);
        if (readOnly) {
            QCOMPARE(log.series().size(), 1);
            QVERIFY(!log.recordAttempt(1, {0, Drei, QStringLiteral("A"), QString(), true, std::nullopt}, Now));
            QCOMPARE(log.message(), QStringLiteral("Der Versuch ist nicht gespeichert und zählt nicht: das "
                                                   "Trainingsprotokoll wird nur gelesen."));
            QVERIFY(!log.createSeries(QStringLiteral("Neu"), {{Drei, QStringLiteral("B"), 1}}));
        }
        log.close();
        if (!opens || readOnly)
            QCOMPARE(readFile(path), before);
        QCOMPARE(sql(path, {"PRAGMA user_version"}), QStringList{QString::number(versionAfter)});
        QCOMPARE(sql(path, {"SELECT COUNT(*) FROM attempts"}), QStringList{QString::number(attemptsAfter)});
        if (kind == QLatin1String("version 1") || kind == QLatin1String("version 2")) {
            // The rows as they were, in the new schema, and the log takes new attempts.
            QCOMPARE(sql(path, {"SELECT arrival FROM attempts ORDER BY id"}), (QStringList{"12.5", ""}));
            QCOMPARE(sql(path, {"SELECT COUNT(table_name) FROM sessions"}), QStringList{"0"});
            QCOMPARE(sql(path, {"PRAGMA journal_mode"}), QStringList{"wal"});
            QVERIFY(log.open(path));
            const std::optional<Series> old = log.seriesByName(QStringLiteral("Alt"));
            QVERIFY(old);
            QCOMPARE(old->items.size(), 1);
            const qint64 session = *log.startSession(old->id, Now);
            QVERIFY2(log.recordAttempt(session, {0, Drei, QStringLiteral("A"), QString(), true, std::nullopt}, Now),
                     qPrintable(log.message()));
            QCOMPARE(log.designStats(Drei, QStringLiteral("A"), Now).overall, (Tally{3, 2}));
            // The old attempts and series count makes; a series switched to points counts them.
            QCOMPARE(old->counting, Counting::Makes);
            QCOMPARE(sql(path, {"SELECT COUNT(points) + COUNT(opponent_points) + COUNT(pins) FROM attempts"}),
                     QStringList{"0"});
            QVERIFY(log.setSeriesCounting(old->id, Counting::FivePinsItalian));
            NewAttempt pins{0, Drei, QStringLiteral("A"), QString(), true, std::nullopt};
            pins.shot = shotOfCode(QStringLiteral("x-----"));
            pins.points = 10;
            QVERIFY(log.recordAttempt(session, pins, Now.addSecs(1)));
            QCOMPARE(log.designStats(Drei, QStringLiteral("A"), Now).overall, (Tally{4, 3, 10}));
            log.close();
            QCOMPARE(sql(path, {"SELECT pins || ' ' || points || ' ' || opponent_points FROM attempts WHERE points IS NOT NULL"}),
                     QStringList{"x----- 10 0"});
            // The figures' index holds the points: the figures never read the rows.
            QCOMPARE(sql(path, {"SELECT sql FROM sqlite_master WHERE name = 'attempts_design'"}),
                     QStringList{"CREATE INDEX attempts_design ON attempts(section, name, session_id, recorded, made, points)"});
        }
    }

    // Whatever lies where the log should be and is not the user's own SQLite log: refused with
    // one message, nothing read from a FIFO or device, nothing written, nothing made beside it.
    void foreignAndDamagedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // %1 the path
        const QString noLog = QStringLiteral(" Das Training bleibt ohne Protokoll.");
        QTest::newRow("a design file")
            << "ini"
            << "Die Datei %1 ist kein Trainingsprotokoll (keine SQLite-Datenbank). Sie bleibt unverändert; das "
               "Training bleibt ohne Protokoll.";
        QTest::newRow("SQLite's header and little else")
            << "short" << "Das Trainingsprotokoll %1 ist beschädigt (zu kurz). Es bleibt unverändert; das Training "
                          "bleibt ohne Protokoll.";
        QTest::newRow("cut off") << "truncated" << "Das Trainingsprotokoll %1 ist beschädigt (";
        QTest::newRow("a page overwritten") << "overwritten" << "Das Trainingsprotokoll %1 ist beschädigt (";
        QTest::newRow("a FIFO") << "fifo"
                                << "Das Trainingsprotokoll %1 ist keine gewöhnliche Datei (eine FIFO oder ein Gerät)."
                                       + noLog;
        QTest::newRow("a device") << "device"
                                  << "Das Trainingsprotokoll %1 ist keine gewöhnliche Datei (eine FIFO oder ein Gerät)."
                                         + noLog;
        QTest::newRow("a folder") << "folder" << "Das Trainingsprotokoll %1 ist ein Ordner, keine Datei." + noLog;
        QTest::newRow("a link to a log elsewhere")
            << "link" << "Das Trainingsprotokoll %1 ist eine Verknüpfung. Karomat schreibt nur in eine eigene Datei; "
                         "das Training bleibt ohne Protokoll.";
        QTest::newRow("a link to nowhere")
            << "dangling" << "Das Trainingsprotokoll %1 ist eine Verknüpfung. Karomat schreibt nur in eine eigene "
                             "Datei; das Training bleibt ohne Protokoll.";
        QTest::newRow("its write-ahead log a link")
            << "wal link" << "Das Trainingsprotokoll %1 ist eine Verknüpfung. Karomat schreibt nur in eine eigene "
                             "Datei; das Training bleibt ohne Protokoll.";
        if (geteuid() == 0)
            QTest::newRow("another user's log")
                << "foreign" << "Das Trainingsprotokoll %1 gehört einem anderen Benutzer." + noLog;
    }
    void foreignAndDamagedFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString folder = freshFolder();
        QString path = folder + QStringLiteral("/training.sqlite");
        const QString elsewhere = freshFolder() + QStringLiteral("/theirs.sqlite");
        const QByteArray path8 = QFile::encodeName(path);
        if (kind == QLatin1String("ini")) {
            writeFile(path, "[drei Banden]\r\nA={400|150|180|230}(x)\r\n");
        } else if (kind == QLatin1String("short")) {
            writeFile(path, QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\0'));
        } else if (kind == QLatin1String("truncated") || kind == QLatin1String("overwritten")) {
            makeLog(path, 2000);
            QCOMPARE(sql(path, {"PRAGMA journal_mode = DELETE"}), QStringList{"delete"});
            QByteArray bytes = readFile(path);
            QVERIFY(bytes.size() > 16 * 4096);
            if (kind == QLatin1String("truncated"))
                bytes.truncate(bytes.size() / 2);
            else
                bytes.replace(3 * 4096 + 8, 64, QByteArray(64, '\x5a'));
            writeFile(path, bytes);
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(path8.constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            path = QStringLiteral("/dev/null");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QLatin1String("link") || kind == QLatin1String("dangling")) {
            if (kind == QLatin1String("link"))
                makeLog(elsewhere, 3);
            QVERIFY(QFile::link(elsewhere, path));
        } else if (kind == QLatin1String("wal link")) {
            makeLog(path, 3);
            writeFile(elsewhere, "mine");
            QVERIFY(QFile::link(elsewhere, path + QStringLiteral("-wal")));
        } else if (kind == QLatin1String("foreign")) {
            makeLog(path, 3);
            chownNobody(path);
        }
        const QStringList around = entries(folder);
        // A FIFO or a device is not read here either.
        const bool regular = kind != QLatin1String("fifo") && kind != QLatin1String("device");
        const QByteArray before = regular ? readFile(path) : QByteArray();
        const QByteArray theirs = readFile(elsewhere);
        PracticeLog log;
        QVERIFY(!log.open(path));
        const QString named = kind == QLatin1String("wal link") ? path + QStringLiteral("-wal") : path;
        QVERIFY2(log.message().startsWith(message.arg(quoted(named))), qPrintable(log.message()));
        QVERIFY(!log.isOpen());
        // Without a log, nothing is written either.
        QVERIFY(!log.createSeries(QStringLiteral("R"), {{Drei, QStringLiteral("A"), 1}}));
        QVERIFY(!log.recordAttempt(1, {0, Drei, QStringLiteral("A"), QString(), true, std::nullopt}, Now));
        // The coach's copy refuses it too, on standard error, and leaves it alone.
        FILE *out = std::tmpfile();
        FILE *err = std::tmpfile();
        QCOMPARE(exportTrainingCsv(path, out, err), 1);
        QVERIFY(std::ftell(err) > 0);
        std::fclose(out);
        std::fclose(err);
        QCOMPARE(entries(folder), around);
        if (regular)
            QCOMPARE(readFile(path), before);
        QCOMPARE(readFile(elsewhere), theirs);
    }

    // On a disk or in a folder that cannot be written, the log is read but not written; where
    // there is no log yet, none can be made.
    void readOnlyPlaces_data()
    {
        QTest::addColumn<int>("fileMode"); // -1: no file
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("expected");
        const QString ro = QStringLiteral("offen nur lesend; Das Trainingsprotokoll %1 ist schreibgeschützt: es wird "
                                          "nur gelesen, neue Versuche werden nicht gespeichert.; 3 Versuche; "
                                          "Der Versuch ist nicht gespeichert und zählt nicht: das Trainingsprotokoll "
                                          "wird nur gelesen.");
        QTest::newRow("a read-only file") << 0444 << 0777 << ro;
        QTest::newRow("a read-only folder") << 0644 << 0555 << ro;
        QTest::newRow("both") << 0444 << 0555 << ro;
        QTest::newRow("no log in a read-only folder")
            << -1 << 0555
            << QStringLiteral("nicht offen; Das Trainingsprotokoll %1 kann nicht angelegt werden: der Ordner ist nicht "
                              "beschreibbar. Das Training bleibt ohne Protokoll.");
    }
    void readOnlyPlaces()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(QString, expected);
        const QString folder = freshFolder();
        const QString path = folder + QStringLiteral("/training.sqlite");
        if (fileMode >= 0) {
            makeLog(path, 3);
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
            chownNobody(path);
        }
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
        const QStringList around = entries(folder);
        const QByteArray before = readFile(path);
        const QString got = test::asUnprivileged([&] {
            PracticeLog log;
            if (!log.open(path))
                return QStringLiteral("nicht offen; ") + log.message();
            QString text = (log.readOnly() ? QStringLiteral("offen nur lesend; ") : QStringLiteral("offen; "))
                           + log.message() + QStringLiteral("; %1 Versuche; ")
                                                 .arg(log.designStats(Drei, QStringLiteral("A"), Now).overall.attempts);
            if (!log.recordAttempt(1, {0, Drei, QStringLiteral("A"), QString(), true, std::nullopt}, Now))
                text += log.message();
            return text;
        });
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QCOMPARE(got, expected.arg(quoted(path)));
        QCOMPARE(readFile(path), before);
        if (folderMode == 0555)
            QCOMPARE(entries(folder), around);
    }

    // A full disk: the attempt whose commit fails is said so and not counted; the ones before
    // are kept, and the log is whole. In a child: a file-size limit, or (as root) a small
    // file system of its own, filled up, in a mount namespace that ends with the child.
    void fullDiskLosesOnlyTheFailedAttempt_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file-size limit") << false << "Schreibfehler auf dem Datenträger";
        QTest::newRow("a full file system") << true << "der Datenträger ist voll";
    }
    void fullDiskLosesOnlyTheFailedAttempt()
    {
        QFETCH(bool, tmpfs);
        QFETCH(QString, reason);
        if (tmpfs && geteuid() != 0)
            QSKIP("only root may mount a file system of its own");
        const QString folder = freshFolder();
        const QString path = folder + QStringLiteral("/training.sqlite");
        const QByteArray folder8 = QFile::encodeName(folder);
        const QString got = test::inChild(
            [&] {
                return !tmpfs
                       || (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                           && ::mount("tmpfs", folder8.constData(), "tmpfs", 0, "size=256k") == 0);
            },
            [&] {
                makeLog(path, 5);
                PracticeLog log;
                if (!log.open(path))
                    return QStringLiteral("<open> ") + log.message();
                // From here on nothing more fits.
                if (tmpfs) {
                    QFile filler(folder + QStringLiteral("/filler"));
                    if (!filler.open(QIODevice::WriteOnly))
                        return QStringLiteral("<filler>");
                    const QByteArray block(512, 'x');
                    while (filler.write(block) == block.size() && filler.flush()) {
                    }
                } else {
                    std::signal(SIGXFSZ, SIG_IGN);
                    const rlimit rl{48 * 1024, 48 * 1024};
                    if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
                        return QStringLiteral("<setrlimit>");
                }
                int kept = 0;
                for (; kept < 1000; ++kept)
                    if (!log.recordAttempt(1, {0, Drei, QStringLiteral("A"), QString(), true, std::nullopt},
                                           Now.addSecs(100 + kept)))
                        break;
                const QString failure = log.message();
                const qsizetype seen = log.sessionAttempts(1).size();
                log.close();
                // As the program finds it the next time (with room again).
                QFile::remove(folder + QStringLiteral("/filler"));
                const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
                setrlimit(RLIMIT_FSIZE, &unlimited);
                const bool reopened = log.open(path);
                return QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(kept)
                    .arg(seen)
                    .arg(reopened ? log.sessionAttempts(1).size() : -1)
                    .arg(sql(path, {"PRAGMA integrity_check"}).join(QLatin1Char(',')), failure);
            });
        const QStringList parts = got.split(QLatin1Char('|'));
        QCOMPARE(parts.size(), 5);
        const int kept = parts[0].toInt();
        QVERIFY2(kept < 1000, qPrintable(got));
        QCOMPARE(parts[1].toInt(), 5 + kept);
        QCOMPARE(parts[2].toInt(), 5 + kept);
        QCOMPARE(parts[3], QStringLiteral("ok"));
        QCOMPARE(parts[4], QStringLiteral("Der Versuch ist nicht gespeichert und zählt nicht: %1.").arg(reason));
    }

    // Killed at any point of a session: every attempt acknowledged before the kill is in the
    // log, every acknowledged take-back is gone, and the log is whole. Attempts are told apart
    // by a number the writer never gives twice (kept as their arrival), since a row id freed by
    // a take-back is given again. Each round kills the
    // writer after a number of acknowledgements that changes from round to round, so the kill
    // falls somewhere within the next key; no round waits for a time.
    void killedWhileRecording()
    {
        int rounds = 60;
        if (const int fewer = qEnvironmentVariableIntValue("KAROMAT_KILL_ROUNDS"); fewer > 0)
            rounds = std::min(rounds, fewer);
        const QString path = freshFolder() + QStringLiteral("/training.sqlite");
        QSet<qint64> mustBe, mustNotBe;
        int acknowledged = 0;
        for (int round = 0; round < rounds; ++round) {
            int fds[2];
            QCOMPARE(::pipe(fds), 0);
            const pid_t pid = fork();
            if (pid == 0) {
                ::dup2(fds[1], STDOUT_FILENO);
                ::close(fds[0]);
                ::close(fds[1]);
                const QByteArray first = QByteArray::number(round * 100000);
                ::execl(KAROMAT_TRAINING_WRITER, KAROMAT_TRAINING_WRITER, QFile::encodeName(path).constData(),
                        first.constData(), nullptr);
                _exit(127);
            }
            ::close(fds[1]);
            FILE *in = fdopen(fds[0], "r");
            const int wanted = 1 + round % 11 + int(QRandomGenerator::global()->bounded(3));
            int seen = 0;
            qint64 undoing = 0;
            char line[64];
            const auto take = [&](const char *text) {
                long long id = 0;
                if (std::sscanf(text, "ack %lld", &id) == 1) {
                    mustBe.insert(id);
                    ++acknowledged;
                } else if (std::sscanf(text, "undoing %lld", &id) == 1) {
                    undoing = id;
                } else if (std::sscanf(text, "undo %lld", &id) == 1) {
                    mustBe.remove(id);
                    mustNotBe.insert(id);
                    undoing = 0;
                }
            };
            while (seen < wanted && std::fgets(line, sizeof line, in)) {
                take(line);
                ++seen;
            }
            ::kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            // What it said before the kill was said after its commit, too.
            while (std::fgets(line, sizeof line, in))
                take(line);
            std::fclose(in);
            QVERIFY2(seen == wanted, "the writer ended before it was killed");
            QVERIFY(WIFSIGNALED(status));
            // A take-back under way when the kill came may or may not have happened.
            if (undoing)
                mustBe.remove(undoing);

            // As the program finds the log the next time.
            PracticeLog log;
            QVERIFY2(log.open(path), qPrintable(log.message()));
            log.close();
            QCOMPARE(sql(path, {"PRAGMA integrity_check"}), QStringList{"ok"});
            const QStringList ids = sql(path, {"SELECT CAST(arrival AS INTEGER) FROM attempts"});
            QSet<qint64> present;
            for (const QString &id : ids)
                present.insert(id.toLongLong());
            for (qint64 id : std::as_const(mustBe))
                QVERIFY2(present.contains(id), qPrintable(QStringLiteral("round %1: attempt %2 lost").arg(round).arg(id)));
            for (qint64 id : std::as_const(mustNotBe))
                QVERIFY2(!present.contains(id), qPrintable(QStringLiteral("round %1: attempt %2 back").arg(round).arg(id)));
        }
        qInfo("%d kills, %d attempts acknowledged, %lld of them in the log, %lld taken back", rounds, acknowledged,
              qlonglong(mustBe.size()), qlonglong(mustNotBe.size()));
        QVERIFY(acknowledged >= rounds);
    }
};

QTEST_GUILESS_MAIN(TestPracticeLogFaults)
#include "tst_practicelogfaults.moc"
