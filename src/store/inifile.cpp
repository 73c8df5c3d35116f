#include "store/inifile.h"

#include "store/cp1252.h"

#include <QList>

namespace karomat::ini {

namespace {

using Lines = QList<QByteArrayView>;

// Lines without their ends; LF alone and a last line without an end are read too.
Lines splitLines(const QByteArray &file)
{
    Lines lines;
    QByteArrayView rest(file);
    while (!rest.isEmpty()) {
        qsizetype nl = rest.indexOf('\n');
        QByteArrayView line = nl < 0 ? rest : rest.first(nl);
        rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
    }
    return lines;
}

QByteArray joinLines(const QList<QByteArray> &lines)
{
    qsizetype total = 0;
    for (const QByteArray &l : lines)
        total += l.size() + 2;
    QByteArray out;
    out.reserve(total);
    for (const QByteArray &l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t'))
        v.chop(1);
    return v;
}

// The section name when the line is a header: "[" first (after blanks), up to "]" or the end.
std::optional<QByteArrayView> headerName(QByteArrayView line)
{
    QByteArrayView t = trimmed(line);
    if (t.isEmpty() || t.front() != '[')
        return std::nullopt;
    t = t.sliced(1);
    const qsizetype close = t.indexOf(']');
    if (close >= 0)
        t = t.first(close);
    return trimmed(t);
}

bool sameName(QByteArrayView bytes, const QString &name)
{
    return QString::compare(fromCp1252(bytes), name, Qt::CaseInsensitive) == 0;
}

std::optional<QByteArrayView> keyOf(QByteArrayView line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return trimmed(line.first(eq));
}

struct Section {
    qsizetype header = -1; // line index of the header, -1 when missing
    qsizetype end = 0;     // one past the section's last line
};

Section findSection(const Lines &lines, const QString &section)
{
    Section s;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (auto name = headerName(lines[i])) {
            if (s.header >= 0) {
                s.end = i;
                return s;
            }
            if (sameName(*name, section))
                s.header = i;
        }
    }
    s.end = lines.size();
    return s;
}

qsizetype findKey(const Lines &lines, const Section &s, const QString &key)
{
    for (qsizetype i = s.header + 1; i < s.end; ++i)
        if (auto k = keyOf(lines[i]); k && sameName(*k, key))
            return i;
    return -1;
}

QList<QByteArray> owned(const Lines &lines)
{
    QList<QByteArray> out;
    out.reserve(lines.size() + 3);
    for (QByteArrayView l : lines)
        out.append(l.toByteArray());
    return out;
}

// The index of the key's line in the first section of that name, or -1.
qsizetype locateKey(const Lines &lines, const QString &section, const QString &key)
{
    const Section s = findSection(lines, section);
    return s.header < 0 ? -1 : findKey(lines, s, key);
}

} // namespace

std::optional<QString> readValue(const QByteArray &file, const QString &section, const QString &key)
{
    const Lines lines = splitLines(file);
    const qsizetype k = locateKey(lines, section, key);
    if (k < 0)
        return std::nullopt;
    const QByteArrayView line = lines[k];
    return fromCp1252(line.sliced(line.indexOf('=') + 1));
}

QByteArray writeValue(const QByteArray &file, const QString &section, const QString &key,
                      const QString &value)
{
    const Lines lines = splitLines(file);
    const Section s = findSection(lines, section);
    QList<QByteArray> out = owned(lines);
    const QByteArray newLine = toCp1252(key) + '=' + toCp1252(value);
    if (s.header < 0) {
        bool holdsText = false;
        for (QByteArrayView l : lines)
            holdsText = holdsText || !trimmed(l).isEmpty();
        if (holdsText && !trimmed(lines.back()).isEmpty())
            out.append(QByteArray());
        out.append('[' + toCp1252(section) + ']');
        out.append(newLine);
        return joinLines(out);
    }
    const qsizetype k = findKey(lines, s, key);
    if (k >= 0) {
        // The stored key keeps its spelling; only the value changes.
        const QByteArrayView line = lines[k];
        out[k] = line.first(line.indexOf('=') + 1).toByteArray() + toCp1252(value);
        return joinLines(out);
    }
    qsizetype after = s.header;
    for (qsizetype i = s.header + 1; i < s.end; ++i)
        if (keyOf(lines[i]))
            after = i;
    out.insert(after + 1, newLine);
    return joinLines(out);
}

std::optional<QByteArray> deleteKey(const QByteArray &file, const QString &section, const QString &key)
{
    const Lines lines = splitLines(file);
    const qsizetype k = locateKey(lines, section, key);
    if (k < 0)
        return std::nullopt;
    QList<QByteArray> out = owned(lines);
    out.removeAt(k);
    return joinLines(out);
}

QStringList listKeys(const QByteArray &file, const QString &header)
{
    const QByteArray wanted = toCp1252(header);
    QStringList keys;
    bool collecting = false;
    for (QByteArrayView line : splitLines(file)) {
        if (line == wanted)
            collecting = true;
        if (collecting && !line.startsWith('[')) {
            const qsizetype eq = line.indexOf('=');
            if (eq >= 0)
                keys.append(fromCp1252(line.first(eq)));
        } else if (line != wanted) {
            collecting = false;
        }
    }
    return keys;
}

} // namespace karomat::ini
