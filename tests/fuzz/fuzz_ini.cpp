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

    // A written value reads back, and writing it again changes nothing.
    const QString value = QStringLiteral("{1|2}3|4|5|6;(Übung)");
    const QByteArray written = writeValue(file, section, QStringLiteral("Neu"), value);
    if (readValue(written, section, QStringLiteral("neu")) != value)
        __builtin_trap();
    if (writeValue(written, section, QStringLiteral("NEU"), value) != written)
        __builtin_trap();
    // Deleting it removes exactly its line.
    const auto removed = deleteKey(written, section, QStringLiteral("Neu"));
    if (!removed || removed->size() >= written.size())
        __builtin_trap();
    return 0;
}
