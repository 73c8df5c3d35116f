#pragma once
// modCRC: the standard CRC-32 (IEEE 802.3, as used by zip) of a file, as a signed value.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace modCRC {

extern std::array<int32_t, 256> CrcTable;
extern bool CrcTableReady;

// Fills CrcTable once per run.
void BuildCrcTable();

// Folds bytes into the register and returns the complement of the new register, so that
// FileCrc32 can hand the register from one chunk to the next by complementing it back.
int32_t UpdateCrc32(const QByteArray &bytes, int32_t crc);
int32_t UpdateCrc32(const unsigned char *bytes, qsizetype count, int32_t crc);

// CRC-32 of the whole file read in 4096-byte chunks, or -1 on any failure.
int32_t FileCrc32(const QString &path);

} // namespace modCRC
