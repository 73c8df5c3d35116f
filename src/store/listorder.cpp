#include "store/listorder.h"

#include "store/halves.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <iterator>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

namespace karomat {

namespace {

// For a name of letters a to z (either case), umlauts, ß and digits, the German collation
// without regard to case can be written as bytes: first each letter's base (ä as a, ß as ss,
// digits before letters), then after a separator the accents in the order of the letters (a
// plain letter before an umlaut, "ss" before ß), as the collator weighs them. Such names are compared that way,
// any other pair by the collator. Most names of a club are of that kind, so a big list is
// sorted with few collator calls, in exactly the collator's order.
// Appends the key of name to keys and says whether it has one.
bool appendPlainKey(const QString &name, std::string &keys)
{
    // Names are short: a longer one goes to the collator.
    constexpr qsizetype Longest = 64;
    if (name.size() > Longest)
        return false;
    char base[2 * Longest], accents[3 * Longest];
    qsizetype b = 0, a = 0;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        char letter = 0;
        bool umlaut = false;
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'))
            letter = char(c);
        else if (c >= u'A' && c <= u'Z')
            letter = char(c - u'A' + u'a');
        else if (c == u'ä' || c == u'Ä')
            letter = 'a', umlaut = true;
        else if (c == u'ö' || c == u'Ö')
            letter = 'o', umlaut = true;
        else if (c == u'ü' || c == u'Ü')
            letter = 'u', umlaut = true;
        else if (c == u'ß') {
            base[b++] = 's';
            base[b++] = 's';
            accents[a++] = '\x02'; // ß: an s, a mark after it, an s
            accents[a++] = '\x04';
            accents[a++] = '\x02';
            continue;
        } else
            return false;
        base[b++] = letter;
        accents[a++] = '\x02';
        if (umlaut)
            accents[a++] = '\x03';
    }
    keys.append(base, std::size_t(b));
    keys.push_back('\x01');
    keys.append(accents, std::size_t(a));
    return true;
}

} // namespace

namespace {

// A name with its key: the key's first 16 bytes also sit in head as two numbers that compare as
// the bytes do, so most comparisons never look further. Names without a key have a length of -1.
struct Entry {
    quint64 head[2];
    const char *key;
    int length;
    int index;
};

// Orders names as the German collator does, case aside; equal names keep the file's order.
class Order {
public:
    explicit Order(const QStringList &names) : m_names(names) {}
    bool operator()(const Entry &a, const Entry &b)
    {
        int order = 0;
        if (a.length >= 0 && b.length >= 0) {
            if (a.head[0] != b.head[0])
                return a.head[0] < b.head[0];
            if (a.head[1] != b.head[1])
                return a.head[1] < b.head[1];
            const int common = std::min(a.length, b.length);
            if (common > 16)
                order = std::memcmp(a.key + 16, b.key + 16, std::size_t(common - 16));
            if (order == 0)
                order = a.length - b.length;
        } else {
            order = collator().compare(m_names[a.index], m_names[b.index]);
        }
        return order != 0 ? order < 0 : a.index < b.index;
    }

private:
    // Opened on the first name without a key: most lists never need it.
    QCollator &collator()
    {
        if (!m_collator) {
            m_collator.emplace(QLocale(QLocale::German, QLocale::Germany));
            m_collator->setCaseSensitivity(Qt::CaseInsensitive);
        }
        return *m_collator;
    }
    const QStringList &m_names;
    std::optional<QCollator> m_collator;
};

// The names from..to with their keys, in order; the keys lie one after the other in keys.
std::vector<Entry> ordered(const QStringList &names, qsizetype from, qsizetype to, std::string &keys)
{
    keys.reserve(std::size_t(to - from) * 24);
    std::vector<std::size_t> offsets;
    offsets.reserve(std::size_t(to - from));
    std::vector<Entry> entries;
    entries.reserve(std::size_t(to - from));
    for (qsizetype i = from; i < to; ++i) {
        const std::size_t offset = keys.size();
        const bool plain = appendPlainKey(names[i], keys);
        offsets.push_back(offset);
        entries.push_back({{0, 0}, nullptr, plain ? int(keys.size() - offset) : -1, int(i)});
    }
    // The buffer has stopped growing: now the keys can be pointed at.
    for (std::size_t n = 0; n < entries.size(); ++n) {
        Entry &e = entries[n];
        e.key = keys.data() + offsets[n];
        for (int k = 0; k < 16 && k < e.length; ++k)
            e.head[k / 8] |= quint64(quint8(e.key[k])) << (56 - 8 * (k % 8));
    }
    std::sort(entries.begin(), entries.end(), Order(names));
    return entries;
}

} // namespace

QStringList inListOrder(QStringList names)
{
    // A long list is keyed and sorted in two halves at once, then merged.
    std::string keys[2];
    std::vector<Entry> parts[2];
    inTwoHalves(names.size(), [&](int half, qsizetype from, qsizetype to) { parts[half] = ordered(names, from, to, keys[half]); });
    std::vector<Entry> entries;
    entries.reserve(std::size_t(names.size()));
    std::merge(parts[0].begin(), parts[0].end(), parts[1].begin(), parts[1].end(), std::back_inserter(entries), Order(names));
    QStringList sorted;
    sorted.reserve(names.size());
    for (const Entry &e : entries)
        sorted.append(std::move(names[e.index]));
    return sorted;
}

} // namespace karomat
