#include "store/transfer.h"

#include "store/cp1252.h"
#include "store/design.h"

#include <QRegularExpression>

namespace karomat {

namespace {
// The first character of text that is in refused or is a control character, or a null QChar.
QChar firstOf(const QString &text, const QString &refused)
{
    for (QChar c : text)
        if (refused.contains(c) || ini::isControlCharacter(c))
            return c;
    return QChar();
}

QString shown(QChar c)
{
    if (ini::isControlCharacter(c))
        return QStringLiteral("ein Steuerzeichen");
    return QStringLiteral("„%1“").arg(c);
}

// A line a player meant as a design: a name, "=", and the record's opening brace.
bool looksLikeDesign(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq >= 0 && line.indexOf(QLatin1Char('{'), eq) >= 0;
}
} // namespace

QString designText(const QString &section, const QString &name, const QString &record)
{
    return QLatin1Char('[') + section + QStringLiteral("]\n") + name + QLatin1Char('=') + record + QLatin1Char('\n');
}

QString nameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Der Name fehlt.");
    if (name.size() > MaxNameLength)
        return QStringLiteral("Der Name ist länger als %1 Zeichen.").arg(MaxNameLength);
    if (const QChar c = firstOf(name, NameRefusedCharacters); !c.isNull())
        return QStringLiteral("Der Name enthält %1.").arg(c == QLatin1Char(' ') ? QStringLiteral("ein Leerzeichen") : shown(c));
    return QString();
}

QString recordProblem(const QString &record, const QString &cushionText)
{
    const int groups = segmentCountFor(cushionText);
    if (groups == 0)
        return cushionText.isEmpty()
                   ? QStringLiteral("Davor steht kein Abschnitt wie „[zwei Banden]“.")
                   : QStringLiteral("„%1“ ist keine Anzahl der Banden.").arg(cushionText);
    // The numbers the program writes: whole, or with the user's decimal comma or a point.
    static const QString Number = QStringLiteral("-?\\d{1,7}(?:[.,]\\d{1,7})?");
    static const QRegularExpression Shape(QStringLiteral("^\\{(%1)(?:\\|(%1)){15}\\}((?:%1\\|%1\\|%1\\|%1;)*)\\(([^()]*)\\)$")
                                              .arg(Number));
    const QRegularExpressionMatch m = Shape.match(record);
    if (!m.hasMatch())
        return QStringLiteral("Das Design ist unvollständig oder beschädigt.");
    const qsizetype found = m.captured(3).count(QLatin1Char(';'));
    if (found != groups)
        return QStringLiteral("Das Design hat %1 Bahnen, unter „%2“ gehören %3 dazu.").arg(found).arg(cushionText).arg(groups);
    const QString description = m.captured(4);
    if (description.size() > MaxDescriptionLength)
        return QStringLiteral("Die Beschreibung ist länger als %1 Zeichen.").arg(MaxDescriptionLength);
    if (const QChar c = firstOf(description, RecordCharacters); !c.isNull())
        return QStringLiteral("Die Beschreibung enthält %1.").arg(shown(c));
    return QString();
}

bool acceptableName(const QString &name) { return nameProblem(name).isEmpty(); }

bool completeRecord(const QString &record, const QString &cushionText)
{
    return recordProblem(record, cushionText).isEmpty();
}

namespace {
// Where the first character lies that a file of this encoding would give back as "?"; -1 when
// there is none.
qsizetype firstUnstorable(const QString &text, ini::Encoding encoding)
{
    if (encoding != ini::Encoding::Cp1252)
        return -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!inCp1252(text[i]))
            return i;
    return -1;
}

// The character at i, whole: a sign beyond 16 bits is two halves, never named by one of them.
QString characterAt(const QString &text, qsizetype i)
{
    return text.mid(i, text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1);
}
} // namespace

QString encodingProblem(const QString &name, ini::Encoding encoding)
{
    const qsizetype at = firstUnstorable(name, encoding);
    if (at < 0)
        return QString();
    return QStringLiteral("Der Name „%1“ enthält „%2“, das die Design-Datei (Windows-1252) nicht speichern kann.")
        .arg(name, characterAt(name, at));
}

QString recordEncodingProblem(const QString &record, ini::Encoding encoding)
{
    const qsizetype at = firstUnstorable(record, encoding);
    if (at < 0)
        return QString();
    const qsizetype open = record.indexOf(QLatin1Char('('));
    qsizetype close = open < 0 ? -1 : record.indexOf(QLatin1Char(')'), open);
    if (close < 0)
        close = record.size();
    if (open < 0 || at < open || at > close)
        return QStringLiteral("Das Design enthält „%1“, das die Design-Datei (Windows-1252) nicht speichern kann.")
            .arg(characterAt(record, at));
    return QStringLiteral("Die Beschreibung „%1“ enthält „%2“, das die Design-Datei (Windows-1252) nicht speichern kann.")
        .arg(record.mid(open + 1, close - open - 1), characterAt(record, at));
}

IncomingDesigns readDesignText(const QString &text)
{
    IncomingDesigns in;
    const auto damaged = [&in](int line, const QString &why) {
        if (in.damaged++ == 0) {
            in.firstDamagedLine = line;
            in.firstDamagedReason = why;
        }
    };
    QString section;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        const QString line = lines[i].trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close < 0) {
                // One damaged line; the designs after it stay under the section they were in.
                damaged(number, QStringLiteral("Der Abschnittskopf ist nicht geschlossen („]“ fehlt)."));
                continue;
            }
            section = line.mid(1, close - 1).trimmed();
            continue;
        }
        if (line.startsWith(QLatin1Char(';')) || !looksLikeDesign(line))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = line.left(eq).trimmed();
        const QString record = line.mid(eq + 1).trimmed();
        QString why = nameProblem(name);
        if (why.isEmpty())
            why = recordProblem(record, section);
        if (!why.isEmpty())
            damaged(number, why);
        else
            in.designs.append({section, name, record, number});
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
