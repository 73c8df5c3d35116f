#include "shell/print.h"

#include "store/designfile.h"
#include "store/listorder.h"
#include "store/outputfile.h"
#include "store/safefile.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

namespace karomat {

QList<SheetDesign> sheetsFor(const QString &designPath, const QString &cushions, const QString &name,
                             const QLocale &locale)
{
    QList<SheetDesign> sheets;
    for (const QString &count : cushions.isEmpty() ? CushionCounts : QStringList{cushions}) {
        const QStringList names =
            name.isEmpty() ? inListOrder(modIniFile::ReadDesignNames(designPath, count).names) : QStringList{name};
        for (const QString &n : names) {
            const QString record = modIniFile::ReadIniValue(count, n, designPath);
            if (!record.isEmpty())
                sheets.append({n, count, parseDesignRecord(record, count, locale)});
        }
    }
    return sheets;
}

int writeSheets(QPagedPaintDevice &device, const QList<SheetDesign> &sheets)
{
    QPainter p(&device);
    if (!p.isActive())
        return 0;
    const QRectF page(0, 0, device.width(), device.height());
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        if (i > 0)
            device.newPage();
        paintSheet(p, page, sheets[i]);
    }
    return int(sheets.size());
}

QPageLayout sheetLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QString saveSheetsPdf(const QString &file, const QList<SheetDesign> &sheets, const QString &title,
                      const QPageLayout &layout, const QString &designPath)
{
    if (const QString why = files::outputRefusal(file, designPath, files::OutputKind::Pdf); !why.isEmpty())
        return why;
    // Drawn into memory first: the file on the disk is replaced only by a whole PDF.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&bytes);
        pdf.setPageLayout(layout);
        pdf.setResolution(300);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Karomat"));
        writeSheets(pdf, sheets);
    }
    const QString error = files::replaceWhole(file, bytes.data());
    return error.isEmpty() ? QString() : QStringLiteral("Die PDF-Datei %1 konnte nicht geschrieben werden: %2").arg(file, error);
}

int writePdf(const QString &file, const QString &designPath, const QString &cushions, const QLocale &locale)
{
    if (const QString why = files::outputRefusal(file, designPath, files::OutputKind::Pdf); !why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    const QList<SheetDesign> sheets = sheetsFor(designPath, cushions, QString(), locale);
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
