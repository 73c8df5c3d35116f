#include "store/csv.h"

#include "store/inifile.h"

namespace karomat::csv {

namespace {
const QString FormulaStarts = QStringLiteral("=+-@\t\r'");
}

QString textCell(const QString &text)
{
    QString cell = text;
    if (!cell.isEmpty() && FormulaStarts.contains(cell.front()))
        cell.prepend(QLatin1Char('\''));
    for (QChar &c : cell)
        if (ini::isControlCharacter(c))
            c = QLatin1Char(' ');
    if (!cell.contains(QLatin1Char(';')) && !cell.contains(QLatin1Char('"')))
        return cell;
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

std::optional<QStringList> splitLine(const QString &line)
{
    QStringList fields;
    QString field;
    qsizetype i = 0;
    const qsizetype n = line.size();
    for (;;) {
        field.clear();
        if (i < n && line[i] == QLatin1Char('"')) {
            for (++i;; ++i) {
                if (i >= n)
                    return std::nullopt; // not closed
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i];
            }
            if (i < n && line[i] != QLatin1Char(';'))
                return std::nullopt;
        } else {
            const qsizetype end = line.indexOf(QLatin1Char(';'), i);
            field = line.mid(i, end < 0 ? -1 : end - i);
            i = end < 0 ? n : end;
        }
        fields << field;
        if (i >= n)
            return fields;
        ++i; // past ";"
    }
}

QString textOf(const QString &cell)
{
    if (cell.size() >= 2 && cell.front() == QLatin1Char('\'') && FormulaStarts.contains(cell[1]))
        return cell.mid(1);
    return cell;
}

} // namespace karomat::csv
