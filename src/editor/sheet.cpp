#include "editor/sheet.h"

#include "diamond/diamond.h"
#include "editor/table.h"
#include "editor/tablepicture.h"
#include "store/outputfile.h"
#include "store/safefile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>
#include <algorithm>

namespace karomat {

QFont sheetFont(double pixels, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setBold(bold);
    return f;
}

namespace {

const QColor BallColours[3] = {QColor(0xF4, 0xF4, 0xEC), QColor(0xF2, 0xCC, 0x10), QColor(0xD8, 0x10, 0x10)};
const QColor PinColours[5] = {QColor(0x00, 0xA0, 0x00), Qt::black, QColor(0xFF, 0x00, 0xFF), QColor(0x00, 0x00, 0xFF),
                              QColor(0xFF, 0x00, 0x00)};
const char *const PieceNames[PieceCount] = {"Weiß", "Gelb", "Rot", "Pin 5", "Pin 4", "Pin 3", "Pin 2", "Pin 1"};

// Type sizes and room, in millimetres, for one, two and four designs a page: the fewer a page
// holds, the more room each gets.
struct Measures {
    double title, body, small;
    int noteLines;
    double noteGap;
    int descriptionLines; // a longer (hand-made) description is cut there
};
Measures measuresFor(int perPage)
{
    if (perPage >= 4)
        return {3.8, 2.9, 2.5, 2, 6.0, 3};
    if (perPage == 2)
        return {4.4, 3.2, 2.8, 3, 7.0, 5};
    return {5.5, 3.8, 3.2, 4, 8.0, 6};
}

// Where a loaded design puts piece i: its stored place, or home for a field it lacked.
QPointF placeOf(const LoadedDesign &d, int i)
{
    const QPointF home = homePlace(i);
    return {d.pieceFields[2 * i + 1].value_or(float(home.x())), d.pieceFields[2 * i].value_or(float(home.y()))};
}

bool atHome(const LoadedDesign &d, int i) { return placeOf(d, i) == homePlace(i); }

// The legend's symbol of piece i, centred on c with the given diameter.
void paintSymbol(QPainter &p, int i, QPointF c, double size)
{
    if (i < 3) {
        p.setPen(QPen(BallColours[i].darker(220), size / 16 * 0.8));
        p.setBrush(BallColours[i]);
        p.drawEllipse(c, size / 2 - size / 32, size / 2 - size / 32);
    } else {
        p.setPen(QPen(PinColours[i - 3], size / 16 * 2));
        p.drawLine(c + QPointF(-size * 6 / 16, 0), c + QPointF(size * 6 / 16, 0));
        p.drawLine(c + QPointF(0, -size * 6 / 16), c + QPointF(0, size * 6 / 16));
    }
}

void paintPieces(QPainter &p, const LoadedDesign &d)
{
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < PieceCount; ++i) {
        if (atHome(d, i)) // beside the table: nothing to set up
            continue;
        const QPointF at = placeOf(d, i);
        if (i < 3) {
            p.setPen(QPen(BallColours[i].darker(220), 0.8));
            p.setBrush(BallColours[i]);
            p.drawEllipse(QRectF(at, QSizeF(16, 16)).adjusted(0.5, 0.5, -0.5, -0.5));
        } else {
            paintSymbol(p, i, at + pieceSize(i) / 2, 16);
        }
    }
}

void paintPath(QPainter &p, const LoadedDesign &d)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(255, 0, 0), 2);
    pen.setCapStyle(Qt::RoundCap);
    for (const auto &line : d.lineFields) {
        bool whole = true;
        for (const auto &field : line)
            whole = whole && field && *field >= 0;
        if (!whole)
            continue;
        const QPointF a(*line[0], *line[1]), b(*line[2], *line[3]);
        if (a == b) {
            // Both ends on one spot (a click on a ball): a dot, as the window shows it; a line of
            // no length would leave nothing on the paper.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 0, 0));
            p.drawEllipse(a, 2.5, 2.5);
        } else {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawLine(a, b);
        }
    }
}

// The pieces block's rows: two caption lines, then per group a heading and its pieces.
struct PieceRow {
    enum Kind { Caption, Hint, Heading, Piece } kind;
    QString text;
    SheetPiece piece;
};
QList<PieceRow> pieceRows(const QList<SheetPiece> &pieces)
{
    QList<PieceRow> rows;
    if (pieces.isEmpty())
        return rows;
    // Narrow lines, so that the block takes little room beside a small table.
    rows.append({PieceRow::Caption, QStringLiteral("Aufstellung"), {}});
    rows.append({PieceRow::Hint, QStringLiteral("in Diamanten"), {}});
    rows.append({PieceRow::Hint, QStringLiteral("von links / von oben"), {}});
    const auto groupOf = [](int i) { return i == 0 ? 0 : i < 3 ? 1 : 2; };
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        const int group = groupOf(pieces[k].index);
        if (k == 0 || groupOf(pieces[k - 1].index) != group) {
            const auto inGroup = std::count_if(pieces.begin(), pieces.end(),
                                               [&](const SheetPiece &s) { return groupOf(s.index) == group; });
            rows.append({PieceRow::Heading, sheetPieceGroup(pieces[k].index, int(inGroup)), {}});
        }
        rows.append({PieceRow::Piece, QString(), pieces[k]});
    }
    return rows;
}

struct PieceColumns {
    double symbol, name, gap, place;
    double width() const { return symbol + name + gap + place; }
};
PieceColumns pieceColumns(const QList<PieceRow> &rows, double mm, const Measures &m)
{
    const QFontMetricsF plain(sheetFont(m.small * mm)), bold(sheetFont(m.small * mm, true));
    PieceColumns c{m.small * mm * 1.5, 0, mm * 1.5, 0};
    double caption = 0;
    for (const PieceRow &r : rows) {
        if (r.kind == PieceRow::Piece) {
            c.name = std::max(c.name, plain.horizontalAdvance(r.piece.name));
            c.place = std::max(c.place, plain.horizontalAdvance(r.piece.place));
        } else {
            caption = std::max(caption, (r.kind == PieceRow::Hint ? plain : bold).horizontalAdvance(r.text));
        }
    }
    c.place = std::max(c.place, caption - c.symbol - c.name - c.gap);
    return c;
}

double rowHeight(double mm, const Measures &m) { return m.small * mm * 1.35; }

void paintPieceBlock(QPainter &p, const QRectF &block, const QList<PieceRow> &rows, double mm, const Measures &m)
{
    const PieceColumns c = pieceColumns(rows, mm, m);
    const double h = rowHeight(mm, m);
    double y = block.top();
    const QColor grey(0x55, 0x55, 0x55);
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const PieceRow &r = rows[k];
        const QRectF row(block.left(), y, block.width(), h);
        switch (r.kind) {
        case PieceRow::Caption:
            p.setFont(sheetFont(m.small * mm, true));
            p.setPen(Qt::black);
            p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, r.text);
            break;
        case PieceRow::Hint:
            p.setFont(sheetFont(m.small * mm));
            p.setPen(grey);
            p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, r.text);
            if (rows[k + 1].kind != PieceRow::Hint)
                y += h * 0.3; // a little air before the first group
            break;
        case PieceRow::Heading:
            p.setFont(sheetFont(m.small * mm, true));
            p.setPen(grey);
            p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, r.text);
            break;
        case PieceRow::Piece:
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            paintSymbol(p, r.piece.index, QPointF(row.left() + c.symbol * 0.45, row.center().y()), m.small * mm * 0.9);
            p.restore();
            p.setFont(sheetFont(m.small * mm));
            p.setPen(Qt::black);
            p.drawText(QRectF(row.left() + c.symbol, y, c.name, h), Qt::AlignLeft | Qt::AlignVCenter, r.piece.name);
            p.drawText(QRectF(row.left() + c.symbol + c.name + c.gap, y, c.place, h), Qt::AlignLeft | Qt::AlignVCenter,
                       r.piece.place);
            break;
        }
        y += h;
    }
}

double pieceBlockHeight(const QList<PieceRow> &rows, double mm, const Measures &m)
{
    return rows.isEmpty() ? 0 : (rows.size() + 0.3) * rowHeight(mm, m);
}

// The reading line under the table: left where the table begins, kept inside the cell, and made
// smaller rather than cut when a narrow cell cannot hold it.
void paintReading(QPainter &p, const QRectF &room, double tableLeft, const QString &text, double mm, const Measures &m)
{
    QFont f = sheetFont(m.small * mm);
    double width = QFontMetricsF(f).horizontalAdvance(text);
    if (width > room.width()) {
        f = sheetFont(m.small * mm * room.width() / width * 0.98);
        width = QFontMetricsF(f).horizontalAdvance(text);
    }
    const double left = std::clamp(tableLeft, room.left(), std::max(room.left(), room.right() - width));
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(left, room.top(), room.right() - left, room.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// A page holds as many designs as it has cells: any other number is taken as one.
int designsAPage(int perPage) { return validSheetsPerPage(perPage) ? perPage : 1; }

} // namespace

void paintSheetsPage(QPainter &p, const QRectF &page, double mm, const QList<SheetDesign> &sheets,
                     const SheetOptions &options, int pageIndex, int pages, const QList<SheetTally> &tallies)
{
    const int perPage = designsAPage(options.perPage);
    const PageParts parts = pageParts(page, mm, perPage);
    const QList<SheetDesign> onPage = sheets.mid(qsizetype(pageIndex) * perPage, perPage);
    paintPageFrame(p, parts, mm, sheetPageCushions(onPage), options.printed, pageIndex + 1, pages);
    for (qsizetype k = 0; k < onPage.size(); ++k) {
        const qsizetype index = qsizetype(pageIndex) * perPage + k;
        paintSheet(p, parts.cells[k], onPage[k], mm, perPage,
                   index < tallies.size() ? &tallies[index] : nullptr);
    }
}

bool validSheetsPerPage(int perPage)
{
    return std::find(SheetsPerPageChoices.begin(), SheetsPerPageChoices.end(), perPage) != SheetsPerPageChoices.end();
}

int sheetPageCount(qsizetype designs, int perPage)
{
    perPage = designsAPage(perPage);
    return int((designs + perPage - 1) / perPage);
}

PageParts pageParts(const QRectF &page, double mm, int perPage)
{
    PageParts parts;
    parts.header = QRectF(page.left(), page.top(), page.width(), 8 * mm);
    parts.footer = QRectF(page.left(), page.bottom() - 6 * mm, page.width(), 6 * mm);
    const QRectF body(page.left(), parts.header.bottom() + 4 * mm, page.width(),
                      parts.footer.top() - 3 * mm - (parts.header.bottom() + 4 * mm));
    if (perPage <= 1) {
        parts.cells.append(body);
        return parts;
    }
    // Side by side: a table is tall, so two columns give each more room than two rows.
    const double gapX = 8 * mm, gapY = 6 * mm;
    const double w = (body.width() - gapX) / 2;
    const int rows = perPage >= 4 ? 2 : 1;
    const double h = (body.height() - gapY * (rows - 1)) / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 2; ++c)
            parts.cells.append(QRectF(body.left() + c * (w + gapX), body.top() + r * (h + gapY), w, h));
    return parts;
}

QList<SheetPiece> sheetPieces(const LoadedDesign &design)
{
    QList<SheetPiece> pieces;
    for (int i = 0; i < PieceCount; ++i) {
        if (atHome(design, i))
            continue;
        const QPointF centre = placeOf(design, i) + pieceSize(i) / 2;
        pieces.append({i, QString::fromUtf8(PieceNames[i]), diamond::diamondPlaceText(centre)});
    }
    return pieces;
}

QString sheetPieceGroup(int index, int countInGroup)
{
    if (index == 0)
        return QStringLiteral("Spielball");
    if (index < 3)
        return countInGroup == 1 ? QStringLiteral("Objektball") : QStringLiteral("Objektbälle");
    return countInGroup == 1 ? QStringLiteral("Pin") : QStringLiteral("Pins");
}

CellParts cellParts(const QRectF &cell, double mm, int perPage, const SheetDesign &sheet, const SheetTally *tally)
{
    const Measures m = measuresFor(perPage);
    CellParts parts;
    double y = cell.top();
    parts.title = QRectF(cell.left(), y, cell.width(), m.title * mm * 1.3);
    y = parts.title.bottom();
    if (!sheet.design.description.isEmpty()) {
        const QFontMetricsF fm(sheetFont(m.body * mm));
        const double measured =
            fm.boundingRect(QRectF(0, 0, cell.width(), 1e7), Qt::TextWordWrap, sheet.design.description).height();
        const double most = fm.lineSpacing() * m.descriptionLines;
        parts.description = QRectF(cell.left(), y, cell.width(), std::min(measured, most));
        y = parts.description.bottom();
    }
    parts.noteLines = m.noteLines;
    parts.notes = QRectF(cell.left(), y + mm, cell.width(), m.noteLines * m.noteGap * mm);
    y = parts.notes.bottom() + 2 * mm;

    // The table, its reading line and the pieces block share the rest: the block beside the
    // table or under it, whichever leaves the table larger. Beside the table the block keeps
    // above the reading line; in a cell too low for it (a page turned landscape) its type is
    // made smaller there rather than cut.
    QRectF rest(cell.left(), y, cell.width(), std::max(0.0, cell.bottom() - y));
    const double readingH = m.small * mm * 1.7, gap = 3 * mm;
    // A tally grid takes the right of what is left, as high as it is; the design keeps the rest.
    if (tally) {
        // At most half the width: the design is what the sheet is for.
        const double w = tallyWidth(QSizeF(rest.width() / 2, rest.height()), mm, perPage, tally->attempts, tally->sessions);
        parts.tally = QRectF(rest.right() - w, rest.top(), w, rest.height());
        rest.setRight(std::max(rest.left(), parts.tally.left() - gap));
    }
    const QList<PieceRow> rows = pieceRows(sheetPieces(sheet.design));
    const double blockH = pieceBlockHeight(rows, mm, m);
    const double ratio = double(TableWidth) / TableHeight;
    const auto fit = [&](double w, double h) { return std::max(0.0, std::min(w, h * ratio)); };
    const double aboveReading = std::max(0.0, rest.height() - readingH);
    const double sideScale = blockH > aboveReading ? aboveReading / blockH : 1;
    Measures side = m;
    side.small *= sideScale;
    const double sideBlockW = rows.isEmpty() ? 0 : pieceColumns(rows, mm, side).width();
    const double blockW = rows.isEmpty() ? 0 : pieceColumns(rows, mm, m).width();
    double sideW = 0, belowW = 0;
    if (rows.isEmpty()) {
        sideW = fit(rest.width(), aboveReading);
    } else {
        sideW = fit(rest.width() - gap - sideBlockW, aboveReading);
        belowW = fit(rest.width(), aboveReading - blockH);
    }
    const bool beside = sideW >= belowW;
    const double tableW = beside ? sideW : belowW, tableH = tableW / ratio;
    parts.tableScale = tableW / TableWidth;
    if (beside) {
        const double group = tableW + (rows.isEmpty() ? 0 : gap + sideBlockW);
        const double left = rest.left() + (rest.width() - group) / 2;
        parts.table = QRectF(left, rest.top(), tableW, tableH);
        if (!rows.isEmpty()) {
            parts.pieces = QRectF(parts.table.right() + gap, rest.top(), sideBlockW, blockH * sideScale);
            parts.pieceScale = sideScale;
        }
        parts.reading = QRectF(rest.left(), std::max(parts.table.bottom(), parts.pieces.bottom()), rest.width(), readingH);
    } else {
        parts.table = QRectF(rest.left() + (rest.width() - tableW) / 2, rest.top(), tableW, tableH);
        parts.reading = QRectF(rest.left(), parts.table.bottom(), rest.width(), readingH);
        parts.pieces = QRectF(parts.table.left(), parts.reading.bottom(), blockW, blockH);
    }
    return parts;
}

QRectF paintSheet(QPainter &p, const QRectF &cell, const SheetDesign &sheet, double mm, int perPage,
                  const SheetTally *tally)
{
    if (mm <= 0)
        mm = cell.width() / 180;
    const Measures m = measuresFor(perPage);
    const CellParts parts = cellParts(cell, mm, perPage, sheet, tally);
    p.save();
    p.setClipRect(cell);
    p.setPen(Qt::black);
    // The name, and the cushion count at the right as long as both fit.
    p.setFont(sheetFont(m.body * mm));
    const double cushionsW = QFontMetricsF(p.font()).horizontalAdvance(sheet.cushions);
    p.drawText(parts.title, Qt::AlignRight | Qt::AlignVCenter, sheet.cushions);
    p.setFont(sheetFont(m.title * mm, true));
    const QRectF nameRect = parts.title.adjusted(0, 0, -(cushionsW + 2 * mm), 0);
    p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(sheet.name, Qt::ElideRight, nameRect.width()));
    if (!parts.description.isEmpty()) {
        p.setFont(sheetFont(m.body * mm));
        QTextOption wrap(Qt::AlignLeft | Qt::AlignTop);
        wrap.setWrapMode(QTextOption::WordWrap);
        p.save();
        p.setClipRect(parts.description, Qt::IntersectClip);
        p.drawText(parts.description, sheet.design.description, wrap);
        p.restore();
    }
    // Ruled lines for the coach's or the player's notes.
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), std::max(1.0, 0.2 * mm)));
    for (int k = 1; k <= parts.noteLines; ++k) {
        const double y = parts.notes.top() + k * m.noteGap * mm;
        p.drawLine(QPointF(parts.notes.left(), y), QPointF(parts.notes.right(), y));
    }
    paintReading(p, parts.reading, parts.table.left(), sheetReadingLine(sheet), mm, m);
    if (tally && !parts.tally.isEmpty())
        paintTallyGrid(p, tallyGrid(parts.tally, mm, perPage, tally->attempts, tally->sessions), tally->figure, mm,
                       perPage);
    if (!parts.pieces.isEmpty()) {
        Measures legend = m;
        legend.small *= parts.pieceScale;
        paintPieceBlock(p, parts.pieces, pieceRows(sheetPieces(sheet.design)), mm, legend);
    }

    p.translate(parts.table.topLeft());
    p.scale(parts.tableScale, parts.tableScale);
    p.setClipRect(QRectF(0, 0, TableWidth, TableHeight));
    // The scales' numbers at least 2.2 mm high where the picture's own would be smaller.
    paintTablePicture(p, std::clamp(2.2 * mm / parts.tableScale, 8.0, 12.0));
    paintPath(p, sheet.design);
    paintPieces(p, sheet.design);
    p.restore();
    return parts.table;
}

QString sheetPageCushions(const QList<SheetDesign> &onPage)
{
    QStringList counts;
    for (const SheetDesign &s : onPage)
        if (!s.cushions.isEmpty() && !counts.contains(s.cushions))
            counts.append(s.cushions);
    return counts.join(QStringLiteral(", "));
}

void paintPageFrame(QPainter &p, const PageParts &parts, double mm, const QString &cushions, QDate printed, int page,
                    int pages)
{
    p.save();
    p.setPen(Qt::black);
    p.setFont(sheetFont(3.6 * mm, true));
    p.drawText(parts.header, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Karomat"));
    p.setFont(sheetFont(3.6 * mm));
    p.drawText(parts.header, Qt::AlignHCenter | Qt::AlignVCenter, cushions);
    p.drawText(parts.header, Qt::AlignRight | Qt::AlignVCenter, printed.toString(QStringLiteral("dd.MM.yyyy")));
    p.setPen(QPen(Qt::black, std::max(1.0, 0.3 * mm)));
    p.drawLine(parts.header.bottomLeft(), parts.header.bottomRight());
    p.setFont(sheetFont(3.0 * mm));
    p.drawText(parts.footer, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Seite %1 von %2").arg(page).arg(pages));
    // Thin lines between the designs, to cut the page along.
    p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), std::max(1.0, 0.2 * mm), Qt::DashLine));
    const QList<QRectF> &c = parts.cells;
    if (c.size() >= 2) {
        const double x = (c[0].right() + c[1].left()) / 2;
        p.drawLine(QPointF(x, c[0].top()), QPointF(x, c.last().bottom()));
    }
    if (c.size() >= 4) {
        const double y = (c[0].bottom() + c[2].top()) / 2;
        p.drawLine(QPointF(c[0].left(), y), QPointF(c[1].right(), y));
    }
    p.restore();
}

QString sheetReadingLine(const SheetDesign &sheet)
{
    return QStringLiteral("Diamantsystem: ")
           + diamond::readingLine(diamond::readDesign(sheet.design, sheet.cushions), sheet.correction);
}

QList<SheetDesign> sheetsOf(const QList<StoredDesign> &designs, const QLocale &locale, double correction)
{
    QList<SheetDesign> sheets;
    sheets.reserve(designs.size());
    for (const StoredDesign &d : designs)
        if (!d.tooLong)
            sheets.append({d.name, d.section, parseDesignRecord(d.record, d.section, locale), correction});
    return sheets;
}

QStringList leftOutOfSheets(const QList<StoredDesign> &designs)
{
    QStringList lines;
    for (const StoredDesign &d : designs)
        if (d.tooLong)
            lines << QStringLiteral("„%1“ (%2): %3").arg(d.name, d.section, TooLongNote);
    return lines;
}

double deviceMm(const QPagedPaintDevice &device)
{
    const double paperWidth = device.pageLayout().paintRect(QPageLayout::Millimeter).width();
    return paperWidth > 0 ? device.width() / paperWidth : device.logicalDpiX() / 25.4;
}

int writeSheets(QPagedPaintDevice &device, const QList<SheetDesign> &sheets, const SheetOptions &options)
{
    QPainter p(&device);
    if (!p.isActive())
        return 0;
    const QRectF page(0, 0, device.width(), device.height());
    const double mm = deviceMm(device);
    const int pages = sheetPageCount(sheets.size(), options.perPage);
    for (int i = 0; i < pages; ++i) {
        if (options.beforePage && !options.beforePage(i + 1, pages))
            return -1;
        if (i > 0)
            device.newPage();
        paintSheetsPage(p, page, mm, sheets, options, i, pages);
    }
    return pages;
}

QList<QImage> sheetImages(const QList<SheetDesign> &sheets, const SheetOptions &options, QSizeF paperMm, double dotsPerMm)
{
    QList<QImage> images;
    const QSize size = (paperMm * dotsPerMm).toSize();
    const int pages = sheetPageCount(sheets.size(), options.perPage);
    for (int i = 0; i < pages; ++i) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        paintSheetsPage(p, QRectF(QPointF(0, 0), size), dotsPerMm, sheets, options, i, pages);
        p.end();
        images.append(image);
    }
    return images;
}

QPageLayout sheetLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QString saveSheetsPdf(const QString &file, const QList<SheetDesign> &sheets, const QString &title,
                      const QPageLayout &layout, const QString &designPath, const SheetOptions &options)
{
    return savePdf(file, title, layout, designPath,
                   [&](QPagedPaintDevice &device) { return writeSheets(device, sheets, options); });
}

QString savePdf(const QString &file, const QString &title, const QPageLayout &layout, const QString &designPath,
                const std::function<int(QPagedPaintDevice &)> &draw)
{
    if (const QString why = files::outputRefusal(file, designPath, files::OutputKind::Pdf); !why.isEmpty())
        return why;
    // Drawn into the hidden copy beside the file: the file is replaced only by a whole PDF.
    files::ReplacingFile out(file);
    QString error = out.error();
    if (error.isEmpty()) {
        int written = 0;
        {
            QPdfWriter pdf(out.device());
            pdf.setPageLayout(layout);
            pdf.setResolution(300);
            pdf.setTitle(title);
            pdf.setCreator(QStringLiteral("Karomat"));
            written = draw(pdf);
        } // the writer puts the PDF's end on the device as it goes
        if (written < 0)
            return QString();
        error = out.error().isEmpty() ? out.commit() : out.error();
    }
    return error.isEmpty() ? QString() : QStringLiteral("Die PDF-Datei %1 konnte nicht geschrieben werden: %2").arg(file, error);
}

QImage captionedPicture(const QImage &table, const QString &givenTitle, const QString &givenDescription)
{
    // Blanks alone would only leave an empty line in the band.
    const QString title = givenTitle.trimmed(), description = givenDescription.trimmed();
    if (title.isEmpty() && description.isEmpty())
        return table;
    // Laid out in the picture's own pixels; a picture grabbed on a dense screen keeps its ratio.
    const double ratio = table.devicePixelRatio();
    const double width = table.width() / ratio, margin = 8;
    const QFont titleFont = sheetFont(15, true), textFont = sheetFont(13);
    const QRectF textArea(margin, 0, width - 2 * margin, 1e6);
    const double titleH = title.isEmpty() ? 0 : QFontMetricsF(titleFont).boundingRect(textArea, Qt::TextWordWrap, title).height();
    const double textH =
        description.isEmpty() ? 0 : QFontMetricsF(textFont).boundingRect(textArea, Qt::TextWordWrap, description).height();
    const double band = margin + titleH + (titleH > 0 && textH > 0 ? 4 : 0) + textH + margin;
    const double height = table.height() / ratio + band;

    QImage out(QSize(int(std::ceil(width * ratio)), int(std::ceil(height * ratio))), QImage::Format_RGB32);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(QPointF(0, 0), table);
    const double top = table.height() / ratio;
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.drawLine(QPointF(0, top + 0.5), QPointF(width, top + 0.5));
    p.setPen(Qt::black);
    double y = top + margin;
    if (titleH > 0) {
        p.setFont(titleFont);
        p.drawText(QRectF(margin, y, textArea.width(), titleH), Qt::TextWordWrap, title);
        y += titleH + (textH > 0 ? 4 : 0);
    }
    if (textH > 0) {
        p.setFont(textFont);
        p.drawText(QRectF(margin, y, textArea.width(), textH), Qt::TextWordWrap, description);
    }
    p.end();
    return out;
}

} // namespace karomat
