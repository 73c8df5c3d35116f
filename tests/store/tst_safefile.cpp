// Reading only what is a regular file of a sensible size, replacing a file whole through its
// links, and the journal that puts back a file whose in-place write was cut off.
#include "store/designfile.h"
#include "store/safefile.h"
#include "support/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using namespace karomat::files;
using karomat::test::readFile;
using karomat::test::writeFile;

namespace {

// The digest is the raw 32 bytes, not hex text, because firstJournalFor() splices it straight into
// a binary layout.
QByteArray sha256(const QByteArray &b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256); }

// A journal as its layout is documented, written here on its own so that the layout stays
// what journals left by an earlier run of the program hold.
QByteArray journalFor(const QByteArray &canonical, const QByteArray &old, const QByteArray &contents)
{
    // The fixed header is 28 bytes: 8 for the marker, 4 for the path length and 8 each for the two
    // content lengths. The path, the old bytes and the new bytes follow without separators, so the
    // three lengths alone tell where one ends and the next begins.
    QByteArray out("KRMJRNL2");
    char n[8];
    qToLittleEndian<quint32>(quint32(canonical.size()), n);
    out.append(n, 4);
    qToLittleEndian<quint64>(quint64(old.size()), n);
    out.append(n, 8);
    qToLittleEndian<quint64>(quint64(contents.size()), n);
    out.append(n, 8);
    out += canonical + old + contents;
    // The checksum covers everything before it, marker and lengths included, so it has to be taken
    // before its own four bytes are appended. That is how one flipped bit anywhere in the journal
    // can be noticed.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(out.constData()), uInt(out.size())));
    qToLittleEndian<quint32>(crc, n);
    // Four bytes only: the upper half of n still holds part of the 64-bit length written before.
    return out + QByteArray(n, 4);
}

// The first layout, with only a hash of the new bytes, as an older Karomat left it.
QByteArray firstJournalFor(const QByteArray &canonical, const QByteArray &old, const QByteArray &contents)
{
    // The header has the same 28 bytes as the second layout and still records the length of the
    // new contents, though the contents themselves are not stored. A reader can therefore
    // recognise a finished write by length and hash, but cannot compare a half-written file byte
    // by byte.
    QByteArray out("KRMJRNL1");
    char n[8];
    qToLittleEndian<quint32>(quint32(canonical.size()), n);
    out.append(n, 4);
    qToLittleEndian<quint64>(quint64(old.size()), n);
    out.append(n, 8);
    qToLittleEndian<quint64>(quint64(contents.size()), n);
    out.append(n, 8);
    // Two digests with different jobs: the first identifies the new contents, the one at the end
    // covers the whole journal up to that point, in the place where the second layout has its CRC.
    out += sha256(contents) + canonical + old;
    return out + sha256(out);
}

// Uses lstat so that a link reports its own type and not that of its target. A path that does not
// exist gives 0, which lets a caller compare before and after even when there is nothing there.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// Gives an empty string for anything that is not a link, so comparing it before and after a call
// also shows that no link has appeared.
QString linkOf(const QString &path) { return QFileInfo(path).symLinkTarget(); }

} // namespace

// Qt Test calls init() before every test function and again before each of its data rows, so every
// row starts with an empty folder and no journals. A slot ending in _data supplies the rows that
// the slot of the same name fetches.
class TestSafeFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Kept apart from dir, because init() empties dir completely and the tests check which files
    // are left in it.
    QTemporaryDir state;
    QString path;

private slots:
    // Has to happen before the first call of journalFolder(), so that the tests work on journals
    // below a temporary folder and not on those of the person running them.
    void initTestCase() { qputenv("XDG_STATE_HOME", QFile::encodeName(state.path())); }

    void init()
    {
        path = dir.filePath(QStringLiteral("Karomat.ini"));
        QDir d(dir.path());
        // Hidden and System are needed to see dot files, FIFOs and links to nowhere. One left over
        // from the previous row would make the next mkfifo() or link() fail. isDir() follows
        // links, hence the extra isSymLink(): a link to a folder is unlinked, and its target is
        // not emptied through it.
        for (const QString &f : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            QFileInfo(d.filePath(f)).isDir() && !QFileInfo(d.filePath(f)).isSymLink()
                ? (void)QDir(d.filePath(f)).removeRecursively()
                : (void)d.remove(f);
        // Only the journal folder goes; its parent, the state folder, stays. A test that changes
        // the parent has to tidy it up itself.
        QDir(journalFolder()).removeRecursively();
    }

    // Whatever the path is, reading returns at once and holds at most the limit.
    void readsOnlyRegularFiles_data()
    {
        // The kind says what readsOnlyRegularFiles() builds at the path before reading. A kind
        // starting with a slash is itself the path to read, and nothing is built.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text"); // part of the German error
        // The limit is inclusive: this file has exactly the 100 bytes allowed, while the "larger
        // than the limit" row has 101 and is refused.
        QTest::newRow("regular file") << "file" << int(ReadResult::Ok) << "";
        QTest::newRow("link to a regular file") << "link" << int(ReadResult::Ok) << "";
        QTest::newRow("missing") << "missing" << int(ReadResult::Missing) << "gibt es nicht";
        QTest::newRow("FIFO") << "fifo" << int(ReadResult::NotRegular) << "keine gewöhnliche Datei";
        QTest::newRow("link to a FIFO") << "link to fifo" << int(ReadResult::NotRegular) << "keine gewöhnliche Datei";
        QTest::newRow("/dev/zero") << "/dev/zero" << int(ReadResult::NotRegular) << "keine gewöhnliche Datei";
        QTest::newRow("/dev/full") << "/dev/full" << int(ReadResult::NotRegular) << "keine gewöhnliche Datei";
        QTest::newRow("folder") << "folder" << int(ReadResult::NotRegular) << "Ordner";
        QTest::newRow("link in a circle") << "loop" << int(ReadResult::NotRegular) << "im Kreis";
        QTest::newRow("link to nowhere") << "dangling" << int(ReadResult::Missing) << "gibt es nicht";
        QTest::newRow("larger than the limit") << "large" << int(ReadResult::TooLarge) << "zu groß (mehr als 100 Bytes)";
        // Its size says 0: only reading finds out, and stops one byte past the limit.
        QTest::newRow("grows while read") << "/proc/self/maps" << int(ReadResult::TooLarge) << "zu groß";
    }
    void readsOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, text);
        QString target = path;
        const QByteArray name = QFile::encodeName(path);
        if (kind == QLatin1String("file")) {
            writeFile(path, QByteArray(100, 'x'));
        } else if (kind == QLatin1String("link")) {
            writeFile(dir.filePath(QStringLiteral("real")), QByteArray(100, 'x'));
            // The link holds just "real", which the system resolves against the folder of the
            // link, not against the working directory of the test.
            QVERIFY(QFile::link(QStringLiteral("real"), path));
        } else if (kind == QLatin1String("fifo")) {
            // Nothing ever opens the writing end, so a plain blocking open for reading would hang
            // the test here instead of failing it.
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == QLatin1String("link to fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("pipe")), path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Karomat.ini")));
        } else if (kind == QLatin1String("loop")) {
            // The shortest possible circle: the link names itself. Unlike a link to nowhere, this
            // must not be reported as a missing file.
            QVERIFY(QFile::link(QStringLiteral("Karomat.ini"), path));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(QStringLiteral("gone/nowhere.ini"), path));
        } else if (kind == QLatin1String("large")) {
            writeFile(path, QByteArray(101, 'x'));
        } else if (kind.startsWith(QLatin1Char('/'))) {
            target = kind;
        }
        const ReadResult r = readRegularFile(target, 100);
        QCOMPARE(int(r.status), status);
        if (status == ReadResult::Ok) {
            QCOMPARE(r.bytes, QByteArray(100, 'x'));
            QCOMPARE(r.error, QString());
        } else {
            // No partial contents on failure: even for a file over the limit, where bytes may
            // already have been read, the caller gets none of them.
            QVERIFY(r.bytes.isEmpty());
            // The message ends with the path as it was asked for, also for the link to a FIFO.
            // replaceWhole() differs here and names the file the link leads to.
            QVERIFY2(r.error.contains(text) && r.error.endsWith(target), qPrintable(r.error));
            QVERIFY(r.errorNumber != 0);
        }
    }

    // The file a link leads to is replaced; the link stays a link.
    void replacingFollowsLinks_data()
    {
        // The list is flat and read in pairs. A leading @ stands for the temporary folder, so
        // "@/shared/designs.ini" becomes an absolute path; other entries go into the link as they
        // are.
        QTest::addColumn<QStringList>("links"); // link name -> what it holds, the first is the path used
        QTest::newRow("absolute link") << QStringList{QStringLiteral("Karomat.ini"), QStringLiteral("@/shared/designs.ini")};
        QTest::newRow("relative link") << QStringList{QStringLiteral("Karomat.ini"), QStringLiteral("shared/designs.ini")};
        QTest::newRow("chain of two") << QStringList{QStringLiteral("Karomat.ini"), QStringLiteral("middle.ini"),
                                                     QStringLiteral("middle.ini"), QStringLiteral("shared/designs.ini")};
    }
    void replacingFollowsLinks()
    {
        QFETCH(QStringList, links);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
        const QString target = dir.filePath(QStringLiteral("shared/designs.ini"));
        writeFile(target, "old");
        // Qt's permission value has one hex digit each for owner, current user, group and others.
        // 0x6640 therefore gives mode 0640, which differs from what a new file gets under a common
        // umask, so lost permissions would show.
        QVERIFY(QFile::setPermissions(target, QFileDevice::Permissions(0x6640)));
        // A link may be created before its target exists, so a chain can be built from the front:
        // Karomat.ini leads to middle.ini, which the second pair then creates.
        for (qsizetype i = 0; i < links.size(); i += 2) {
            QString to = links[i + 1];
            if (to.startsWith(QLatin1Char('@')))
                to = dir.path() + to.mid(1);
            QVERIFY(QFile::link(to, dir.filePath(links[i])));
        }
        const QString before = linkOf(path);
        QCOMPARE(replaceWhole(path, "new"), QString());
        QCOMPARE(readFile(target), QByteArray("new"));
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(linkOf(path), before);
        QCOMPARE(modeOf(target) & 07777, mode_t(0640)); // the target keeps its permissions
        // Hidden files are listed too, so that a temporary copy left beside the target would be
        // found.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("shared"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("designs.ini")});
    }

    // What is not a regular file (or a link to one) is never replaced, and the path stays what it was.
    void replacingRefuses_data()
    {
        // The error has to start with this text, so the number in front of the German message is
        // checked along with the wording.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("link in a circle") << "loop" << "40 Die Verknüpfung führt im Kreis";
        QTest::newRow("link to nowhere") << "dangling" << "2 Die Verknüpfung führt ins Leere";
        QTest::newRow("FIFO") << "fifo" << "22 Der Pfad ist keine gewöhnliche Datei";
        QTest::newRow("link to a FIFO") << "link to fifo" << "22 Der Pfad ist keine gewöhnliche Datei";
        QTest::newRow("folder") << "folder" << "21 Der Pfad ist ein Ordner";
        // Putting a new file in place of an old one by renaming needs rights on the folder only.
        // Write protection of the file itself therefore has to be checked on purpose, and this row
        // holds replaceWhole() to that.
        QTest::newRow("write-protected file") << "read-only" << "13 Die Datei ist schreibgeschützt";
        QTest::newRow("folder that is not there") << "no folder" << "2 Die Datei kann nicht gespeichert werden";
    }
    void replacingRefuses()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QString target = path;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        if (kind == QLatin1String("loop")) {
            // Two links that lead to each other, so that comparing a link with its own name would
            // not be enough to find the circle.
            QVERIFY(QFile::link(QStringLiteral("other.ini"), path));
            QVERIFY(QFile::link(QStringLiteral("Karomat.ini"), dir.filePath(QStringLiteral("other.ini"))));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(QStringLiteral("nowhere.ini"), path));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("link to fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            QVERIFY(QFile::link(pipe, path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Karomat.ini")));
        } else if (kind == QLatin1String("read-only")) {
            writeFile(path, "old");
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        } else if (kind == QLatin1String("no folder")) {
            target = dir.filePath(QStringLiteral("none/Karomat.ini"));
        }
        // The mode is kept whole, with the file type bits. A FIFO or folder turned into a regular
        // file would be noticed even if the permissions matched. In the "no folder" row it is 0
        // both before and after.
        const mode_t mode = modeOf(target);
        const QString link = linkOf(target);
        const QString error = replaceWhole(target, "new");
        // A link is followed: the error names the file it leads to.
        QVERIFY2(error.startsWith(text) && error.endsWith(kind == QLatin1String("link to fifo") ? pipe : target),
                 qPrintable(error));
        QCOMPARE(modeOf(target), mode);
        QCOMPARE(linkOf(target), link);
        if (kind == QLatin1String("read-only"))
            QCOMPARE(readFile(path), QByteArray("old"));
        // Following a link to nowhere must not create the file it names.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("nowhere.ini"))));
        // No temporary copy may stay behind after a refusal either; their names start with a dot.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{});
    }

    void newFileGetsTheUsualPermissions()
    {
        // A new file should get 0666 less the umask: 0666 without the bits of 027 is 0640. A
        // temporary file is commonly created as 0600, and this would show if that mode were kept.
        // The umask belongs to the whole process, so it is put back before the first check, which
        // may leave the function early.
        const mode_t mask = ::umask(027);
        const QString error = replaceWhole(path, "new");
        ::umask(mask);
        QCOMPARE(error, QString());
        QCOMPARE(modeOf(path) & 07777, mode_t(0640));
        QCOMPARE(readFile(path), QByteArray("new"));
    }

    void temporaryCopyNames_data()
    {
        // The accepted form is a dot, the name of the file, ".karomat-tmp-" and exactly six
        // letters or digits. The rows each break one part of it, so that neither another file's
        // copy nor a backup the player made is taken for ours.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ours");
        QTest::newRow("ours") << ".Karomat.ini.karomat-tmp-aB3dE6" << true;
        QTest::newRow("digits only") << ".Karomat.ini.karomat-tmp-123456" << true;
        QTest::newRow("not hidden") << "Karomat.ini.karomat-tmp-aB3dE6" << false;
        QTest::newRow("five letters") << ".Karomat.ini.karomat-tmp-aB3dE" << false;
        QTest::newRow("seven letters") << ".Karomat.ini.karomat-tmp-aB3dE67" << false;
        QTest::newRow("not a letter") << ".Karomat.ini.karomat-tmp-aB3-E6" << false;
        QTest::newRow("another file's") << ".Other.ini.karomat-tmp-aB3dE6" << false;
        QTest::newRow("another marker") << ".Karomat.ini.karomat-tmq-aB3dE6" << false;
        QTest::newRow("a player's backup") << "Karomat.ini.backup" << false;
        QTest::newRow("QSaveFile's") << "Karomat.ini.aBcDeF" << false;
        QTest::newRow("the file itself") << "Karomat.ini" << false;
    }
    void temporaryCopyNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, ours);
        QCOMPARE(isTemporaryCopyName(name, QStringLiteral("Karomat.ini")), ours);
    }

    // A journal left by an in-place write that was cut off is applied only to the file as the
    // write left it: the old bytes, the new ones, or a write cut off anywhere (the old bytes
    // come back). A file changed since keeps that change; the journal is put aside and the
    // player told, once. A torn journal goes, as the write had not begun.
    void journalIsApplied_data()
    {
        // The journal column picks how the journal is built or damaged. journalStays is about the
        // journal under its own name, putAside about a copy renamed to end in ".beiseite"; with
        // both false the journal has simply been removed.
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QByteArray>("file");     // what the cut-off write left, and what came since
        QTest::addColumn<QByteArray>("expected"); // after recover()
        QTest::addColumn<bool>("journalStays");
        QTest::addColumn<bool>("putAside");
        // journalIsApplied() has the same two values, and they must be changed together. The old
        // text has 17 bytes and the written one 25, so rows can also stop a write beyond the old
        // end.
        const QByteArray old("[a]\r\nk=old\r\nm=1\r\n"), written("[a]\r\nk=new, longer\r\nm=1\r\n");
        QTest::newRow("nothing written yet") << "whole" << old << old << false << false;
        QTest::newRow("write complete") << "whole" << written << written << false << false;
        // The first 9 bytes are "[a]\r\nk=ne" and the old text goes on with "d", so the file reads
        // k=ned. Every byte fits the old or the new text at its own offset, so the old bytes come
        // back.
        QTest::newRow("new bytes up to a point, old after") << "whole" << written.left(9) + old.mid(9) << old << false
                                                           << false;
        // 19 bytes are longer than the old text and shorter than the new one, so putting back also
        // has to cut the file to its old length.
        QTest::newRow("new bytes past the old end") << "whole" << written.left(old.size() + 2) << old << false << false;
        // Recovery can be interrupted as well. The file then reads "k=old, longer", old bytes in
        // front and new ones behind, and the next run must still recognise it and finish the job.
        QTest::newRow("putting back cut off") << "whole" << old.left(10) + written.mid(10) << old << false << false;
        QTest::newRow("new plus a hand-added line")
            << "whole" << written + "z=von Hand\r\n" << written + "z=von Hand\r\n" << false << true;
        QTest::newRow("old plus a club mate's design")
            << "whole" << old + "b=Vereinskamerad\r\n" << old + "b=Vereinskamerad\r\n" << false << true;
        // The length is that of a complete write, so only comparing the bytes reveals the change.
        QTest::newRow("a changed byte in the new bytes") << "whole" << QByteArray(written).replace("new", "NEW")
                                                         << QByteArray(written).replace("new", "NEW") << false << true;
        QTest::newRow("journal cut short") << "cut" << old << old << false << false;
        QTest::newRow("journal with a wrong byte") << "flipped" << old << old << false << false;
        // The journal lies under the name for this file but records a different path inside. It is
        // sound, so it is neither applied nor removed, and nobody is told.
        QTest::newRow("journal of another file") << "other path" << written.left(9) << written.left(9) << true << false;
        QTest::newRow("empty journal") << "empty" << old << old << false << false;
        QTest::newRow("file removed since") << "whole" << QByteArray() << QByteArray("<missing>") << false << false;
        QTest::newRow("first layout, write complete") << "first" << written << written << false << false;
        QTest::newRow("first layout, nothing written") << "first" << old << old << false << false;
        // Without the new bytes a cut-off write cannot be told from a change: kept as it is.
        QTest::newRow("first layout, anything else") << "first" << written.left(9) << written.left(9) << false << true;
    }
    void journalIsApplied()
    {
        QFETCH(QString, journal);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, expected);
        QFETCH(bool, journalStays);
        QFETCH(bool, putAside);
        const QByteArray old("[a]\r\nk=old\r\nm=1\r\n"), written("[a]\r\nk=new, longer\r\nm=1\r\n");
        // Writing the empty value would create an empty file, which counts as a write cut off at
        // the start and would get the old bytes back. A removed file must stay removed, so here
        // none is created.
        if (QTest::currentDataTag() != QByteArray("file removed since"))
            writeFile(path, file);
        // The folder is resolved and the name added by hand, because canonicalFilePath() returns
        // an empty string for a file that does not exist, as in the "file removed since" row.
        const QByteArray canonical = QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath() + "/Karomat.ini");
        QByteArray bytes = journal == QLatin1String("first")
                               ? firstJournalFor(canonical, old, written)
                               : journalFor(journal == QLatin1String("other path") ? canonical + "x" : canonical, old, written);
        // Each damage is done to a finished journal, after its checksum was computed. One byte
        // missing at the end or one changed bit in the middle must be enough to have it rejected.
        if (journal == QLatin1String("cut"))
            bytes.chop(1);
        else if (journal == QLatin1String("flipped"))
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
        else if (journal == QLatin1String("empty"))
            bytes.clear();
        QVERIFY(QDir().mkpath(journalFolder()));
        const QString j = journalPath(path);
        QVERIFY(j.startsWith(journalFolder() + QLatin1Char('/')) && j.endsWith(QLatin1String(".journal")));
        writeFile(j, bytes);
        QStringList told;
        setNoticeHandler([&told](const QString &text) { told << text; });
        // The handler refers to the local list, and a failing check returns from the function at
        // once. The guard removes the handler on every way out, before the list is destroyed, so
        // that later tests cannot call into it.
        const auto quiet = qScopeGuard([] { setNoticeHandler(nullptr); });

        // The result is true in all rows, also where the journal was rejected, put aside or meant
        // for another file: it does not say whether anything was put back.
        QVERIFY(recover(path));
        QVERIFY(recover(path)); // a second use tells nothing more
        QCOMPARE(readFile(path), expected);
        QCOMPARE(QFile::exists(j), journalStays);
        const QStringList aside = QDir(journalFolder()).entryList({QStringLiteral("*.beiseite")}, QDir::Files);
        QCOMPARE(aside.size(), putAside ? 1 : 0);
        QCOMPARE(told.size(), putAside ? 1 : 0);
        if (putAside) {
            // The journal put aside is the last copy of the old contents, so it has to be byte for
            // byte what was left.
            QCOMPARE(readFile(QDir(journalFolder()).filePath(aside.constFirst())), bytes); // kept whole
            // The notice has to name both the design file and the journal put aside, so that the
            // player can find the old contents.
            QVERIFY2(told.constFirst().contains(QFileInfo(path).fileName()) && told.constFirst().contains(aside.constFirst())
                         && told.constFirst().contains(QStringLiteral("seither geändert")),
                     qPrintable(told.constFirst()));
        }
    }

    // The rule for what a cut-off write leaves, on its own: each stretch at its own offset.
    void cutOffWrites_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("cutOff");
        // old "abcdef", written "abXYZfgh"
        QTest::newRow("old") << QByteArray("abcdef") << true;
        QTest::newRow("written") << QByteArray("abXYZfgh") << true;
        // Shows the basic rule: bytes 0 to 2 are from the written text, "abX", and the rest is
        // old, "def".
        QTest::newRow("written up to 3") << QByteArray("abXdef") << true;
        QTest::newRow("written, old tail not cut yet") << QByteArray("abXYZfgh") << true;
        QTest::newRow("old put back up to 3") << QByteArray("abcYZfgh") << true;
        // Three stretches are allowed. A write stopped after "abXY" leaves "abXYef"; putting back
        // then restores the first three bytes and stops too, which gives "abcYef": old, written,
        // old.
        QTest::newRow("old put back over a cut write") << QByteArray("abcYef") << true;
        QTest::newRow("written past the old end") << QByteArray("abXYZfg") << true;
        QTest::newRow("empty") << QByteArray() << true;
        // At offset 3 the old text has "d" and the written one "Y". A "Q" there can only come from
        // a later change.
        QTest::newRow("a byte of neither") << QByteArray("abXQef") << false;
        // At offset 6 the old text has ended and the written one has "g", so "z" fits neither.
        QTest::newRow("old, then more") << QByteArray("abcdefz") << false;
        QTest::newRow("written, then more") << QByteArray("abXYZfghz") << false;
        // Every byte fits one of the two texts, but the order is wrong: X is written, d is old and
        // Z is written again. Writes run from front to back, so no cut-off write or restoration
        // leaves this.
        QTest::newRow("written, old, written again") << QByteArray("abXdZf") << false;
        QTest::newRow("shifted by one") << QByteArray("aabcdef") << false;
    }
    void cutOffWrites()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, cutOff);
        QCOMPARE(isCutOffWrite(file, "abcdef", "abXYZfgh"), cutOff);
    }

    // Only journals that the player alone can have written are applied: another local user
    // could otherwise replace the player's design file with anything. Whatever is not
    // accepted stays as it is, and so does the file.
    void foreignJournalsAreNotApplied_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("needsRoot"); // to make something another user's
        QTest::newRow("journal folder others may write") << "folder 0777" << false;
        QTest::newRow("state folder others may write") << "state 0777" << false;
        QTest::newRow("journal folder of another user") << "folder theirs" << true;
        QTest::newRow("state folder a link to another user's") << "state link" << true;
        QTest::newRow("journal folder a link to one of ours") << "folder link" << false;
        QTest::newRow("journal a link") << "journal link" << false;
        QTest::newRow("journal of another user") << "journal theirs" << true;
        QTest::newRow("journal others may write") << "journal 0666" << false;
    }
    void foreignJournalsAreNotApplied()
    {
        QFETCH(QString, how);
        QFETCH(bool, needsRoot);
        // Giving a file to another user needs root. The skip ends this row only; the rows without
        // that need still run.
        if (needsRoot && geteuid() != 0)
            QSKIP("making a file another user's needs root");
        constexpr uid_t Other = 60001;
        // The torn text is a true beginning of the written one, and the planted journal is intact
        // and names the right file. It would be applied if it were accepted, so an unchanged file
        // proves that ownership, permissions or a link made the difference.
        const QByteArray torn("[a]\r\nk=ne"), old("[a]\r\nk=old\r\n"), written("[a]\r\nk=new\r\n");
        writeFile(path, torn);
        // Must come after the file is written, as the canonical path of a missing file is empty.
        const QByteArray canonical = QFile::encodeName(QFileInfo(path).canonicalFilePath());
        const QByteArray planted = journalFor(canonical, old, written);
        const QString folder = journalFolder(), stateFolder = QFileInfo(folder).absolutePath();
        const QString name = QFileInfo(journalPath(path)).fileName();
        QTemporaryDir elsewhere;
        // lchown changes a link itself and does not touch what it leads to.
        const auto chownTo = [](const QString &p, uid_t who) {
            return ::lchown(QFile::encodeName(p).constData(), who, who) == 0;
        };
        if (how == QLatin1String("state link") || how == QLatin1String("folder link")) {
            const QString theirs = elsewhere.filePath(QStringLiteral("karomat"));
            QVERIFY(QDir().mkpath(theirs + QStringLiteral("/journal")));
            writeFile(theirs + QStringLiteral("/journal/") + name, planted);
            if (how == QLatin1String("state link")) {
                QVERIFY(QFile::link(theirs, stateFolder));
                // Folder, subfolder and journal all change hands; the link itself stays ours, so
                // looking at the owner of the link alone would not be enough.
                for (const QString &p : {theirs, theirs + QStringLiteral("/journal"), theirs + QStringLiteral("/journal/") + name})
                    QVERIFY(chownTo(p, Other));
            } else {
                QVERIFY(QDir().mkpath(stateFolder));
                // Everything behind this link belongs to the tester. It is refused all the same,
                // because the journal folder has to be a real folder.
                QVERIFY(QFile::link(theirs + QStringLiteral("/journal"), folder));
            }
        } else {
            QVERIFY(QDir().mkpath(folder));
            // Start from permissions that are in order whatever the umask is, so that the step
            // below introduces the one thing the row is about.
            QCOMPARE(::chmod(QFile::encodeName(stateFolder).constData(), 0700), 0);
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
            if (how == QLatin1String("journal link")) {
                writeFile(elsewhere.filePath(name), planted);
                QVERIFY(QFile::link(elsewhere.filePath(name), journalPath(path)));
            } else {
                writeFile(journalPath(path), planted);
                QCOMPARE(::chmod(QFile::encodeName(journalPath(path)).constData(), 0600), 0);
            }
            if (how == QLatin1String("folder 0777"))
                QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
            else if (how == QLatin1String("state 0777"))
                QCOMPARE(::chmod(QFile::encodeName(stateFolder).constData(), 0777), 0);
            else if (how == QLatin1String("folder theirs"))
                QVERIFY(chownTo(folder, Other) && chownTo(journalPath(path), Other));
            else if (how == QLatin1String("journal theirs"))
                QVERIFY(chownTo(journalPath(path), Other));
            else if (how == QLatin1String("journal 0666"))
                QCOMPARE(::chmod(QFile::encodeName(journalPath(path)).constData(), 0666), 0);
        }
        // init() clears the journal folder but not its parent. A state folder left over would keep
        // the next row from putting a link in its place, and one with wide permissions would
        // affect later tests.
        const auto cleanUp = qScopeGuard([&] {
            // The link must go first: removing recursively through it would empty the folder it
            // leads to. On a real folder this call does nothing, and the next one does the work.
            QFile::remove(stateFolder); // a link
            QDir(stateFolder).removeRecursively();
        });
        QStringList told;
        setNoticeHandler([&told](const QString &text) { told << text; });
        const auto quiet = qScopeGuard([] { setNoticeHandler(nullptr); });

        QVERIFY(recover(path));
        // Design file operations run recovery on their own, so the refusal has to hold on this way
        // as well: the torn bytes are returned as they are.
        QCOMPARE(modIniFile::ReadDesignFile(path).bytes, torn);
        QCOMPARE(readFile(path), torn);
        // exists() looks through a link to its target, so isSymLink() is asked too: a link left in
        // place counts as a journal left in place.
        QVERIFY2(QFileInfo(journalPath(path)).exists() || QFileInfo(journalPath(path)).isSymLink(),
                 "the journal that was not accepted is gone");
        QCOMPARE(told, QStringList{});
    }

    // The journal belongs to the file, not to the name it is reached by.
    void journalIsFoundThroughALink()
    {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
        const QString target = dir.filePath(QStringLiteral("shared/designs.ini"));
        // The third byte, "d", is still from "old".
        writeFile(target, "ned"); // "new" cut off after two bytes
        QVERIFY(QFile::link(target, path));
        QCOMPARE(journalPath(path), journalPath(target));
        // Another file that is also called designs.ini but lies in a different folder needs a
        // journal of its own, so the journal name cannot depend on the file name alone.
        QVERIFY(journalPath(path) != journalPath(dir.filePath(QStringLiteral("designs.ini"))));
        QVERIFY(QDir().mkpath(journalFolder()));
        writeFile(journalPath(target),
                  journalFor(QFile::encodeName(QFileInfo(target).canonicalFilePath()), "old", "new"));
        // The value is empty because the restored text "old" has no section at all. The call is
        // here to set off recovery through the link.
        QCOMPARE(modIniFile::ReadIniValue(QStringLiteral("a"), QStringLiteral("k"), path), QString());
        QCOMPARE(readFile(target), QByteArray("old"));
        QVERIFY(!QFile::exists(journalPath(target)));
    }

    // Every operation on the design file first puts back what a cut-off save left.
    void everyOperationRecovers_data()
    {
        // The number selects the case in everyOperationRecovers(), so a new operation needs a row
        // here and a case there.
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray old("[a]\r\nk=old\r\n");
        QTest::newRow("read") << 0 << old;
        QTest::newRow("list") << 1 << old;
        QTest::newRow("exists") << 2 << old;
        QTest::newRow("contains") << 3 << old;
        // Recovery has to come before the change: the new key is added to the restored text. Had
        // the torn text been used, the result would contain k=ne.
        QTest::newRow("write") << 4 << QByteArray("[a]\r\nk=old\r\nn=1\r\n");
        QTest::newRow("write many") << 5 << QByteArray("[a]\r\nk=old\r\nn=1\r\n");
        // Deleting k from the restored text leaves just the section line.
        QTest::newRow("delete") << 6 << QByteArray("[a]\r\n");
        QTest::newRow("start-up") << 7 << old;
        QTest::newRow("whole file") << 8 << old;
    }
    void everyOperationRecovers()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, expected);
        const QByteArray old("[a]\r\nk=old\r\n");
        writeFile(path, "[a]\r\nk=ne"); // torn
        QVERIFY(QDir().mkpath(journalFolder()));
        writeFile(journalPath(path), journalFor(QFile::encodeName(QFileInfo(path).canonicalFilePath()), old,
                                                "[a]\r\nk=new\r\n"));
        const QString a = QStringLiteral("a"), k = QStringLiteral("k");
        switch (operation) {
        case 0:
            QCOMPARE(modIniFile::ReadIniValue(a, k, path), QStringLiteral("old"));
            break;
        case 1:
            QCOMPARE(modIniFile::ReadDesignNames(path, a).names, QStringList{k});
            break;
        case 2:
            QVERIFY(modIniFile::FileExists(path));
            break;
        case 3:
            QCOMPARE(modIniFile::ContainsIniKeys({{a, k, QString()}}, path), QList<bool>{true});
            break;
        case 4:
            QCOMPARE(modIniFile::WriteIniValue(a, QStringLiteral("n"), QStringLiteral("1"), path), QString());
            break;
        case 5:
            QCOMPARE(modIniFile::WriteIniValues({{a, QStringLiteral("n"), QStringLiteral("1")}}, path), QString());
            break;
        case 6:
            QCOMPARE(modIniFile::DeleteIniKey(a, k, path), QString());
            break;
        case 7:
            // The result counts removed copies and is 0 here; the restored file is not part of
            // that count.
            QCOMPARE(modIniFile::RemoveStaleCopies(path), 0);
            break;
        case 8:
            QCOMPARE(modIniFile::ReadDesignFile(path).bytes, old);
            break;
        }
        QCOMPARE(readFile(path), expected);
        QVERIFY(!QFile::exists(journalPath(path)));
    }

    // Without a journal folder of its own, no file is written in place.
    void noJournalNoInPlaceWrite()
    {
        writeFile(path, "old");
        // A regular file in place of the state folder stops any folder from being created below
        // it, even for root, whom mere permissions would not hold back.
        const QString blocker = dir.filePath(QStringLiteral("state-is-a-file"));
        writeFile(blocker, "x");
        qputenv("XDG_STATE_HOME", QFile::encodeName(blocker));
        const QString error = replaceInPlace(path, "new");
        // Put back before the checks, since a failing one returns at once and would leave the
        // later tests with a state folder that cannot be used.
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        QVERIFY2(error.startsWith(QLatin1String("13 ")) && error.contains(blocker), qPrintable(error));
        QCOMPARE(readFile(path), QByteArray("old"));
    }

    // A journal folder that others may read or write is made private before use.
    void journalFolderIsPrivate()
    {
        writeFile(path, "old");
        QVERIFY(QDir().mkpath(journalFolder()));
        // Recovery does not accept journals from a folder with such permissions, as
        // foreignJournalsAreNotApplied() shows. Writing treats it differently: here the folder is
        // empty, and replaceInPlace() narrows it to 0700 and goes on.
        QVERIFY(QFile::setPermissions(journalFolder(), QFileDevice::Permissions(0x7777)));
        QCOMPARE(replaceInPlace(path, "new"), QString());
        QCOMPARE(readFile(path), QByteArray("new"));
        QCOMPARE(modeOf(journalFolder()) & 0777, mode_t(0700));
        // After a complete write the journal has served its purpose and must be gone; otherwise it
        // could later be compared with a file the player has edited since.
        QCOMPARE(QDir(journalFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
