#include "store/transfer.h"

#include "store/design.h"

#include <QRegularExpression>

namespace karomat {

namespace {
const QString NameRefused = QStringLiteral("\\/:*?\"<>") + RecordCharacters + QLatin1Char(' ');

bool holdsAny(const QString &text, const QString &refused)
{
    for (QChar c : text)
        if (refused.contains(c) || ini::isControlCharacter(c))
            return true;
    return false;
}
} // namespace

QString designText(const QString &section, const QString &name, const QString &record)
{
    return QLatin1Char('[') + section + QStringLiteral("]\n") + name + QLatin1Char('=') + record + QLatin1Char('\n');
}

bool acceptableName(const QString &name)
{
    return !name.isEmpty() && name.size() <= 20 && !holdsAny(name, NameRefused);
}

bool completeRecord(const QString &record, const QString &cushionText)
{
    const int groups = segmentCountFor(cushionText);
    if (groups == 0)
        return false;
    // The numbers the program writes: whole, or with the user's decimal comma or a point.
    static const QString Number = QStringLiteral("-?\\d{1,7}(?:[.,]\\d{1,7})?");
    static const QRegularExpression Shape(QStringLiteral("^\\{(%1)(?:\\|(%1)){15}\\}((?:%1\\|%1\\|%1\\|%1;)*)\\(([^()]*)\\)$")
                                              .arg(Number));
    const QRegularExpressionMatch m = Shape.match(record);
    if (!m.hasMatch())
        return false;
    const QString segments = m.captured(3);
    if (segments.count(QLatin1Char(';')) != groups)
        return false;
    const QString description = m.captured(4);
    return description.size() <= 150 && !holdsAny(description, RecordCharacters);
}

IncomingDesigns readDesignText(const QString &text)
{
    IncomingDesigns in;
    QString section;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            section = close > 0 ? line.mid(1, close - 1).trimmed() : QString();
            continue;
        }
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? QString() : raw.left(eq).trimmed();
        const QString record = eq < 0 ? QString() : raw.mid(eq + 1);
        if (eq < 0 || !acceptableName(name) || !completeRecord(record, section))
            ++in.damaged;
        else
            in.designs.append({section, name, record});
    }
    return in;
}

QString designFileText(const QByteArray &bytes)
{
    const ini::Encoding encoding = ini::detectEncoding(bytes);
    return ini::decode(encoding == ini::Encoding::Utf8WithBom ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes),
                       encoding);
}

} // namespace karomat
