#include "shell/crc32.h"

#include <QFile>
#include <bit>
#include <cstring>

namespace modCRC {

std::array<int32_t, 256> CrcTable{};
bool CrcTableReady = false;

namespace {
// Slicing-by-8 tables, derived once from CrcTable; row 0 is CrcTable itself.
std::array<std::array<uint32_t, 256>, 8> slices{};

void buildSlices()
{
    for (int i = 0; i < 256; ++i)
        slices[0][i] = static_cast<uint32_t>(CrcTable[i]);
    for (int k = 1; k < 8; ++k)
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
    while (n >= 8) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        if constexpr (std::endian::native == std::endian::big) {
            lo = __builtin_bswap32(lo);
            hi = __builtin_bswap32(hi);
        }
        lo ^= r;
        r = slices[7][lo & 0xFF] ^ slices[6][(lo >> 8) & 0xFF] ^ slices[5][(lo >> 16) & 0xFF]
            ^ slices[4][lo >> 24] ^ slices[3][hi & 0xFF] ^ slices[2][(hi >> 8) & 0xFF]
            ^ slices[1][(hi >> 16) & 0xFF] ^ slices[0][hi >> 24];
        p += 8;
        n -= 8;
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
