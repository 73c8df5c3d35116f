#include "store/designrecord.h"

#include "base/numbers.h"

#include <algorithm>
#include <cmath>

namespace karomat {

QString formatCoordinate(float value, const QLocale &locale)
{
    const double v = value;
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(v, 'g', 7);
}

std::optional<double> parseNumber(const QString &field, const QLocale &locale)
{
    if (field.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = locale.toDouble(field, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString buildDesignRecord(const PiecePlaces &pieces, const Lanes &lanes, int count,
                          const QLocale &locale)
{
    const auto num = [&](double v) { return formatCoordinate(float(v), locale); };
    QString r = QStringLiteral("{");
    for (int i = 0; i < PieceCount; ++i) {
        r += num(pieces[i].y()) + QLatin1Char('|') + num(pieces[i].x());
        if (i < PieceCount - 1)
            r += QLatin1Char('|');
    }
    r += QLatin1Char('}');
    for (int i = 0; i < count && i < int(lanes.size()); ++i) {
        const Line &l = lanes[i];
        r += num(l.x1) + QLatin1Char('|') + num(l.y1) + QLatin1Char('|') + num(l.x2)
             + QLatin1Char('|') + num(l.y2) + QLatin1Char(';');
    }
    return r;
}

QString withDescription(const QString &recordHead, const QString &description)
{
    return recordHead + QLatin1Char('(') + description.trimmed() + QLatin1Char(')');
}

std::optional<QString> redescribed(const QString &storedRecord, const QString &description)
{
    const qsizetype open = storedRecord.indexOf(QLatin1Char('('));
    if (open < 0)
        return std::nullopt;
    return storedRecord.left(open) + QLatin1Char('(') + description + QLatin1Char(')');
}

QString cleanDescription(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char(' ');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i; // CR LF is one line break
        } else if (c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            out += QLatin1Char(' ');
        } else if (!RecordCharacters.contains(c)) {
            out += c;
        }
    }
    return out.left(150);
}

namespace {

// Far beyond any table pixel; a hand-edited file may hold anything, and such a value would
// only throw a piece or a line end out of every range.
std::optional<double> coordinate(const QString &field, const QLocale &locale)
{
    const auto v = parseNumber(field, locale);
    if (!v || std::fabs(*v) > 1e6)
        return std::nullopt;
    return v;
}

// A cursor over a text, with the rule that a missing terminator ends the scan: later fields
// then stay unread instead of being taken from earlier groups.
struct Scanner {
    const QString &text;
    qsizetype cursor = 0;
    bool stopped = false;

    std::optional<QString> next(QChar terminator)
    {
        if (stopped)
            return std::nullopt;
        const qsizetype p = text.indexOf(terminator, cursor);
        if (p < 0) {
            stopped = true;
            return std::nullopt;
        }
        QString field = text.mid(cursor, p - cursor);
        cursor = p + 1;
        return field;
    }
    std::optional<QString> rest()
    {
        if (stopped)
            return std::nullopt;
        return text.mid(cursor);
    }
};

} // namespace

LoadedDesign parseDesignRecord(const QString &value, const QString &cushionText,
                               const QLocale &locale)
{
    LoadedDesign d;
    const qsizetype b = value.indexOf(QLatin1Char('}')) + 1; // 1-based, 0 when missing
    const QString pieces = b >= 3 ? value.mid(1, b - 2) : QString();
    const QString segments = value.mid(b);

    const int groups = segmentCountFor(cushionText);
    Scanner seg{segments};
    for (int i = 0; i < groups; ++i)
        for (int f = 0; f < 4; ++f) {
            const auto field = seg.next(f == 3 ? QLatin1Char(';') : QLatin1Char('|'));
            if (!field)
                continue;
            if (const auto v = coordinate(*field, locale))
                d.lineFields[i][f] = float(roundEven(*v));
        }

    const qsizetype open = segments.indexOf(QLatin1Char('(')) + 1;  // 1-based
    const qsizetype close = segments.indexOf(QLatin1Char(')')) + 1; // 1-based
    const qsizetype o = open + 1;
    const qsizetype k = close - o;
    if (k > 0)
        d.description = segments.mid(o - 1, std::min<qsizetype>(k, MaxShownDescription));

    Scanner pc{pieces};
    for (int f = 0; f < 16; ++f) {
        const auto field = f < 15 ? pc.next(QLatin1Char('|')) : pc.rest();
        if (!field)
            continue;
        if (const auto v = coordinate(*field, locale))
            d.pieceFields[f] = float(*v);
    }
    return d;
}

} // namespace karomat
