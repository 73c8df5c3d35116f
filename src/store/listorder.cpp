#include "store/listorder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

namespace karomat {

namespace {

// For a name of ASCII letters and digits only, the German collation without regard to case is
// the plain order of its lower-case bytes (digits before letters, shorter first); such names
// are compared that way, any other pair by the collator. Most names are of that kind, so a big
// list is sorted with few collator calls, in exactly the collator's order.
QByteArray plainKey(const QString &name)
{
    QByteArray key(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= u'0' && c <= u'9')
            key[i] = char(c);
        else if (c >= u'a' && c <= u'z')
            key[i] = char(c);
        else if (c >= u'A' && c <= u'Z')
            key[i] = char(c - u'A' + u'a');
        else
            return QByteArray();
    }
    return key.isEmpty() ? QByteArray("") : key; // "" for the empty name: plain too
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
