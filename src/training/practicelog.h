#pragma once
// The practice log: training series, sessions and every attempt played, in one SQLite database
// per user. Every attempt is its own committed transaction (write-ahead log, synchronous
// writes), so a crash loses at most the attempt being entered. Rates are never stored: each is
// counted by a query when asked for, always pooled (makes over attempts, never a mean of
// per-session rates). The design file stays the one place for designs: the log keeps only a
// design's cushion count, name and the fingerprint of its shape, and never writes the design file.
//
// Times are passed in (now), so that what the log says depends on nothing but its arguments.
// All texts meant for the player are German.
#include "training/fivepins.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>

namespace karomat {

// Attempts per design of a series.
constexpr int MinAttempts = 1;
constexpr int MaxAttempts = 50;
constexpr int DefaultAttempts = 10;

// $XDG_DATA_HOME/Karomat/training.sqlite, by default ~/.local/share/Karomat/training.sqlite;
// "" when there is no home to put it in.
QString defaultPracticeLogPath();

// A short stable hash of a design record's shape: the pieces block and the segment groups,
// without the description block. A new description keeps the fingerprint; a moved piece or
// segment end changes it. "" for an empty record.
QString designFingerprint(const QString &record);

// A design of a series, as the design file names it.
struct SeriesItem {
    QString section; // the cushion count, "drei Banden"
    QString name;
    int attempts = DefaultAttempts; // MinAttempts .. MaxAttempts
    bool operator==(const SeriesItem &) const = default;
};

// A series ("Trainingsreihe"), its designs in playing order.
struct Series {
    qint64 id = 0;
    QString name;
    QList<SeriesItem> items;
    Counting counting = Counting::Makes;
    int totalAttempts() const;
};

// One attempt as the log holds it.
struct Attempt {
    qint64 id = 0;
    qint64 sessionId = 0;
    QString section, name;
    QString fingerprint;    // of the design as it was played; "" when unknown (imported)
    int itemPosition = 0;   // the design's place in the series, from 0
    int attemptNumber = 1;  // 1 .. the design's attempts
    bool made = false;
    std::optional<double> arrival; // where the ball came to the third cushion (green scale)
    QDateTime recorded;
    // Under points counting: what fell, the player's points and those a foul gave the opponent.
    std::optional<PinShot> shot = std::nullopt;
    std::optional<int> points = std::nullopt; // nullopt when the attempt was counted as a make or a miss
    int opponentPoints = 0;
};

// What is to be recorded when a key is pressed.
struct NewAttempt {
    int itemPosition = 0;
    QString section, name;
    QString fingerprint; // designFingerprint of the stored record, now
    bool made = false;
    std::optional<double> arrival;
    std::optional<PinShot> shot = std::nullopt;
    std::optional<int> points = std::nullopt;
    int opponentPoints = 0;
};

// Makes over attempts. The rate exists only when something was played.
struct Tally {
    int attempts = 0;
    int makes = 0;
    int points = 0; // the player's own points, under points counting
    std::optional<double> rate() const; // 0 .. 1
    std::optional<double> pointsPerAttempt() const; // total points over attempts, pooled
    bool operator==(const Tally &) const = default;
};

// A session, pooled over the attempts asked about (a whole session, or one design in it).
struct SessionTally {
    qint64 sessionId = 0;
    QDateTime started;
    Tally tally;
};

// Everything the window shows for a design or a series; counted, never stored.
struct Stats {
    Tally overall;
    Tally last7;  // attempts recorded within 7 days before now
    Tally last30; // within 30 days
    // The session with the highest pooled rate (a tie goes to more attempts, then the later one).
    std::optional<SessionTally> bestSession;
    int longestRun = 0;                    // most makes in a row, in recorded order
    std::optional<QDateTime> lastPracticed; // the latest attempt
    std::optional<int> daysSincePractice;   // calendar days from the latest attempt to now
};

// Where a design's history stands against the design file.
struct DesignHistory {
    enum class State {
        Current,      // the log's fingerprints are the stored one's (or unknown)
        ShapeChanged, // "Form geändert"
        Deleted,      // "nicht mehr in der Design-Datei"
    };
    State state = State::Current;
    // ShapeChanged: attempts recorded up to and including this time were played on another shape.
    QDateTime otherShapeUntil;
};
inline const QString ShapeChangedNote = QStringLiteral("Form geändert");
inline const QString DeletedNote = QStringLiteral("nicht mehr in der Design-Datei");
QString historyNote(const DesignHistory &history); // "" for Current

// A design of a series with its figures.
struct DesignStats {
    SeriesItem item;
    Stats stats;
};
// A series' figures at once: the series pooled over its sessions, and each of its designs
// pooled over all its practice (in any series).
struct SeriesOverview {
    Series series;
    Stats stats;
    QList<DesignStats> designs;
};

// What is shown after the last attempt of a session.
struct SessionSummary {
    qint64 sessionId = 0;
    QString seriesName;
    struct Item {
        int itemPosition = 0;
        QString section, name;
        Tally tally;
    };
    QList<Item> items; // in playing order, designs with at least one attempt
    Tally total;
    std::optional<SessionTally> previous; // the same series' session before this one
    std::optional<SessionTally> best;     // the best of the same series' earlier sessions
};

// Where a session stands: the next design and attempt, given the series as it was started.
struct SessionPosition {
    int itemIndex = 0;     // into series.items; == items.size() when finished
    int attemptNumber = 1; // of the next attempt of that design
    int makes = 0;         // of the whole session so far
    int attempts = 0;
    bool finished = false;
};
SessionPosition sessionPosition(const Series &series, const QList<Attempt> &sessionAttempts);

// Texts for the player, decimal comma whatever the locale.
QString rateText(const Tally &tally);        // "50,0 %"; "–" when nothing was played
QString pointsPerAttemptText(const Tally &tally); // "4,2 Punkte je Versuch"; "–" when nothing was played
QString practiceAgeText(const Stats &stats); // "nicht geübt seit 3 Tagen", "heute geübt", "noch nicht geübt"

// The arrivals of a design's attempts on one table, all played on one shape (fingerprint).
struct ArrivalGroup {
    QString section, name, fingerprint;
    QList<double> arrivals;
};

// What the command line's import did.
struct ImportResult {
    bool ok = false;    // false: nothing was written, message says why
    int added = 0;      // attempts taken
    int skipped = 0;    // attempts already in the log
    QStringList seriesMade;
    QStringList badLines; // "Zeile 7: ..." lines that could not be read (left out)
    QString message;      // the German summary, or why nothing was written
};

class PracticeLog {
public:
    PracticeLog();
    ~PracticeLog();
    PracticeLog(const PracticeLog &) = delete;
    PracticeLog &operator=(const PracticeLog &) = delete;

    // Opens the log at path (made with its folder when missing). Refused, with message() set and
    // the file untouched, for anything that is not the user's own SQLite file: a folder, a FIFO,
    // a device, a symbolic link, another user's file, a file that is not SQLite or is damaged.
    // A read-only file or disk, or a log of a newer Karomat, is opened read-only: true, with
    // readOnly() and message() set. Otherwise migrates an older log in one transaction.
    // Access::ReadOnly (the coach's copy) never makes, migrates or writes the file; a missing
    // log is then refused.
    enum class Access { ReadWrite, ReadOnly };
    bool open(const QString &path, Access access = Access::ReadWrite);
    void close();
    bool isOpen() const;
    bool readOnly() const;
    QString path() const;
    // Why the last operation failed, or why the log is read-only; "" otherwise. German.
    QString message() const;

    // Series, in their order. Every change is one committed transaction; false (message() says
    // why) when refused: read-only, an empty or taken name, no designs, attempts out of range.
    QList<Series> series() const;
    std::optional<Series> seriesById(qint64 id) const;
    std::optional<Series> seriesByName(const QString &name) const;
    std::optional<qint64> createSeries(const QString &name, const QList<SeriesItem> &items);
    bool renameSeries(qint64 id, const QString &name);
    bool setSeriesItems(qint64 id, const QList<SeriesItem> &items); // reorder, add, remove
    bool deleteSeries(qint64 id); // its sessions and attempts stay, under the series' name
    // How the series counts from its next attempt on; what was recorded keeps its points.
    bool setSeriesCounting(qint64 id, Counting counting);

    // A session of a series; the series' name is kept with it as played, and the name of the
    // table it is played on ("" for none).
    std::optional<qint64> startSession(qint64 seriesId, const QDateTime &now, const QString &tableName = QString());
    bool endSession(qint64 sessionId, const QDateTime &now);
    // Commits the attempt before returning; its number follows the session's attempts of that
    // design. nullopt, message() set and nothing counted, when the commit failed (full disk).
    std::optional<Attempt> recordAttempt(qint64 sessionId, const NewAttempt &attempt, const QDateTime &now);
    // Takes the session's last attempt back (committed). False when there is none or it failed.
    bool undoLastAttempt(qint64 sessionId);
    QList<Attempt> sessionAttempts(qint64 sessionId) const;

    // Figures, counted now. A design is its cushion count and name: stored under another name,
    // it is another design.
    Stats designStats(const QString &section, const QString &name, const QDateTime &now) const;
    Stats seriesStats(qint64 seriesId, const QDateTime &now) const;
    std::optional<SeriesOverview> seriesOverview(qint64 seriesId, const QDateTime &now) const;
    SessionSummary sessionSummary(qint64 sessionId) const;
    // currentFingerprint: designFingerprint of the record the design file holds now; nullopt
    // when the design file no longer holds the design.
    DesignHistory designHistory(const QString &section, const QString &name,
                                const std::optional<QString> &currentFingerprint) const;

    // The coach's copy: header "Datum;Reihe;Banden;Design;Versuch;Treffer;Ankunft;Punkte" and one
    // line an attempt in recorded order, each ending in "\n"; text cells guarded as in --werte;
    // "Punkte" empty for an attempt counted as a make or a miss. The import reads copies of
    // earlier Karomats too, whose header ends in "Ankunft".
    static QString csvHeader();
    // Writes the copy to out; false when the log could not be read or out refused it.
    bool writeCsv(FILE *out) const;
    QString csvText() const;
    // Takes such a copy back in one transaction: attempts already present (same time, series,
    // cushion count, design and attempt number) are skipped; a series not in the log is made
    // from the designs the file names, in the order they first appear.
    ImportResult importCsv(const QString &text);

    // Each session's tally, pooled, in the order played (by start): of a series' sessions, or
    // of a design's attempts in any session. Sessions without such attempts are left out.
    QList<SessionTally> seriesSessions(qint64 seriesId) const;
    QList<SessionTally> designSessions(const QString &section, const QString &name) const;
    // ---- tables
    // The arrivals reached on the table of that name (as sessions recorded it), grouped by
    // design and the shape played. Sessions played or imported before tables were kept belong
    // to none: where they were played is not known, and counting them for the first table could
    // teach it how another table plays.
    QList<ArrivalGroup> tableArrivals(const QString &tableName) const;
    // The sessions played on the table oldName count for newName from now on.
    bool renameTable(const QString &oldName, const QString &newName);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The command line's two jobs, without a window; both return the exit code and write the
// German messages to err. path "" is the default log.
int exportTrainingCsv(const QString &path, FILE *out, FILE *err);
int importTrainingCsv(const QString &path, const QString &csvFile, FILE *out, FILE *err);

} // namespace karomat
