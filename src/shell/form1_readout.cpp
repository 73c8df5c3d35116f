// The diamond readout's share of the main window: F6 shows the system's values of the shown or
// recorded path over the table, Ctrl+F6 sets the table correction, Shift+F6 finds an aim line.
// The readout model holds what is shown; the window asks the player and keeps the correction.
#include "shell/form1.h"
#include "shell/values.h"

namespace karomat {

void Form1::Readout_KeyDown(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier)
        AskCorrection();
    else if (modifiers & Qt::ShiftModifier)
        ToggleAim();
    else
        m_readout.toggleShown();
}

std::optional<double> Form1::askNumber(const Services::NumberQuestion &q)
{
    if (m_services.askNumber)
        return m_services.askNumber(q);
    return askDecimal(this, q, m_services.runDialog);
}

QString Form1::settingsFile() const
{
    return m_services.settingsFile.isEmpty() ? settingsFilePath() : m_services.settingsFile;
}

void Form1::AskCorrection()
{
    const std::optional<double> value = askNumber(
        {QStringLiteral("Tischkorrektur"),
         QStringLiteral("Spielt der Tisch lang oder kurz? Korrektur in Systemeinheiten, die zur berechneten "
                        "Ankunft addiert wird:"),
         m_readout.correction(), -CorrectionLimit, CorrectionLimit, 1});
    if (!value)
        return;
    m_readout.setCorrection(*value);
    // The current table's correction; the training window shows it.
    const QString why = writeCorrection(settingsFile(), *value);
    if (m_training)
        m_training->reloadTables();
    if (!why.isEmpty())
        m_services.dialogs->notice(QStringLiteral("Die Tischkorrektur gilt nur, bis Karomat beendet wird: sie "
                                                  "konnte nicht gespeichert werden.\n\n")
                                   + why);
}

void Form1::ToggleAim()
{
    if (m_readout.aimShown()) {
        m_readout.hideAim();
        return;
    }
    // At home beside the table the ball is off the playing area: the reason, asked nothing.
    if (const QString why = m_readout.whyNoAim(); !why.isEmpty()) {
        m_services.dialogs->notice(why + QLatin1Char('.'));
        return;
    }
    const std::optional<double> wanted = askNumber(
        {QStringLiteral("Zielhilfe"),
         QStringLiteral("Gewünschte Ankunft auf der dritten Bande (grüne Skala, 0 bis 80):"),
         m_readout.wantedArrival(), 0, 80, 1});
    if (!wanted)
        return;
    if (const QString why = m_readout.findAim(*wanted); !why.isEmpty())
        m_services.dialogs->notice(why + QLatin1Char('.'));
}

} // namespace karomat
