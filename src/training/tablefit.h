#pragma once
// The correction a table plays with, learned from the arrivals actually reached on it: for each
// attempt with an arrival, the arrival minus what the diamond system predicts for its design
// (S − A, without correction); the table's correction is the median of these, told with the
// number of shots and how widely they scatter.
#include "training/practicelog.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

namespace karomat {

// Fewer shots are no fit: the median of three or four is pulled anywhere by one miscued shot,
// and from five on it takes three bad shots of five to move it beyond the good ones.
constexpr int MinFitShots = 5;
// A fit this far or farther from the table's correction is offered after a session (system
// units: a tenth of a diamond); nearer ones are no better than the shots' own scatter.
constexpr double NoticeableDifference = 1.0;

struct TableFit {
    int shots = 0;                    // attempts the fit is taken over
    std::optional<double> correction; // the median of actual minus predicted; none with too few shots
    double spread = 0;                // median absolute deviation: half the shots lie within ±spread of it
    QString reason;                   // why there is no fit; "" with one. German
};

// The arrival the system predicts for a stored design without correction (S − A); nothing for
// an empty record or a design the system does not read.
std::optional<double> predictedArrival(const QString &record, const QString &section, const QLocale &locale);

// The fit over residuals (actual minus predicted), in any order.
TableFit fitResiduals(QList<double> residuals);

// The fit over a table's arrivals, design by design. storedRecords gives the design file's
// records of the designs asked for, one each, "" where it holds none (asked once for all).
// Left out: designs no longer stored, designs outside the system, and attempts played on
// another shape than the stored one (their fingerprint differs; "" is an attempt of unknown
// shape, counted as the log's figures count it).
TableFit fitTable(const QList<ArrivalGroup> &groups,
                  const std::function<QStringList(const QList<SeriesItem> &)> &storedRecords, const QLocale &locale);

// "+3,0", "−1,5", "0,0": a correction as the player reads it, with its sign.
QString correctionText(double correction);
// "+3,0 aus 12 Stößen (Streuung ±0,5)", or the reason there is none.
QString fitText(const TableFit &fit);
// Whether the fit is worth offering against the table's correction now.
bool worthOffering(const TableFit &fit, double current);
// The fit as it is taken: to one decimal place, as it was shown.
double takenCorrection(const TableFit &fit);

} // namespace karomat
