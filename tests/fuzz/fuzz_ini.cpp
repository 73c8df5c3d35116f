// Any bytes as a design file: reading, writing, deleting and listing must hold their rules.
#include "store/inifile.h"

#include <cstdint>

using namespace karomat::ini;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString section = QStringLiteral("zwei Banden");
    (void)listKeys(file, QStringLiteral("[zwei Banden]"));
    (void)readValue(file, section, QStringLiteral("Test1"));

    // A written value reads back, writing it again changes nothing, and the file keeps its
    // encoding.
    const QString value = QStringLiteral("{1|2}3|4|5|6;(Übung)");
    if (!refusal(section, QStringLiteral("Neu"), value).isEmpty())
        __builtin_trap();
    const QByteArray written = writeValue(file, section, QStringLiteral("Neu"), value);
    if (readValue(written, section, QStringLiteral("neu")) != value)
        __builtin_trap();
    if (writeValue(written, section, QStringLiteral("NEU"), value) != written)
        __builtin_trap();
    if (detectEncoding(written) != detectEncoding(file))
        __builtin_trap();
    // Deleting it removes its line from every copy of the section. (Taking lines away can turn
    // a file into valid UTF-8, which is then read as such and may match other lines.)
    const auto removed = deleteKey(written, section, QStringLiteral("Neu"));
    if (!removed || removed->size() >= written.size())
        __builtin_trap();
    if (detectEncoding(*removed) == detectEncoding(written) && readValue(*removed, section, QStringLiteral("Neu")))
        __builtin_trap();

    // Many writes in one pass give the same file as one write after the other.
    const QList<Entry> entries = {{section, QStringLiteral("Neu"), value},
                                  {QStringLiteral("eine Bande"), QStringLiteral("b"), QStringLiteral("1")},
                                  {section, QStringLiteral("test1"), QStringLiteral("2")},
                                  {QStringLiteral("eine Bande"), QStringLiteral("B"), QStringLiteral("3")}};
    // Also when a write changes the file's encoding: "Ã¼" in Windows-1252 is UTF-8 for "ü", and
    // a replaced value can take away the bytes that decided the encoding.
    const QString lookalike = QStringLiteral("\u00C3\u00BC");
    const QList<Entry> switching = {{section, QStringLiteral("Test1"), QStringLiteral("1")},
                                    {section, QStringLiteral("Neu"), lookalike},
                                    {lookalike, QStringLiteral("\u00F6"), QStringLiteral("\u00DF")},
                                    {section, QStringLiteral("neu"), QStringLiteral("2")},
                                    {section, QStringLiteral("\u00F6"), lookalike}};
    for (const QList<Entry> &batch : {entries, switching}) {
        QByteArray oneByOne = file;
        for (const Entry &e : batch)
            oneByOne = writeValue(oneByOne, e.section, e.key, e.value);
        if (writeValues(file, batch) != oneByOne)
            __builtin_trap();
    }
    return 0;
}
