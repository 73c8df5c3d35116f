#include "shell/crc32.h"

#include <QFile>
#include <bit>
#include <cstring>

namespace modCRC {

std::array<int32_t, 256> CrcTable{};
bool CrcTableReady = false;

namespace {
// Slicing-by-16 tables, derived once from CrcTable; row 0 is CrcTable itself.
constexpr int Slices = 16;
std::array<std::array<uint32_t, 256>, Slices> slices{};

uint32_t load32(const unsigned char *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}

void buildSlices()
{
    for (int i = 0; i < 256; ++i)
        slices[0][i] = static_cast<uint32_t>(CrcTable[i]);
    for (int k = 1; k < Slices; ++k)
        for (int i = 0; i < 256; ++i) {
            const uint32_t prev = slices[k - 1][i];
            slices[k][i] = (prev >> 8) ^ slices[0][prev & 0xFFu];
        }
}
} // namespace

void BuildCrcTable()
{
    if (CrcTableReady)
        return;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
        CrcTable[i] = static_cast<int32_t>(c);
    }
    buildSlices();
    CrcTableReady = true;
}

int32_t UpdateCrc32(const unsigned char *p, qsizetype n, int32_t crc)
{
    if (!CrcTableReady)
        BuildCrcTable();
    uint32_t r = static_cast<uint32_t>(crc);
    while (n >= 16) {
        const uint32_t a = load32(p) ^ r, b = load32(p + 4), c = load32(p + 8), d = load32(p + 12);
        r = slices[15][a & 0xFF] ^ slices[14][(a >> 8) & 0xFF] ^ slices[13][(a >> 16) & 0xFF] ^ slices[12][a >> 24]
            ^ slices[11][b & 0xFF] ^ slices[10][(b >> 8) & 0xFF] ^ slices[9][(b >> 16) & 0xFF] ^ slices[8][b >> 24]
            ^ slices[7][c & 0xFF] ^ slices[6][(c >> 8) & 0xFF] ^ slices[5][(c >> 16) & 0xFF] ^ slices[4][c >> 24]
            ^ slices[3][d & 0xFF] ^ slices[2][(d >> 8) & 0xFF] ^ slices[1][(d >> 16) & 0xFF] ^ slices[0][d >> 24];
        p += 16;
        n -= 16;
    }
    while (n-- > 0)
        r = slices[0][(*p++ ^ r) & 0xFFu] ^ (r >> 8);
    return static_cast<int32_t>(~r);
}

int32_t UpdateCrc32(const QByteArray &bytes, int32_t crc)
{
    return UpdateCrc32(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(), crc);
}

int32_t FileCrc32(const QString &path)
{
    constexpr qint64 chunkSize = 4096;
    QFile file(path);
    // Read-only, nothing locked: other programs may keep using the file meanwhile.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    const qint64 length = file.size();
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    int32_t reg = -1;
    qint64 position = 0;
    while (position < length) {
        qint64 chunk = chunkSize;
        if (position + chunkSize > length) {
            chunk = length - position;
            buffer.resize(chunk);
        }
        if (file.read(buffer.data(), chunk) != chunk)
            return -1;
        reg = ~UpdateCrc32(buffer, reg);
        position += chunk;
    }
    return ~reg;
}

} // namespace modCRC
