#include "editor/sheet.h"

#include "diamond/diamond.h"
#include "editor/table.h"
#include "editor/tablepicture.h"
#include "store/outputfile.h"
#include "store/safefile.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

namespace karomat {

namespace {

// Where a loaded design puts piece i: its stored place, or home for a field it lacked.
QPointF placeOf(const LoadedDesign &d, int i)
{
    const QPointF home = homePlace(i);
    return {d.pieceFields[2 * i + 1].value_or(float(home.x())), d.pieceFields[2 * i].value_or(float(home.y()))};
}

void paintPieces(QPainter &p, const LoadedDesign &d)
{
    static const QColor balls[3] = {QColor(0xF4, 0xF4, 0xEC), QColor(0xF2, 0xCC, 0x10), QColor(0xD8, 0x10, 0x10)};
    static const QColor pins[5] = {QColor(0x00, 0xA0, 0x00), Qt::black, QColor(0xFF, 0x00, 0xFF), QColor(0x00, 0x00, 0xFF),
                                   QColor(0xFF, 0x00, 0x00)};
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < PieceCount; ++i) {
        const QPointF at = placeOf(d, i);
        const QPointF size = pieceSize(i);
        if (i < 3) {
            p.setPen(QPen(balls[i].darker(220), 0.8));
            p.setBrush(balls[i]);
            p.drawEllipse(QRectF(at, QSizeF(16, 16)).adjusted(0.5, 0.5, -0.5, -0.5));
        } else {
            const QPointF c = at + size / 2;
            p.setPen(QPen(pins[i - 3], 2));
            p.drawLine(c + QPointF(-6, 0), c + QPointF(6, 0));
            p.drawLine(c + QPointF(0, -6), c + QPointF(0, 6));
        }
    }
}

void paintPath(QPainter &p, const LoadedDesign &d)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(255, 0, 0), 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    for (const auto &line : d.lineFields) {
        bool whole = true;
        for (const auto &field : line)
            whole = whole && field && *field >= 0;
        if (whole)
            p.drawLine(QPointF(*line[0], *line[1]), QPointF(*line[2], *line[3]));
    }
}

} // namespace

QRectF paintSheet(QPainter &p, const QRectF &page, const SheetDesign &sheet)
{
    p.save();
    const double unit = page.height() / 100; // type and spacing follow the page
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(int(unit * 3));
    title.setBold(true);
    QFont body(QStringLiteral("Liberation Sans"));
    body.setPixelSize(int(unit * 1.8));
    p.setPen(Qt::black);
    p.setFont(title);
    QRectF text(page.left(), page.top(), page.width(), unit * 4);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, sheet.name);
    p.setFont(body);
    text.translate(0, unit * 4);
    text.setHeight(unit * 2.5);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, sheet.cushions);
    text.translate(0, unit * 2.5);
    text.setHeight(unit * 7);
    QTextOption wrap(Qt::AlignLeft | Qt::AlignTop);
    wrap.setWrapMode(QTextOption::WordWrap);
    p.drawText(text, sheet.design.description, wrap);

    // The table fills what is left above the reading line, at its own proportions.
    const double readingHeight = unit * 2.5;
    const QRectF room(page.left(), text.bottom() + unit, page.width(),
                      page.bottom() - text.bottom() - unit - readingHeight);
    const double scale = std::min(room.width() / TableWidth, room.height() / TableHeight);
    const QRectF tableRect(room.left() + (room.width() - TableWidth * scale) / 2, room.top(), TableWidth * scale,
                           TableHeight * scale);
    p.drawText(QRectF(page.left(), tableRect.bottom() + unit * 0.5, page.width(), readingHeight - unit * 0.5),
               Qt::AlignHCenter | Qt::AlignVCenter, sheetReadingLine(sheet));
    p.translate(tableRect.topLeft());
    p.scale(scale, scale);
    paintTablePicture(p);
    paintPath(p, sheet.design);
    paintPieces(p, sheet.design);
    p.restore();
    return tableRect;
}

QList<SheetDesign> sheetsOf(const QList<StoredDesign> &designs, const QLocale &locale, double correction)
{
    QList<SheetDesign> sheets;
    sheets.reserve(designs.size());
    for (const StoredDesign &d : designs)
        sheets.append({d.name, d.section, parseDesignRecord(d.record, d.section, locale), correction, locale});
    return sheets;
}

QString sheetReadingLine(const SheetDesign &sheet)
{
    return QStringLiteral("Diamantsystem: ")
           + diamond::readingLine(diamond::readDesign(sheet.design, sheet.cushions), sheet.correction, sheet.locale);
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

} // namespace karomat
