/*
 * Checks the CRC-32 code against fixed values and against zlib, using files written to a temporary
 * folder. Results are compared as signed 32-bit numbers, so a checksum with its top bit set comes
 * out negative. The slot ending in _data supplies the rows for the slot of the same name, and the
 * folder lives as long as the test object.
 */
#include "shell/crc32.h"

#include <QTemporaryDir>
#include <QTest>
#include <zlib.h>

using namespace modCRC;

class TestCrc32 : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString fileWith(const QByteArray &bytes)
    {
        // Counts on over all calls, so no row overwrites the file of an earlier one.
        static int n = 0;
        const QString path = dir.filePath(QStringLiteral("f%1").arg(n++));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    static QByteArray pattern(qsizetype size)
    {
        QByteArray b(size, Qt::Uninitialized);
        // i * 131 alone repeats every 256 bytes; i >> 7 adds 2 per 256, so byte 0 is 0 and byte
        // 256 is 2.
        for (qsizetype i = 0; i < size; ++i)
            b[i] = char((i * 131 + (i >> 7)) & 0xFF);
        return b;
    }

    // An independent reference: zlib's crc32 as a signed value.
    static int32_t reference(const QByteArray &b)
    {
        return int32_t(uint32_t(crc32(0, reinterpret_cast<const Bytef *>(b.constData()), uInt(b.size()))));
    }

private slots:
    void tableIsTheStandardOne()
    {
        BuildCrcTable();
        QVERIFY(CrcTableReady);
        QCOMPARE(CrcTable[0], 0);
        QCOMPARE(uint32_t(CrcTable[1]), 0x77073096u);
        QCOMPARE(uint32_t(CrcTable[255]), 0x2D02EF8Du);
    }

    void fileChecksum_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int32_t>("expected");
        QTest::newRow("empty file") << QByteArray() << 0;
        QTest::newRow("abc") << QByteArray("abc") << 891568578;
        QTest::newRow("check string, top bit set") << QByteArray("123456789") << int32_t(0xCBF43926u);
        for (qsizetype size : {4095, 4096, 4097, 8192, 3 * 4096 + 7, 100000}) {
            const QByteArray b = pattern(size);
            QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(size))) << b << reference(b);
        }
    }
    void fileChecksum()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int32_t, expected);
        QCOMPARE(FileCrc32(fileWith(bytes)), expected);
    }

    void failuresGiveMinusOne()
    {
        QCOMPARE(FileCrc32(dir.filePath(QStringLiteral("missing.exe"))), -1);
        QCOMPARE(FileCrc32(dir.path()), -1); // a folder is no file
        QCOMPARE(FileCrc32(QString()), -1);
    }

    void halvesHandOverTheRegister()
    {
        const QByteArray whole = pattern(10001);
        const int32_t oneCall = UpdateCrc32(whole, -1);
        // UpdateCrc32 returns the complement of its register, so ~ turns the first half's result
        // back into the register the second call goes on from.
        int32_t reg = ~UpdateCrc32(whole.left(4321), -1);
        reg = UpdateCrc32(whole.mid(4321), reg);
        QCOMPARE(reg, oneCall);
        QCOMPARE(oneCall, reference(whole));
        QCOMPARE(UpdateCrc32(QByteArray(), 12345), ~12345); // nothing folded in
    }
};

QTEST_GUILESS_MAIN(TestCrc32)
#include "tst_crc32.moc"
