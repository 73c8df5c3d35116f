#pragma once
// The diamond readout over the table: whether it is shown, which path it reads (the recording
// being made or the shown design), the table correction and the aim finder's line. It follows
// the table model; the table canvas only draws what readout() gives.
#include "diamond/diamond.h"
#include "editor/tablemodel.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace karomat {

// What the diamond readout draws over the table, in table pixels: a value label at each
// reading point, the aim finder's line, and one line of text at the top of the playing area.
struct ReadoutLabel {
    QPointF at;
    QString text;
    QColor colour; // the scale's: grey S, red A, green T, yellow V
    bool operator==(const ReadoutLabel &) const = default;
};
struct Readout {
    QList<ReadoutLabel> labels;
    QList<QLineF> lines;
    QString text;
    bool operator==(const Readout &) const = default;
};
namespace readoutColour {
inline const QColor Start(170, 170, 170), Aim(235, 40, 40), Arrival(40, 200, 70), Fourth(245, 220, 30);
// The aim finder's line: a bright core in a dark casing.
inline const QColor AimLine(0, 215, 255), AimCasing(20, 20, 30);
}
// The labels of what was read and the reading line (with the correction).
Readout readoutOf(const diamond::Reading &reading, double correction);
// The aim finder's line from the start value through the ball to the aim point, its values
// labelled (the wanted arrival at its place on the green scale); its text under the reading line.
void addAim(Readout &readout, const diamond::Aim &aim, double correction);

class ReadoutModel : public QObject {
    Q_OBJECT
public:
    // readCorrection gives the correction kept between runs; it is asked once, when the
    // correction is first needed: not at start, nor at every table change.
    ReadoutModel(const TableModel *table, std::function<double()> readCorrection, QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    bool aimShown() const { return m_aim.has_value(); }
    // What the canvas draws; nullopt while nothing is shown, or the path has nothing set.
    std::optional<Readout> readout() const;

    // Shows or hides the values of the path; either way the aim line goes.
    void toggleShown();

    double correction() const;
    // The player's correction: it holds from now on, kept for the next run or not.
    void setCorrection(double correction);

    // The arrival the aim finder offers: the one last asked for.
    double wantedArrival() const { return m_wantedArrival; }
    // Why no aim can be found from where the white ball lies now (beside the table: the player
    // is asked nothing); "" when it lies on the playing area.
    QString whyNoAim() const;
    // The aim line from the white ball to wanted; "" when it is shown, or why there is none.
    QString findAim(double wanted);
    void hideAim();

signals:
    void changed();

private:
    void tableChanged();

    const TableModel *m_table;
    std::function<double()> m_readCorrection;
    mutable std::optional<double> m_correction;
    bool m_shown = false;
    std::optional<diamond::Aim> m_aim;
    QPointF m_aimBall; // the white ball's centre the aim was found from
    double m_wantedArrival = 20;
};

} // namespace karomat
