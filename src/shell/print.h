#pragma once
// "Karomat --pdf FILE [--banden ...] [--pro-seite N]": the training sheets without a window.
#include "editor/sheet.h"

#include <QLocale>
#include <QString>
#include <functional>

class QPrinter;

namespace karomat {

// What a run of sheets is called and where it goes, for the window and the command line alike.
// The title names the one design, else the cushion count, else "Trainingsblätter" (all counts).
struct SheetsJob {
    QString title;
    QString pdfFile; // "" for the printer
};
SheetsJob sheetsJob(const QList<SheetDesign> &sheets, const QString &cushions, const QString &pdfFile = QString());
// For a printer the player has set up: into the PDF file it names, if it writes one.
SheetsJob sheetsJob(const QList<SheetDesign> &sheets, const QString &cushions, const QPrinter &printer);

// Writes the sheets of the stored designs (of one cushion count, or all; perPage designs a page)
// into file. Returns the exit code (0 done, 1 nothing written, 2 a file the player did not mean)
// and says what it did in German on standard output or standard error.
int writePdf(const QString &file, const QString &designPath, const QString &cushions, const QLocale &locale,
             int perPage = 1);

// How far a long run of pages has come, for standard error: nothing in the run's first second
// (most runs are over by then), afterwards "Seite 1200 von 25000" at most once a second.
class PageProgress {
public:
    // now: milliseconds since the run began.
    explicit PageProgress(std::function<qint64()> now) : m_now(std::move(now)) {}
    // The line to say before drawing page of pages, or "" when it is not time yet.
    QString before(int page, int pages);

private:
    std::function<qint64()> m_now;
    qint64 m_said = -1; // when a line was last said
};

} // namespace karomat
