// FileCrc32 on a 64 MiB file against zlib's crc32 over the same bytes, read the same way.
#include "shell/crc32.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zlib.h>

namespace {
constexpr qint64 Size = 64 << 20;

const QString &bigFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.bin"));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        uint32_t x = 12345;
        for (int i = 0; i < 64; ++i) {
            for (char &c : chunk) {
                x = x * 1103515245u + 12345u;
                c = char(x >> 24);
            }
            f.write(chunk);
        }
        return p;
    }();
    return path;
}

void BM_FileCrc32(benchmark::State &state)
{
    const QString path = bigFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(modCRC::FileCrc32(path));
    state.SetBytesProcessed(state.iterations() * Size);
}

void BM_ZlibCrc32SameReads(benchmark::State &state)
{
    const QString path = bigFile();
    QByteArray buffer(4096, Qt::Uninitialized);
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        uLong crc = crc32(0, nullptr, 0);
        qint64 n;
        while ((n = f.read(buffer.data(), buffer.size())) > 0)
            crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer.constData()), uInt(n));
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(state.iterations() * Size);
}

void BM_UpdateCrc32InMemory(benchmark::State &state)
{
    const QByteArray bytes(Size / 16, 'k');
    for (auto _ : state)
        benchmark::DoNotOptimize(modCRC::UpdateCrc32(bytes, -1));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ZlibInMemory(benchmark::State &state)
{
    const QByteArray bytes(Size / 16, 'k');
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
} // namespace

BENCHMARK(BM_FileCrc32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCrc32SameReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateCrc32InMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
