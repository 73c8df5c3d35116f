// Any text as a stored design record, read under every cushion count.
#include "store/cp1252.h"
#include "store/designrecord.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString value = karomat::fromCp1252(QByteArrayView(data, qsizetype(size)));
    static const QLocale locales[2] = {QLocale(QLocale::German, QLocale::Germany), QLocale::c()};
    for (const QLocale &locale : locales)
        for (const char *cushions : {"eine Bande", "zwei Banden", "drei Banden", "vier Banden", "x"}) {
            const karomat::LoadedDesign d = karomat::parseDesignRecord(value, QString::fromLatin1(cushions), locale);
            for (const auto &line : d.lineFields)
                for (const auto &field : line)
                    if (field && !(*field > -2e6f && *field < 2e6f))
                        __builtin_trap();
            // Whatever was read must survive being written out again.
            karomat::PiecePlaces places{};
            for (int i = 0; i < 8; ++i)
                if (d.pieceFields[2 * i] && d.pieceFields[2 * i + 1])
                    places[i] = QPointF(*d.pieceFields[2 * i + 1], *d.pieceFields[2 * i]);
            const QString again = karomat::buildDesignRecord(places, {}, 0, locale);
            if (!again.startsWith(QLatin1Char('{')))
                __builtin_trap();
        }
    (void)karomat::redescribed(value, karomat::cleanDescription(value));
    return 0;
}
