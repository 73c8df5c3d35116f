#include "shell/print.h"

#include "editor/sheet.h"
#include "shell/values.h"
#include "store/designlibrary.h"
#include "store/outputfile.h"

#include <QElapsedTimer>
#include <QPrinter>
#include <cstdio>

namespace karomat {

SheetsJob sheetsJob(const QList<SheetDesign> &sheets, const QString &cushions, const QString &pdfFile)
{
    const QString what = sheets.size() == 1 ? sheets.constFirst().name
                         : cushions.isEmpty() ? QStringLiteral("Trainingsblätter")
                                              : cushions;
    return {QStringLiteral("Karomat – ") + what, pdfFile};
}

SheetsJob sheetsJob(const QList<SheetDesign> &sheets, const QString &cushions, const QPrinter &printer)
{
    return sheetsJob(sheets, cushions, printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString());
}

QString PageProgress::before(int page, int pages)
{
    const qint64 now = m_now();
    if (now < 1000 || (m_said >= 0 && now - m_said < 1000))
        return QString();
    m_said = now;
    return QStringLiteral("Seite %1 von %2").arg(page).arg(pages);
}

int writePdf(const QString &file, const QString &designPath, const QString &cushions, const QLocale &locale,
             int perPage)
{
    if (const QString why = files::outputRefusal(file, designPath, files::OutputKind::Pdf); !why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    const QList<StoredDesign> stored = DesignLibrary(designPath).designsFor(cushions);
    const QList<SheetDesign> sheets = sheetsOf(stored, locale, storedCorrection());
    for (const QString &line : leftOutOfSheets(stored))
        std::fprintf(stderr, "%s\n", qPrintable(line));
    if (sheets.isEmpty()) {
        std::fprintf(stderr, "In %s gibt es keine Designs zum Drucken.\n", qPrintable(designPath));
        return 1;
    }
    const SheetsJob job = sheetsJob(sheets, cushions, file);
    SheetOptions options;
    options.perPage = perPage;
    QElapsedTimer clock;
    clock.start();
    PageProgress progress([&clock] { return clock.elapsed(); });
    options.beforePage = [&progress](int page, int pages) {
        if (const QString line = progress.before(page, pages); !line.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(line));
        return true;
    };
    if (const QString error = saveSheetsPdf(job.pdfFile, sheets, job.title, sheetLayout(), designPath, options); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const int pages = sheetPageCount(sheets.size(), perPage);
    std::printf("%lld %s geschrieben: %s\n", static_cast<long long>(pages), pages == 1 ? "Seite" : "Seiten",
                qPrintable(file));
    return 0;
}

} // namespace karomat
