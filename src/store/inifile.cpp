#include "store/inifile.h"

#include "store/cp1252.h"
#include "store/halves.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace karomat::ini {

namespace {

constexpr QByteArrayView Bom("\xEF\xBB\xBF");
constexpr QByteArrayView CrLf("\r\n");

// One line of the file as offsets into it: its text, then its end ("", CR, LF or CR LF).
struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype endLength = 0;
    qsizetype next() const { return start + length + endLength; }
};

struct Parsed {
    const QByteArray &file;
    Encoding encoding;
    QList<Line> lines;

    QByteArrayView text(qsizetype i) const { return QByteArrayView(file).sliced(lines[i].start, lines[i].length); }
};

// The file's lines one after the other, from its first after the mark. The next LF is looked for
// in the file, a CR only in the line before it: one pass over a big file, and a second over a
// line just read.
class LineReader {
public:
    LineReader(const QByteArray &file, Encoding encoding)
        : m_data(file.constData()), m_size(file.size()), m_pos(encoding == Encoding::Utf8WithBom ? Bom.size() : 0)
    {
    }
    bool next(Line &line)
    {
        if (m_pos >= m_size)
            return false;
        if (m_lf < m_pos) {
            const void *at = std::memchr(m_data + m_pos, '\n', size_t(m_size - m_pos));
            m_lf = at ? qsizetype(static_cast<const char *>(at) - m_data) : m_size;
        }
        const void *cr = std::memchr(m_data + m_pos, '\r', size_t(m_lf - m_pos));
        if (cr) {
            const qsizetype end = static_cast<const char *>(cr) - m_data;
            line = {m_pos, end - m_pos, end + 1 == m_lf && m_lf < m_size ? 2 : 1}; // CR LF, or CR alone
        } else {
            line = {m_pos, m_lf - m_pos, m_lf < m_size ? 1 : 0};
        }
        m_pos = line.next();
        return true;
    }
    QByteArrayView text(const Line &line) const { return QByteArrayView(m_data + line.start, line.length); }

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos;
    qsizetype m_lf = -1;
};

Parsed parse(const QByteArray &file)
{
    Parsed p{file, detectEncoding(file), {}};
    p.lines.reserve(file.size() / 64 + 1);
    LineReader reader(file, p.encoding);
    for (Line line; reader.next(line);)
        p.lines.append(line);
    return p;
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

// The key of a line that is no header: the text before its first "=", without blanks around.
std::optional<QByteArrayView> keyOf(QByteArrayView line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return trimmed(line.first(eq));
}

// Eight bytes at a time: a big file is looked at whole to tell its encoding.
bool isAscii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    return std::all_of(p, end, [](char c) { return uchar(c) < 0x80; });
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

// A name as the file would give it back: blanks at its ends do not count, case does not count,
// and a character the encoding lacks reads back as its substitute. Every lookup of a section or
// a key (reading, writing, deleting, the batch writer) compares names by this one rule.
//
// Names are compared as bytes where the encoding allows: Windows-1252 by a table of its bytes'
// folded forms; UTF-8 writes ASCII as itself, and no ASCII letter folds to anything but ASCII,
// so there only names beyond ASCII are decoded and folded (one may still fold to ASCII, as the
// Kelvin sign does to "k").
// Windows-1252 gives each byte one character, and folding keeps one character one character,
// so a name in that code page folds byte by byte, by table.
const std::array<char16_t, 256> &cp1252Folded()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString folded = fromCp1252(QByteArrayView(&byte, 1)).toCaseFolded();
            t[b] = folded.size() == 1 ? folded.front().unicode() : char16_t(QChar::ReplacementCharacter);
        }
        return t;
    }();
    return table;
}

class Name {
public:
    Name(const QString &name, Encoding encoding) : m_encoding(encoding), m_key(keyOf(name, encoding))
    {
        m_ascii = std::all_of(m_key.begin(), m_key.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (m_ascii)
            m_asciiKey = m_key.toLatin1();
    }
    bool matches(QByteArrayView bytes) const
    {
        if (m_encoding == Encoding::Cp1252) {
            if (bytes.size() != m_key.size())
                return false;
            const std::array<char16_t, 256> &folded = cp1252Folded();
            const QChar *key = m_key.constData();
            for (qsizetype i = 0; i < bytes.size(); ++i)
                if (folded[uchar(bytes[i])] != key[i].unicode())
                    return false;
            return true;
        }
        if (!isAscii(bytes))
            return keyOf(bytes, m_encoding) == m_key;
        if (!m_ascii || bytes.size() != m_asciiKey.size())
            return false;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (asciiLower(bytes[i]) != m_asciiKey[i])
                return false;
        return true;
    }

    // The folded form two names share when the file counts them as one.
    static QString keyOf(QByteArrayView bytes, Encoding encoding)
    {
        QString key;
        keyInto(key, bytes, encoding);
        return key;
    }
    // keyOf into a string kept for the next name: a scan of many names then allocates nothing.
    static void keyInto(QString &key, QByteArrayView bytes, Encoding encoding)
    {
        if (encoding != Encoding::Cp1252 && !isAscii(bytes)) {
            key = decode(bytes, encoding).toCaseFolded();
            return;
        }
        key.resize(bytes.size());
        char16_t *out = reinterpret_cast<char16_t *>(key.data());
        if (encoding == Encoding::Cp1252) {
            const std::array<char16_t, 256> &folded = cp1252Folded();
            for (const char c : bytes)
                *out++ = folded[uchar(c)];
            return;
        }
        for (const char c : bytes)
            *out++ = char16_t(asciiLower(c));
    }
    static QString keyOf(const QString &name, Encoding encoding)
    {
        // Trimmed of blanks as a line's name is, no more: QString::trimmed() would also take a
        // no-break space, and "Stoß" plus one would find (and overwrite) "Stoß".
        return keyOf(trimmed(encode(name, encoding)), encoding);
    }

private:
    Encoding m_encoding;
    QString m_key;
    bool m_ascii = false;
    QByteArray m_asciiKey;
};

// Where a section's copies and a key's lines in them lie, found in one pass over the file's
// lines without keeping them: a single save or delete in a big file needs no list of its lines.
struct LinePlaces {
    std::optional<Line> firstHeader;
    Line lastKeyOfFirstCopy; // the header when the first copy holds no key
    QList<Line> keyLines;    // the key's lines in every copy, in file order
};

LinePlaces locateLines(const QByteArray &file, Encoding encoding, const QString &section, const QString &key)
{
    const Name wantedSection(section, encoding);
    const Name wantedKey(key, encoding);
    LinePlaces places;
    bool inSection = false;
    bool inFirstCopy = false;
    LineReader reader(file, encoding);
    for (Line l; reader.next(l);) {
        const QByteArrayView line = reader.text(l);
        if (const auto name = headerName(line)) {
            inSection = wantedSection.matches(*name);
            inFirstCopy = inSection && !places.firstHeader;
            if (inFirstCopy)
                places.firstHeader = places.lastKeyOfFirstCopy = l;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto k = keyOf(line)) {
            if (inFirstCopy)
                places.lastKeyOfFirstCopy = l;
            if (wantedKey.matches(*k))
                places.keyLines.append(l);
        }
    }
    return places;
}

QByteArray keyLine(const QString &key, const QString &value, Encoding encoding)
{
    return encode(key, encoding) + '=' + encode(value, encoding) + CrLf.toByteArray();
}

bool holdsControl(const QString &text) { return std::any_of(text.begin(), text.end(), isControlCharacter); }

} // namespace

bool isControlCharacter(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

Encoding detectEncoding(QByteArrayView file)
{
    if (file.startsWith(Bom))
        return Encoding::Utf8WithBom;
    if (isAscii(file))
        return Encoding::Cp1252;
    // Checked without decoding: a big file would be held twice over. A sequence cut off at the
    // end counts as an error.
    return file.isValidUtf8() ? Encoding::Utf8 : Encoding::Cp1252;
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    if (encoding == Encoding::Cp1252)
        return fromCp1252(bytes);
    // A mark inside a line is text: a key that starts with one is another key.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8(bytes);
}

QByteArray encode(const QString &text, Encoding encoding)
{
    return encoding == Encoding::Cp1252 ? toCp1252(text) : text.toUtf8();
}

QString refusal(const QString &section, const QString &key, const QString &value)
{
    if (section.contains(QLatin1Char(']')) || holdsControl(section))
        return QStringLiteral("Der Abschnittsname darf weder „]“ noch Steuerzeichen wie Zeilenumbrüche enthalten.");
    const QString k = key.trimmed();
    if (k.contains(QLatin1Char('=')) || holdsControl(key) || k.startsWith(QLatin1Char('['))
        || k.startsWith(QLatin1Char(';')))
        return QStringLiteral("Der Design-Name darf weder „=“ noch Steuerzeichen wie Zeilenumbrüche enthalten "
                              "und nicht mit „[“ oder „;“ beginnen.");
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
        return QStringLiteral("Ein Design darf keinen Zeilenumbruch enthalten.");
    return QString();
}

std::optional<QString> readValue(const QByteArray &file, const QString &section, const QString &key)
{
    return readValues(file, section, {key}).constFirst();
}

QList<std::optional<QString>> readValues(const QByteArray &file, const QString &section, const QStringList &keys,
                                         QList<bool> *overlong)
{
    if (overlong)
        *overlong = QList<bool>(keys.size(), false);
    const Encoding encoding = detectEncoding(file);
    const Name wantedSection(section, encoding);
    // One key (showing a design) is matched as bytes; many (the sheets) by their folded forms.
    const std::optional<Name> single = keys.size() == 1 ? std::optional<Name>(Name(keys.front(), encoding)) : std::nullopt;
    QHash<QString, QList<qsizetype>> wanted; // folded key -> its places in keys
    for (qsizetype i = 0; i < keys.size(); ++i)
        wanted[Name::keyOf(keys[i], encoding)].append(i);
    QList<std::optional<QString>> values(keys.size());
    bool inSection = false;
    LineReader reader(file, encoding);
    for (Line l; !wanted.isEmpty() && reader.next(l);) {
        const QByteArrayView line = reader.text(l);
        if (const auto name = headerName(line)) {
            inSection = wantedSection.matches(*name);
            continue;
        }
        if (!inSection)
            continue;
        const auto k = keyOf(line);
        if (!k || (single && !single->matches(*k)))
            continue;
        const auto places = single ? wanted.constBegin() : wanted.constFind(Name::keyOf(*k, encoding));
        if (places == wanted.constEnd())
            continue;
        // The first line of a key counts; a damaged one is not read.
        if (line.size() <= MaxLineBytes) {
            const QString value = decode(line.sliced(line.indexOf('=') + 1), encoding);
            for (qsizetype at : *places)
                values[at] = value;
        } else if (overlong) {
            for (qsizetype at : *places)
                (*overlong)[at] = true;
        }
        wanted.erase(places);
    }
    return values;
}

Pieces writeValuePieces(const QByteArray &file, const QString &section, const QString &key, const QString &value)
{
    const Encoding encoding = detectEncoding(file);
    const LinePlaces places = locateLines(file, encoding, section, key);
    const auto slice = [&](qsizetype from, qsizetype to) { return QByteArray::fromRawData(file.constData() + from, to - from); };

    if (!places.keyLines.isEmpty()) {
        // The stored key keeps its spelling; only the value changes.
        const Line &l = places.keyLines.first();
        const QByteArrayView old(file.constData() + l.start, l.length);
        return {slice(0, l.start + old.indexOf('=') + 1), encode(value, encoding) + CrLf.toByteArray(),
                slice(l.next(), file.size())};
    }
    const QByteArray newLine = keyLine(key, value, encoding);
    if (places.firstHeader) {
        const Line &after = places.lastKeyOfFirstCopy;
        return {slice(0, after.next()), (after.endLength == 0 ? CrLf.toByteArray() : QByteArray()) + newLine,
                slice(after.next(), file.size())};
    }
    const Parsed p = parse(file);
    QByteArray tail;
    if (!p.lines.isEmpty()) {
        const QByteArrayView bytes(file);
        const Line &last = p.lines.back();
        if (last.endLength == 0)
            tail += CrLf;
        const bool holdsText = std::any_of(p.lines.begin(), p.lines.end(), [&](const Line &l) {
            return !trimmed(bytes.sliced(l.start, l.length)).isEmpty();
        });
        if (holdsText && !trimmed(bytes.sliced(last.start, last.length)).isEmpty())
            tail += CrLf;
    }
    tail += '[' + encode(section, p.encoding) + ']' + CrLf.toByteArray();
    tail += newLine;
    return {slice(0, file.size()), tail};
}

QByteArray writeValue(const QByteArray &file, const QString &section, const QString &key, const QString &value)
{
    return joined(writeValuePieces(file, section, key, value));
}

QByteArray joined(const Pieces &pieces)
{
    qsizetype size = 0;
    for (const QByteArray &piece : pieces)
        size += piece.size();
    QByteArray out;
    out.reserve(size);
    for (const QByteArray &piece : pieces)
        out += piece;
    return out;
}

namespace {

// The batch writer hashes names by the same rule as the lookups above.
QString folded(const QString &name, Encoding encoding) { return Name::keyOf(name, encoding); }

// Every section's copies, and the lines of the keys a batch names, from one pass over the file.
// Only the wanted keys go into the index: a batch of a hundred into a file of a hundred
// thousand folds each line's name into one reused string and hashes no more than it needs.
struct SectionIndex {
    qsizetype firstHeader = -1;
    qsizetype lastKeyOfFirstCopy = -1;
    QHash<QString, qsizetype> keys; // folded key -> its first line
};
using WantedKeys = QHash<QString, QSet<QString>>; // folded section -> folded keys

QHash<QString, SectionIndex> indexSections(const Parsed &p, const WantedKeys &wanted)
{
    QHash<QString, SectionIndex> index;
    SectionIndex *current = nullptr;
    const QSet<QString> *keysWanted = nullptr;
    bool firstCopy = false;
    QString name;
    for (qsizetype i = 0; i < p.lines.size(); ++i) {
        const QByteArrayView line = p.text(i);
        if (const auto header = headerName(line)) {
            Name::keyInto(name, *header, p.encoding);
            SectionIndex &s = index[name];
            const auto w = wanted.constFind(name);
            keysWanted = w == wanted.constEnd() ? nullptr : &*w;
            firstCopy = s.firstHeader < 0;
            if (firstCopy)
                s.firstHeader = s.lastKeyOfFirstCopy = i;
            current = &s;
            continue;
        }
        if (!current)
            continue;
        if (const auto k = keyOf(line)) {
            if (firstCopy)
                current->lastKeyOfFirstCopy = i;
            if (!keysWanted)
                continue;
            Name::keyInto(name, *k, p.encoding);
            if (keysWanted->contains(name) && !current->keys.contains(name)) // the first line of a key counts
                current->keys.insert(name, i);
        }
    }
    return index;
}

} // namespace

QList<bool> containsKeys(const QByteArray &file, const QList<Entry> &entries)
{
    const Encoding encoding = detectEncoding(file);
    using Keys = QHash<QString, QList<qsizetype>>; // folded key -> the entries that name it
    QHash<QString, Keys> wanted;                   // folded section -> its keys
    for (qsizetype i = 0; i < entries.size(); ++i)
        wanted[folded(entries[i].section, encoding)][folded(entries[i].key, encoding)].append(i);
    QList<bool> found(entries.size(), false);
    // Only the entries' own sections are looked into, every copy of them.
    const Keys *current = nullptr;
    QString name;
    LineReader reader(file, encoding);
    for (Line l; reader.next(l);) {
        const QByteArrayView line = reader.text(l);
        if (const auto header = headerName(line)) {
            Name::keyInto(name, *header, encoding);
            const auto s = wanted.constFind(name);
            current = s == wanted.constEnd() ? nullptr : &*s;
            continue;
        }
        if (!current)
            continue;
        if (const auto k = keyOf(line)) {
            Name::keyInto(name, *k, encoding);
            if (const auto e = current->constFind(name); e != current->constEnd())
                for (qsizetype at : *e)
                    found[at] = true;
        }
    }
    return found;
}

namespace {

// What detectEncoding() sees, kept line by line while a batch changes lines. Lines are split at
// ASCII bytes, which no UTF-8 sequence holds, so the file is valid UTF-8 exactly when each of
// its lines is. The mark cannot come or go: writes never touch a file's first bytes.
class EncodingCount {
public:
    explicit EncodingCount(const Parsed &p) : m_mark(p.encoding == Encoding::Utf8WithBom)
    {
        if (!m_mark)
            for (qsizetype i = 0; i < p.lines.size(); ++i)
                add(p.text(i));
    }
    void add(QByteArrayView line) { count(line, 1); }
    void remove(QByteArrayView line) { count(line, -1); }
    Encoding encoding() const
    {
        if (m_mark)
            return Encoding::Utf8WithBom;
        return m_nonAscii > 0 && m_invalid == 0 ? Encoding::Utf8 : Encoding::Cp1252;
    }

private:
    void count(QByteArrayView line, int sign)
    {
        if (m_mark || isAscii(line))
            return;
        m_nonAscii += sign;
        if (!line.isValidUtf8())
            m_invalid += sign;
    }
    bool m_mark;
    qsizetype m_nonAscii = 0;
    qsizetype m_invalid = 0;
};

// Writes entries from `start` on in one pass, as long as the file keeps the encoding it has:
// a write that changes it changes how the next one is written and matched, so the rest then
// goes into a pass of its own. Returns the file and where the next pass starts.
QByteArray writeRun(const QByteArray &file, const QList<Entry> &entries, qsizetype start, qsizetype &next)
{
    const Parsed p = parse(file);
    EncodingCount count(p);
    WantedKeys wanted;
    for (qsizetype n = start; n < entries.size(); ++n)
        wanted[folded(entries[n].section, p.encoding)].insert(folded(entries[n].key, p.encoding));
    QHash<QString, SectionIndex> index = indexSections(p, wanted);
    QHash<qsizetype, QByteArray> replaced;          // line -> its new text
    QHash<qsizetype, QList<QByteArray>> insertedAfter; // line -> new key lines after it
    QList<QString> newSections;                     // in the order first written
    QHash<QString, QPair<QString, QList<QByteArray>>> newSectionLines; // folded -> (name, lines)
    QHash<QString, QHash<QString, qsizetype>> pending; // folded section -> folded key -> place in its list

    next = entries.size();
    for (qsizetype n = start; n < entries.size(); ++n) {
        if (n > start && count.encoding() != p.encoding) {
            next = n;
            break;
        }
        const Entry &e = entries[n];
        const QString section = folded(e.section, p.encoding);
        const QString key = folded(e.key, p.encoding);
        const auto s = index.find(section);
        if (s != index.end() && s->keys.contains(key)) {
            const qsizetype line = s->keys.value(key);
            const QByteArrayView old = p.text(line);
            const auto earlier = replaced.constFind(line);
            count.remove(earlier != replaced.constEnd() ? QByteArrayView(*earlier) : old);
            QByteArray &text = replaced[line];
            text = old.first(old.indexOf('=') + 1).toByteArray() + encode(e.value, p.encoding);
            count.add(text);
            continue;
        }
        QList<QByteArray> &lines = s != index.end() ? insertedAfter[s->lastKeyOfFirstCopy]
                                                    : newSectionLines[section].second;
        if (s == index.end() && !newSectionLines[section].first.size()) {
            newSectionLines[section].first = e.section;
            newSections.append(section);
            count.add(QByteArray('[' + encode(e.section, p.encoding) + ']'));
        }
        const QByteArray line = encode(e.key, p.encoding) + '=' + encode(e.value, p.encoding);
        if (const auto at = pending[section].constFind(key); at != pending[section].constEnd()) {
            // Written twice: the first spelling and place stay, the second value wins.
            QByteArray &first = lines[*at];
            count.remove(first);
            first = first.left(first.indexOf('=') + 1) + encode(e.value, p.encoding);
            count.add(first);
        } else {
            pending[section].insert(key, lines.size());
            lines.append(line);
            count.add(line);
        }
    }

    const QByteArrayView bytes(file);
    QByteArray out;
    out.reserve(file.size() + entries.size() * 128);
    qsizetype from = 0;
    const auto emitInserted = [&](qsizetype i) {
        const auto extra = insertedAfter.constFind(i);
        if (extra == insertedAfter.constEnd())
            return;
        if (p.lines[i].endLength == 0 && !replaced.contains(i))
            out += CrLf;
        for (const QByteArray &l : *extra)
            out += l + CrLf.toByteArray();
    };
    for (qsizetype i = 0; i < p.lines.size(); ++i) {
        const Line &l = p.lines[i];
        if (const auto r = replaced.constFind(i); r != replaced.constEnd()) {
            out += bytes.sliced(from, l.start - from);
            out += *r;
            out += CrLf;
            from = l.next();
        }
        if (insertedAfter.contains(i)) {
            out += bytes.sliced(from, l.next() - from);
            from = l.next();
            emitInserted(i);
        }
    }
    out += bytes.sliced(from);
    bool holdsText = std::any_of(p.lines.begin(), p.lines.end(), [&](const Line &l) {
        return !trimmed(bytes.sliced(l.start, l.length)).isEmpty();
    });
    bool lastBlank = p.lines.isEmpty() || trimmed(bytes.sliced(p.lines.back().start, p.lines.back().length)).isEmpty();
    bool endless = !p.lines.isEmpty() && p.lines.back().endLength == 0 && !insertedAfter.contains(p.lines.size() - 1)
                   && !replaced.contains(p.lines.size() - 1);
    for (const QString &section : newSections) {
        if (endless)
            out += CrLf;
        if (holdsText && !lastBlank)
            out += CrLf;
        const auto &[name, lines] = newSectionLines.value(section);
        out += '[' + encode(name, p.encoding) + ']' + CrLf.toByteArray();
        for (const QByteArray &l : lines)
            out += l + CrLf.toByteArray();
        holdsText = true;
        lastBlank = false;
        endless = false;
    }
    return out;
}

} // namespace

QByteArray writeValues(const QByteArray &file, const QList<Entry> &entries)
{
    QByteArray out = file;
    for (qsizetype from = 0; from < entries.size();)
        out = writeRun(out, entries, from, from);
    return out;
}

std::optional<Pieces> deleteKeyPieces(const QByteArray &file, const QString &section, const QString &key)
{
    const LinePlaces places = locateLines(file, detectEncoding(file), section, key);
    if (places.keyLines.isEmpty())
        return std::nullopt;
    Pieces pieces;
    qsizetype from = 0;
    for (const Line &k : places.keyLines) {
        pieces.append(QByteArray::fromRawData(file.constData() + from, k.start - from));
        from = k.next();
    }
    pieces.append(QByteArray::fromRawData(file.constData() + from, file.size() - from));
    return pieces;
}

std::optional<QByteArray> deleteKey(const QByteArray &file, const QString &section, const QString &key)
{
    const auto pieces = deleteKeyPieces(file, section, key);
    return pieces ? std::optional<QByteArray>(joined(*pieces)) : std::nullopt;
}

QStringList listKeys(const QByteArray &file, const QString &header)
{
    const Encoding encoding = detectEncoding(file);
    const QByteArray wanted = encode(header, encoding);
    std::vector<QByteArrayView> found;
    bool collecting = false;
    LineReader reader(file, encoding);
    for (Line l; reader.next(l);) {
        const QByteArrayView line = reader.text(l);
        if (line == wanted)
            collecting = true;
        if (collecting && !line.startsWith('[')) {
            if (const void *eq = std::memchr(line.data(), '=', size_t(line.size())))
                found.push_back(line.first(static_cast<const char *>(eq) - line.data()));
        } else if (line != wanted) {
            collecting = false;
        }
    }
    // A long list is decoded in two halves at once, as it is ordered.
    QStringList keys(qsizetype(found.size()));
    QString *const out = keys.data(); // each half writes its own names
    inTwoHalves(qsizetype(found.size()), [&](int, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            out[i] = decode(found[std::size_t(i)], encoding);
    });
    return keys;
}

} // namespace karomat::ini
