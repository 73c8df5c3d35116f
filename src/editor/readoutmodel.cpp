#include "editor/readoutmodel.h"

namespace karomat {

namespace {

void addLabel(Readout &r, const std::optional<diamond::Value> &v, const QString &letter, const QColor &colour)
{
    if (v)
        r.labels.append({v->at, letter + QLatin1Char(' ') + diamond::valueText(*v), colour});
}

// Leading segments with any end set: a stored design holds as many as its cushion count needs.
int segmentsSet(const Lanes &lanes)
{
    int n = 0;
    while (n < int(lanes.size()) && !(lanes[std::size_t(n)] == Line{}))
        ++n;
    return n;
}

} // namespace

Readout readoutOf(const diamond::Reading &reading, double correction)
{
    Readout r;
    addLabel(r, reading.start, QStringLiteral("S"), readoutColour::Start);
    addLabel(r, reading.aim, QStringLiteral("A"), readoutColour::Aim);
    addLabel(r, reading.arrival, QStringLiteral("T"), readoutColour::Arrival);
    addLabel(r, reading.fourth, QStringLiteral("V"), readoutColour::Fourth);
    r.text = diamond::readingLine(reading, correction);
    return r;
}

void addAim(Readout &readout, const diamond::Aim &aim, double correction)
{
    readout.lines.append(QLineF(aim.startPoint, aim.aimPoint));
    diamond::Reading wanted;
    wanted.start = diamond::Value{aim.start, aim.startPoint, false};
    wanted.aim = diamond::Value{aim.aim, aim.aimPoint, false};
    addLabel(readout, wanted.start, QStringLiteral("S"), readoutColour::Start);
    addLabel(readout, wanted.aim, QStringLiteral("A"), readoutColour::Aim);
    // The wanted arrival where the ball is to arrive: on the green scale.
    addLabel(readout, diamond::Value{aim.arrival, aim.arrivalPoint, false}, QStringLiteral("→ T"),
             readoutColour::Arrival);
    const QString line = QStringLiteral("Zielen: ") + diamond::readingLine(wanted, correction);
    readout.text = readout.text.isEmpty() ? line : readout.text + QLatin1Char('\n') + line;
}

ReadoutModel::ReadoutModel(const TableModel *table, std::function<double()> readCorrection, QObject *parent)
    : QObject(parent), m_table(table), m_readCorrection(std::move(readCorrection))
{
    connect(table, &TableModel::changed, this, &ReadoutModel::tableChanged);
}

void ReadoutModel::tableChanged()
{
    // Every change of the table (a piece dragged, too) comes here: while nothing is shown there
    // is nothing to read.
    if (!m_shown && !m_aim)
        return;
    // The aim belongs to the ball's place it was found from; a reset sends the ball home.
    if (m_aim && diamond::whiteBallCentre(m_table->pieces()) != m_aimBall)
        m_aim.reset();
    emit changed();
}

std::optional<Readout> ReadoutModel::readout() const
{
    if (!m_shown && !m_aim)
        return std::nullopt;
    const std::optional<QPointF> ball = diamond::whiteBallCentre(m_table->pieces());
    const double correction = this->correction();
    std::optional<Readout> shown;
    if (m_shown) {
        // While recording, the recorded segments; otherwise the shown design's.
        const bool recording = m_table->Recording();
        const Lanes &lanes = recording ? m_table->linBahn1() : m_table->linDesign();
        const int set = segmentsSet(lanes);
        if (set > 0) {
            const int count = recording && m_table->LaneCount() > 0 ? m_table->LaneCount() : set;
            shown = readoutOf(diamond::readPath(lanes, count, ball), correction);
        }
    }
    if (m_aim) {
        if (!shown)
            shown = Readout{};
        addAim(*shown, *m_aim, correction);
    }
    return shown;
}

void ReadoutModel::toggleShown()
{
    m_shown = !m_shown;
    m_aim.reset();
    emit changed();
}

double ReadoutModel::correction() const
{
    if (!m_correction)
        m_correction = m_readCorrection ? m_readCorrection() : 0.0;
    return *m_correction;
}

void ReadoutModel::setCorrection(double correction)
{
    m_correction = correction;
    emit changed();
}

QString ReadoutModel::whyNoAim() const
{
    if (diamond::whiteBallCentre(m_table->pieces()))
        return {};
    // At home beside the table the ball is off the playing area: the aim finder says so.
    QString why;
    diamond::findAim(QPointF(-1, -1), m_wantedArrival, correction(), &why);
    return why;
}

QString ReadoutModel::findAim(double wanted)
{
    m_wantedArrival = wanted;
    const std::optional<QPointF> ball = diamond::whiteBallCentre(m_table->pieces());
    if (!ball)
        return whyNoAim();
    QString why;
    m_aim = diamond::findAim(*ball, wanted, correction(), &why);
    if (m_aim)
        m_aimBall = *ball;
    emit changed();
    return m_aim ? QString() : why;
}

void ReadoutModel::hideAim()
{
    m_aim.reset();
    emit changed();
}

} // namespace karomat
