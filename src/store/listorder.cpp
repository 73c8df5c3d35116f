#include "store/listorder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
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

QStringList inListOrder(QStringList names)
{
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The keys lie one after the other in one buffer; names without one have a length of -1.
    // The first 16 bytes of a key also sit in the entry as two numbers that compare as the
    // bytes do, so most comparisons never look into the buffer.
    struct Entry {
        quint64 head[2];
        std::size_t offset;
        int length;
        int index;
    };
    std::string keys;
    keys.reserve(std::size_t(names.size()) * 24);
    std::vector<Entry> entries;
    entries.reserve(std::size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const std::size_t offset = keys.size();
        const bool plain = appendPlainKey(names[i], keys);
        Entry e{{0, 0}, offset, plain ? int(keys.size() - offset) : -1, int(i)};
        for (int k = 0; plain && k < 16 && k < e.length; ++k)
            e.head[k / 8] |= quint64(quint8(keys[offset + std::size_t(k)])) << (56 - 8 * (k % 8));
        entries.push_back(e);
    }
    const char *data = keys.data();
    // Equal names keep the file's order: the index decides last.
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        int order = 0;
        if (a.length >= 0 && b.length >= 0) {
            if (a.head[0] != b.head[0])
                return a.head[0] < b.head[0];
            if (a.head[1] != b.head[1])
                return a.head[1] < b.head[1];
            const int common = std::min(a.length, b.length);
            if (common > 16)
                order = std::memcmp(data + a.offset + 16, data + b.offset + 16, std::size_t(common - 16));
            if (order == 0)
                order = a.length - b.length;
        } else {
            order = collator.compare(names[a.index], names[b.index]);
        }
        return order != 0 ? order < 0 : a.index < b.index;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const Entry &e : entries)
        sorted.append(std::move(names[e.index]));
    return sorted;
}

} // namespace karomat
