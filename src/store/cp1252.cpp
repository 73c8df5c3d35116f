#include "store/cp1252.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace karomat {

QString fromCp1252(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

QByteArray toCp1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    QByteArray out = encoder.encode(text);
    // The codec writes SUB (0x1A) for what it cannot map; the file format wants "?". Each code
    // point gives one byte, so the output lines up with the input's code points.
    if (out.contains('\x1a')) {
        const QList<uint> points = text.toUcs4();
        if (points.size() == out.size()) {
            for (qsizetype i = 0; i < out.size(); ++i)
                if (out[i] == '\x1a' && points[i] != 0x1a)
                    out[i] = '?';
        }
    }
    return out;
}

} // namespace karomat
