#include "shell/print.h"

#include "editor/sheet.h"
#include "shell/values.h"
#include "store/designlibrary.h"
#include "store/outputfile.h"

#include <cstdio>

namespace karomat {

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
    const QString title = sheets.size() == 1 ? QStringLiteral("Karomat – ") + sheets.constFirst().name
                                             : QStringLiteral("Karomat – Trainingsblätter");
    SheetOptions options;
    options.perPage = perPage;
    if (const QString error = saveSheetsPdf(file, sheets, title, sheetLayout(), designPath, options); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const int pages = sheetPageCount(sheets.size(), perPage);
    std::printf("%lld %s geschrieben: %s\n", static_cast<long long>(pages), pages == 1 ? "Seite" : "Seiten",
                qPrintable(file));
    return 0;
}

} // namespace karomat
