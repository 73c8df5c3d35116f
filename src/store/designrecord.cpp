#include "store/designrecord.h"

#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

namespace {

// Whether the locale reads ASCII digits with an optional leading "-" as the plain integer they
// spell. Asked once per locale: every question to the system's locale goes through its
// settings, which costs more than the rest of reading a design.
bool readsPlainIntegers(const QLocale &locale)
{
    thread_local std::optional<std::pair<QLocale, bool>> known;
    if (!known || !(known->first == locale)) {
        bool negative = false, positive = false, padded = false;
        const bool plain = locale.toDouble(u"-4", &negative) == -4 && negative
                           && locale.toDouble(u"565", &positive) == 565 && positive
                           && locale.toDouble(u"0120", &padded) == 120 && padded;
        known.emplace(locale, plain);
    }
    return known->second;
}

// A field of one to nine ASCII digits after an optional "-": exact as a double.
std::optional<double> plainInteger(QStringView field)
{
    const bool negative = field.startsWith(u'-');
    const QStringView digits = negative ? field.sliced(1) : field;
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    qint32 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -double(value) : double(value);
}

} // namespace

std::optional<double> parseNumber(const QString &field, const QLocale &locale)
{
    // Nearly every number in a design file is a whole pixel: read without the locale where
    // that gives what the locale gives.
    if (const auto v = plainInteger(field); v && readsPlainIntegers(locale))
        return v;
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
