// The design file under the faults a player's machine can have: a full disk or a file-size
// limit during a save, and the program killed in the middle of one.
#include "store/designfile.h"
#include "store/inifile.h"
#include "support/files.h"
#include "support/child.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace modIniFile;
using karomat::test::readFile;
using karomat::test::writeFile;

namespace {
const QString Zwei = QStringLiteral("zwei Banden");


// A section of count designs, about 130 bytes each.
QByteArray designFile(int count)
{
    QByteArray out("[zwei Banden]\r\n");
    for (int i = 0; i < count; ++i)
        out += "d" + QByteArray::number(i)
               + "={400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}158|408|302|300;302|300|42|120;"
                 "42|120|237|187;(Test)\r\n";
    return out;
}

// Runs job in a child process whose files may not grow beyond limit bytes.
QString underFileSizeLimit(rlim_t limit, const std::function<QString()> &job)
{
    return karomat::test::inChild(
        [limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{limit, limit};
            return setrlimit(RLIMIT_FSIZE, &rl) == 0;
        },
        job);
}

QStringList leftovers(const QDir &dir)
{
    return dir.entryList({QStringLiteral("Karomat.ini.*")}, QDir::Files | QDir::Hidden);
}
} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;

private slots:
    void init()
    {
        path = dir.filePath(QStringLiteral("Karomat.ini"));
        QDir d(dir.path());
        for (const QString &f : d.entryList(QDir::Files | QDir::Hidden))
            d.remove(f);
    }

    // Buffered writes up to 16 KiB used to report success, after which the short copy was
    // renamed over the design file.
    void fullDiskLeavesTheFile_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<int>("designs");
        QTest::addColumn<int>("limit");
        QTest::newRow("write, 5 KiB file") << false << 40 << 4096;
        QTest::newRow("delete, 5 KiB file") << true << 40 << 4096;
        QTest::newRow("write, 24 KiB file") << false << 190 << 20000;
        QTest::newRow("delete, 24 KiB file") << true << 190 << 20000;
        QTest::newRow("write, limit at a buffer's edge") << false << 80 << 8192;
    }
    void fullDiskLeavesTheFile()
    {
        QFETCH(bool, deleting);
        QFETCH(int, designs);
        QFETCH(int, limit);
        const QByteArray before = designFile(designs);
        QVERIFY(before.size() > limit);
        writeFile(path, before);
        const QString error = underFileSizeLimit(rlim_t(limit), [&] {
            return deleting ? DeleteIniKey(Zwei, QStringLiteral("d3"), path)
                            : WriteIniValue(Zwei, QStringLiteral("neu"), QStringLiteral("{1|2}(x)"), path);
        });
        QVERIFY2(!error.isEmpty(), "a save that did not fit reported success");
        qInfo("%s", qPrintable(error));
        QVERIFY2(!error.startsWith(QStringLiteral("0 ")) && !error.contains(QStringLiteral("Unknown")),
                 qPrintable(error));
        QCOMPARE(readFile(path), before);
        QCOMPARE(leftovers(QDir(dir.path())), QStringList{});
    }

    // A folder the player may not write, with a design file they may: the file is written in
    // place; when that does not fit, it is put back as it was.
    void fileInAReadOnlyFolderIsWrittenInPlace_data()
    {
        QTest::addColumn<rlim_t>("limit");
        QTest::addColumn<bool>("fits");
        QTest::newRow("fits") << rlim_t(RLIM_INFINITY) << true;
        QTest::newRow("over the file-size limit") << rlim_t(6000) << false;
    }
    void fileInAReadOnlyFolderIsWrittenInPlace()
    {
        QFETCH(rlim_t, limit);
        QFETCH(bool, fits);
        QTemporaryDir shared;
        const QString file = shared.filePath(QStringLiteral("Karomat.ini"));
        const QByteArray before = designFile(40); // about 5 KiB
        writeFile(file, before);
        QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions(0x6666)));
        QVERIFY(QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x5555)));
        const QString error = karomat::test::asUnprivileged([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{limit, limit};
            setrlimit(RLIMIT_FSIZE, &rl);
            return WriteIniValue(Zwei, QStringLiteral("neu"), QString(2000, QLatin1Char('x')), file);
        });
        QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7700));
        if (fits) {
            QCOMPARE(error, QString());
            QCOMPARE(readFile(file), before + "neu=" + QByteArray(2000, 'x') + "\r\n");
        } else {
            QVERIFY(!error.isEmpty() && !error.startsWith(QLatin1Char('<')));
            QCOMPARE(readFile(file), before);
        }
        QCOMPARE(QDir(shared.path()).entryList(QDir::Files), QStringList{QStringLiteral("Karomat.ini")});
    }

    // Killed at any moment, a save leaves the old file or the new one, never a torn one.
    void killDuringSaveKeepsAWholeFile()
    {
        const QByteArray base = designFile(1500); // about 190 KiB, so a save takes a while
        const auto withCounter = [&](int n) { return base + "k=" + QByteArray::number(n) + "\r\n"; };
        writeFile(path, withCounter(0));
        QElapsedTimer clock;
        clock.start();
        int kills = 0, lastSeen = 0, leftoversSeen = 0;
        while (clock.elapsed() < 3000 && kills < 300) {
            const pid_t pid = fork();
            if (pid == 0) {
                for (int n = lastSeen + 1;; ++n)
                    WriteIniValue(Zwei, QStringLiteral("k"), QString::number(n), path);
            }
            QThread::usleep(QRandomGenerator::global()->bounded(2000, 40000));
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            ++kills;
            const QByteArray now = readFile(path);
            bool ok = false;
            const int n = ReadIniValue(Zwei, QStringLiteral("k"), path).toInt(&ok);
            QVERIFY2(ok && now == withCounter(n), qPrintable(QStringLiteral("torn after kill %1").arg(kills)));
            QVERIFY(n >= lastSeen);
            lastSeen = n;
            leftoversSeen = std::max(leftoversSeen, int(leftovers(QDir(dir.path())).size()));
        }
        QVERIFY(lastSeen > 0); // the saves did get through between the kills
        qInfo("%d kills, %d saves completed, up to %d temporary copies left", kills, lastSeen, leftoversSeen);
    }

    // What a killed save left is cleared once it is old; nothing else is touched.
    void staleCopiesAreRemoved()
    {
        writeFile(path, "[x]\r\n");
        const QStringList names = {QStringLiteral("Karomat.ini.aBcDeF"), QStringLiteral("Karomat.ini.Q1w2E3"),
                                   QStringLiteral("Karomat.ini.young1"), QStringLiteral("Karomat.ini.bak"),
                                   QStringLiteral("Karomat.ini.ABCDEFG"), QStringLiteral("Other.ini.ABCDEF"),
                                   QStringLiteral("Karomat.ini.A-CDEF"), QStringLiteral("Karomat.iniXABCDEF")};
        const QDateTime old = QDateTime::currentDateTime().addSecs(-600);
        for (const QString &n : names) {
            QFile f(dir.filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("copy");
            f.flush(); // before the time is set, or closing would set it anew
            if (n != QStringLiteral("Karomat.ini.young1"))
                QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Karomat.ini.FOLDER")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("Karomat.ini.bak")), dir.filePath(QStringLiteral("Karomat.ini.LiNkXx"))));

        QCOMPARE(RemoveStaleCopies(path, 300), 2);
        QStringList expected = names.mid(2);
        expected << QStringLiteral("Karomat.ini") << QStringLiteral("Karomat.ini.FOLDER") << QStringLiteral("Karomat.ini.LiNkXx");
        QStringList present = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        expected.sort();
        present.sort();
        QCOMPARE(present, expected);
        QCOMPARE(readFile(path), QByteArray("[x]\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
