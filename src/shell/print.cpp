#include "shell/print.h"

#include "store/designfile.h"

#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

namespace karomat {

QList<SheetDesign> sheetsFor(const QString &designPath, const QString &cushions, const QString &name,
                             const QLocale &locale)
{
    QList<SheetDesign> sheets;
    for (const QString &count : cushions.isEmpty() ? CushionCounts : QStringList{cushions}) {
        const QStringList names = name.isEmpty() ? modIniFile::ReadDesignNames(designPath, count).names : QStringList{name};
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

int writePdf(const QString &file, const QString &designPath, const QString &cushions, const QLocale &locale)
{
    if (!cushions.isEmpty() && segmentCountFor(cushions) == 0) {
        std::fprintf(stderr, "„%s“ ist keine Anzahl der Banden (eine Bande, zwei Banden, drei Banden, vier Banden).\n",
                     qPrintable(cushions));
        return 2;
    }
    const QList<SheetDesign> sheets = sheetsFor(designPath, cushions, QString(), locale);
    if (sheets.isEmpty()) {
        std::fprintf(stderr, "In %s gibt es keine Designs zum Drucken.\n", qPrintable(designPath));
        return 1;
    }
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("Karomat – Trainingsblätter"));
    pdf.setCreator(QStringLiteral("Karomat"));
    const int pages = writeSheets(pdf, sheets);
    if (pages == 0) {
        std::fprintf(stderr, "Die PDF-Datei kann nicht geschrieben werden: %s\n", qPrintable(file));
        return 1;
    }
    std::printf("%d Seiten geschrieben: %s\n", pages, qPrintable(file));
    return 0;
}

} // namespace karomat
