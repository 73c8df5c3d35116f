// A club's design file that several members save: each member's save keeps the file the
// club's (its group and permissions), and saves made at the same moment by two processes or
// two users all end up in the file. The members are real unprivileged users: as root, the
// test runs them as two user numbers that share a group; without root, the cases that need
// two users are skipped.
#include "store/designfile.h"
#include "store/safefile.h"
#include "support/child.h"
#include "support/files.h"
#include "support/worked.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace modIniFile;
using karomat::test::WorkedRecord;

namespace {

const QString Zwei = QStringLiteral("zwei Banden");
const QString Record = WorkedRecord.left(WorkedRecord.indexOf(QLatin1Char('('))) + QStringLiteral("(Vereinsübung)");

constexpr gid_t Club = 60100;
struct Member {
    uid_t uid;
    QString name;
    bool inClub = true;
};
const Member A{60001, QStringLiteral("a")};
const Member B{60002, QStringLiteral("b")};
const Member Guest{60003, QStringLiteral("c"), false}; // may write the file, but not in the club

struct Stat {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
};
Stat statOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

bool setOwner(const QString &path, uid_t uid, gid_t gid, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), uid, gid) == 0 && ::chmod(name.constData(), mode) == 0;
}

// A member's process: that user, in the club's group, with a journal folder of their own
// (an in-place save needs one). As anyone but root, the test's own user stands for everyone.
std::function<bool()> becomeMember(const Member &member, const QString &states)
{
    return [member, states] {
        const QString state = states + QLatin1Char('/') + member.name;
        qputenv("XDG_STATE_HOME", QFile::encodeName(state));
        if (::geteuid() != 0)
            return true;
        const gid_t groups[] = {Club};
        return setgroups(member.inClub ? 1 : 0, groups) == 0 && setresgid(member.uid, member.uid, member.uid) == 0
               && setresuid(member.uid, member.uid, member.uid) == 0;
    };
}

// A child that waits for the parent's word before it starts, so that two of them save at the
// same time; it writes back how many of its saves were reported done and the first error.
struct Saver {
    pid_t pid = -1;
    int go = -1, result = -1;
};
Saver startSaver(const std::function<bool()> &prepare, const QString &file, const QString &prefix, int saves)
{
    int goPipe[2], resultPipe[2];
    if (::pipe(goPipe) != 0 || ::pipe(resultPipe) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(goPipe[1]);
        ::close(resultPipe[0]);
        if (!prepare())
            _exit(3);
        char word;
        if (::read(goPipe[0], &word, 1) != 1)
            _exit(4);
        int done = 0;
        QString firstError;
        for (int i = 0; i < saves; ++i) {
            const QString error = WriteIniValue(Zwei, prefix + QString::number(i), Record, file);
            if (error.isEmpty())
                ++done;
            else if (firstError.isEmpty())
                firstError = error;
        }
        const QByteArray out = (QString::number(done) + QLatin1Char(' ') + firstError).toUtf8();
        (void)!::write(resultPipe[1], out.constData(), size_t(out.size()));
        _exit(0);
    }
    ::close(goPipe[0]);
    ::close(resultPipe[1]);
    return {pid, goPipe[1], resultPipe[0]};
}

QString finish(Saver &saver)
{
    QByteArray out;
    char buf[512];
    for (ssize_t n; (n = ::read(saver.result, buf, sizeof buf)) > 0;)
        out.append(buf, n);
    ::close(saver.result);
    int status = 0;
    waitpid(saver.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<child failed>");
    return QString::fromUtf8(out);
}

} // namespace

class TestClubFile : public QObject {
    Q_OBJECT
    QTemporaryDir top;
    QString states;

private slots:
    void initTestCase()
    {
        // The members must reach the files below: the temporary folder is the test user's.
        QVERIFY(QFile::setPermissions(top.path(), QFileDevice::Permissions(0x7755)));
        states = top.filePath(QStringLiteral("states"));
        for (const Member &m : {A, B, Guest}) {
            const QString state = states + QLatin1Char('/') + m.name;
            QVERIFY(QDir().mkpath(state));
            QVERIFY(QFile::setPermissions(states, QFileDevice::Permissions(0x7755)));
            if (::geteuid() == 0)
                QVERIFY(setOwner(state, m.uid, m.uid, 0700));
        }
    }

    // Folder root:club 0775, the file A's with the club's group: after B's save the file still
    // has the club's group and its permissions, and A can list and save again.
    void memberSaveKeepsTheClubsFile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("guest"); // the second saver is no member: the file is saved in place
        QTest::newRow("0664, folder 0775") << 0664 << 0775 << false;
        QTest::newRow("0660, folder 0775") << 0660 << 0775 << false;
        QTest::newRow("0660, folder 2775 (setgid)") << 0660 << 02775 << false;
        QTest::newRow("0664, folder 0555 (saved in place)") << 0664 << 0555 << false;
        QTest::newRow("0666, folder 0777, saved by a guest") << 0666 << 0777 << true;
    }
    void memberSaveKeepsTheClubsFile()
    {
        QFETCH(int, mode);
        QFETCH(int, folderMode);
        QFETCH(bool, guest);
        if (::geteuid() != 0)
            QSKIP("two users in one group are made as root only");
        QTemporaryDir folderHolder(top.filePath(QStringLiteral("verein-XXXXXX")));
        const QString folder = folderHolder.path();
        const QString file = folder + QStringLiteral("/verein.ini");
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("A1"), Record, file), QString());
        QVERIFY(setOwner(file, A.uid, Club, mode_t(mode)));
        QVERIFY(setOwner(folder, 0, Club, mode_t(folderMode)));

        const QString saved = karomat::test::inChild(becomeMember(guest ? Guest : B, states), [&] {
            return WriteIniValue(Zwei, QStringLiteral("B1"), Record, file);
        });
        QCOMPARE(saved, QString());
        const Stat after = statOf(file);
        QCOMPARE(after.gid, Club);
        QCOMPARE(int(after.mode), mode);

        const QString again = karomat::test::inChild(becomeMember(A, states), [&] {
            const QString error = WriteIniValue(Zwei, QStringLiteral("A2"), Record, file);
            return error.isEmpty() ? ReadDesignNames(file, Zwei).names.join(QLatin1Char(',')) : error;
        });
        QCOMPARE(again, QStringLiteral("A1,B1,A2"));
        QVERIFY(setOwner(folder, 0, 0, 0700)); // so the temporary folder can go
    }

    // Two processes save 150 designs each into one file at the same moment: every save that
    // said it was done is in the file.
    void savesAtOnceAreAllKept_data()
    {
        QTest::addColumn<bool>("twoUsers");
        QTest::addColumn<bool>("inPlace"); // a folder the members may not write
        QTest::newRow("one user, beside the file") << false << false;
        QTest::newRow("one user, in place") << false << true;
        QTest::newRow("two members, beside the file") << true << false;
        QTest::newRow("two members, in place") << true << true;
    }
    void savesAtOnceAreAllKept()
    {
        QFETCH(bool, twoUsers);
        QFETCH(bool, inPlace);
        const bool root = ::geteuid() == 0;
        if (twoUsers && !root)
            QSKIP("two users in one group are made as root only");
        constexpr int Saves = 150;
        QTemporaryDir folderHolder(top.filePath(QStringLiteral("verein-XXXXXX")));
        const QString folder = folderHolder.path();
        const QString file = folder + QStringLiteral("/verein.ini");
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("start"), Record, file), QString());
        // As root every folder may be written: for the in-place cases both savers are members.
        const bool members = twoUsers || (inPlace && root);
        if (members) {
            QVERIFY(setOwner(file, A.uid, Club, 0664));
            QVERIFY(setOwner(folder, 0, Club, inPlace ? 0555 : 0775));
        } else if (inPlace) {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x5555)));
        }
        const auto first = members ? becomeMember(A, states) : becomeMember({::geteuid(), QStringLiteral("a")}, states);
        const auto second = members ? becomeMember(twoUsers ? B : A, states)
                                    : becomeMember({::geteuid(), QStringLiteral("b")}, states);
        Saver one = startSaver(first, file, QStringLiteral("a"), Saves);
        Saver two = startSaver(second, file, QStringLiteral("b"), Saves);
        QVERIFY(one.pid > 0 && two.pid > 0);
        QCOMPARE(::write(one.go, "g", 1), ssize_t(1));
        QCOMPARE(::write(two.go, "g", 1), ssize_t(1));
        ::close(one.go);
        ::close(two.go);
        const QString resultOne = finish(one), resultTwo = finish(two);
        if (members)
            QVERIFY(setOwner(folder, 0, 0, 0700));
        else
            QFile::setPermissions(folder, QFileDevice::Permissions(0x7700));

        QCOMPARE(resultOne, QString::number(Saves) + QLatin1Char(' '));
        QCOMPARE(resultTwo, QString::number(Saves) + QLatin1Char(' '));
        const QStringList names = ReadDesignNames(file, Zwei).names;
        int kept = 0;
        for (const QString &prefix : {QStringLiteral("a"), QStringLiteral("b")})
            for (int i = 0; i < Saves; ++i)
                kept += names.contains(prefix + QString::number(i)) ? 1 : 0;
        QCOMPARE(kept, 2 * Saves);
        QCOMPARE(names.size(), 2 * Saves + 1);
    }

    // While another process holds the file longer than the wait, a change says so and writes
    // nothing; reading goes on.
    void aHeldFileIsReported()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("verein.ini"));
        QCOMPARE(WriteIniValue(Zwei, QStringLiteral("start"), Record, file), QString());
        const QByteArray before = karomat::test::readFile(file);
        int up[2], down[2];
        QCOMPARE(::pipe(up), 0);
        QCOMPARE(::pipe(down), 0);
        const pid_t holder = fork();
        if (holder == 0) {
            const karomat::files::FileLock lock = karomat::files::lockFile(file, karomat::files::FileLock::Exclusive);
            (void)!::write(up[1], lock.held() ? "h" : "n", 1);
            char word;
            (void)!::read(down[0], &word, 1); // until the parent is done
            _exit(0);
        }
        char held = 0;
        QCOMPARE(::read(up[0], &held, 1), ssize_t(1));
        QCOMPARE(held, 'h');
        QString error;
        const karomat::files::FileLock waited =
            karomat::files::lockFile(file, karomat::files::FileLock::Exclusive, 50, &error);
        QVERIFY(!waited.held());
        QVERIFY2(error.contains(QStringLiteral("gerade von einem anderen Programm gespeichert")), qPrintable(error));
        QCOMPARE(ReadDesignNames(file, Zwei).names, QStringList{QStringLiteral("start")});
        QCOMPARE(karomat::test::readFile(file), before);
        QCOMPARE(::write(down[1], "x", 1), ssize_t(1));
        waitpid(holder, nullptr, 0);
        for (int fd : {up[0], up[1], down[0], down[1]})
            ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestClubFile)
#include "tst_clubfile.moc"
