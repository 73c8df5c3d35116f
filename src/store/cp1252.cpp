#include "store/cp1252.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>

namespace karomat {

namespace {

// Each byte of the code page stands for one character by itself, so the codec's answer for
// every single byte is the whole codec: asked once, it decodes any text by table, with no
// codec to set up for each of a big file's hundred thousand names.
const std::array<char16_t, 256> &decodingTable()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        QStringDecoder decoder("windows-1252", QStringDecoder::Flag::Stateless);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString c = decoder.decode(QByteArrayView(&byte, 1));
            t[b] = c.size() == 1 ? c.front().unicode() : char16_t(QChar::ReplacementCharacter);
        }
        return t;
    }();
    return table;
}

} // namespace

bool inCp1252(QChar c)
{
    // Only what a byte decodes to can come back from the file, and of that only what the codec
    // also encodes to that byte.
    static const QList<char16_t> kept = [] {
        QList<char16_t> chars;
        QStringEncoder encoder("windows-1252", QStringEncoder::Flag::Stateless);
        for (const char16_t decoded : decodingTable()) {
            const QString one(QChar{decoded});
            const QByteArray byte = encoder.encode(one);
            if (byte.size() == 1 && fromCp1252(byte) == one)
                chars.append(decoded);
        }
        std::sort(chars.begin(), chars.end());
        return chars;
    }();
    return std::binary_search(kept.begin(), kept.end(), c.unicode());
}

QString fromCp1252(QByteArrayView bytes)
{
    const std::array<char16_t, 256> &table = decodingTable();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes)
        *out++ = table[uchar(c)];
    return text;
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
