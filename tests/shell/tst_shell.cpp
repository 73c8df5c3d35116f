/*
 * Checks the main window from outside: its state after loading, its layout, help, message boxes,
 * the instance lock and the place of the design file. Qt Test runs the private slots, and a slot
 * ending in _data fills the table whose rows the slot of the same name reads with QFETCH. Tests of
 * the form build a Fixture of their own, which records notices and clipboard texts, while tests of
 * QtDialogs open real message boxes. Such a box blocks its caller, so the code that answers it is
 * queued on a zero timer beforehand and runs inside the box's own event loop.
 */
#include "base/clicklabel.h"
#include "shell/commandline.h"
#include "shell/help.h"
#include "shell/startup.h"
#include "support/fixture.h"
#include "support/child.h"
#include "support/files.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QLibraryInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTranslator>
#include <memory>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <sys/stat.h>
#include <unistd.h>

using namespace karomat;
using namespace karomat::test;

// The static helpers stand outside the slots section, so Qt Test does not run them as tests. A
// QVERIFY that fails in a helper or a lambda records the failure but returns from that function
// alone; the calling test goes on.
class TestShell : public QObject {
    Q_OBJECT

    static void showActive(Form1 &f)
    {
        // Key events and focus need an active window, so tests that type or set the focus go
        // through here first. The wait is needed because the window system activates a window some
        // time after the request.
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
    }

    // Runs check on the message box that opens next, then closes it if the check left it open,
    // so that a failed check cannot keep the test waiting on a box.
    static void onNextBox(const std::function<void(QMessageBox *)> &check)
    {
        // The timer cannot fire until an event loop runs, which is the one of the box opened after
        // this call. The check is copied into the lambda because onNextBox has returned by then;
        // what the check itself captures by reference must outlive the blocking call.
        QTimer::singleShot(0, [check] {
            // The cast gives null when nothing is modal or when the modal widget is no message
            // box, and the check is then not run.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            check(box);
            // A failed QVERIFY in the check returns to this point, so the box is closed on that
            // path too and the blocked caller continues.
            if (box->isVisible())
                box->done(QMessageBox::Cancel);
        });
    }

    // Follows the message's link as a keyboard user does: Tab until the link is chosen (the
    // label first, then its link), then Return.
    static void followLink(QMessageBox *box)
    {
        // This is the object name Qt gives to the label with the box's main text. It tells that
        // label from others in the box, such as the one for the informative text.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        box->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box));
        // Selected text is the sign that the keyboard has reached the link, since QLabel selects a
        // link when it gets the focus. Four tabs are the limit, so a label without a link ends the
        // loop instead of hanging it.
        for (int tabs = 0; tabs < 4 && !(QApplication::focusWidget() == label && label->hasSelectedText()); ++tabs)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), label);
        QTest::keyClick(label, Qt::Key_Return);
    }

private slots:
    // No event is sent and the form is not shown: the values are those the form has once the
    // Fixture has built it.
    void stateRightAfterTheLoad()
    {
        Fixture fx;
        Form1 &f = fx.f();
        QCOMPARE(f.Text1[1]->text(), QStringLiteral("180"));
        QCOMPARE(f.Text1[2]->text(), QStringLiteral("0"));
        QCOMPARE(f.txtDeltaWRot->text(), QStringLiteral("0"));
        QCOMPARE(f.txtDeltaWBlau->text(), QStringLiteral("0"));
        QCOMPARE(f.protractorModel().RefAngleRed(), 180);
        QCOMPARE(f.protractorModel().RefAngleBlue(), 0);
        QCOMPARE(f.tableModel().LaneCount(), 0);
        QVERIFY(!f.tableModel().Recording());
        QVERIFY(f.protractorModel().MeasureOn());
        QVERIFY(!f.protractorModel().OverlayFollows());
        QCOMPARE(f.cmdWMessen->text(), QStringLiteral("Winkelmesser aus!"));
        QVERIFY(f.optNeueBahn[0]->isChecked());
        // The first button is checked and yet disabled like the rest, so being chosen and being
        // usable are two separate states here.
        for (QRadioButton *o : f.optNeueBahn)
            QVERIFY(!o->isEnabled());
        QVERIFY(!f.cmdSaveDesign->isEnabled());
        QCOMPARE(f.lblVersion->text(), f.versionCaption());
        // Just the end of the caption is fixed, which leaves the text before the version free.
        QVERIFY(f.versionCaption().endsWith(QStringLiteral("   Version: 1.2")));
        QCOMPARE(f.cmbBandenAnz->currentText(), QStringLiteral("Ihre Wahl !"));
        QCOMPARE(f.cmbBandenAnz->count(), 4);
        QCOMPARE(f.cmbBandenAnz->itemText(3), QStringLiteral("vier Banden"));
        QCOMPARE(f.HScroll1[1]->maximum(), 360);
        QCOMPARE(f.HScroll1[1]->pageStep(), 10);
        // Metrics follow from the protractor's 129 x 129 drawing area.
        QCOMPARE(f.protractorModel().ProtractorRect().Right, 129);
        QCOMPARE(f.protractorModel().ProtractorRect().Bottom, 129);
        // Half of 129 is 64.5, and the expected centre is the whole pixel 64.
        QCOMPARE(f.protractorModel().CentreX, 64);
        QCOMPARE(f.protractorModel().CentreY, 64);
        QCOMPARE(f.protractorModel().ScaleX, 3.225);
        // atan(1) is a quarter of pi, the angle of 45 degrees, so dividing by 45 gives pi / 180,
        // about 0.01745 per degree. QCOMPARE allows doubles a tiny relative difference, so the
        // last bits need not agree.
        QCOMPARE(f.protractorModel().DegToRad, std::atan(1.0) / 45);
        // Nothing of the protractor reaches the table after the load.
        QCOMPARE(f.protractorModel().Picture1Image(), f.protractorModel().Picture3Image());
    }

    void windowLayout()
    {
        Fixture fx;
        Form1 &f = fx.f();
        QCOMPARE(f.windowTitle(), QStringLiteral("Tischfieber! (Karomat)"));
        QCOMPARE(f.size(), QSize(848, 598));
        // mapTo gives the position within the window however deeply the widget is nested, so
        // moving a widget to another parent without moving it on screen keeps the test green.
        QCOMPARE(f.table->mapTo(&f, QPoint(0, 0)), QPoint(10, 9));
        QCOMPARE(f.table->size(), QSize(343, 581));
        QCOMPARE(f.protractorModel().Picture1Image().size(), QSize(343, 581));
        QCOMPARE(f.protractor->size(), QSize(129, 129));
        // The sums keep the offset of an outer area apart from the offset inside it: 360 + 349 =
        // 709 across and 10 + 276 = 286 down.
        QCOMPARE(f.cmdEnde->mapTo(&f, QPoint(0, 0)), QPoint(360 + 349, 10 + 276));
        QCOMPARE(f.lstDesign->mapTo(&f, QPoint(0, 0)), QPoint(360 + 144 + 11, 10 + 24 + 17));
        // Unlike the positions above, geometry() is relative to the button's direct parent, so
        // this line does depend on the nesting.
        QCOMPARE(f.cmdWMessen->geometry(), QRect(163, 132, 206, 22));
        QCOMPARE(f.picBall[0]->size(), QSize(16, 17));
        QCOMPARE(f.picBall[0]->toolTip(), QStringLiteral("Ball 1"));
        QCOMPARE(f.picBall[2]->toolTip(), QStringLiteral("Ball3"));
        QCOMPARE(f.imgHilfe->toolTip(), QStringLiteral("Kreidolin - Hilfe!"));
    }

    void iniPathFollowsTheProgramName()
    {
        // The Fixture takes the program's name, and the expected path is that name with .ini in
        // the Fixture's own folder. A program renamed by its user therefore gets a settings file
        // of its own.
        Fixture fx(QStringLiteral("Banden"));
        QCOMPARE(fx.f().iniPath(), QDir::toNativeSeparators(fx.dir.filePath(QStringLiteral("Banden.ini"))));
        const ProgramInfo p = ProgramInfo::fromExecutable(QStringLiteral("/opt/tools/Karomat"));
        QCOMPARE(p.folder, QStringLiteral("/opt/tools"));
        QCOMPARE(p.baseName, QStringLiteral("Karomat"));
    }

    void versionLabelShowsAndCopiesTheChecksum_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("checksum");
        QTest::newRow("left, unreadable file") << int(Qt::LeftButton) << -1;
        // The value does not fit a signed 32-bit int: 0xCBF43926 is 3421780262, which as an int
        // becomes 3421780262 - 4294967296 = -873187034. The label and the clipboard must show this
        // negative number, as the expected text is made from the same int.
        QTest::newRow("right, negative CRC") << int(Qt::RightButton) << int(0xCBF43926u);
        QTest::newRow("middle, abc") << int(Qt::MiddleButton) << 891568578;
    }
    // The number shows while a mouse button is held and the caption returns on release, so press
    // and release are sent apart instead of as one click. The rows use three different buttons
    // because any of them must do.
    void versionLabelShowsAndCopiesTheChecksum()
    {
        QFETCH(int, button);
        QFETCH(int, checksum);
        Fixture fx(QStringLiteral("Karomat"), checksum);
        Form1 &f = fx.f();
        const QString number = QString::number(checksum);
        QTest::mousePress(f.lblVersion, Qt::MouseButton(button));
        QCOMPARE(f.lblVersion->text(), number);
        QCOMPARE(fx.clipboard.contents, QStringLiteral("Prüfsumme Karomat.exe (") + number + QStringLiteral(")"));
        QTest::mouseRelease(f.lblVersion, Qt::MouseButton(button));
        QCOMPARE(f.lblVersion->text(), f.versionCaption());
        // The second press must copy again although the text is the same. Two history entries
        // after two presses and one release also show that the release copies nothing.
        QTest::mousePress(f.lblVersion, Qt::MouseButton(button));
        QCOMPARE(fx.clipboard.history.size(), 2);
        QCOMPARE(fx.clipboard.history[0], fx.clipboard.history[1]);
    }

    void escapeEndsWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("control");
        // The rows name the controls as text because the table is filled before the form exists,
        // so there are no pointers to store yet.
        QTest::newRow("description box") << "txtDesignInfo";
        QTest::newRow("cushion-count box") << "cmbBandenAnz";
        QTest::newRow("design list") << "lstDesign";
    }
    void escapeEndsWhereverTheFocusIs()
    {
        QFETCH(QString, control);
        Fixture fx;
        Form1 &f = fx.f();
        showActive(f);
        // The casts give the branches of the conditional one common type. The last branch takes
        // every name that is not matched before it, so a new row needs a branch of its own or it
        // would test the design list again.
        QWidget *w = control == QLatin1String("txtDesignInfo") ? static_cast<QWidget *>(f.txtDesignInfo)
                     : control == QLatin1String("cmbBandenAnz") ? static_cast<QWidget *>(f.cmbBandenAnz)
                                                                : static_cast<QWidget *>(f.lstDesign);
        w->setFocus();
        QTRY_COMPARE(QApplication::focusWidget() != nullptr, true);
        // The key goes to the widget that really has the focus, as a real key press would, and
        // this need not be the control that setFocus was called on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        // Leaving with Escape must not ask or tell anything, so the count of all dialogs stays at
        // zero.
        QCOMPARE(fx.dialogs.total(), 0);
    }

    void questionMarkShowsHelpAndStillTypes()
    {
        Fixture fx;
        Form1 &f = fx.f();
        showActive(f);
        f.txtDesignInfo->setFocus();
        // The question mark stands between two letters to show that help neither swallows it nor
        // disturbs the typing after it.
        QTest::keyClicks(f.txtDesignInfo, QStringLiteral("a?b"));
        QCOMPARE(f.txtDesignInfo->toPlainText(), QStringLiteral("a?b"));
        // Comparing the whole list also proves that the three keys gave exactly one notice.
        QCOMPARE(fx.dialogs.notices,
                 QStringList{QStringLiteral("Hilfe finden Sie auf ") + Dialogs::linkText(helpLocation(fx.f().services().program))});
        QTest::mouseClick(f.imgHilfe, Qt::LeftButton);
        QCOMPARE(fx.dialogs.notices.size(), 2);
        QCOMPARE(fx.dialogs.notices[1], fx.dialogs.notices[0]);
        QVERIFY(f.isVisible());
    }

    // The lock lives where no other user can make it first: only a folder of the user's own,
    // named by an absolute path, that no one else can write, and that is no link (a link could
    // be turned elsewhere). Anything else falls back to a private folder in the cache.
    void instanceLockIsPrivate_data()
    {
        QTest::addColumn<QString>("runtime"); // how XDG_RUNTIME_DIR is given, see below
        QTest::addColumn<int>("mode");        // the runtime folder's permissions, where one is made
        QTest::addColumn<bool>("usesRuntime");
        QTest::newRow("private runtime folder") << QStringLiteral("folder") << 0700 << true;
        // A mode of 0 means that no runtime folder is made at all, not a folder without
        // permissions.
        QTest::newRow("unset") << QString() << 0 << false;
        QTest::newRow("folder others can write") << QStringLiteral("folder") << 0777 << false;
        // This row and the next set a single write bit each, 020 for the group and 002 for others,
        // so a check that forgets one of the two is caught. The row with 0777 could not tell them
        // apart.
        QTest::newRow("folder its group can write") << QStringLiteral("folder") << 0720 << false;
        QTest::newRow("folder only others can write") << QStringLiteral("folder") << 0702 << false;
        QTest::newRow("folder of another user") << QStringLiteral("foreign") << 0700 << false;
        QTest::newRow("missing folder") << QStringLiteral("missing") << 0 << false;
        QTest::newRow("relative path") << QStringLiteral("relative") << 0 << false;
        QTest::newRow("relative path to a private folder") << QStringLiteral("relative folder") << 0700 << false;
        QTest::newRow("link to a private folder") << QStringLiteral("link") << 0700 << false;
    }
    void instanceLockIsPrivate()
    {
        QFETCH(QString, runtime);
        QFETCH(int, mode);
        QFETCH(bool, usesRuntime);
        if (runtime == QStringLiteral("foreign") && ::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("runtime"));
        if (mode != 0) {
            QVERIFY(QDir().mkpath(folder));
            // The mode is set in a step of its own because mkpath leaves it to the process's
            // umask, which could take away the very write bits a row is about.
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
        }
        if (runtime == QStringLiteral("foreign"))
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), Nobody, Nobody), 0);
        QString given = folder; // "folder", "foreign"
        if (runtime == QStringLiteral("missing"))
            given = home.filePath(QStringLiteral("missing"));
        else if (runtime == QStringLiteral("relative"))
            given = QStringLiteral("relative");
        else if (runtime == QStringLiteral("relative folder"))
            given = QStringLiteral("runtime"); // from home, as the current folder
        else if (runtime == QStringLiteral("link")) {
            given = home.filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(folder, given));
        }

        // Both variables and the current folder belong to the whole process, so they are kept here
        // for the time after the call under test.
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldCache = qgetenv("XDG_CACHE_HOME");
        const QString oldCurrent = QDir::currentPath();
        qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
        if (runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", given.toLocal8Bit());
        // With home as the current folder, the relative name "runtime" leads to an existing folder
        // with mode 0700. The row can then be refused for its relative path alone, not because the
        // folder is missing.
        QDir::setCurrent(home.path());
        ProgramInfo p;
        p.baseName = QStringLiteral("Karomat");
        const QString lock = instanceLockPath(p);
        // The environment is dealt with before the first comparison, because a failing QCOMPARE
        // leaves the function at once and later tests would then run with this row's folders. For
        // the same reason no check stands between the changes and this point.
        QDir::setCurrent(oldCurrent);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qputenv("XDG_CACHE_HOME", oldCache);

        const QString expectedFolder = usesRuntime ? given : home.filePath(QStringLiteral("cache/karomat-locks"));
        QCOMPARE(lock, expectedFolder + QStringLiteral("/Karomat.instance.lock"));
        QVERIFY(isPrivateFolder(expectedFolder));
        // Qt writes permissions as hex digits for owner, user, group and others, so 0x0077 picks
        // the last two. For mode 0700 nothing remains after the mask, which equals the empty set.
        QCOMPARE(QFileInfo(expectedFolder).permissions() & 0x0077, QFileDevice::Permissions());
    }

    // A name from the design file is shown as it is, never as markup.
    void messageBoxesShowPlainText()
    {
        QtDialogs dialogs;
        QString shown;
        // It starts as the opposite of the expected value, so the comparison cannot pass unless
        // the lambda has really read the box.
        Qt::TextFormat format = Qt::RichText;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            format = box->textFormat();
            // The click ends the box's event loop and makes ask return; without it the test would
            // wait here for a user.
            box->button(QMessageBox::Yes)->click();
        });
        QVERIFY(dialogs.ask(QStringLiteral("Wollen Sie wirklich die Infos von <h1>Riesig</h1> ändern?")));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, QStringLiteral("Wollen Sie wirklich die Infos von <h1>Riesig</h1> ändern?"));
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            format = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        // Set back so that the PlainText left by the first box cannot satisfy the second
        // comparison. The timer above is already queued but fires only once plain runs its event
        // loop, so this line still comes first.
        format = Qt::RichText;
        dialogs.plain(QStringLiteral("<b>x</b>"));
        QCOMPARE(format, Qt::PlainText);
    }

    // A question of a row: its four buttons in German, each giving its own answer.
    void questionInARowOffersAll_data()
    {
        // Buttons and answers travel as int, a type that the test table can hold without
        // registering the enums.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("Ja") << int(QMessageBox::Yes) << int(Dialogs::Answer::Yes);
        QTest::newRow("Nein") << int(QMessageBox::No) << int(Dialogs::Answer::No);
        QTest::newRow("Ja, alle") << int(QMessageBox::YesToAll) << int(Dialogs::Answer::YesToAll);
        QTest::newRow("Nein, alle") << int(QMessageBox::NoToAll) << int(Dialogs::Answer::NoToAll);
    }
    void questionInARowOffersAll()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        QtDialogs dialogs;
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // The captions are read before the click, while the box is still open. The ampersand
            // marks the shortcut letter and is removed so that the plain words can be compared.
            for (QAbstractButton *b : box->buttons())
                texts << b->text().remove(QLatin1Char('&'));
            box->button(QMessageBox::StandardButton(button))->click();
        });
        QCOMPARE(int(dialogs.askInRow(QStringLiteral("Ersetzen?"))), answer);
        QVERIFY2(texts.contains(QStringLiteral("Ja, alle")) && texts.contains(QStringLiteral("Nein, alle")),
                 qPrintable(texts.join(QLatin1Char('|'))));
    }

    // Escape and the window's close button leave a question of a row as "Nein": the box never
    // stays open with no way out but a button.
    void questionInARowClosedIsNo_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("closed") << false;
    }
    void questionInARowClosedIsNo()
    {
        QFETCH(bool, escape);
        QtDialogs dialogs;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
            if (box->isVisible()) // refused: answered otherwise, so that the test ends
                box->button(QMessageBox::YesToAll)->click();
        });
        // The fallback click above answers YesToAll, which is not the expected No, so a box that
        // refuses to close makes this comparison fail instead of hanging the run.
        QCOMPARE(int(dialogs.askInRow(QStringLiteral("Ersetzen?"))), int(Dialogs::Answer::No));
    }

    // Help leads to the player guide of this copy: beside an unpacked or installed program in
    // share/doc/karomat, or in the build tree's docs folder.
    void helpLeadsToTheGuide()
    {
        // The help site is fixed when the program is built. With one set, this test of local guide
        // files does not apply and is skipped.
        if (!QStringLiteral(KAROMAT_HELP_SITE).isEmpty())
            QSKIP("built with a help site");
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("usr/bin")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("usr/share/doc/karomat")));
        QFile guide(root.filePath(QStringLiteral("usr/share/doc/karomat/anleitung.html")));
        QVERIFY(guide.open(QIODevice::WriteOnly));
        // The guide stays empty, as its presence is all that the search needs.
        guide.close();
        const ProgramInfo program = ProgramInfo::fromExecutable(root.filePath(QStringLiteral("usr/bin/Karomat")));
        // The canonical path has links and ".." resolved, so the comparison also holds where the
        // temporary folder itself lies behind a link.
        QCOMPARE(helpLocation(program), QUrl::fromLocalFile(QFileInfo(guide.fileName()).canonicalFilePath()));
        // The box shows the path, and the link can be followed.
        QtDialogs dialogs;
        QList<QUrl> opened;
        // The replacement opener notes each address and reports success, so no browser starts
        // during the test.
        dialogs.setUrlOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        onNextBox([](QMessageBox *box) {
            QVERIFY(box->text().contains(QStringLiteral("href=\"file://")));
            QVERIFY(box->text().startsWith(QStringLiteral("Hilfe finden Sie auf ")));
            followLink(box);
        });
        dialogs.noticeLink(QStringLiteral("Hilfe finden Sie auf "), helpLocation(program));
        // The whole list is compared, so one Return on the link must open the guide once and not
        // twice.
        QCOMPARE(opened, QList<QUrl>({helpLocation(program)}));
    }

    // Wherever the program was copied or installed, help finds a guide that came with it:
    // beside it, under the prefix it lies in, in the build tree, or in the fixed folders (the
    // install prefix's and the source tree's). Where there is none, help says so.
    void helpFindsTheGuideWhereverTheProgramIs_data()
    {
        QTest::addColumn<QString>("program");     // relative to a fresh folder
        QTest::addColumn<QStringList>("guides");  // where guides lie, the same
        QTest::addColumn<QStringList>("folders"); // the fixed folders, the same
        QTest::addColumn<QString>("found");       // "" for none
        // The order matters: the install prefix's folder comes first and the source tree's second,
        // as the real fixed folders are described above.
        const QStringList fixed{"prefix/share/doc/karomat", "source/docs"};
        QTest::newRow("beside the program") << "elsewhere/Karomat" << QStringList{"elsewhere/anleitung.html"} << fixed
                                            << "elsewhere/anleitung.html";
        QTest::newRow("under its own prefix") << "usr/bin/Karomat" << QStringList{"usr/share/doc/karomat/anleitung.html"}
                                              << fixed << "usr/share/doc/karomat/anleitung.html";
        QTest::newRow("in the build tree") << "build/Karomat" << QStringList{"build/docs/anleitung.html"} << fixed
                                           << "build/docs/anleitung.html";
        // Guides lie in both places here, and the one beside the program must win over the fixed
        // folders.
        QTest::newRow("beside it before the fixed folders")
            << "elsewhere/Karomat" << QStringList{"source/docs/anleitung.html", "elsewhere/anleitung.html"} << fixed
            << "elsewhere/anleitung.html";
        QTest::newRow("copied elsewhere: the install prefix")
            << "elsewhere/Karomat" << QStringList{"prefix/share/doc/karomat/anleitung.html"} << fixed
            << "prefix/share/doc/karomat/anleitung.html";
        QTest::newRow("copied elsewhere: the source docs") << "elsewhere/Karomat" << QStringList{"source/docs/anleitung.html"}
                                                           << fixed << "source/docs/anleitung.html";
        QTest::newRow("no guide anywhere") << "elsewhere/Karomat" << QStringList{} << fixed << "";
        // The trailing slash tells the test to make a folder instead of a file. A search that asks
        // only whether the name exists would wrongly take it for a guide.
        QTest::newRow("a folder of that name is no guide")
            << "elsewhere/Karomat" << QStringList{"elsewhere/anleitung.html/"} << fixed << "";
    }
    void helpFindsTheGuideWhereverTheProgramIs()
    {
        if (!QStringLiteral(KAROMAT_HELP_SITE).isEmpty())
            QSKIP("built with a help site");
        QFETCH(QString, program);
        QFETCH(QStringList, guides);
        QFETCH(QStringList, folders);
        QFETCH(QString, found);
        QTemporaryDir root;
        const QDir at(root.path());
        // Only the folder of the program is made. The program file itself is absent, so the search
        // must work from its path alone.
        QVERIFY(at.mkpath(QFileInfo(at.filePath(program)).path()));
        for (const QString &g : guides) {
            if (g.endsWith(QLatin1Char('/'))) {
                QVERIFY(at.mkpath(g));
                continue;
            }
            QVERIFY(at.mkpath(QFileInfo(at.filePath(g)).path()));
            QFile guide(at.filePath(g));
            QVERIFY(guide.open(QIODevice::WriteOnly));
        }
        QStringList fixed;
        for (const QString &f : folders)
            fixed << at.filePath(f);
        // canonicalFilePath gives an empty string for a file that does not exist, so the expected
        // address can be worked out only after the guides have been made.
        const QUrl expected = found.isEmpty() ? QUrl() : QUrl::fromLocalFile(QFileInfo(at.filePath(found)).canonicalFilePath());
        const ProgramInfo info = ProgramInfo::fromExecutable(at.filePath(program));
        QCOMPARE(helpLocation(info, fixed), expected);

        // What the "?" key says.
        Fixture fx;
        // The form takes its help details from these services, so replacing them here points
        // ShowHelp at this row's folders.
        fx.f().services().program = info;
        fx.f().services().guideFolders = fixed;
        fx.f().ShowHelp();
        // The text for a missing guide names the built-in documentation folder, not this row's
        // temporary ones, so the expected text uses the macro.
        QCOMPARE(fx.dialogs.notices,
                 QStringList{found.isEmpty() ? QStringLiteral("Die Anleitung „anleitung.html“ wurde weder beim Programm "
                                                              "noch in „%1“ gefunden.").arg(KAROMAT_DOC_DIR)
                                             : QStringLiteral("Hilfe finden Sie auf ") + Dialogs::linkText(expected)});
    }

    // The guide's print steps name what the print dialog shows in German: the button that
    // opens its tabs and the tab of the sheets.
    void guideNamesThePrintDialogsCaptions()
    {
        // The translator is installed before the dialog is built, so that the captions come out in
        // German.
        QTranslator german;
        if (!german.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QSKIP("Qt's German texts are not installed");
        QCoreApplication::installTranslator(&german);
        // The guard removes the translator on every way out, including a failed comparison, so
        // later tests do not run with German Qt texts. Being declared after the translator, it is
        // destroyed first, while the translator still exists.
        const auto untranslated = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        QPrinter printer;
        const std::unique_ptr<QPrintDialog> dialog(sheetsPrintDialog(printer, nullptr, 2));
        QString button;
        // The button is found by its ">>" ending, not by its words, so that a changed translation
        // shows up in the comparison below as the new caption.
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text().endsWith(QStringLiteral(">>")))
                button = b->text().remove(QLatin1Char('&'));
        QStringList tabs;
        for (QTabWidget *t : dialog->findChildren<QTabWidget *>())
            for (int i = 0; i < t->count(); ++i)
                tabs << t->tabText(i).remove(QLatin1Char('&'));
        QCOMPARE(button, QStringLiteral("Einstellungen >>"));
        QVERIFY2(tabs.contains(QStringLiteral("Trainingsblätter")), qPrintable(tabs.join(QLatin1Char(','))));
        // Both texts go through the same check. HTML writes the sign as &gt;, so it is turned back
        // before the search: "Einstellungen &gt;&gt;" becomes "Einstellungen >>", the caption read
        // from the dialog.
        for (const char *file : {"/anleitung.html", "/../README.md"}) {
            QFile text(QStringLiteral(KAROMAT_SOURCE_DOCS) + QLatin1String(file));
            QVERIFY(text.open(QIODevice::ReadOnly));
            const QString words = QString::fromUtf8(text.readAll()).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            QVERIFY2(words.contains(QStringLiteral("„") + button + QStringLiteral("“")), file);
            QVERIFY2(words.contains(QStringLiteral("Karteikarte „Trainingsblätter“")), file);
        }
    }

    // The link is handed to the desktop; where nothing opens it (no xdg-open), the box shows
    // the guide's path to be opened by hand. Either way Return still closes the box after it.
    void helpLinkWithoutABrowser_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("the desktop opens it") << true;
        QTest::newRow("nothing opens it") << false;
    }
    void helpLinkWithoutABrowser()
    {
        QFETCH(bool, opens);
        const QUrl guide = QUrl::fromLocalFile(QStringLiteral("/usr/share/doc/karomat/anleitung.html"));
        QtDialogs dialogs;
        QList<QUrl> opened;
        // The opener returns the row's value, which is how the dialog learns whether the desktop
        // took the link. The address is noted in both cases.
        dialogs.setUrlOpener([&opened, opens](const QUrl &url) {
            opened << url;
            return opens;
        });
        QString informative;
        bool selectable = false, closedByReturn = false;
        onNextBox([&](QMessageBox *box) {
            followLink(box);
            informative = box->informativeText();
            // The label is looked up by its text, and only when there is an informative text.
            // Otherwise selectable stays false, which the row without a browser then reports.
            for (QLabel *label : box->findChildren<QLabel *>())
                if (!informative.isEmpty() && label->text() == informative) {
                    QTRY_VERIFY(label->isVisible()); // a label added to a shown box shows next
                    selectable = label->textFormat() == Qt::PlainText
                                 && (label->textInteractionFlags() & Qt::TextSelectableByMouse);
                }
            // Following the link can leave no widget with the focus; the key then goes to the box
            // itself.
            QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : box;
            QTest::keyClick(focused, Qt::Key_Return);
            // Noted inside the check, because onNextBox closes a box that is still open right
            // afterwards, and the result would then no longer show what Return did.
            closedByReturn = !box->isVisible();
        });
        dialogs.noticeLink(QStringLiteral("Hilfe finden Sie auf "), guide);
        QCOMPARE(opened, QList<QUrl>({guide}));
        QVERIFY(closedByReturn);
        if (opens) {
            QCOMPARE(informative, QString());
        } else {
            QVERIFY(informative.endsWith(QStringLiteral("\n/usr/share/doc/karomat/anleitung.html")));
            QVERIFY(selectable);
        }
    }

    // Where the designs live.
    void designFileLocation()
    {
        QTemporaryDir own, data;
        // The program lies in a folder of its own that is writable at first; taking the write
        // permission away later turns the same program into the case of a read-only installation.
        ProgramInfo program = ProgramInfo::fromExecutable(own.filePath(QStringLiteral("Banden")));
        const QString dataFolder = data.filePath(QStringLiteral("share/Karomat"));
        // A copy in a folder of its own keeps its designs beside it.
        QCOMPARE(designPathFor(program, QString(), dataFolder).path, program.designPath());
        // A file named on the command line wins, relative to where the program was started.
        QCOMPARE(designPathFor(program, QStringLiteral("verein.ini"), dataFolder).path,
                 QDir::current().absoluteFilePath(QStringLiteral("verein.ini")));
        // A program in a folder the user cannot write keeps them in the user's data folder; a
        // data folder that cannot be made (a file stands in its way) is reported.
        QVERIFY(QFile::setPermissions(own.path(), QFileDevice::Permissions(0x5555)));
        // The temporary folder is open to its owner alone by default. The unprivileged call below
        // must be able to make share/Karomat in it, so it is opened to all.
        QVERIFY(QFile::setPermissions(data.path(), QFileDevice::Permissions(0x7777)));
        const QString blocked = data.filePath(QStringLiteral("datei/Karomat"));
        test::writeFile(data.filePath(QStringLiteral("datei")), "kein Ordner");
        // The file may be read and written by all, so the folder below it fails because a file
        // stands there and not for lack of rights.
        QVERIFY(QFile::setPermissions(data.filePath(QStringLiteral("datei")), QFileDevice::Permissions(0x6666)));
        // Root may write in spite of the permissions, so the calls run without those rights. The
        // two results come back as one text, path|error|path|error; with no error in the first,
        // two bars meet after the first Banden.ini.
        const QString chosen = test::asUnprivileged([&] {
            const DesignLocation good = designPathFor(program, QString(), dataFolder);
            const DesignLocation bad = designPathFor(program, QString(), blocked);
            return good.path + QLatin1Char('|') + good.error + QLatin1Char('|') + bad.path + QLatin1Char('|') + bad.error;
        });
        // The owner gets full access again before the comparison, which would skip this line if it
        // failed.
        QFile::setPermissions(own.path(), QFileDevice::Permissions(0x7700));
        QCOMPARE(chosen, dataFolder + QStringLiteral("/Banden.ini||") + blocked
                             + QStringLiteral("/Banden.ini|Der Ordner für die Designs kann nicht angelegt werden: ") + blocked);
        // Nothing in this test makes the folder, so designPathFor must have made it and not merely
        // named it.
        QVERIFY(QFileInfo(dataFolder).isDir());
    }

    void exitButtonCloses()
    {
        Fixture fx;
        // The form has to be visible first, or the check after the click would pass on a form that
        // was never shown.
        showActive(fx.f());
        fx.f().cmdEnde->click();
        QVERIFY(!fx.f().isVisible());
    }
};

// The macro supplies main with an application object and runs the slots. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
