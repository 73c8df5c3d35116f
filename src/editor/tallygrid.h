#pragma once
// The tally grid a training sheet carries beside its design: a box for each attempt (rows,
// numbered) in each of a few sessions (columns, headed by a blank line for the date), ticked by
// hand at the table, and above it the player's figure so far. Laid out as rectangles by a plain
// function, drawn separately.
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace karomat {

// Sessions a sheet has room for.
inline constexpr int TallySessions = 5;

struct TallyGrid {
    int attempts = 0, sessions = 0;
    int blocks = 1;        // the attempts split into blocks side by side when one column is too long
    int rowsPerBlock = 0;
    QRectF bounds;         // all of it, inside the room it was given
    QRectF figure;         // the figure so far ("Bisher: 62,5 %")
    QList<QRectF> dates;   // per block and session: where the date is written
    QList<QRectF> numbers; // per attempt: its number
    QList<QRectF> boxes;   // per attempt, then session: the box to tick
    QRectF box(int attempt, int session) const { return boxes.value((attempt - 1) * sessions + session); }
};

// How wide the grid is in a room of that size (never wider); perPage (1, 2, 4) sets its
// measures as the sheet's type sizes. Many attempts go into blocks side by side while the room
// is wide enough, then into lower rows.
double tallyWidth(QSizeF room, double mm, int perPage, int attempts, int sessions = TallySessions);
// The grid at the room's top right, as wide as tallyWidth says.
TallyGrid tallyGrid(const QRectF &room, double mm, int perPage, int attempts, int sessions = TallySessions);
void paintTallyGrid(QPainter &p, const TallyGrid &grid, const QString &figure, double mm, int perPage);

} // namespace karomat
