// The design file under the faults a player's machine can have: a full disk or a file-size
// limit during a save, the program killed in the middle of one, and a design file that is no
// regular file at all.
#include "store/designfile.h"
#include "store/inifile.h"
#include "store/safefile.h"
#include "support/files.h"
#include "support/child.h"
#include "support/worked.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace modIniFile;
using karomat::test::readFile;
using karomat::test::writeFile;
using karomat::test::WorkedRecord;

namespace {
const QString Zwei = QStringLiteral("zwei Banden");


// A section of count designs, about 130 bytes each.
QByteArray designFile(int count)
{
    QByteArray out("[zwei Banden]\r\n");
    const QByteArray record = WorkedRecord.toLatin1();
    for (int i = 0; i < count; ++i)
        out += "d" + QByteArray::number(i) + "=" + record + "\r\n";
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

// Everything beside the design file: temporary copies are hidden.
QStringList leftovers(const QDir &dir)
{
    QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.removeOne(QStringLiteral("Karomat.ini"));
    return names;
}

void makeOld(const QString &path)
{
    const timespec old[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, AT_SYMLINK_NOFOLLOW), 0);
}

// The most memory the process has held so far.
long maxResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}
} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QTemporaryDir state;
    QString path;

private slots:
    void initTestCase()
    {
        // The journal of an in-place write lies in the user's own folder; "nobody" has none,
        // so one that anyone may make a private folder in.
        QVERIFY(QFile::setPermissions(state.path(), QFileDevice::Permissions(0x7777)));
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    }

    void init()
    {
        path = dir.filePath(QStringLiteral("Karomat.ini"));
        QDir d(dir.path());
        for (const QString &f : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            const QFileInfo entry(d.filePath(f));
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                d.remove(f);
        }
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

    // A file written piece by piece through a device (a PDF of many pages) replaces the old one
    // only when it is whole: given up halfway or past a file-size limit, the old file stays and
    // no copy is left.
    void streamedFileIsWholeOrNothing_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("committed") << "commit";
        QTest::newRow("given up") << "give up";
        QTest::newRow("over the file-size limit") << "limit";
    }
    void streamedFileIsWholeOrNothing()
    {
        QFETCH(QString, end);
        const QString file = dir.filePath(QStringLiteral("blaetter.pdf"));
        writeFile(file, "old");
        QByteArray page(4096, 'p');
        const QString result = underFileSizeLimit(end == QLatin1String("limit") ? rlim_t(100000) : RLIM_INFINITY, [&] {
            karomat::files::ReplacingFile out(file);
            QIODevice *device = out.device();
            if (!device)
                return QStringLiteral("<no device> ") + out.error();
            for (int i = 0; i < 256; ++i) // 1 MiB
                device->write(page);
            if (end == QLatin1String("give up"))
                return QStringLiteral("given up");
            const QString error = out.commit();
            return error.isEmpty() ? QStringLiteral("done") : error;
        });
        if (end == QLatin1String("commit")) {
            QCOMPARE(result, QStringLiteral("done"));
            QCOMPARE(readFile(file).size(), 256 * 4096);
        } else {
            QVERIFY2(result == QLatin1String("given up") || result.contains(QStringLiteral("größer, als erlaubt")),
                     qPrintable(result));
            QCOMPARE(readFile(file), QByteArray("old"));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("blaetter.pdf")});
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
        QCOMPARE(QDir(karomat::files::journalFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // Killed at any moment, a save leaves the old file or the new one, never a torn one; in a
    // folder that may not be written, once the next use of the file has put back what the
    // journal holds. Every round kills a child only after it reported a save through a pipe,
    // so each round is sure to make progress however busy the machine is. The kill then comes
    // at a random moment within the time one save took (measured in the first round), or, to
    // hit the short stretch where the file itself is written, as soon as its first piece is.
    void killDuringSaveKeepsAWholeFile_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<bool>("asWritten");
        QTest::addColumn<int>("designs");
        QTest::addColumn<int>("rounds");
        QTest::newRow("beside the file, 190 KiB") << false << false << 1500 << 150;
        QTest::newRow("in place, 1.3 MB, at any moment") << true << false << 11500 << 150;
        QTest::newRow("in place, 1.3 MB, as the file is written") << true << true << 11500 << 150;
    }
    void killDuringSaveKeepsAWholeFile()
    {
        QFETCH(bool, inPlace);
        QFETCH(bool, asWritten);
        QFETCH(int, designs);
        QFETCH(int, rounds);
        // The sanitizer pass looks for memory faults on these paths, not for rare tears: fewer
        // rounds keep it within its time there.
        if (const int fewer = qEnvironmentVariableIntValue("KAROMAT_KILL_ROUNDS"); fewer > 0)
            rounds = std::min(rounds, fewer);
        // In memory where there is a file system there: a kill tears a file in the page cache
        // just the same, and no sync waits for a disk, so the rounds are many and quick.
        const QString memory = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                  : QDir::tempPath();
        QTemporaryDir shared(memory + QStringLiteral("/karomat-XXXXXX"));
        QTemporaryDir journalHome(memory + QStringLiteral("/karomat-state-XXXXXX"));
        QVERIFY(shared.isValid() && journalHome.isValid());
        QVERIFY(QFile::setPermissions(journalHome.path(), QFileDevice::Permissions(0x7777)));
        qputenv("XDG_STATE_HOME", QFile::encodeName(journalHome.path()));
        const auto restoreState = qScopeGuard([this] { qputenv("XDG_STATE_HOME", QFile::encodeName(state.path())); });
        const QString file = shared.filePath(QStringLiteral("Karomat.ini"));
        // The counter comes first and its length changes with every save, so the whole file
        // moves: a save cut off anywhere leaves bytes that belong to neither file.
        const QByteArray designsAfter = designFile(designs).mid(int(qstrlen("[zwei Banden]\r\n")));
        const auto counter = [](int n) { return QString::number(n) + QLatin1Char('|') + QString(n % 61, QLatin1Char('x')); };
        const auto withCounter = [&](int n) { return "[zwei Banden]\r\nk=" + counter(n).toLatin1() + "\r\n" + designsAfter; };
        writeFile(file, withCounter(0));
        const bool asNobody = inPlace && geteuid() == 0;
        if (inPlace) {
            QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions(0x6666)));
            QVERIFY(QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x5555)));
        }
        // The journal folder is there before the child, owned by whoever saves.
        const QString journals = karomat::files::journalFolder();
        QVERIFY(QDir().mkpath(journals));
        for (const QString &d : {QFileInfo(journals).absolutePath(), journals}) {
            QCOMPARE(::chmod(QFile::encodeName(d).constData(), 0700), 0);
            if (asNobody)
                QCOMPARE(::chown(QFile::encodeName(d).constData(), karomat::test::Nobody, karomat::test::Nobody), 0);
        }
        const int watch = inotify_init1(IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(file).constData(), IN_MODIFY) >= 0);

        int last = 0, torn = 0, copiesSeen = 0;
        qint64 saveMicroseconds = 0;
        for (int round = 0; round < rounds; ++round) {
            int fds[2];
            QCOMPARE(::pipe(fds), 0);
            const pid_t pid = fork();
            if (pid == 0) {
                ::close(fds[0]);
                // Permissions hold for "nobody" only: as root the folder could be written.
                if (asNobody
                    && !(setgroups(0, nullptr) == 0
                         && setresgid(karomat::test::Nobody, karomat::test::Nobody, karomat::test::Nobody) == 0
                         && setresuid(karomat::test::Nobody, karomat::test::Nobody, karomat::test::Nobody) == 0))
                    _exit(3);
                for (int n = last + 1;; ++n) {
                    if (!WriteIniValue(Zwei, QStringLiteral("k"), counter(n), file).isEmpty())
                        _exit(1);
                    if (::write(fds[1], &n, sizeof n) != sizeof n)
                        _exit(2);
                }
            }
            ::close(fds[1]);
            int reported = 0;
            bool started = ::read(fds[0], &reported, sizeof reported) == sizeof reported;
            if (started && round == 0) {
                // How long one save takes here and now, to spread the kills over one.
                QElapsedTimer clock;
                clock.start();
                started = ::read(fds[0], &reported, sizeof reported) == sizeof reported;
                saveMicroseconds = std::max<qint64>(clock.nsecsElapsed() / 1000, 1000);
            } else if (started && asWritten) {
                // Events from the first save may still be queued: the next is a later save's.
                alignas(inotify_event) char events[4096];
                for (int pending = 0; ioctl(watch, FIONREAD, &pending) == 0 && pending > 0;)
                    if (::read(watch, events, sizeof events) <= 0)
                        break;
                started = ::read(watch, events, sizeof events) > 0;
                QThread::usleep(QRandomGenerator::global()->bounded(0, 300));
            } else if (started) {
                QThread::usleep(QRandomGenerator::global()->bounded(qint64(0), saveMicroseconds * 6 / 5));
            }
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            for (int n; ::read(fds[0], &n, sizeof n) == sizeof n;)
                reported = n;
            ::close(fds[0]);
            QVERIFY2(started, "the child ended before its first save");
            copiesSeen = std::max(copiesSeen, int(leftovers(QFileInfo(file).dir()).size()));

            // As the program finds it the next time, run by the same user (whose journal it is):
            // every use first puts back a cut-off save.
            const QString value = asNobody ? karomat::test::asUnprivileged([&] {
                return FileExists(file) ? ReadIniValue(Zwei, QStringLiteral("k"), file) : QStringLiteral("<missing>");
            })
                                           : ReadIniValue(Zwei, QStringLiteral("k"), file);
            const QByteArray now = readFile(file);
            bool ok = false;
            const int n = value.section(QLatin1Char('|'), 0, 0).toInt(&ok);
            // Each reported save is on the disk; the one under way may be, too.
            if (!ok || now != withCounter(n) || n < reported || n > reported + 1) {
                if (torn++ == 0)
                    qWarning("round %d: %lld bytes, counter %d after save %d was reported", round,
                             qlonglong(now.size()), n, reported);
                continue;
            }
            last = n;
        }
        ::close(watch);
        QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7700));
        qInfo("%d kills, %d whole, %d torn or lost; %d saves completed (one took %lld ms), up to %d temporary "
              "copies left",
              rounds, rounds - torn, torn, last, saveMicroseconds / 1000, copiesSeen);
        QCOMPARE(torn, 0);
        QVERIFY(last >= rounds);
        QCOMPARE(QDir(journals).entryList(QDir::Files | QDir::Hidden), QStringList{});
        if (inPlace)
            QCOMPARE(leftovers(QDir(shared.path())), QStringList{});
    }

    // What a killed save left is cleared once it is old; a player's own copies, links, folders
    // and young copies are not touched.
    void staleCopiesAreRemoved()
    {
        writeFile(path, "[x]\r\n");
        const QString ours = QStringLiteral(".Karomat.ini.karomat-tmp-");
        const QStringList gone = {ours + QStringLiteral("aB3dE6"), ours + QStringLiteral("Q1w2E3")};
        const QStringList kept = {QStringLiteral("Karomat.ini.backup"), QStringLiteral("Karomat.ini.sicher"),
                                  QStringLiteral("Karomat.ini.alt123"), QStringLiteral("Karomat.ini.2024ab"),
                                  QStringLiteral("Karomat.ini.aBcDeF"), QStringLiteral("Karomat.ini.bak"),
                                  ours + QStringLiteral("young1"), QStringLiteral("Karomat.ini.karomat-tmp-ABCDEF"),
                                  QStringLiteral(".Other.ini.karomat-tmp-ABCDEF"), ours + QStringLiteral("ABCDEFG"),
                                  ours + QStringLiteral("A-CDEF"), QStringLiteral(".Karomat.iniXkaromat-tmp-ABCDEF")};
        for (const QString &n : gone + kept) {
            writeFile(dir.filePath(n), "copy");
            if (n != ours + QStringLiteral("young1"))
                makeOld(dir.filePath(n));
        }
        // Our names, but no regular files: a folder, a link to a player's copy, a FIFO.
        const QStringList others = {ours + QStringLiteral("FOLDER"), ours + QStringLiteral("LiNkXx"),
                                    ours + QStringLiteral("PiPeXx")};
        QVERIFY(QDir(dir.path()).mkdir(others[0]));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("Karomat.ini.backup")), dir.filePath(others[1])));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(others[2])).constData(), 0600), 0);
        for (const QString &n : others)
            makeOld(dir.filePath(n));

        QCOMPARE(RemoveStaleCopies(path, 300), 2);
        QStringList expected = kept + others;
        QStringList present = leftovers(QDir(dir.path()));
        expected.sort();
        present.sort();
        QCOMPARE(present, expected);
        QCOMPARE(readFile(path), QByteArray("[x]\r\n"));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("Karomat.ini.backup"))), QByteArray("copy"));
    }

    // A design file reached through a link is saved beside the file the link leads to: the
    // copies are cleared there.
    void staleCopiesBesideTheLinkedFile()
    {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("club")));
        const QString target = dir.filePath(QStringLiteral("club/Verein.ini"));
        writeFile(target, "[x]\r\n");
        QVERIFY(QFile::link(target, path));
        const QString theirs = dir.filePath(QStringLiteral("club/.Verein.ini.karomat-tmp-aB3dE6"));
        const QString besideLink = dir.filePath(QStringLiteral(".Karomat.ini.karomat-tmp-aB3dE6"));
        for (const QString &n : {theirs, besideLink}) {
            writeFile(n, "copy");
            makeOld(n);
        }
        QCOMPARE(RemoveStaleCopies(path, 300), 1);
        QVERIFY(!QFile::exists(theirs));
        QVERIFY(QFile::exists(besideLink));
        QVERIFY(QFileInfo(path).isSymLink());
    }

    // A design file that is no regular file, or one far too large: every operation returns at
    // once, reads nothing, writes nothing, and the path stays what it was.
    void noRegularFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "/dev/zero";
        QTest::newRow("link to /dev/full") << "/dev/full";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link in a circle") << "loop";
        QTest::newRow("link to nowhere") << "dangling";
        QTest::newRow("larger than 256 MiB") << "huge";
    }
    void noRegularFileIsLeftAlone()
    {
        QFETCH(QString, kind);
        const QByteArray name = QFile::encodeName(path);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind.startsWith(QLatin1Char('/'))) {
            QVERIFY(QFile::link(kind, path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Karomat.ini")));
        } else if (kind == QLatin1String("loop")) {
            QVERIFY(QFile::link(QStringLiteral("Karomat.ini"), path));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(QStringLiteral("nowhere.ini"), path));
        } else if (kind == QLatin1String("huge")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(karomat::files::MaxDesignFileBytes + 1)); // sparse: no disk space taken
        }
        const mode_t mode = modeOf(path);
        const QString link = QFileInfo(path).symLinkTarget();
        const qint64 size = QFileInfo(path).size();

        const long residentBefore = maxResidentKiB();
        QVERIFY(!ReadDesignNames(path, Zwei).fileFound);
        QVERIFY(!FileExists(path));
        QCOMPARE(ReadIniValue(Zwei, QStringLiteral("a"), path), QString());
        QCOMPARE(ContainsIniKeys({{Zwei, QStringLiteral("a"), QStringLiteral("1")}}, path), QList<bool>{false});
        const QString written = WriteIniValue(Zwei, QStringLiteral("a"), QStringLiteral("1"), path);
        const QString many = WriteIniValues({{Zwei, QStringLiteral("a"), QStringLiteral("1")}}, path);
        const QString deleted = DeleteIniKey(Zwei, QStringLiteral("a"), path);
        for (const QString &error : {written, many, deleted}) {
            QVERIFY2(!error.isEmpty() && error.front().isDigit() && !error.startsWith(QLatin1String("0 ")),
                     qPrintable(error));
            QVERIFY2(error.contains(QLatin1String("Karomat.ini")) || error.contains(kind), qPrintable(error));
        }
        qInfo("%s", qPrintable(written));
        // Nothing of it was taken into memory, not even up to the limit.
        QVERIFY(maxResidentKiB() - residentBefore < 64 * 1024);
        QCOMPARE(RemoveStaleCopies(path, 0), 0);
        QCOMPARE(modeOf(path), mode);
        QCOMPARE(QFileInfo(path).symLinkTarget(), link);
        QCOMPARE(QFileInfo(path).size(), size);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("nowhere.ini"))));
        QCOMPARE(leftovers(QDir(dir.path())), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
