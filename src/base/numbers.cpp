#include "base/numbers.h"

#include <QRegularExpression>
#include <algorithm>

namespace karomat {

QString patternZero(double v)
{
    long long n = roundEven(v);
    if (n == 0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(n);
}

QString decimalText(double v, int decimals)
{
    // QString::number never asks the locale: always a point and no group separators.
    QString text = QString::number(v, 'f', std::max(decimals, 0));
    if (text.startsWith(QLatin1Char('-')) && !text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.remove(0, 1);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

namespace {
// Sign, digits, a separator and its digits; each part may still be missing while typing.
const QRegularExpression &numberShape()
{
    static const QRegularExpression shape(QStringLiteral("^\\s*([+\\-\u2212]?)([0-9]*)(?:([.,])([0-9]*))?\\s*$"));
    return shape;
}
} // namespace

std::optional<double> parseDecimal(const QString &text)
{
    const QRegularExpressionMatch m = numberShape().match(text);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(4) == 0))
        return std::nullopt;
    QString plain = m.captured(2);
    if (m.capturedLength(4) > 0)
        plain += QLatin1Char('.') + m.captured(4);
    bool ok = false;
    // QString::toDouble reads the C format, never the locale's.
    const double v = (plain.startsWith(QLatin1Char('.')) ? QLatin1Char('0') + plain : plain).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return m.captured(1).isEmpty() || m.captured(1) == QLatin1String("+") ? v : -v;
}

NumberEntry checkNumberEntry(const QString &text, double minimum, double maximum, int decimals)
{
    const QRegularExpressionMatch m = numberShape().match(text);
    if (!m.hasMatch())
        return NumberEntry::Invalid;
    const bool separator = m.capturedLength(3) > 0;
    if ((separator && decimals <= 0) || m.capturedLength(4) > decimals)
        return NumberEntry::Invalid;
    const std::optional<double> v = parseDecimal(text);
    if (!v) // only a sign or a separator so far; or more digits than any number has
        return m.capturedLength(2) + m.capturedLength(4) == 0 ? NumberEntry::Intermediate : NumberEntry::Invalid;
    return *v >= minimum && *v <= maximum ? NumberEntry::Acceptable : NumberEntry::Intermediate;
}

} // namespace karomat
