// The diamond readout's share of the main window: F6 shows the system's values of the shown or
// recorded path over the table, Ctrl+F6 sets the table correction, Shift+F6 finds an aim line.
#include "shell/form1.h"
#include "shell/values.h"

namespace karomat {

namespace {
// Leading segments with any end set: a stored design holds as many as its cushion count needs.
int segmentsSet(const Lanes &lanes)
{
    int n = 0;
    while (n < int(lanes.size()) && !(lanes[std::size_t(n)] == Line{}))
        ++n;
    return n;
}
} // namespace

void Form1::Readout_KeyDown(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier)
        AskCorrection();
    else if (modifiers & Qt::ShiftModifier)
        ToggleAim();
    else
        ToggleReadout();
}

std::optional<double> Form1::askNumber(const Services::NumberQuestion &q)
{
    if (m_services.askNumber)
        return m_services.askNumber(q);
    return askDecimal(this, q, m_services.runDialog);
}

double Form1::correction()
{
    // Read from the settings once, when first needed: not at start, nor at every table change.
    if (!m_correction)
        m_correction = readCorrection(settingsFile());
    return *m_correction;
}

QString Form1::settingsFile() const
{
    return m_services.settingsFile.isEmpty() ? settingsFilePath() : m_services.settingsFile;
}

void Form1::ToggleReadout()
{
    m_readoutOn = !m_readoutOn;
    m_aim.reset();
    updateReadout();
}

void Form1::AskCorrection()
{
    const std::optional<double> value = askNumber(
        {QStringLiteral("Tischkorrektur"),
         QStringLiteral("Spielt der Tisch lang oder kurz? Korrektur in Systemeinheiten, die zur berechneten "
                        "Ankunft addiert wird:"),
         correction(), -CorrectionLimit, CorrectionLimit, 1});
    if (!value)
        return;
    // The player asked for it: it holds in this run even when it cannot be kept for the next.
    m_correction = *value;
    updateReadout();
    if (const QString why = writeCorrection(settingsFile(), *value); !why.isEmpty())
        m_services.dialogs->notice(QStringLiteral("Die Tischkorrektur gilt nur, bis Karomat beendet wird: sie "
                                                  "konnte nicht gespeichert werden.\n\n")
                                   + why);
}

void Form1::ToggleAim()
{
    if (m_aim) {
        m_aim.reset();
        updateReadout();
        return;
    }
    QString why;
    const std::optional<QPointF> ball = diamond::whiteBallCentre(m_table.pieces());
    // At home beside the table the ball is off the playing area: the same reason, asked nothing.
    if (!ball) {
        diamond::findAim(QPointF(-1, -1), m_wantedArrival, correction(), &why);
        m_services.dialogs->notice(why + QLatin1Char('.'));
        return;
    }
    const std::optional<double> wanted = askNumber(
        {QStringLiteral("Zielhilfe"),
         QStringLiteral("Gewünschte Ankunft auf der dritten Bande (grüne Skala, 0 bis 80):"), m_wantedArrival, 0, 80,
         1});
    if (!wanted)
        return;
    m_wantedArrival = *wanted;
    m_aim = diamond::findAim(*ball, *wanted, correction(), &why);
    if (!m_aim) {
        m_services.dialogs->notice(why + QLatin1Char('.'));
        return;
    }
    m_aimBall = *ball;
    updateReadout();
}

void Form1::updateReadout()
{
    // Off until first asked for: until then the window works as it always did.
    if (!m_readoutFollows) {
        connect(&m_table, &TableModel::changed, this, &Form1::updateReadout);
        m_readoutFollows = true;
    }
    // Every change of the table (a piece dragged, too) comes here: while nothing is shown there
    // is nothing to read.
    if (!m_readoutOn && !m_aim) {
        table->setReadout(std::nullopt);
        return;
    }
    // The aim belongs to the ball's place it was found from; a reset sends the ball home.
    const std::optional<QPointF> ball = diamond::whiteBallCentre(m_table.pieces());
    if (m_aim && ball != m_aimBall)
        m_aim.reset();

    const double correction = this->correction();
    std::optional<Readout> shown;
    if (m_readoutOn) {
        // While recording, the recorded segments; otherwise the shown design's.
        const bool recording = m_table.Recording();
        const Lanes &lanes = recording ? m_table.linBahn1() : m_table.linDesign();
        const int set = segmentsSet(lanes);
        if (set > 0) {
            const int count = recording && m_table.LaneCount() > 0 ? m_table.LaneCount() : set;
            shown = readoutOf(diamond::readPath(lanes, count, ball), correction);
        }
    }
    if (m_aim) {
        if (!shown)
            shown = Readout{};
        addAim(*shown, *m_aim, correction);
    }
    table->setReadout(shown);
}

} // namespace karomat
