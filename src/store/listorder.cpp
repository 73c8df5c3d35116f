#include "store/listorder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace karomat {

namespace {

// For a name of letters a to z (either case), umlauts, ß and digits, the German collation
// without regard to case can be written as bytes: first each letter's base (ä as a, ß as ss,
// digits before letters), then after a separator the accents in the order of the letters (a
// plain letter before an umlaut, "ss" before ß), as the collator weighs them. Such names are compared that way,
// any other pair by the collator. Most names of a club are of that kind, so a big list is
// sorted with few collator calls, in exactly the collator's order.
QByteArray plainKey(const QString &name)
{
    // Names are short: a longer one goes to the collator.
    constexpr qsizetype Longest = 64;
    if (name.size() > Longest)
        return QByteArray();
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
            return QByteArray();
        base[b++] = letter;
        accents[a++] = '\x02';
        if (umlaut)
            accents[a++] = '\x03';
    }
    QByteArray key(b + 1 + a, Qt::Uninitialized);
    std::memcpy(key.data(), base, std::size_t(b));
    key[b] = '\x01';
    std::memcpy(key.data() + b + 1, accents, std::size_t(a));
    return key;
}

} // namespace

QStringList inListOrder(QStringList names)
{
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QByteArray> keys;
    keys.reserve(std::size_t(names.size()));
    for (const QString &name : names)
        keys.push_back(plainKey(name));
    std::vector<qsizetype> order(std::size_t(names.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const QByteArray &ka = keys[std::size_t(a)], &kb = keys[std::size_t(b)];
        if (!ka.isNull() && !kb.isNull())
            return ka < kb;
        return collator.compare(names[a], names[b]) < 0;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype i : order)
        sorted.append(std::move(names[i]));
    return sorted;
}

} // namespace karomat
