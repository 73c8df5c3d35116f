#include "training/practicelog.h"

#include "base/numbers.h"
#include "store/csv.h"
#include "store/safefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <limits>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace karomat {

namespace {

// The schema, one step a version; a step runs with the ones after it in one transaction.
// Version 1 held series, their designs, sessions and attempts; version 2 gave a session the
// table it was played at (kept empty for now) and the indices the figures are counted on;
// version 3 gave a series its counting (0 makes, 1 Italian five-pins points, 2 German) and an
// attempt its points, those a foul gave the opponent and what fell (NULL for makes and
// misses), and the figures' indices the points.
const QList<QStringList> Migrations = {
    {
        QStringLiteral("CREATE TABLE series(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
                       "position INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE series_items(series_id INTEGER NOT NULL REFERENCES series(id) ON DELETE CASCADE, "
                       "position INTEGER NOT NULL, section TEXT NOT NULL, name TEXT NOT NULL, "
                       "attempts INTEGER NOT NULL CHECK(attempts BETWEEN 1 AND 50), PRIMARY KEY(series_id, position))"),
        QStringLiteral("CREATE TABLE sessions(id INTEGER PRIMARY KEY, "
                       "series_id INTEGER REFERENCES series(id) ON DELETE SET NULL, series_name TEXT NOT NULL, "
                       "started INTEGER NOT NULL, ended INTEGER)"),
        QStringLiteral("CREATE TABLE attempts(id INTEGER PRIMARY KEY, session_id INTEGER NOT NULL REFERENCES sessions(id), "
                       "section TEXT NOT NULL, name TEXT NOT NULL, fingerprint TEXT NOT NULL DEFAULT '', "
                       "item_position INTEGER NOT NULL, attempt_number INTEGER NOT NULL, "
                       "made INTEGER NOT NULL CHECK(made IN (0, 1)), arrival REAL, recorded INTEGER NOT NULL)"),
    },
    {
        QStringLiteral("ALTER TABLE sessions ADD COLUMN table_name TEXT"),
        // Each holds what its figures read, so that they never touch the rows themselves.
        QStringLiteral("CREATE INDEX attempts_design ON attempts(section, name, session_id, recorded, made)"),
        QStringLiteral("CREATE INDEX attempts_session ON attempts(session_id, recorded, made)"),
        QStringLiteral("CREATE INDEX sessions_series ON sessions(series_id, started)"),
    },
    {
        QStringLiteral("ALTER TABLE series ADD COLUMN counting INTEGER NOT NULL DEFAULT 0 CHECK(counting IN (0, 1, 2))"),
        QStringLiteral("ALTER TABLE attempts ADD COLUMN points INTEGER"),
        QStringLiteral("ALTER TABLE attempts ADD COLUMN opponent_points INTEGER"),
        QStringLiteral("ALTER TABLE attempts ADD COLUMN pins TEXT"),
        QStringLiteral("DROP INDEX attempts_design"),
        QStringLiteral("CREATE INDEX attempts_design ON attempts(section, name, session_id, recorded, made, points)"),
        QStringLiteral("DROP INDEX attempts_session"),
        QStringLiteral("CREATE INDEX attempts_session ON attempts(session_id, recorded, made, points)"),
    },
};
const int CurrentVersion = int(Migrations.size());

constexpr qint64 DayMs = 24LL * 60 * 60 * 1000;

QString quoted(const QString &path) { return QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path)); }

// What the file system holds at a path, looked at without following a link.
enum class Found { Missing, Regular, Link, Folder, Other, Foreign, Unreadable };
Found look(const QString &path, qint64 *size = nullptr)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Found::Missing : Found::Unreadable;
    if (S_ISLNK(st.st_mode))
        return Found::Link;
    if (S_ISDIR(st.st_mode))
        return Found::Folder;
    if (!S_ISREG(st.st_mode))
        return Found::Other;
    if (st.st_uid != ::geteuid())
        return Found::Foreign;
    if (size)
        *size = st.st_size;
    return Found::Regular;
}

// The first bytes of a regular file, read without following a link or waiting on a FIFO.
std::optional<QByteArray> headOf(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    QByteArray bytes(16, '\0');
    ssize_t n = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        n = ::read(fd, bytes.data(), size_t(bytes.size()));
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (n < 0)
        return std::nullopt;
    bytes.truncate(n);
    return bytes;
}

QString refusalFor(Found found, const QString &path)
{
    switch (found) {
    case Found::Folder:
        return QStringLiteral("Das Trainingsprotokoll %1 ist ein Ordner, keine Datei. Das Training bleibt ohne Protokoll.")
            .arg(quoted(path));
    case Found::Other:
        return QStringLiteral("Das Trainingsprotokoll %1 ist keine gewöhnliche Datei (eine FIFO oder ein Gerät). "
                              "Das Training bleibt ohne Protokoll.")
            .arg(quoted(path));
    case Found::Link:
        return QStringLiteral("Das Trainingsprotokoll %1 ist eine Verknüpfung. Karomat schreibt nur in eine eigene Datei; "
                              "das Training bleibt ohne Protokoll.")
            .arg(quoted(path));
    case Found::Foreign:
        return QStringLiteral("Das Trainingsprotokoll %1 gehört einem anderen Benutzer. Das Training bleibt ohne Protokoll.")
            .arg(quoted(path));
    case Found::Unreadable:
        return QStringLiteral("Das Trainingsprotokoll %1 kann nicht gelesen werden: %2").arg(quoted(path),
                                                                                       QString::fromLocal8Bit(std::strerror(errno)));
    case Found::Missing:
    case Found::Regular:
        break;
    }
    return {};
}

QString notSqliteText(const QString &path)
{
    return QStringLiteral("Die Datei %1 ist kein Trainingsprotokoll (keine SQLite-Datenbank). Sie bleibt unverändert; "
                          "das Training bleibt ohne Protokoll.")
        .arg(quoted(path));
}

QString damagedText(const QString &path, const QString &detail)
{
    return QStringLiteral("Das Trainingsprotokoll %1 ist beschädigt (%2). Es bleibt unverändert; das Training bleibt "
                          "ohne Protokoll.")
        .arg(quoted(path), detail);
}

QString readOnlyText(const QString &path)
{
    return QStringLiteral("Das Trainingsprotokoll %1 ist schreibgeschützt: es wird nur gelesen, neue Versuche werden "
                          "nicht gespeichert.")
        .arg(quoted(path));
}

QString newerText(const QString &path)
{
    return QStringLiteral("Das Trainingsprotokoll %1 stammt von einer neueren Karomat-Version: es wird nur gelesen, "
                          "neue Versuche werden nicht gespeichert.")
        .arg(quoted(path));
}

const QString ReadOnlyRefusal = QStringLiteral("Das Trainingsprotokoll wird nur gelesen; nichts wurde gespeichert.");
const QString NotOpenText = QStringLiteral("Es ist kein Trainingsprotokoll geöffnet.");

// SQLite's own texts are English; the ones a player meets get German words.
QString reasonOf(const QSqlError &error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number) & 0xff;
    if (number) {
        switch (code) {
        case 13: // SQLITE_FULL
            return QStringLiteral("der Datenträger ist voll");
        case 8: // SQLITE_READONLY
            return QStringLiteral("das Trainingsprotokoll ist schreibgeschützt");
        case 10: // SQLITE_IOERR: a write refused, a file grown past its limit
            return QStringLiteral("Schreibfehler auf dem Datenträger");
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            return QStringLiteral("das Trainingsprotokoll ist gerade von einem anderen Karomat gesperrt");
        case 11: // SQLITE_CORRUPT
        case 26: // SQLITE_NOTADB
            return QStringLiteral("das Trainingsprotokoll ist beschädigt");
        default:
            break;
        }
    }
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    return QStringLiteral("Fehler %1: %2").arg(error.nativeErrorCode(), text);
}

QString attemptFailedText(const QString &reason)
{
    return QStringLiteral("Der Versuch ist nicht gespeichert und zählt nicht: %1.").arg(reason);
}

QString changeFailedText(const QString &reason)
{
    return QStringLiteral("Die Änderung ist nicht gespeichert: %1.").arg(reason);
}

// Qt binds a null QString as NULL; the log's texts are never NULL.
QString text(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

qint64 msOf(const QDateTime &t) { return t.toMSecsSinceEpoch(); }
QDateTime timeOf(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms); }

// "2025-03-14T18:05:09" in local time, as the coach's copy writes it. The offset from UTC is
// asked once a quarter hour of attempts (no zone changes it at other moments), the date worked
// out by hand: asking Qt for every attempt took longer than SQLite's part of the copy.
class LocalStamp {
public:
    // The text in Latin-1, valid until the next call.
    QByteArrayView bytes(qint64 ms)
    {
        const qint64 second = floorDiv(ms, 1000);
        if (second == m_second)
            return QByteArrayView(m_text, 19);
        m_second = second;
        const qint64 bucket = floorDiv(ms, 15 * 60 * 1000);
        if (bucket != m_bucket) {
            m_bucket = bucket;
            m_offset = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
        }
        const qint64 local = second + m_offset;
        const qint64 days = floorDiv(local, 24 * 60 * 60);
        const int rest = int(local - days * 24 * 60 * 60);
        // Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
        const qint64 z = days + 719468;
        const qint64 era = floorDiv(z, 146097);
        const qint64 doe = z - era * 146097;
        const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const qint64 mp = (5 * doy + 2) / 153;
        const int day = int(doy - (153 * mp + 2) / 5 + 1);
        const int month = int(mp < 10 ? mp + 3 : mp - 9);
        const int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
        const auto put = [this](int at, int value, int digits) {
            for (int i = digits - 1; i >= 0; --i, value /= 10)
                m_text[at + i] = char('0' + value % 10);
        };
        put(0, std::clamp(year, 0, 9999), 4);
        m_text[4] = '-';
        put(5, month, 2);
        m_text[7] = '-';
        put(8, day, 2);
        m_text[10] = 'T';
        put(11, rest / 3600, 2);
        m_text[13] = ':';
        put(14, rest / 60 % 60, 2);
        m_text[16] = ':';
        put(17, rest % 60, 2);
        return QByteArrayView(m_text, 19);
    }
    QString text(qint64 ms) { return QString::fromLatin1(bytes(ms)); }

private:
    static qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }
    qint64 m_second = std::numeric_limits<qint64>::min();
    qint64 m_bucket = std::numeric_limits<qint64>::min();
    qint64 m_offset = 0; // seconds
    char m_text[19] = {};
};

std::optional<QDateTime> parseStamp(const QString &text)
{
    QString t = text.trimmed();
    if (t.size() == 19 && t[10] == QLatin1Char(' '))
        t[10] = QLatin1Char('T');
    if (t.size() != 19)
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(t, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

QString plural(int n, const QString &one, const QString &many) { return n == 1 ? one : many.arg(n); }

int connectionCounter()
{
    static std::atomic<int> counter{0};
    return ++counter;
}

} // namespace

QString defaultPracticeLogPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Karomat/training.sqlite");
}

QString designFingerprint(const QString &record)
{
    // The description block begins at the first "(": nothing before it can hold one.
    const qsizetype open = record.indexOf(QLatin1Char('('));
    const QString shape = (open < 0 ? record : record.left(open)).trimmed();
    if (shape.isEmpty())
        return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(shape.toUtf8(), QCryptographicHash::Sha256).left(6).toHex());
}

int Series::totalAttempts() const
{
    int n = 0;
    for (const SeriesItem &i : items)
        n += i.attempts;
    return n;
}

std::optional<double> Tally::rate() const
{
    return attempts > 0 ? std::optional<double>(double(makes) / attempts) : std::nullopt;
}

std::optional<double> Tally::pointsPerAttempt() const
{
    return attempts > 0 ? std::optional<double>(double(points) / attempts) : std::nullopt;
}

QString historyNote(const DesignHistory &history)
{
    switch (history.state) {
    case DesignHistory::State::ShapeChanged:
        return ShapeChangedNote;
    case DesignHistory::State::Deleted:
        return DeletedNote;
    case DesignHistory::State::Current:
        break;
    }
    return {};
}

SessionPosition sessionPosition(const Series &series, const QList<Attempt> &sessionAttempts)
{
    SessionPosition p;
    QHash<int, int> played;
    for (const Attempt &a : sessionAttempts) {
        ++played[a.itemPosition];
        ++p.attempts;
        p.makes += a.made ? 1 : 0;
    }
    for (p.itemIndex = 0; p.itemIndex < series.items.size(); ++p.itemIndex) {
        const int done = played.value(p.itemIndex);
        if (done < series.items[p.itemIndex].attempts) {
            p.attemptNumber = done + 1;
            return p;
        }
    }
    p.attemptNumber = 1;
    p.finished = true;
    return p;
}

QString rateText(const Tally &tally)
{
    const std::optional<double> rate = tally.rate();
    if (!rate)
        return QStringLiteral("–");
    return decimalText(*rate * 100, 1) + QStringLiteral(" %");
}

QString pointsPerAttemptText(const Tally &tally)
{
    const std::optional<double> p = tally.pointsPerAttempt();
    if (!p)
        return QStringLiteral("–");
    return decimalText(*p, 1) + QStringLiteral(" Punkte je Versuch");
}

QString practiceAgeText(const Stats &stats)
{
    if (!stats.daysSincePractice)
        return QStringLiteral("noch nicht geübt");
    const int days = *stats.daysSincePractice;
    if (days <= 0)
        return QStringLiteral("heute geübt");
    return plural(days, QStringLiteral("nicht geübt seit 1 Tag"), QStringLiteral("nicht geübt seit %1 Tagen"));
}

// ---------------------------------------------------------------------------------------------

namespace {
// The passes that read many rows (the figures, the coach's copy) go through SQLite's own
// library on a read-only connection of their own: Qt SQL hands every value over as a QVariant,
// and that took longer than SQLite's own work for them.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql)
    {
        if (db && sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool prepared() const { return m_statement != nullptr; }
    sqlite3_stmt *handle() const { return m_statement; }
    void bind(int i, const QVariant &v)
    {
        if (v.typeId() == QMetaType::QString) {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(m_statement, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(m_statement, i, v.toLongLong());
        }
    }
    void bind(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            bind(i + 1, values[i]);
    }
    // The next row; false at the end, and on an error (failed() then says so).
    bool next()
    {
        if (!m_statement)
            return false;
        const int rc = sqlite3_step(m_statement);
        m_failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
        return rc == SQLITE_ROW;
    }
    bool failed() const { return !m_statement || m_failed; }
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    double real(int column) const { return sqlite3_column_double(m_statement, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    QByteArrayView text(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
    }

private:
    sqlite3_stmt *m_statement = nullptr;
    bool m_failed = false;
};

struct ReadConnection {
    sqlite3 *db = nullptr;
    ~ReadConnection() { sqlite3_close_v2(db); }
};
} // namespace

struct PracticeLog::Impl {
    QString connection;
    QSqlDatabase db;
    QString path;
    QString message;
    bool readOnly = false;
    bool immutable = false; // opened as a file nobody changes meanwhile (a read-only disk)
    mutable std::unique_ptr<ReadConnection> reader;

    bool isOpen() const { return db.isValid() && db.isOpen(); }

    // The read-only connection of the long passes, made when first needed; nullptr when it
    // cannot be had.
    sqlite3 *readDb() const
    {
        if (!isOpen())
            return nullptr;
        if (!reader) {
            reader = std::make_unique<ReadConnection>();
            const QByteArray encoded = QUrl::toPercentEncoding(path, "/");
            const QByteArray uri = "file:" + encoded + (immutable ? "?immutable=1" : "");
            if (sqlite3_open_v2(uri.constData(), &reader->db,
                                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX,
                                nullptr)
                != SQLITE_OK) {
                sqlite3_close_v2(reader->db);
                reader->db = nullptr;
                return nullptr;
            }
            sqlite3_busy_timeout(reader->db, 3000);
            sqlite3_exec(reader->db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
            sqlite3_exec(reader->db, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
        }
        return reader->db;
    }

    QSqlQuery query() const
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        return q;
    }

    // One statement with its values; on failure, error holds why.
    bool run(QSqlQuery &q, const QString &sql, const QVariantList &values = {}, QSqlError *error = nullptr) const
    {
        if (!q.prepare(sql)) {
            if (error)
                *error = q.lastError();
            return false;
        }
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            if (error)
                *error = q.lastError();
            return false;
        }
        return true;
    }
    bool run(const QString &sql, const QVariantList &values = {}, QSqlError *error = nullptr) const
    {
        QSqlQuery q = query();
        return run(q, sql, values, error);
    }

    // Runs change inside one committed transaction. failed(reason) makes the message; false
    // and nothing changed when any step or the commit failed.
    bool write(const std::function<bool(QSqlError &)> &change, const std::function<QString(const QString &)> &failed)
    {
        if (!isOpen()) {
            message = NotOpenText;
            return false;
        }
        if (readOnly) {
            message = ReadOnlyRefusal;
            return false;
        }
        QSqlError error;
        bool ok = run(QStringLiteral("BEGIN IMMEDIATE"), {}, &error);
        if (ok) {
            ok = change(error);
            if (ok)
                ok = run(QStringLiteral("COMMIT"), {}, &error);
            if (!ok)
                run(QStringLiteral("ROLLBACK"));
        }
        if (!ok) {
            // change() may have set a message of its own and no database error.
            if (error.isValid() && error.type() != QSqlError::NoError)
                message = failed(reasonOf(error));
            return false;
        }
        message.clear();
        return true;
    }

    void close()
    {
        reader.reset();
        if (db.isValid())
            db.close();
        db = QSqlDatabase();
        if (!connection.isEmpty())
            QSqlDatabase::removeDatabase(connection);
        connection.clear();
    }

    // Opens the connection; read-only either through SQLite's read-only mode or, where not
    // even the write-ahead log's index can be made (a read-only disk), as an unchanging file.
    bool connect(const QString &file, bool asReadOnly, bool asImmutable)
    {
        close();
        immutable = asImmutable;
        connection = QStringLiteral("karomat-training-%1").arg(connectionCounter());
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        QStringList options{QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000")};
        if (asReadOnly)
            options << QStringLiteral("QSQLITE_OPEN_READONLY");
        if (asImmutable) {
            options << QStringLiteral("QSQLITE_OPEN_URI");
            const QByteArray encoded = QUrl::toPercentEncoding(file, "/");
            db.setDatabaseName(QStringLiteral("file:%1?immutable=1").arg(QString::fromLatin1(encoded)));
        } else {
            db.setDatabaseName(file);
        }
        db.setConnectOptions(options.join(QLatin1Char(';')));
        return db.open();
    }

    // "ok", or SQLite's first complaint about the file: every page is looked at, so that a
    // damaged log is said so before anything is read from it or written into it.
    std::optional<QString> check(QSqlError *error)
    {
        QSqlQuery q = query();
        if (!run(q, QStringLiteral("PRAGMA quick_check"), {}, error))
            return std::nullopt;
        return q.next() ? q.value(0).toString() : QStringLiteral("ok");
    }

    std::optional<int> userVersion(QSqlError *error)
    {
        QSqlQuery q = query();
        if (!run(q, QStringLiteral("PRAGMA user_version"), {}, error) || !q.next())
            return std::nullopt;
        return q.value(0).toInt();
    }

    // ---- figures ----
    // Each figure is counted from the log when asked for, in one pass over the attempts it is
    // about, which sorts nothing: a series' sessions in the order they were played, or a
    // design's attempts session by session, each session's attempts in recorded order. The
    // pass counts each session's attempts and makes, in all and in the last 7 and 30 days,
    // and keeps its makes and misses in order; the figures pool them: sums of makes over sums
    // of attempts. A run of makes is followed through the sessions in the order they were
    // started: the recorded order, as long as one player's sessions do not overlap in time.

    // A session's attempts (of the series or the design asked about), counted.
    struct SessionRow {
        qint64 id = 0;
        qint64 started = 0;
        Tally all, in7, in30;
        qint64 last = std::numeric_limits<qint64>::min(); // the latest attempt
        QString sequence; // "1" a make, "0" a miss, in recorded order
    };

    // When each session was started.
    QHash<qint64, qint64> sessionStarts() const
    {
        QHash<qint64, qint64> starts;
        Statement q(readDb(), "SELECT id, started FROM sessions");
        while (q.next())
            starts.insert(q.integer(0), q.integer(1));
        return starts;
    }

    // Counts one attempt into the row of its session, starting a new row for a new session.
    struct Counter {
        qint64 since7, since30;
        QList<SessionRow> rows;
        void add(qint64 session, qint64 started, bool made, qint64 recorded, int points)
        {
            if (rows.isEmpty() || rows.last().id != session)
                rows.append(SessionRow{session, started, {}, {}, {}, std::numeric_limits<qint64>::min(), {}});
            SessionRow &r = rows.last();
            const int make = made ? 1 : 0;
            ++r.all.attempts;
            r.all.makes += make;
            r.all.points += points;
            if (recorded >= since30) {
                ++r.in30.attempts;
                r.in30.makes += make;
                r.in30.points += points;
                if (recorded >= since7) {
                    ++r.in7.attempts;
                    r.in7.makes += make;
                    r.in7.points += points;
                }
            }
            r.last = std::max(r.last, recorded);
            r.sequence += made ? QLatin1Char('1') : QLatin1Char('0');
        }
    };

    // The sessions that where (an SQL condition on sessions s) picks, in the order they were
    // played, each with its attempts in recorded order.
    QList<SessionRow> sessionRows(const QString &where, const QVariantList &values, qint64 now) const
    {
        Counter c{now - 7 * DayMs, now - 30 * DayMs, {}};
        Statement q(readDb(), (QStringLiteral("SELECT s.id, s.started, a.made, a.recorded, a.points FROM sessions s "
                                              "JOIN attempts a ON a.session_id = s.id WHERE ")
                               + where + QStringLiteral(" ORDER BY s.started, s.id, a.recorded"))
                                  .toUtf8()
                                  .constData());
        q.bind(values);
        while (q.next())
            c.add(q.integer(0), q.integer(1), q.integer(2) != 0, q.integer(3), int(q.integer(4)));
        return c.rows;
    }

    // One attempt as the passes read it.
    struct Raw {
        qint64 session;
        qint64 recorded;
        bool made;
        int points; // 0 for a make or a miss
    };

    // A design's attempts, session by session, each session's in recorded order (the index
    // attempts_design).
    QList<Raw> designAttempts(const QString &section, const QString &name) const
    {
        QList<Raw> attempts;
        Statement q(readDb(), "SELECT session_id, recorded, made, points FROM attempts WHERE section = ? AND name = ? "
                              "ORDER BY session_id, recorded");
        q.bind({section, name});
        while (q.next())
            attempts.append({q.integer(0), q.integer(1), q.integer(2) != 0, int(q.integer(3))});
        return attempts;
    }

    // Attempts put in the order played: their sessions in the order started, each session's
    // in recorded order; then counted session by session.
    static QList<SessionRow> rowsOf(QList<Raw> attempts, const QHash<qint64, qint64> &starts, qint64 now)
    {
        std::stable_sort(attempts.begin(), attempts.end(), [&starts](const Raw &x, const Raw &y) {
            if (x.session == y.session)
                return x.recorded < y.recorded;
            const qint64 sx = starts.value(x.session), sy = starts.value(y.session);
            return sx != sy ? sx < sy : x.session < y.session;
        });
        Counter c{now - 7 * DayMs, now - 30 * DayMs, {}};
        for (const Raw &r : std::as_const(attempts))
            c.add(r.session, starts.value(r.session), r.made, r.recorded, r.points);
        return c.rows;
    }

    // Whether a is a better session than b: more points per attempt (all 0 unless the series
    // counts points), then a higher pooled rate, then more attempts, then the later one.
    static bool better(const SessionTally &a, const SessionTally &b)
    {
        const qint64 more = qint64(a.tally.points) * b.tally.attempts;
        const qint64 less = qint64(b.tally.points) * a.tally.attempts;
        if (more != less)
            return more > less;
        const qint64 left = qint64(a.tally.makes) * b.tally.attempts;
        const qint64 right = qint64(b.tally.makes) * a.tally.attempts;
        if (left != right)
            return left > right;
        if (a.tally.attempts != b.tally.attempts)
            return a.tally.attempts > b.tally.attempts;
        return a.started > b.started || (a.started == b.started && a.sessionId > b.sessionId);
    }

    // The figures of sessions in the order played.
    static Stats pooled(const QList<SessionRow> &rows, const QDateTime &now)
    {
        Stats s;
        int run = 0;
        qint64 last = std::numeric_limits<qint64>::min();
        for (const SessionRow &r : rows) {
            const std::pair<Tally *, const Tally *> parts[] = {{&s.overall, &r.all}, {&s.last7, &r.in7}, {&s.last30, &r.in30}};
            for (const auto &[sum, part] : parts) {
                sum->attempts += part->attempts;
                sum->makes += part->makes;
                sum->points += part->points;
            }
            last = std::max(last, r.last);
            for (QChar c : r.sequence) {
                run = c == QLatin1Char('1') ? run + 1 : 0;
                s.longestRun = std::max(s.longestRun, run);
            }
            const SessionTally t{r.id, timeOf(r.started), r.all};
            if (!s.bestSession || better(t, *s.bestSession))
                s.bestSession = t;
        }
        if (!rows.isEmpty()) {
            s.lastPracticed = timeOf(last);
            s.daysSincePractice = int(s.lastPracticed->date().daysTo(now.date()));
        }
        return s;
    }

    Stats seriesStats(qint64 seriesId, const QDateTime &now) const
    {
        return pooled(sessionRows(QStringLiteral("s.series_id = ?"), {seriesId}, msOf(now)), now);
    }

    Stats designStats(const QString &section, const QString &name, const QDateTime &now,
                      const QHash<qint64, qint64> &starts) const
    {
        return pooled(rowsOf(designAttempts(section, name), starts, msOf(now)), now);
    }

    // How many attempts the series' sessions hold.
    std::optional<qint64> seriesAttemptCount(qint64 seriesId) const
    {
        Statement q(readDb(), "SELECT COUNT(*) FROM attempts WHERE session_id IN "
                              "(SELECT id FROM sessions WHERE series_id = ?)");
        q.bind(1, seriesId);
        if (!q.next())
            return std::nullopt;
        return q.integer(0);
    }

    QList<SeriesItem> items(qint64 seriesId) const
    {
        QList<SeriesItem> list;
        QSqlQuery q = query();
        if (!run(q, QStringLiteral("SELECT section, name, attempts FROM series_items WHERE series_id = ? ORDER BY position"),
                 {seriesId}))
            return list;
        while (q.next())
            list.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()});
        return list;
    }

    std::optional<Series> seriesWhere(const QString &where, const QVariant &value) const
    {
        QSqlQuery q = query();
        if (!run(q, QStringLiteral("SELECT id, name, counting FROM series WHERE ") + where, {value}) || !q.next())
            return std::nullopt;
        Series s{q.value(0).toLongLong(), q.value(1).toString(), {}, countingOfCode(q.value(2).toInt()).value_or(Counting::Makes)};
        q.finish();
        s.items = items(s.id);
        return s;
    }

    // Why a series cannot be stored so, or "".
    static QString seriesRefusal(const QString &name, const QList<SeriesItem> &items)
    {
        if (name.trimmed().isEmpty())
            return QStringLiteral("Eine Trainingsreihe braucht einen Namen.");
        if (items.isEmpty())
            return QStringLiteral("Eine Trainingsreihe braucht mindestens ein Design.");
        for (const SeriesItem &i : items) {
            if (i.attempts < MinAttempts || i.attempts > MaxAttempts)
                return QStringLiteral("Die Versuche je Design gehen von %1 bis %2.").arg(MinAttempts).arg(MaxAttempts);
            if (i.section.isEmpty() || i.name.isEmpty())
                return QStringLiteral("Ein Design der Reihe hat keinen Namen.");
        }
        return {};
    }

    bool nameTaken(const QString &name, qint64 except) const
    {
        QSqlQuery q = query();
        return run(q, QStringLiteral("SELECT 1 FROM series WHERE name = ? AND id <> ?"), {name, except}) && q.next();
    }

    // A change of one series' row; false, with the message, when the series is gone.
    bool updateSeries(const QString &sql, const QVariantList &values, QSqlError &error)
    {
        QSqlQuery q = query();
        if (!run(q, sql, values, &error))
            return false;
        if (q.numRowsAffected() != 1) {
            message = QStringLiteral("Diese Trainingsreihe gibt es nicht mehr.");
            return false;
        }
        return true;
    }

    bool writeItems(qint64 seriesId, const QList<SeriesItem> &list, QSqlError &error)
    {
        if (!run(QStringLiteral("DELETE FROM series_items WHERE series_id = ?"), {seriesId}, &error))
            return false;
        for (int i = 0; i < list.size(); ++i)
            if (!run(QStringLiteral("INSERT INTO series_items(series_id, position, section, name, attempts) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {seriesId, i, text(list[i].section), text(list[i].name), list[i].attempts}, &error))
                return false;
        return true;
    }

    std::optional<qint64> insertSeries(const QString &name, const QList<SeriesItem> &list, QSqlError &error)
    {
        if (!run(QStringLiteral("INSERT INTO series(name, position) "
                                "VALUES (?, (SELECT IFNULL(MAX(position), -1) + 1 FROM series))"),
                 {name.trimmed()}, &error))
            return std::nullopt;
        QSqlQuery q = query();
        if (!run(q, QStringLiteral("SELECT last_insert_rowid()"), {}, &error) || !q.next())
            return std::nullopt;
        const qint64 id = q.value(0).toLongLong();
        q.finish();
        if (!writeItems(id, list, error))
            return std::nullopt;
        return id;
    }

    // Every attempt's line of the coach's copy, in recorded order, in UTF-8, handed to line
    // at once. A series' cell is made once for each series name, a design's once for each run
    // of lines of that design.
    template<typename Line>
    bool eachCsvLine(const Line &line) const
    {
        sqlite3 *reading = readDb();
        QHash<qint64, QByteArray> seriesCell;
        {
            Statement q(reading, "SELECT id, series_name FROM sessions");
            QHash<QByteArray, QByteArray> made;
            while (q.next()) {
                const QByteArray name = q.text(1).toByteArray();
                auto it = made.find(name);
                if (it == made.end())
                    it = made.insert(name, csv::textCell(QString::fromUtf8(name)).toUtf8());
                seriesCell.insert(q.integer(0), *it);
            }
            if (q.failed())
                return false;
        }
        // In the order written, which is the recorded order but for imported attempts; the
        // lines are put in recorded order afterwards when they are not.
        Statement q(reading, "SELECT recorded, session_id, section, name, attempt_number, made, arrival, points "
                        "FROM attempts ORDER BY id");
        struct Place {
            qint64 recorded;
            qsizetype from, to;
        };
        QList<Place> places;
        bool inOrder = true;
        QHash<double, QByteArray> arrivals;
        QByteArray lastSection, lastName, designCell;
        LocalStamp stamp;
        QByteArray text;
        while (q.next()) {
            const QByteArrayView section = q.text(2), name = q.text(3);
            if (designCell.isEmpty() || section != lastSection || name != lastName) {
                lastSection = section.toByteArray();
                lastName = name.toByteArray();
                designCell = csv::textCell(QString::fromUtf8(section)).toUtf8() + ';'
                             + csv::textCell(QString::fromUtf8(name)).toUtf8();
            }
            const qint64 recorded = q.integer(0);
            const qsizetype from = text.size();
            text += stamp.bytes(recorded);
            text += ';';
            text += seriesCell.value(q.integer(1));
            text += ';';
            text += designCell;
            text += ';';
            text += QByteArray::number(q.integer(4));
            text += q.integer(5) ? ";1;" : ";0;";
            if (!q.isNull(6)) {
                const double v = q.real(6);
                auto it = arrivals.find(v);
                if (it == arrivals.end())
                    it = arrivals.insert(v, decimalText(v, 1).toLatin1());
                text += *it;
            }
            text += ';';
            if (!q.isNull(7))
                text += QByteArray::number(q.integer(7));
            text += '\n';
            inOrder = inOrder && (places.isEmpty() || places.last().recorded <= recorded);
            places.append({recorded, from, text.size()});
        }
        if (q.failed())
            return false;
        if (inOrder)
            return line(QByteArrayView(text));
        std::stable_sort(places.begin(), places.end(), [](const Place &x, const Place &y) { return x.recorded < y.recorded; });
        QByteArray sorted;
        sorted.reserve(text.size());
        for (const Place &p : std::as_const(places))
            sorted += QByteArrayView(text).sliced(p.from, p.to - p.from);
        return line(QByteArrayView(sorted));
    }
};

PracticeLog::PracticeLog() : d(std::make_unique<Impl>()) {}
PracticeLog::~PracticeLog() { d->close(); }

bool PracticeLog::isOpen() const { return d->isOpen(); }
bool PracticeLog::readOnly() const { return d->readOnly; }
QString PracticeLog::path() const { return d->path; }
QString PracticeLog::message() const { return d->message; }

void PracticeLog::close()
{
    d->close();
    d->readOnly = false;
}

bool PracticeLog::open(const QString &path, Access access)
{
    close();
    d->message.clear();
    if (path.isEmpty()) {
        d->message = QStringLiteral("Es gibt keinen Ordner für das Trainingsprotokoll.");
        return false;
    }
    const QString file = QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    d->path = file;

    // Everything is looked at before SQLite touches the file: SQLite would open a FIFO and
    // wait, follow a link, or take a stranger's file for an empty database.
    qint64 size = 0;
    const Found found = look(file, &size);
    if (const QString why = refusalFor(found, file); !why.isEmpty()) {
        d->message = why;
        return false;
    }
    for (const char *companion : {"-wal", "-shm", "-journal"}) {
        const QString other = file + QLatin1String(companion);
        const Found f = look(other);
        if (f != Found::Missing && f != Found::Regular) {
            d->message = refusalFor(f, other);
            return false;
        }
    }
    if (found == Found::Missing) {
        if (access == Access::ReadOnly) {
            d->message = QStringLiteral("Es gibt noch kein Trainingsprotokoll %1.").arg(quoted(file));
            return false;
        }
        if (!QDir().mkpath(folder) || ::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
            d->message = QStringLiteral("Das Trainingsprotokoll %1 kann nicht angelegt werden: der Ordner ist nicht "
                                        "beschreibbar. Das Training bleibt ohne Protokoll.")
                             .arg(quoted(file));
            return false;
        }
    } else if (size > 0) {
        // A file that does not begin as SQLite's do, or is shorter than its smallest page, is
        // not opened at all.
        const std::optional<QByteArray> head = headOf(file);
        if (!head) {
            d->message = refusalFor(Found::Unreadable, file);
            return false;
        }
        if (!head->startsWith(QByteArrayView("SQLite format 3\0", 16))) {
            d->message = notSqliteText(file);
            return false;
        }
        if (size < 512) {
            d->message = damagedText(file, QStringLiteral("zu kurz"));
            return false;
        }
    }

    const QByteArray encodedFile = QFile::encodeName(file);
    const QByteArray encodedFolder = QFile::encodeName(folder);
    const auto writable = [&](const QByteArray &p) { return ::access(p.constData(), W_OK) == 0; };
    bool asReadOnly = access == Access::ReadOnly;
    if (!asReadOnly && found == Found::Regular) {
        // The write-ahead log and its index lie beside the file.
        const bool companions = writable(QFile::encodeName(file + QStringLiteral("-wal")))
                                && writable(QFile::encodeName(file + QStringLiteral("-shm")));
        if (!writable(encodedFile) || !(writable(encodedFolder) || companions)) {
            asReadOnly = true;
            d->message = readOnlyText(file);
        }
    }

    QSqlError error;
    std::optional<QString> verdict;
    const auto connectAndCheck = [&](bool immutable) {
        if (!d->connect(file, asReadOnly, immutable)) {
            error = d->db.lastError();
            return false;
        }
        verdict = d->check(&error);
        return verdict.has_value();
    };
    if (!connectAndCheck(false) && asReadOnly && found == Found::Regular) {
        // Read-only, SQLite cannot make the index of the write-ahead log; the file is then
        // read as one that nobody changes meanwhile.
        connectAndCheck(true);
    }
    if (!verdict) {
        const QString reason = reasonOf(error);
        const int code = error.nativeErrorCode().toInt() & 0xff;
        d->message = code == 26 ? notSqliteText(file) : damagedText(file, reason);
        close();
        return false;
    }
    if (*verdict != QLatin1String("ok")) {
        d->message = damagedText(file, *verdict);
        close();
        return false;
    }
    const std::optional<int> version = d->userVersion(&error);
    if (!version) {
        d->message = damagedText(file, reasonOf(error));
        close();
        return false;
    }
    if (*version > CurrentVersion && !asReadOnly) {
        // Whatever a newer Karomat changed, this one must not write into it.
        asReadOnly = true;
        if (!connectAndCheck(false) && !connectAndCheck(true)) {
            d->message = damagedText(file, reasonOf(error));
            close();
            return false;
        }
        d->message = newerText(file);
    } else if (*version > CurrentVersion) {
        d->message = newerText(file);
    }
    d->readOnly = asReadOnly;
    d->run(QStringLiteral("PRAGMA foreign_keys = ON"));
    // The figures and the coach's copy read the whole log: a log of years stays in memory
    // between them, and is read without copying.
    d->run(QStringLiteral("PRAGMA cache_size = -65536"));
    d->run(QStringLiteral("PRAGMA mmap_size = 268435456"));
    if (asReadOnly)
        return true;

    d->run(QStringLiteral("PRAGMA synchronous = FULL"));
    // The schema first, while the file is as it was found: a step that fails leaves it so.
    if (*version < CurrentVersion) {
        const bool migrated = d->write(
            [&](QSqlError &e) {
                for (int v = *version; v < CurrentVersion; ++v)
                    for (const QString &step : Migrations[v])
                        if (!d->run(step, {}, &e))
                            return false;
                return d->run(QStringLiteral("PRAGMA user_version = %1").arg(CurrentVersion), {}, &e);
            },
            [&](const QString &reason) {
                return QStringLiteral("Das Trainingsprotokoll %1 kann nicht auf den Stand dieser Karomat-Version "
                                      "gebracht werden: %2. Es bleibt unverändert; das Training bleibt ohne Protokoll.")
                    .arg(quoted(file), reason);
            });
        if (!migrated) {
            const QString why = d->message;
            close();
            d->message = why;
            return false;
        }
    }
    // Each attempt reaches the disk when it is committed, and a crash never tears the file.
    QSqlQuery mode = d->query();
    if (!d->run(mode, QStringLiteral("PRAGMA journal_mode = WAL"), {}, &error) || !mode.next()
        || mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        mode.finish();
        d->message = QStringLiteral("Das Trainingsprotokoll %1 kann nicht vorbereitet werden: %2. Das Training bleibt "
                                    "ohne Protokoll.")
                         .arg(quoted(file), error.isValid() ? reasonOf(error) : QStringLiteral("kein Schreibprotokoll"));
        close();
        return false;
    }
    mode.finish();
    return true;
}

// ---- series ----

QList<Series> PracticeLog::series() const
{
    QList<Series> list;
    if (!d->isOpen())
        return list;
    {
        QSqlQuery q = d->query();
        if (!d->run(q, QStringLiteral("SELECT id, name, counting FROM series ORDER BY position, id")))
            return list;
        while (q.next())
            list.append({q.value(0).toLongLong(), q.value(1).toString(), {},
                         countingOfCode(q.value(2).toInt()).value_or(Counting::Makes)});
    }
    for (Series &s : list)
        s.items = d->items(s.id);
    return list;
}

std::optional<Series> PracticeLog::seriesById(qint64 id) const
{
    return d->isOpen() ? d->seriesWhere(QStringLiteral("id = ?"), id) : std::nullopt;
}

std::optional<Series> PracticeLog::seriesByName(const QString &name) const
{
    return d->isOpen() ? d->seriesWhere(QStringLiteral("name = ?"), name.trimmed()) : std::nullopt;
}

std::optional<qint64> PracticeLog::createSeries(const QString &name, const QList<SeriesItem> &items)
{
    if (const QString why = Impl::seriesRefusal(name, items); !why.isEmpty()) {
        d->message = why;
        return std::nullopt;
    }
    std::optional<qint64> id;
    const bool ok = d->write(
        [&](QSqlError &e) {
            if (d->nameTaken(name.trimmed(), 0)) {
                d->message = QStringLiteral("Eine Trainingsreihe „%1“ gibt es schon.").arg(name.trimmed());
                return false;
            }
            id = d->insertSeries(name, items, e);
            return id.has_value();
        },
        changeFailedText);
    return ok ? id : std::nullopt;
}

bool PracticeLog::renameSeries(qint64 id, const QString &name)
{
    if (name.trimmed().isEmpty()) {
        d->message = QStringLiteral("Eine Trainingsreihe braucht einen Namen.");
        return false;
    }
    return d->write(
        [&](QSqlError &e) {
            if (d->nameTaken(name.trimmed(), id)) {
                d->message = QStringLiteral("Eine Trainingsreihe „%1“ gibt es schon.").arg(name.trimmed());
                return false;
            }
            return d->updateSeries(QStringLiteral("UPDATE series SET name = ? WHERE id = ?"), {name.trimmed(), id}, e);
        },
        changeFailedText);
}

bool PracticeLog::setSeriesItems(qint64 id, const QList<SeriesItem> &items)
{
    if (const QString why = Impl::seriesRefusal(QStringLiteral("-"), items); !why.isEmpty()) {
        d->message = why;
        return false;
    }
    return d->write(
        [&](QSqlError &e) {
            QSqlQuery q = d->query();
            if (!d->run(q, QStringLiteral("SELECT 1 FROM series WHERE id = ?"), {id}, &e))
                return false;
            if (!q.next()) {
                d->message = QStringLiteral("Diese Trainingsreihe gibt es nicht mehr.");
                return false;
            }
            q.finish();
            return d->writeItems(id, items, e);
        },
        changeFailedText);
}

bool PracticeLog::setSeriesCounting(qint64 id, Counting counting)
{
    return d->write(
        [&](QSqlError &e) {
            return d->updateSeries(QStringLiteral("UPDATE series SET counting = ? WHERE id = ?"),
                                   {countingCode(counting), id}, e);
        },
        changeFailedText);
}

bool PracticeLog::deleteSeries(qint64 id)
{
    // The sessions keep the series' name and lose only the link to it (ON DELETE SET NULL);
    // its designs go with it.
    return d->write([&](QSqlError &e) { return d->run(QStringLiteral("DELETE FROM series WHERE id = ?"), {id}, &e); },
                    changeFailedText);
}

// ---- sessions ----

std::optional<qint64> PracticeLog::startSession(qint64 seriesId, const QDateTime &now, const QString &tableName)
{
    std::optional<qint64> id;
    const QVariant table = tableName.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(tableName);
    const bool ok = d->write(
        [&](QSqlError &e) {
            if (!d->run(QStringLiteral("INSERT INTO sessions(series_id, series_name, started, table_name) "
                                       "SELECT id, name, ?, ? FROM series WHERE id = ?"),
                        {msOf(now), table, seriesId}, &e))
                return false;
            QSqlQuery q = d->query();
            if (!d->run(q, QStringLiteral("SELECT changes(), last_insert_rowid()"), {}, &e) || !q.next())
                return false;
            if (q.value(0).toInt() != 1) {
                d->message = QStringLiteral("Diese Trainingsreihe gibt es nicht mehr.");
                return false;
            }
            id = q.value(1).toLongLong();
            return true;
        },
        changeFailedText);
    return ok ? id : std::nullopt;
}

bool PracticeLog::endSession(qint64 sessionId, const QDateTime &now)
{
    return d->write(
        [&](QSqlError &e) {
            return d->run(QStringLiteral("UPDATE sessions SET ended = ? WHERE id = ?"), {msOf(now), sessionId}, &e);
        },
        changeFailedText);
}

std::optional<Attempt> PracticeLog::recordAttempt(qint64 sessionId, const NewAttempt &attempt, const QDateTime &now)
{
    Attempt a;
    a.sessionId = sessionId;
    a.section = attempt.section;
    a.name = attempt.name;
    a.fingerprint = attempt.fingerprint;
    a.itemPosition = attempt.itemPosition;
    a.made = attempt.made;
    a.arrival = attempt.arrival;
    a.shot = attempt.shot;
    a.points = attempt.points;
    a.opponentPoints = attempt.points ? attempt.opponentPoints : 0;
    a.recorded = timeOf(msOf(now));
    if (a.arrival && !std::isfinite(*a.arrival))
        a.arrival.reset();
    const bool ok = d->write(
        [&](QSqlError &e) {
            QSqlQuery q = d->query();
            if (!d->run(q,
                        QStringLiteral("SELECT IFNULL(MAX(attempt_number), 0) + 1 FROM attempts "
                                       "WHERE session_id = ? AND item_position = ?"),
                        {sessionId, attempt.itemPosition}, &e)
                || !q.next())
                return false;
            a.attemptNumber = q.value(0).toInt();
            q.finish();
            if (!d->run(q,
                        QStringLiteral("INSERT INTO attempts(session_id, section, name, fingerprint, item_position, "
                                       "attempt_number, made, arrival, recorded, points, opponent_points, pins) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {sessionId, text(a.section), text(a.name), text(a.fingerprint), a.itemPosition, a.attemptNumber, a.made ? 1 : 0,
                         a.arrival ? QVariant(*a.arrival) : QVariant(QMetaType(QMetaType::Double)), msOf(now),
                         a.points ? QVariant(*a.points) : QVariant(QMetaType(QMetaType::Int)),
                         a.points ? QVariant(a.opponentPoints) : QVariant(QMetaType(QMetaType::Int)),
                         a.shot ? QVariant(shotCode(*a.shot)) : QVariant(QMetaType(QMetaType::QString))},
                        &e))
                return false;
            a.id = q.lastInsertId().toLongLong();
            return true;
        },
        attemptFailedText);
    if (!ok) {
        if (d->message == ReadOnlyRefusal)
            d->message = attemptFailedText(QStringLiteral("das Trainingsprotokoll wird nur gelesen"));
        else if (d->message.isEmpty() || !d->message.startsWith(QStringLiteral("Der Versuch")))
            d->message = attemptFailedText(d->message.isEmpty() ? QStringLiteral("unbekannter Fehler") : d->message);
        return std::nullopt;
    }
    return a;
}

bool PracticeLog::undoLastAttempt(qint64 sessionId)
{
    return d->write(
        [&](QSqlError &e) {
            QSqlQuery q = d->query();
            if (!d->run(q,
                        QStringLiteral("DELETE FROM attempts WHERE id = (SELECT id FROM attempts WHERE session_id = ? "
                                       "ORDER BY id DESC LIMIT 1)"),
                        {sessionId}, &e))
                return false;
            if (q.numRowsAffected() != 1) {
                d->message = QStringLiteral("In dieser Runde gibt es keinen Versuch zum Zurücknehmen.");
                return false;
            }
            return true;
        },
        [](const QString &reason) { return QStringLiteral("Der Versuch ist nicht zurückgenommen: %1.").arg(reason); });
}

QList<Attempt> PracticeLog::sessionAttempts(qint64 sessionId) const
{
    QList<Attempt> list;
    if (!d->isOpen())
        return list;
    QSqlQuery q = d->query();
    if (!d->run(q,
                QStringLiteral("SELECT id, section, name, fingerprint, item_position, attempt_number, made, arrival, "
                               "recorded, points, opponent_points, pins FROM attempts WHERE session_id = ? ORDER BY id"),
                {sessionId}))
        return list;
    while (q.next()) {
        Attempt a;
        a.id = q.value(0).toLongLong();
        a.sessionId = sessionId;
        a.section = q.value(1).toString();
        a.name = q.value(2).toString();
        a.fingerprint = q.value(3).toString();
        a.itemPosition = q.value(4).toInt();
        a.attemptNumber = q.value(5).toInt();
        a.made = q.value(6).toInt() != 0;
        if (!q.value(7).isNull())
            a.arrival = q.value(7).toDouble();
        a.recorded = timeOf(q.value(8).toLongLong());
        if (!q.value(9).isNull()) {
            a.points = q.value(9).toInt();
            a.opponentPoints = q.value(10).toInt();
        }
        if (!q.value(11).isNull())
            a.shot = shotOfCode(q.value(11).toString());
        list.append(a);
    }
    return list;
}

// ---- figures ----

Stats PracticeLog::designStats(const QString &section, const QString &name, const QDateTime &now) const
{
    if (!d->isOpen())
        return {};
    return d->designStats(section, name, now, d->sessionStarts());
}

Stats PracticeLog::seriesStats(qint64 seriesId, const QDateTime &now) const
{
    return d->isOpen() ? d->seriesStats(seriesId, now) : Stats();
}

std::optional<SeriesOverview> PracticeLog::seriesOverview(qint64 seriesId, const QDateTime &now) const
{
    const std::optional<Series> s = seriesById(seriesId);
    if (!s)
        return std::nullopt;
    SeriesOverview o;
    o.series = *s;
    const QHash<qint64, qint64> starts = d->sessionStarts();
    QSet<qint64> ofSeries;
    {
        Statement q(d->readDb(), "SELECT id FROM sessions WHERE series_id = ?");
        q.bind(1, seriesId);
        while (q.next())
            ofSeries.insert(q.integer(0));
    }
    // Each design's attempts are read once. Those in the series' sessions are the series'
    // attempts too, when its sessions hold no others (no design played in them has left the
    // series since): then the series needs no pass of its own.
    const qint64 now64 = msOf(now);
    QHash<QString, Stats> done;
    QList<Impl::Raw> inSeries;
    for (const SeriesItem &item : s->items) {
        const QString key = item.section + QChar(0x1F) + item.name;
        if (!done.contains(key)) {
            const QList<Impl::Raw> attempts = d->designAttempts(item.section, item.name);
            for (const Impl::Raw &r : attempts)
                if (ofSeries.contains(r.session))
                    inSeries.append(r);
            done.insert(key, Impl::pooled(Impl::rowsOf(attempts, starts, now64), now));
        }
        o.designs.append({item, done.value(key)});
    }
    if (d->seriesAttemptCount(seriesId) == qint64(inSeries.size()))
        o.stats = Impl::pooled(Impl::rowsOf(inSeries, starts, now64), now);
    else
        o.stats = d->seriesStats(seriesId, now);
    return o;
}

SessionSummary PracticeLog::sessionSummary(qint64 sessionId) const
{
    SessionSummary summary;
    summary.sessionId = sessionId;
    if (!d->isOpen())
        return summary;
    QSqlQuery q = d->query();
    if (!d->run(q, QStringLiteral("SELECT series_id, series_name, started FROM sessions WHERE id = ?"), {sessionId})
        || !q.next())
        return summary;
    const QVariant seriesId = q.value(0);
    summary.seriesName = q.value(1).toString();
    const qint64 started = q.value(2).toLongLong();
    q.finish();
    if (d->run(q,
               QStringLiteral("SELECT item_position, section, name, COUNT(*), SUM(made), IFNULL(SUM(points), 0) FROM attempts "
                              "WHERE session_id = ? GROUP BY item_position, section, name ORDER BY item_position"),
               {sessionId})) {
        while (q.next()) {
            const Tally t{q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt()};
            summary.items.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), t});
            summary.total.attempts += t.attempts;
            summary.total.makes += t.makes;
            summary.total.points += t.points;
        }
    }
    q.finish();
    // The same series' earlier sessions with something played: by its link while the series
    // is there, by its name once it is deleted.
    const QString same = seriesId.isNull() ? QStringLiteral("s.series_id IS NULL AND s.series_name = ?")
                                           : QStringLiteral("s.series_id = ?");
    const QVariant sameValue = seriesId.isNull() ? QVariant(summary.seriesName) : seriesId;
    const QList<Impl::SessionRow> earlier =
        d->sessionRows(same + QStringLiteral(" AND (s.started < ? OR (s.started = ? AND s.id < ?))"),
                       {sameValue, started, started, sessionId}, started);
    for (const Impl::SessionRow &r : earlier) {
        const SessionTally t{r.id, timeOf(r.started), r.all};
        summary.previous = t; // played in order: the last one is the one before
        if (!summary.best || Impl::better(t, *summary.best))
            summary.best = t;
    }
    return summary;
}

DesignHistory PracticeLog::designHistory(const QString &section, const QString &name,
                                         const std::optional<QString> &currentFingerprint) const
{
    DesignHistory h;
    if (!currentFingerprint) {
        h.state = DesignHistory::State::Deleted;
        return h;
    }
    if (!d->isOpen() || currentFingerprint->isEmpty())
        return h;
    QSqlQuery q = d->query();
    if (d->run(q,
               QStringLiteral("SELECT MAX(recorded) FROM attempts WHERE section = ? AND name = ? "
                              "AND fingerprint <> '' AND fingerprint <> ?"),
               {section, name, *currentFingerprint})
        && q.next() && !q.value(0).isNull()) {
        h.state = DesignHistory::State::ShapeChanged;
        h.otherShapeUntil = timeOf(q.value(0).toLongLong());
    }
    return h;
}

// ---- the coach's copy ----

QString PracticeLog::csvHeader() { return QStringLiteral("Datum;Reihe;Banden;Design;Versuch;Treffer;Ankunft;Punkte"); }

namespace {
// The copy as Karomat wrote it before attempts had points.
const QString HeaderWithoutPoints = QStringLiteral("Datum;Reihe;Banden;Design;Versuch;Treffer;Ankunft");
} // namespace

QString PracticeLog::csvText() const
{
    QString all = csvHeader() + QLatin1Char('\n');
    if (!d->isOpen() || !d->eachCsvLine([&all](QByteArrayView lines) {
            all += QString::fromUtf8(lines);
            return true;
        }))
        return {};
    return all;
}

bool PracticeLog::writeCsv(FILE *out) const
{
    if (!d->isOpen())
        return false;
    QByteArray buffer = (csvHeader() + QLatin1Char('\n')).toUtf8();
    const auto flush = [&] {
        const bool ok = std::fwrite(buffer.constData(), 1, std::size_t(buffer.size()), out) == std::size_t(buffer.size());
        buffer.clear();
        return ok;
    };
    const bool read = d->eachCsvLine([&](QByteArrayView lines) {
        buffer += lines;
        return flush();
    });
    return read && flush() && std::fflush(out) == 0;
}

ImportResult PracticeLog::importCsv(const QString &text)
{
    ImportResult result;
    if (!d->isOpen() || d->readOnly) {
        result.message = d->isOpen() ? ReadOnlyRefusal : NotOpenText;
        return result;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!lines.isEmpty() && lines.front().startsWith(QChar(0xFEFF)))
        lines.front().remove(0, 1);
    const bool withPoints = !lines.isEmpty() && lines.front() == csvHeader();
    if (lines.isEmpty() || (!withPoints && lines.front() != HeaderWithoutPoints)) {
        result.message = QStringLiteral("Die Datei ist keine Abschrift eines Trainingsprotokolls: die erste Zeile muss "
                                        "„%1“ lauten.")
                             .arg(csvHeader());
        return result;
    }

    struct Row {
        QString stamp; // as written, "yyyy-MM-ddTHH:mm:ss"
        qint64 ms = 0;
        QString series, section, name;
        int number = 1;
        bool made = false;
        std::optional<double> arrival;
        std::optional<int> points;
    };
    QList<Row> rows;
    const int cellCount = withPoints ? 8 : 7;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const auto bad = [&](const QString &why) {
            result.badLines << QStringLiteral("Zeile %1: %2").arg(i + 1).arg(why);
        };
        const std::optional<QStringList> cells = csv::splitLine(lines[i]);
        if (!cells || cells->size() != cellCount) {
            bad(withPoints ? QStringLiteral("nicht acht Felder") : QStringLiteral("nicht sieben Felder"));
            continue;
        }
        Row r;
        const std::optional<QDateTime> when = parseStamp(cells->at(0));
        bool numberOk = false;
        r.number = cells->at(4).trimmed().toInt(&numberOk);
        r.series = csv::textOf(cells->at(1)).trimmed();
        r.section = csv::textOf(cells->at(2));
        r.name = csv::textOf(cells->at(3));
        const QString made = cells->at(5).trimmed();
        if (!when) {
            bad(QStringLiteral("kein Datum „%1“").arg(cells->at(0)));
            continue;
        }
        if (r.series.isEmpty() || r.section.isEmpty() || r.name.isEmpty()) {
            bad(QStringLiteral("Reihe, Banden oder Design fehlt"));
            continue;
        }
        if (!numberOk || r.number < 1 || r.number > MaxAttempts) {
            bad(QStringLiteral("Versuch „%1“ ist keine Zahl von 1 bis %2").arg(cells->at(4)).arg(MaxAttempts));
            continue;
        }
        if (made != QLatin1String("1") && made != QLatin1String("0")) {
            bad(QStringLiteral("Treffer muss 1 oder 0 sein"));
            continue;
        }
        r.made = made == QLatin1String("1");
        if (!cells->at(6).trimmed().isEmpty()) {
            r.arrival = parseDecimal(cells->at(6));
            if (!r.arrival) {
                bad(QStringLiteral("Ankunft „%1“ ist keine Zahl").arg(cells->at(6)));
                continue;
            }
        }
        if (withPoints && !cells->at(7).trimmed().isEmpty()) {
            bool pointsOk = false;
            r.points = cells->at(7).trimmed().toInt(&pointsOk);
            if (!pointsOk || *r.points < 0) {
                bad(QStringLiteral("Punkte „%1“ sind keine Zahl ab 0").arg(cells->at(7)));
                continue;
            }
        }
        r.ms = msOf(*when);
        r.stamp = LocalStamp().text(r.ms);
        rows.append(r);
    }

    // What the log holds already, keyed as the copy writes it.
    const auto keyOf = [](const QString &stamp, const QString &series, const QString &section, const QString &name,
                          int number) {
        return QStringList{stamp, series, section, name, QString::number(number)}.join(QChar(0x1F));
    };
    QSet<QString> present;
    {
        QSqlQuery q = d->query();
        if (!d->run(q, QStringLiteral("SELECT a.recorded, s.series_name, a.section, a.name, a.attempt_number "
                                      "FROM attempts a JOIN sessions s ON s.id = a.session_id"))) {
            result.message = QStringLiteral("Das Trainingsprotokoll kann nicht gelesen werden: %1.")
                                 .arg(reasonOf(q.lastError()));
            return result;
        }
        LocalStamp stamp;
        while (q.next())
            present.insert(keyOf(stamp.text(q.value(0).toLongLong()), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toInt()));
    }

    const bool ok = d->write(
        [&](QSqlError &e) {
            // A session of the copy: consecutive lines of one series, until a design's attempt
            // number comes again or two hours pass without an attempt.
            QHash<QString, Series> seriesOf;
            qint64 session = 0;
            QString sessionSeries;
            qint64 lastMs = 0;
            QSet<QString> inSession;
            for (const Row &r : std::as_const(rows)) {
                const QString key = keyOf(r.stamp, r.series, r.section, r.name, r.number);
                if (present.contains(key)) {
                    ++result.skipped;
                    continue;
                }
                present.insert(key);
                if (!seriesOf.contains(r.series)) {
                    std::optional<Series> s = d->seriesWhere(QStringLiteral("name = ?"), r.series);
                    if (!s) {
                        // Made from the designs the copy names for it, in the order they first appear.
                        Series made;
                        made.name = r.series;
                        for (const Row &o : std::as_const(rows)) {
                            if (o.series != r.series)
                                continue;
                            auto it = std::find_if(made.items.begin(), made.items.end(), [&](const SeriesItem &i) {
                                return i.section == o.section && i.name == o.name;
                            });
                            if (it == made.items.end())
                                made.items.append({o.section, o.name, std::min(o.number, MaxAttempts)});
                            else
                                it->attempts = std::max(it->attempts, std::min(o.number, MaxAttempts));
                        }
                        const std::optional<qint64> id = d->insertSeries(made.name, made.items, e);
                        if (!id)
                            return false;
                        made.id = *id;
                        result.seriesMade << made.name;
                        s = made;
                    }
                    seriesOf.insert(r.series, *s);
                }
                const Series &s = seriesOf[r.series];
                const QString design = r.section + QChar(0x1F) + r.name + QChar(0x1F) + QString::number(r.number);
                if (session == 0 || sessionSeries != r.series || inSession.contains(design)
                    || r.ms - lastMs > 2 * 60 * 60 * 1000 || r.ms < lastMs) {
                    if (!d->run(QStringLiteral("INSERT INTO sessions(series_id, series_name, started, ended) "
                                               "VALUES (?, ?, ?, ?)"),
                                {s.id, s.name, r.ms, r.ms}, &e))
                        return false;
                    QSqlQuery q = d->query();
                    if (!d->run(q, QStringLiteral("SELECT last_insert_rowid()"), {}, &e) || !q.next())
                        return false;
                    session = q.value(0).toLongLong();
                    sessionSeries = r.series;
                    inSession.clear();
                }
                inSession.insert(design);
                lastMs = r.ms;
                int position = 0;
                while (position < s.items.size()
                       && !(s.items[position].section == r.section && s.items[position].name == r.name))
                    ++position;
                if (!d->run(QStringLiteral("INSERT INTO attempts(session_id, section, name, fingerprint, item_position, "
                                           "attempt_number, made, arrival, recorded, points) "
                                           "VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?)"),
                            {session, r.section, r.name, position, r.number, r.made ? 1 : 0,
                             r.arrival ? QVariant(*r.arrival) : QVariant(QMetaType(QMetaType::Double)), r.ms,
                             r.points ? QVariant(*r.points) : QVariant(QMetaType(QMetaType::Int))},
                            &e)
                    || !d->run(QStringLiteral("UPDATE sessions SET ended = MAX(ended, ?) WHERE id = ?"), {r.ms, session},
                               &e))
                    return false;
                ++result.added;
            }
            return true;
        },
        [](const QString &reason) {
            return QStringLiteral("Nichts wurde übernommen: %1.").arg(reason);
        });
    if (!ok) {
        result.added = result.skipped = 0;
        result.seriesMade.clear();
        result.message = d->message;
        return result;
    }
    result.ok = true;
    QStringList summary{plural(result.added, QStringLiteral("1 Versuch übernommen"),
                               QStringLiteral("%1 Versuche übernommen"))
                        + QStringLiteral(", ")
                        + plural(result.skipped, QStringLiteral("1 schon vorhanden"), QStringLiteral("%1 schon vorhanden"))
                        + QLatin1Char('.')};
    for (const QString &s : std::as_const(result.seriesMade))
        summary << QStringLiteral("Trainingsreihe „%1“ angelegt.").arg(s);
    if (!result.badLines.isEmpty())
        summary << plural(int(result.badLines.size()), QStringLiteral("1 Zeile nicht lesbar, übersprungen:"),
                          QStringLiteral("%1 Zeilen nicht lesbar, übersprungen:"))
                << result.badLines;
    result.message = summary.join(QLatin1Char('\n'));
    return result;
}

// ---- the command line ----

int exportTrainingCsv(const QString &path, FILE *out, FILE *err)
{
    const QString file = path.isEmpty() ? defaultPracticeLogPath() : path;
    if (look(QFileInfo(file).absoluteFilePath()) == Found::Missing) {
        // Nothing played yet: the header alone, and no log made for it.
        const QByteArray header = (PracticeLog::csvHeader() + QLatin1Char('\n')).toUtf8();
        std::fprintf(err, "%s\n", qPrintable(QStringLiteral("Es gibt noch kein Trainingsprotokoll %1.").arg(quoted(file))));
        return std::fwrite(header.constData(), 1, std::size_t(header.size()), out) == std::size_t(header.size())
                       && std::fflush(out) == 0
                   ? 0
                   : 1;
    }
    PracticeLog log;
    if (!log.open(file, PracticeLog::Access::ReadOnly)) {
        std::fprintf(err, "%s\n", qPrintable(log.message()));
        return 1;
    }
    if (!log.writeCsv(out)) {
        std::fprintf(err, "%s\n",
                     qPrintable(QStringLiteral("Das Trainingsprotokoll %1 konnte nicht ganz ausgegeben werden.")
                                    .arg(quoted(file))));
        return 1;
    }
    return 0;
}

int importTrainingCsv(const QString &path, const QString &csvFile, FILE *out, FILE *err)
{
    const files::ReadResult input = files::readRegularFile(csvFile);
    if (!input.ok()) {
        std::fprintf(err, "%s\n", qPrintable(input.error));
        return 1;
    }
    const QString file = path.isEmpty() ? defaultPracticeLogPath() : path;
    PracticeLog log;
    if (!log.open(file)) {
        std::fprintf(err, "%s\n", qPrintable(log.message()));
        return 1;
    }
    if (log.readOnly()) {
        std::fprintf(err, "%s\n%s\n", qPrintable(log.message()), qPrintable(ReadOnlyRefusal));
        return 1;
    }
    const ImportResult result = log.importCsv(QString::fromUtf8(input.bytes));
    std::fprintf(result.ok ? out : err, "%s\n", qPrintable(result.message));
    return result.ok ? 0 : 1;
}

// ---- the progress chart's figures: one tally a session, counted by SQLite ----

namespace {
QList<SessionTally> sessionTallies(Statement &q)
{
    QList<SessionTally> list;
    while (q.next())
        list.append({q.integer(0), timeOf(q.integer(1)), Tally{int(q.integer(2)), int(q.integer(3)), int(q.integer(4))}});
    return list;
}
} // namespace

QList<SessionTally> PracticeLog::seriesSessions(qint64 seriesId) const
{
    // Grouped in the order of the index sessions_series, so that nothing is sorted afterwards.
    Statement q(d->readDb(), "SELECT s.id, s.started, COUNT(*), SUM(a.made), TOTAL(a.points) FROM sessions s "
                             "JOIN attempts a ON a.session_id = s.id WHERE s.series_id = ? "
                             "GROUP BY s.started, s.id ORDER BY s.started, s.id");
    q.bind(1, seriesId);
    return sessionTallies(q);
}

QList<SessionTally> PracticeLog::designSessions(const QString &section, const QString &name) const
{
    Statement q(d->readDb(), "SELECT s.id, s.started, t.attempts, t.makes, t.points FROM sessions s JOIN "
                             "(SELECT session_id, COUNT(*) AS attempts, SUM(made) AS makes, TOTAL(points) AS points "
                             "FROM attempts "
                             "WHERE section = ? AND name = ? GROUP BY session_id) t ON t.session_id = s.id "
                             "ORDER BY s.started, s.id");
    q.bind({section, name});
    return sessionTallies(q);
}

// ---- tables

QList<ArrivalGroup> PracticeLog::tableArrivals(const QString &tableName) const
{
    QList<ArrivalGroup> groups;
    if (tableName.isEmpty())
        return groups;
    sqlite3 *reading = d->readDb();
    QSet<qint64> sessions;
    qint64 allSessions = 0;
    {
        Statement q(reading, "SELECT id, table_name = ? FROM sessions");
        q.bind({tableName});
        while (q.next()) {
            ++allSessions;
            if (q.integer(1) != 0)
                sessions.insert(q.integer(0));
        }
    }
    if (sessions.isEmpty())
        return groups;

    // Rows of a design and shape are gathered in one group, so that each design is evaluated once.
    QHash<QByteArray, int> index;
    QByteArray key, lastKey; // buffers kept from row to row
    int group = -1;
    const auto add = [&](const Statement &q, int first) {
        const QByteArrayView section = q.text(first), name = q.text(first + 1), fingerprint = q.text(first + 2);
        key.resize(0);
        key.append(section).append('\0').append(name).append('\0').append(fingerprint);
        // A session's attempts of a design come one after the other: most rows are the last one's group.
        if (group < 0 || key != lastKey) {
            auto it = index.constFind(key);
            if (it == index.constEnd()) {
                it = index.insert(key, int(groups.size()));
                groups.append({QString::fromUtf8(section), QString::fromUtf8(name), QString::fromUtf8(fingerprint), {}});
            }
            group = *it;
            std::swap(key, lastKey);
        }
        groups[group].arrivals.append(q.real(first + 3));
    };
    if (sessions.size() * 4 < allSessions) {
        // A table of a few sessions: their attempts found through attempts_session.
        Statement q(reading, "SELECT section, name, fingerprint, arrival FROM attempts "
                             "WHERE session_id = ? AND arrival IS NOT NULL");
        for (const qint64 id : std::as_const(sessions)) {
            sqlite3_reset(q.handle());
            q.bind(1, id);
            while (q.next())
                add(q, 0);
        }
    } else {
        // Most of the log: one pass in the file's order, cheaper than a seek for every row; a
        // row's texts are read only when it was played on the table.
        Statement q(reading, "SELECT session_id, section, name, fingerprint, arrival FROM attempts "
                             "WHERE arrival IS NOT NULL");
        while (q.next())
            if (sessions.contains(q.integer(0)))
                add(q, 1);
    }
    return groups;
}

bool PracticeLog::renameTable(const QString &oldName, const QString &newName)
{
    return d->write(
        [&](QSqlError &e) {
            return d->run(QStringLiteral("UPDATE sessions SET table_name = ? WHERE table_name = ?"), {newName, oldName}, &e);
        },
        changeFailedText);
}

} // namespace karomat
