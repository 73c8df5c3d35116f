#include "shell/print.h"

#include "editor/sheet.h"
#include "shell/values.h"
#include "store/designlibrary.h"
#include "store/outputfile.h"

#include <cstdio>

namespace karomat {

int writePdf(const QString &file, const QString &designPath, const QString &cushions, const QLocale &locale)
{
    if (const QString why = files::outputRefusal(file, designPath, files::OutputKind::Pdf); !why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    const QList<SheetDesign> sheets = sheetsOf(DesignLibrary(designPath).designsFor(cushions), locale, storedCorrection());
    if (sheets.isEmpty()) {
        std::fprintf(stderr, "In %s gibt es keine Designs zum Drucken.\n", qPrintable(designPath));
        return 1;
    }
    const QString title = sheets.size() == 1 ? QStringLiteral("Karomat – ") + sheets.constFirst().name
                                             : QStringLiteral("Karomat – Trainingsblätter");
    if (const QString error = saveSheetsPdf(file, sheets, title, sheetLayout(), designPath); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qsizetype pages = sheets.size();
    std::printf("%lld %s geschrieben: %s\n", static_cast<long long>(pages), pages == 1 ? "Seite" : "Seiten",
                qPrintable(file));
    return 0;
}

} // namespace karomat
