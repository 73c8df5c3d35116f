// Passing designs between players: a design copied as text, designs pasted or a club mate's
// design file dropped onto the window (merged in one write), and the table saved as a picture.
#include "shell/form1.h"
#include "shell/print.h"
#include "store/designfile.h"
#include "store/transfer.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QShortcut>

namespace karomat {

namespace {
QString counted(qsizetype n, const char *one, const char *many)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}

// The first local file among the dragged addresses, or "".
QString droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}
} // namespace

void Form1::wireTransfer()
{
    // In a text box these keys copy and paste text as always: the box takes them first.
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &Form1::CopyDesign);
    connect(new QShortcut(QKeySequence::Paste, this), &QShortcut::activated, this, &Form1::PasteDesigns);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this), &QShortcut::activated, this, &Form1::ExportTable);
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this, &Form1::PrintDesigns);
    lstDesign->setToolTip(QStringLiteral("Doppelklick zeigt das Design. Strg+C kopiert es als Text, Strg+V fügt "
                                         "Designs ein, eine Design-Datei hierher ziehen übernimmt ihre Designs, "
                                         "Strg+E speichert den Tisch als Bild, Strg+P druckt Trainingsblätter (das gewählte Design "
                                         "oder alle dieser Anzahl der Banden)."));
    setAcceptDrops(true);
}

void Form1::CopyDesign()
{
    const QString name = lstDesign->selectedName();
    if (name.isEmpty()) {
        m_services.dialogs->notice(QStringLiteral("Sie müssen einen Datensatz wählen!"));
        return;
    }
    const QString section = cmbBandenAnz->currentText();
    const QString record = modIniFile::ReadIniValue(section, name, IniPath);
    if (record.isEmpty()) {
        m_services.dialogs->plain(QStringLiteral("Unter „%1“ ist kein Design „%2“ gespeichert.").arg(section, name));
        return;
    }
    m_services.clipboard->setText(designText(section, name, record));
}

void Form1::PasteDesigns() { MergeDesigns(m_services.clipboard->text(), QStringLiteral("Die Zwischenablage")); }

void Form1::MergeDesigns(const QString &text, const QString &source)
{
    if (text.size() > MaxDesignTextBytes) {
        m_services.dialogs->plain(source + QStringLiteral(" ist zu groß für Designs. Es wurde nichts übernommen."));
        return;
    }
    const IncomingDesigns incoming = readDesignText(text);
    if (incoming.designs.isEmpty()) {
        m_services.dialogs->plain(source + QStringLiteral(" enthält kein gültiges Design. Es wurde nichts übernommen."));
        return;
    }
    QList<ini::Entry> entries;
    for (const IncomingDesign &d : incoming.designs)
        entries.append({d.section, d.name, d.record});
    const QList<bool> present = modIniFile::ContainsIniKeys(entries, IniPath);
    QList<ini::Entry> chosen;
    qsizetype skipped = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (present[i] && !m_services.dialogs->ask(QStringLiteral("Das Design „%1“ gibt es unter „%2“ schon.\r\n\r\nErsetzen?")
                                                        .arg(entries[i].key, entries[i].section))) {
            ++skipped;
            continue;
        }
        chosen.append(entries[i]);
    }
    if (!chosen.isEmpty()) {
        const QString error = modIniFile::WriteIniValues(chosen, IniPath);
        if (!error.isEmpty()) {
            m_services.dialogs->plain(QStringLiteral("Die Designs konnten nicht gespeichert werden:\r\n") + error);
            return;
        }
    }
    QString summary = counted(chosen.size(), "Design", "Designs") + QStringLiteral(" eingefügt, ")
                      + QString::number(skipped) + QStringLiteral(" übersprungen.");
    if (incoming.damaged > 0)
        summary += QLatin1Char(' ') + counted(incoming.damaged, "beschädigte Zeile", "beschädigte Zeilen")
                   + QStringLiteral(" nicht übernommen.");
    m_services.dialogs->notice(summary);
    if (segmentCountFor(cmbBandenAnz->currentText()) > 0)
        ListDesigns();
}

void Form1::ExportTable()
{
    if (!m_services.askImagePath)
        return;
    const QString name = lstDesign->selectedName();
    const QString path = m_services.askImagePath((name.isEmpty() ? QStringLiteral("Tisch") : name) + QStringLiteral(".png"));
    if (path.isEmpty())
        return;
    // What the table shows: picture, overlay, lines and pieces.
    if (!table->grab().toImage().save(path, "PNG"))
        m_services.dialogs->plain(QStringLiteral("Das Bild konnte nicht gespeichert werden:\r\n") + path);
}

void Form1::PrintDesigns()
{
    if (!m_services.askPrinter)
        return;
    const QString cushions = cmbBandenAnz->currentText();
    const QList<SheetDesign> sheets =
        segmentCountFor(cushions) == 0 ? QList<SheetDesign>()
                                       : sheetsFor(IniPath, cushions, lstDesign->selectedName(), m_services.locale);
    if (sheets.isEmpty()) {
        m_services.dialogs->notice(QStringLiteral("Es gibt keine Designs zum Drucken. Wählen Sie die Anzahl der Banden "
                                                  "oder ein Design."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Karomat – ") + cushions);
    if (!m_services.askPrinter(printer))
        return;
    if (writeSheets(printer, sheets) == 0)
        m_services.dialogs->plain(QStringLiteral("Die Blätter konnten nicht gedruckt werden."));
}

void Form1::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    QFile file(path);
    if (file.size() > MaxDesignTextBytes) {
        m_services.dialogs->plain(QStringLiteral("Die Datei ist zu groß für Designs. Es wurde nichts übernommen."));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_services.dialogs->plain(QStringLiteral("Die Datei kann nicht gelesen werden:\r\n") + path);
        return;
    }
    MergeDesigns(designFileText(file.readAll()), QStringLiteral("Die Datei"));
}

} // namespace karomat
