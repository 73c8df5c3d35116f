#pragma once
// Sessions played into a practice log by a string of keys, for the tests of what is counted
// from it.
#include "training/practicelog.h"

#include <QDateTime>
#include <QString>
#include <initializer_list>

namespace karomat::test {

// Plays a session of the series from start: one character an attempt of the current design, "1"
// a make, anything else a miss; "|" moves on to the next design. The attempts are ten seconds
// apart and carry fingerprint. Returns the session, or 0 when the log refused a step.
inline qint64 playSession(PracticeLog &log, qint64 seriesId, const QString &keys, const QDateTime &start,
                          const QString &fingerprint = QString())
{
    const std::optional<qint64> session = log.startSession(seriesId, start);
    const std::optional<Series> series = log.seriesById(seriesId);
    if (!session || !series)
        return 0;
    int item = 0, n = 0;
    for (QChar c : keys) {
        if (c == QLatin1Char('|')) {
            ++item;
            continue;
        }
        NewAttempt a;
        a.itemPosition = item;
        a.section = series->items[item].section;
        a.name = series->items[item].name;
        a.fingerprint = fingerprint;
        a.made = c == QLatin1Char('1');
        if (!log.recordAttempt(*session, a, start.addSecs(10 * ++n)))
            return 0;
    }
    return log.endSession(*session, start.addSecs(10 * n + 5)) ? *session : 0;
}

// The designs of a series, all of one cushion count.
inline QList<SeriesItem> seriesItems(const QString &section, std::initializer_list<const char *> names,
                                     int attempts = DefaultAttempts)
{
    QList<SeriesItem> list;
    for (const char *n : names)
        list.append({section, QString::fromUtf8(n), attempts});
    return list;
}

} // namespace karomat::test
