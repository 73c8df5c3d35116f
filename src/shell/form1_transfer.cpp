// Passing designs between players: a design copied as text, designs pasted or a club mate's
// design file dropped onto the window (merged in one write), and the table saved as a picture.
#include "shell/form1.h"
#include "editor/sheet.h"
#include "shell/print.h"
#include "store/outputfile.h"
#include "store/safefile.h"
#include "store/transfer.h"

#include <QBuffer>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QShortcut>

namespace karomat {

namespace {

// More designs than this print with a progress dialog.
constexpr int ManySheets = 200;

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

// Text a club mate sends holds a section header on a line of its own.
bool holdsDesignText(const QString &text)
{
    for (QStringView line : QStringView(text).split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1Char('[')))
            return true;
    return false;
}

bool isCtrl(const QKeyEvent &key, Qt::Key which)
{
    return key.key() == which && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

void Form1::wireTransfer()
{
    // In a text box the keys copy and paste text, as always: the box takes them first (see
    // windowTakesShortcut for the cushion-count box).
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &Form1::CopyDesign);
    connect(new QShortcut(QKeySequence::Paste, this), &QShortcut::activated, this, &Form1::PasteDesigns);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this), &QShortcut::activated, this, &Form1::ExportTable);
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this, &Form1::PrintDesigns);
    lstDesign->setToolTip(QStringLiteral("Doppelklick zeigt das Design. Strg+C kopiert es als Text, Strg+V fügt "
                                         "Designs ein, eine Design-Datei hierher ziehen übernimmt ihre Designs, "
                                         "Strg+E speichert den Tisch als Bild, Strg+P druckt Trainingsblätter (das gewählte Design "
                                         "oder alle dieser Anzahl der Banden). F7 öffnet das Training: Reihen dieser "
                                         "Designs am Tisch spielen, jeder Versuch wird gezählt."));
    setAcceptDrops(true);
}

bool Form1::windowTakesShortcut(const QKeyEvent &key) const
{
    // The picture and the sheets belong to the window wherever the focus is.
    if (isCtrl(key, Qt::Key_E) || isCtrl(key, Qt::Key_P))
        return true;
    // The focus starts in the cushion-count box: design text pasted there is meant for the
    // list, and so is a copy when no text of the box is selected.
    if (focusWidget() != cmbBandenAnz)
        return false;
    if (isCtrl(key, Qt::Key_V))
        return holdsDesignText(m_services.clipboard->text());
    return isCtrl(key, Qt::Key_C) && !cmbBandenAnz->lineEdit()->hasSelectedText();
}

void Form1::CopyDesign()
{
    const QString name = lstDesign->selectedName();
    const QString &section = m_table.listedSection();
    if (name.isEmpty() || section.isEmpty()) {
        m_services.dialogs->notice(QStringLiteral("Sie müssen einen Datensatz wählen!"));
        return;
    }
    const QString text = m_designs.copyText(section, name);
    if (text.isEmpty()) {
        m_services.dialogs->plain(QStringLiteral("Unter „%1“ ist kein Design „%2“ gespeichert.").arg(section, name));
        return;
    }
    m_services.clipboard->setText(text);
}

void Form1::PasteDesigns() { MergeDesigns(m_services.clipboard->text(), QStringLiteral("Die Zwischenablage")); }

void Form1::MergeDesigns(const QString &text, const QString &source)
{
    const MergePlan plan = m_designs.planMerge(text);
    switch (plan.outcome) {
    case MergePlan::Outcome::TooLarge:
        m_services.dialogs->plain(source + QStringLiteral(" ist zu groß für Designs (mehr als 4 MiB). Es wurde nichts übernommen."));
        return;
    case MergePlan::Outcome::NothingValid: {
        QString message = source + QStringLiteral(" enthält kein gültiges Design. Es wurde nichts übernommen.");
        if (plan.incoming.damaged > 0)
            message += QStringLiteral("\r\nZeile %1: %2").arg(plan.incoming.firstDamagedLine).arg(plan.incoming.firstDamagedReason);
        m_services.dialogs->plain(message);
        return;
    }
    case MergePlan::Outcome::Unreadable:
        m_services.dialogs->plain(QStringLiteral("Die Designs konnten nicht gespeichert werden:\r\n") + plan.error);
        return;
    case MergePlan::Outcome::Ready:
        break;
    }
    RowOfQuestions repeated(*m_services.dialogs, plan.repeats.size());
    RowOfQuestions existing(*m_services.dialogs, plan.present.count(true));
    const MergePlan::Choice choice = plan.decide([&](const QString &q) { return repeated.ask(q); },
                                                 [&](const QString &q) { return existing.ask(q); });
    modIniFile::NamesAfterWrite after{cmbBandenAnz->currentText(), {}};
    const bool listed = segmentCountFor(after.section) > 0;
    if (const QString error = m_designs.merge(choice.write, listed ? &after : nullptr); !error.isEmpty()) {
        m_services.dialogs->plain(QStringLiteral("Die Designs konnten nicht gespeichert werden:\r\n") + error);
        return;
    }
    m_services.dialogs->notice(choice.summary);
    if (listed)
        ListDesigns(&after);
}

void Form1::ExportTable()
{
    if (!m_services.askImagePath)
        return;
    const QString name = lstDesign->selectedName();
    const Services::PictureChoice choice =
        m_services.askImagePath((name.isEmpty() ? QStringLiteral("Tisch") : name) + QStringLiteral(".png"));
    const QString &path = choice.path;
    if (path.isEmpty())
        return;
    const QString failed = QStringLiteral("Das Bild konnte nicht gespeichert werden:\r\n");
    if (const QString why = files::outputRefusal(path, m_designs.path(), files::OutputKind::Png); !why.isEmpty()) {
        m_services.dialogs->plain(failed + why);
        return;
    }
    // What the table shows: picture, overlay, lines and pieces; on the disk whole or not at all.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    const QImage shown = table->grab().toImage();
    // For a chat message the name of the design shown and what the description box shows go
    // under the table.
    (choice.caption ? captionedPicture(shown, m_shownDesign, txtDesignInfo->toPlainText()) : shown).save(&png, "PNG");
    if (const QString error = files::replaceWhole(path, png.data()); !error.isEmpty())
        m_services.dialogs->plain(failed + path + QStringLiteral("\r\n") + error);
}

void Form1::PrintDesigns()
{
    if (!m_services.askPrinter)
        return;
    const QString cushions = m_table.listedSection();
    const QList<StoredDesign> stored =
        cushions.isEmpty() ? QList<StoredDesign>() : m_designs.designsFor(cushions, lstDesign->selectedName());
    const QList<SheetDesign> sheets = sheetsOf(stored, m_services.locale, m_readout.correction());
    // Designs too long to be read are named, never left out without a word.
    const QString leftOut = leftOutOfSheets(stored).join(QStringLiteral("\r\n"));
    if (sheets.isEmpty()) {
        m_services.dialogs->notice(leftOut.isEmpty() ? QStringLiteral("Es gibt keine Designs zum Drucken. Wählen Sie die "
                                                                      "Anzahl der Banden oder ein Design.")
                                                     : leftOut);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(sheetLayout());
    printer.setDocName(sheetsJob(sheets, cushions).title);
    const Services::PrintChoice choice = m_services.askPrinter(printer);
    if (!choice.accepted)
        return;
    const SheetsJob job = sheetsJob(sheets, cushions, printer);
    SheetOptions options;
    options.perPage = choice.perPage;
    // Many sheets take a while: the player sees how far it has come and may stop it.
    std::unique_ptr<QProgressDialog> progress;
    bool stopped = false;
    if (sheets.size() > ManySheets) {
        progress = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Abbrechen"), 0,
                                                     sheetPageCount(int(sheets.size()), choice.perPage), this);
        progress->setObjectName(QStringLiteral("druckFortschritt"));
        progress->setWindowTitle(QStringLiteral("Karomat – Trainingsblätter"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setAutoReset(false);
        progress->setValue(0);
        options.beforePage = [&](int page, int pages) {
            progress->setLabelText(QStringLiteral("Seite %1 von %2").arg(page).arg(pages));
            progress->setValue(page); // shows the dialog, then lets the window answer (the cancel button too)
            stopped = progress->wasCanceled();
            if (stopped && job.pdfFile.isEmpty())
                printer.abort(); // nothing of a stopped run reaches the printer
            return !stopped;
        };
    }
    if (!job.pdfFile.isEmpty()) {
        // Into a file: the same safe writer as the command line's.
        const QString error = saveSheetsPdf(job.pdfFile, sheets, job.title, printer.pageLayout(), m_designs.path(), options);
        progress.reset();
        if (!error.isEmpty())
            m_services.dialogs->plain(QStringLiteral("Die Blätter konnten nicht gespeichert werden:\r\n") + error);
        else if (!leftOut.isEmpty())
            m_services.dialogs->notice(leftOut);
        return;
    }
    const int pages = writeSheets(printer, sheets, options);
    progress.reset();
    if (!stopped && pages == 0)
        m_services.dialogs->plain(QStringLiteral("Die Blätter konnten nicht gedruckt werden."));
    else if (!leftOut.isEmpty())
        m_services.dialogs->notice(leftOut);
}

void Form1::dragEnterEvent(QDragEnterEvent *event)
{
    // Only ever a copy: no file manager may take the club mate's file away.
    if (!droppedFile(event->mimeData()).isEmpty() && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void Form1::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedFile(event->mimeData()).isEmpty() && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void Form1::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty() || !(event->possibleActions() & Qt::CopyAction))
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    const files::ReadResult file = files::readRegularFile(path, MaxDesignTextBytes);
    if (file.status == files::ReadResult::TooLarge) {
        m_services.dialogs->plain(QStringLiteral("Die Datei ist zu groß für Designs (mehr als 4 MiB). Es wurde nichts übernommen."));
        return;
    }
    if (!file.ok()) {
        m_services.dialogs->plain(QStringLiteral("Die Datei kann nicht gelesen werden:\r\n") + file.error);
        return;
    }
    MergeDesigns(designFileText(file.bytes), QStringLiteral("Die Datei"));
}

} // namespace karomat
