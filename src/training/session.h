#pragma once
// One playing of a training series at the table, as plain values: which design and which attempt
// come next, the makes so far, the attempts taken back, an early end, and the texts the training
// window shows for them. Nothing here writes the practice log: the window commits an attempt to
// the log first and counts it here only when that worked.
#include "training/practicelog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace karomat {

// One attempt played in this session.
struct PlayedAttempt {
    int item = 0;   // index into the series
    int number = 1; // 1 .. the design's attempts
    bool made = false;
    std::optional<double> arrival; // where the ball arrived on the green scale, if typed
    // Under points counting: what fell and what it gave.
    std::optional<PinShot> shot = std::nullopt;
    int points = 0;
    int opponentPoints = 0;
};

// The arrival a player may type before the key: a value of the green scale (0 to 80, at most one
// decimal), with a comma or a point. Empty is no arrival; anything else is refused with a reason.
struct ArrivalEntry {
    bool ok = true;
    std::optional<double> value;
    QString error; // German, when !ok
};
inline constexpr double MinArrival = 0, MaxArrival = 80;
ArrivalEntry parseArrival(const QString &text);

// A pooled rate as the window shows it: "50 %", "66,7 %", "12,5 %", one decimal at most, a comma,
// a blank before the sign; "–" when there is nothing to rate.
QString percentText(const Tally &tally);
// A tally's figure as the series counts it: percentText, or "4,2 Punkte je Versuch" (the
// points pooled over the attempts); the short form for a table's cell "4,2".
QString figureText(const Tally &tally, Counting counting);
QString shortFigureText(const Tally &tally, Counting counting);

class Session {
public:
    explicit Session(QList<SeriesItem> items = {}, Counting counting = Counting::Makes);

    const QList<SeriesItem> &items() const { return m_items; }
    Counting counting() const { return m_counting; }
    const QList<PlayedAttempt> &played() const { return m_played; }

    // All attempts played, or ended early.
    bool finished() const { return m_endedEarly || playedCount() == totalAttempts(); }
    bool endedEarly() const { return m_endedEarly; }
    int totalAttempts() const;
    int playedCount() const { return int(m_played.size()); }
    int makes() const;
    int makesOf(int item) const;
    int playedOf(int item) const;
    int points() const; // the player's own, under points counting
    int pointsOf(int item) const;
    Tally tallyOf(int item) const;
    Tally tally() const;

    // The design and the attempt the next key counts for; -1 and 0 once finished.
    int currentItem() const;
    int currentAttempt() const;

    // Counts the next attempt. Does nothing once finished.
    bool record(bool made, std::optional<double> arrival = std::nullopt);
    // Counts the next attempt of a points series with its points; a make when it gave the
    // player points.
    bool recordShot(const PinShot &shot, std::optional<double> arrival = std::nullopt);
    // Takes the last attempt back and returns it; nothing when none was played. After an early
    // end nothing is taken back: what was played stays as it was kept.
    std::optional<PlayedAttempt> undo();
    // Ends the session; what was played is kept.
    void endEarly() { m_endedEarly = true; }

    // "Design 2 von 8 · Faq · Versuch 3 von 10"; "Reihe beendet" once finished.
    QString statusText() const;
    // "Treffer: 1 von 2 bei diesem Design · 9 von 12 in der Reihe"; under points counting
    // "Design: 12 Punkte in 3 Versuchen · Reihe: 30 Punkte in 8 Versuchen"
    QString makesText() const;
    // The last attempt counted: "Letzter Versuch: Treffer, Ankunft 23,5", "Letzter Versuch:
    // Pin 1 und 3, Rot: 9 Punkte"; "" before the first.
    QString lastText() const;
    // An attempt as "Treffer", "Fehler" or its pins and points.
    QString attemptText(const PlayedAttempt &attempt) const;

private:
    QList<SeriesItem> m_items;
    Counting m_counting = Counting::Makes;
    QList<PlayedAttempt> m_played;
    bool m_endedEarly = false;
};

// What the log knows beyond this session, for the summary. Every rate there is pooled.
struct SummaryContext {
    // Per design of the series (same order), all its attempts in the log including this
    // session's; missing or empty entries are left out of the lines.
    QList<Tally> designTotals;
    std::optional<SessionTally> previous; // the series' session before this one
    std::optional<SessionTally> best;     // the best of its earlier sessions
};

// The lines after a series: one a design with this session's makes / attempts and rate (and the
// design's rate over all its attempts), the series' rate, then against the previous and the best
// session. Under points counting the points and the points per attempt take the makes' place.
QStringList summaryLines(const Session &session, const SummaryContext &context = {});

} // namespace karomat
