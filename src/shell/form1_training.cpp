// The training window's share of the main window: F7 opens it, and it is told what the design
// list holds and has a design shown on the table the way a double-click on the list shows it.
#include "shell/form1.h"
#include "shell/trainingprint.h"
#include "shell/values.h"

#include <QComboBox>
#include <QPrinter>
#include <QScreen>

namespace karomat {

ListedDesigns Form1::listedDesigns() const
{
    ListedDesigns listed;
    listed.section = m_table.listedSection();
    if (listed.section.isEmpty())
        return listed;
    for (int row = 0; row < lstDesign->count(); ++row)
        listed.names << lstDesign->nameAt(row);
    listed.selected = lstDesign->selectedName();
    return listed;
}

bool Form1::showListedDesign(const QString &section, const QString &name)
{
    // The list shows the design's cushion count first, as the player would choose it.
    if (m_table.listedSection() != section) {
        cmbBandenAnz->setEditText(section);
        ListDesigns();
    }
    const int row = lstDesign->rowOf(name);
    if (row < 0)
        return false;
    lstDesign->setCurrentRow(row);
    lstDesign->scrollTo(lstDesign->currentIndex());
    lstDesign_DblClick();
    return true;
}

QStringList Form1::storedRecords(const QList<SeriesItem> &designs) const
{
    return seriesRecords(m_designs, designs);
}

void Form1::OpenTraining()
{
    if (!m_practiceLog)
        m_practiceLog = std::make_unique<PracticeLog>();
    if (!m_practiceLog->isOpen()) {
        const QString path = m_services.trainingPath.isEmpty() ? defaultPracticeLogPath() : m_services.trainingPath;
        if (path.isEmpty()) {
            m_services.dialogs->plain(QStringLiteral("Für das Trainingsprotokoll gibt es keinen Ordner: "
                                                     "weder XDG_DATA_HOME noch HOME ist gesetzt."));
            return;
        }
        if (!m_practiceLog->open(path)) {
            m_services.dialogs->plain(m_practiceLog->message());
            return;
        }
    }
    if (!m_training) {
        TrainingSeams seams;
        seams.log = m_practiceLog.get();
        seams.listedDesigns = [this] { return listedDesigns(); };
        seams.showDesign = [this](const QString &section, const QString &name) { return showListedDesign(section, name); };
        seams.storedRecords = [this](const QList<SeriesItem> &designs) { return storedRecords(designs); };
        seams.print = [this](qint64 seriesId) { PrintSeries(seriesId); };
        seams.tables = [this] { return readTables(settingsFile()); };
        seams.storeTables = [this](const TableSettings &tables) { return writeTables(settingsFile(), tables); };
        seams.locale = m_services.locale;
        if (m_services.adjustTraining)
            m_services.adjustTraining(seams);
        m_training = new TrainingWindow(std::move(seams), this);
        // The table chosen there is the one the readout, the aim finder and the sheets use.
        connect(m_training, &TrainingWindow::tableCorrectionChanged, this,
                [this](double correction) { m_readout.setCorrection(correction); });
        // Beside this window, with room for its frame as this one has it.
        const QSize frame = frameGeometry().size() - size();
        const QRect place = besideMainWindow(frameGeometry(), m_training->size() + frame, screen()->availableGeometry());
        m_training->move(place.topLeft());
    }
    m_training->show();
    m_training->raise();
    m_training->activateWindow();
}

void Form1::PrintSeries(qint64 seriesId)
{
    if (!m_services.askPrinter || !m_practiceLog || !m_practiceLog->isOpen())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<SeriesOverview> overview = m_practiceLog->seriesOverview(seriesId, now);
    if (!overview) {
        m_services.dialogs->plain(m_practiceLog->message());
        return;
    }
    const SeriesPrint print = seriesPrint(*overview, storedRecords(overview->series.items),
                                          m_practiceLog->seriesSessions(seriesId), now, m_services.locale,
                                          m_readout.correction(), chartKindOf(overview->series.counting));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(sheetLayout());
    const QString title = seriesPrintTitle(print.seriesName);
    printer.setDocName(title);
    const Services::PrintChoice choice = m_services.askPrinter(printer);
    if (!choice.accepted)
        return;
    SheetOptions options;
    options.perPage = choice.perPage;
    options.printed = now.date();
    QString error;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Into a file: the same safe writer as the command line's.
        error = savePdf(printer.outputFileName(), title, printer.pageLayout(), m_designs.path(),
                        [&](QPagedPaintDevice &device) { return writeSeriesPrint(device, print, options); });
    } else if (writeSeriesPrint(printer, print, options) == 0) {
        error = QStringLiteral("Der Drucker nimmt nichts an.");
    }
    if (!error.isEmpty())
        m_services.dialogs->plain(QStringLiteral("Die Trainingsreihe konnte nicht gedruckt werden:\r\n") + error);
    else if (!print.leftOut.isEmpty())
        m_services.dialogs->notice(print.leftOut.join(QStringLiteral("\r\n")));
}

} // namespace karomat
