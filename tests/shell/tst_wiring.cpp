// The main window driven with real mouse and key events: every button reaches its handler,
// the keyboard walks the window in reading order, and "?" answers once.
#include "support/fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using namespace karomat;
using namespace karomat::test;

namespace {

// Used before a case reads the focus or sends keys: QApplication::focusWidget() is null while no
// window of the application is active.
void showActive(Form1 &f)
{
    f.show();
    f.activateWindow();
    // Activation is granted by the window system some time after it is asked for, so this runs the
    // event loop until it has arrived.
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

// Like a real message box, it takes the focus while it is open and gives it back when closed.
struct FocusTakingDialogs : FakeDialogs {
    // Not owned. It is set to the window under test, so that the box opens over it and closing the
    // box hands the focus back there.
    QWidget *parent = nullptr;
    void notice(const QString &t) override
    {
        // Recorded before the box opens, as exec() below returns only once the box has closed.
        FakeDialogs::notice(t);
        QDialog box(parent);
        auto *ok = new QPushButton(QStringLiteral("OK"), &box);
        QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
        // Queued before exec() and fired by the event loop that exec() starts; without it the
        // modal box would wait for a user and the test would hang. With the box as context object,
        // the call is dropped if the box is gone.
        QTimer::singleShot(0, &box, [&box, ok] {
            ok->setFocus();
            box.accept();
        });
        box.exec();
    }
};

// The two sections differ in size, so a list's length tells which one was read: 2 entries for
// "zwei Banden", 1 for "eine Bande".
const QByteArray Designs = "[zwei Banden]\r\nA=(a)\r\nB=(b)\r\n\r\n[eine Bande]\r\nC=(c)\r\n";

struct ButtonCase {
    // A function and not a pointer, because the table is built before the window of the case
    // exists.
    std::function<QPushButton *(Form1 &)> button;
    // May be empty; the caller tests it first, since calling an empty std::function throws.
    std::function<void(Fixture &)> before;
    std::function<void(Fixture &)> check; // one visible effect of the press
};

// The key is both the name of the data row and the way back to the case, so it must be unique: a
// repeated key would leave one entry in the map and make the count in theTableHoldsEveryButton()
// too small.
QMap<QString, ButtonCase> buttonCases()
{
    // The file is written first, so that the choice of cushions finds designs to list.
    const auto choose = [](Fixture &fx) {
        fx.writeIni(Designs);
        fx.chooseCushions(QStringLiteral("zwei Banden"));
    };
    // Gives the clear and mirror buttons a line to work on. The mirrored values expected below
    // follow from these numbers: 50 + 294 = 344 across and 60 + 507 = 567 down.
    const auto showDesign = [choose](Fixture &fx) {
        choose(fx);
        fx.f().tableModel().setDesignLine(0, Line{50, 60, 100, 200});
    };
    return {
        {"cmdEnde", {[](Form1 &f) { return f.cmdEnde; }, {}, [](Fixture &fx) { QVERIFY(!fx.f().isVisible()); }}},
        {"cmdNewDesign",
         {[](Form1 &f) { return f.cmdNewDesign; }, choose, [](Fixture &fx) { QVERIFY(fx.f().optNeueBahn[2]->isEnabled()); }}},
        {"cmdReadDesigns",
         {[](Form1 &f) { return f.cmdReadDesigns; },
          [choose](Fixture &fx) {
              // The choice fills the list itself, so the list is emptied afterwards; the 2 entries
              // in the check can then come only from the press.
              choose(fx);
              fx.f().lstDesign->clear();
          },
          [](Fixture &fx) { QCOMPARE(fx.f().lstDesign->count(), 2); }}},
        {"cmdClearDes",
         {[](Form1 &f) { return f.cmdClearDes; }, showDesign, [](Fixture &fx) { QCOMPARE(fx.f().tableModel().linDesign()[0].x1, Unset); }}},
        {"cmdSpiegelH",
         {[](Form1 &f) { return f.cmdSpiegelH; }, showDesign, [](Fixture &fx) { QCOMPARE(fx.f().tableModel().linDesign()[0].x1, 294.0f); }}},
        {"cmdSpiegelV",
         {[](Form1 &f) { return f.cmdSpiegelV; }, showDesign, [](Fixture &fx) { QCOMPARE(fx.f().tableModel().linDesign()[0].y1, 507.0f); }}},
        {"Command1",
         {[](Form1 &f) { return f.Command1; }, {}, [](Fixture &fx) { QVERIFY(fx.f().tableModel().guidesShown()); }}},
        {"cmdSaveDesign",
         {[](Form1 &f) { return f.cmdSaveDesign; },
          [choose](Fixture &fx) {
              choose(fx);
              // Enabled by hand, because no design is recorded here and the test refuses to press
              // a disabled button.
              fx.f().cmdSaveDesign->setEnabled(true);
              // Must be in place before the press: it stands in for the user, typing the name and
              // then pressing save in the dialog. The check looks for that name in the file.
              fx.onSaveDialog = [](frmSave &d) {
                  d.txtDesignName->setText(QStringLiteral("Neu"));
                  d.cmdSave->click();
              };
          },
          [](Fixture &fx) { QVERIFY(fx.readIni().contains("\r\nNeu={")); }}},
        {"cmdSetBWinkel 0 Kopf",
         {[](Form1 &f) { return f.cmdSetBWinkel[0]; }, {}, [](Fixture &fx) { QCOMPARE(fx.f().HScroll1[2]->value(), 180); }}},
        {"cmdSetBWinkel 1 Fuss",
         {[](Form1 &f) { return f.cmdSetBWinkel[1]; },
          [](Fixture &fx) { fx.f().HScroll1[1]->setValue(33); },
          [](Fixture &fx) { QCOMPARE(fx.f().HScroll1[1]->value(), 180); }}},
        {"cmdSetBWinkel 2 links",
         {[](Form1 &f) { return f.cmdSetBWinkel[2]; }, {}, [](Fixture &fx) { QCOMPARE(fx.f().HScroll1[1]->value(), 90); }}},
        {"cmdSetBWinkel 3 rechts",
         {[](Form1 &f) { return f.cmdSetBWinkel[3]; }, {}, [](Fixture &fx) { QCOMPARE(fx.f().HScroll1[1]->value(), 270); }}},
        {"cmdWMessen",
         {[](Form1 &f) { return f.cmdWMessen; }, {},
          [](Fixture &fx) { QCOMPARE(fx.f().cmdWMessen->text(), QStringLiteral("Winkelmesser an!")); }}},
    };
}

} // namespace

// Each case builds its own Fixture and so its own window; nothing carries over from one case or
// data row to the next.
class TestWiring : public QObject {
    Q_OBJECT
private slots:
    void everyButtonReachesItsHandler_data()
    {
        QTest::addColumn<QString>("name");
        // Kept in a variable because begin() and end() must belong to the same map, and each call
        // of buttonCases() builds a new one.
        const QMap<QString, ButtonCase> cases = buttonCases();
        for (auto it = cases.begin(); it != cases.end(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }
    void everyButtonReachesItsHandler()
    {
        QFETCH(QString, name);
        // Only the name travels through the data table; the case is looked up again here. An
        // unknown name would give a case with empty functions.
        const ButtonCase c = buttonCases().value(name);
        Fixture fx;
        showActive(fx.f());
        if (c.before)
            c.before(fx);
        QPushButton *b = c.button(fx.f());
        // A disabled button ignores the mouse, so this reports the cause here, before the check
        // fails for a less obvious reason.
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        c.check(fx);
    }

    // Every push button of the window is in the table above.
    void theTableHoldsEveryButton()
    {
        Fixture fx;
        // findChildren() searches all levels of the window. A new button without a row in
        // buttonCases() makes the two counts differ.
        QCOMPARE(qsizetype(fx.f().findChildren<QPushButton *>().size()), buttonCases().size());
    }

    void tabWalksInReadingOrder()
    {
        Fixture fx;
        Form1 &f = fx.f();
        showActive(f);
        QCOMPARE(QApplication::focusWidget(), f.cmbBandenAnz);
        // The preset buttons come in the order 0, 2, 1, 3: the walk follows their places in the
        // window and not their indexes. cmdSaveDesign is not among the stops.
        const QList<QWidget *> expected = {f.cmdNewDesign, f.lstDesign, f.cmdReadDesigns, f.cmdClearDes,
                                           f.cmdSpiegelH, f.cmdSpiegelV, f.Command1, f.txtDesignInfo,
                                           f.HScroll1[1], f.HScroll1[2], f.cmdSetBWinkel[0], f.cmdSetBWinkel[2],
                                           f.cmdSetBWinkel[1], f.cmdSetBWinkel[3], f.cmdWMessen, f.txtDeltaWRot,
                                           f.txtDeltaWBlau, f.cmdEnde};
        QList<QWidget *> walked;
        // One press more than there are stops: 18 widgets take 19 Tabs, the last of which must
        // lead back to the start.
        for (qsizetype i = 0; i <= expected.size(); ++i) {
            // Sent to whichever widget has the focus now, as a user's key would be. The
            // description box must let Tab move on too, or the walk would stick there.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget();
        }
        QCOMPARE(walked.mid(0, expected.size()), expected);
        QCOMPARE(walked.back(), f.cmbBandenAnz); // round again
        // A stray Space right after the start ends nothing.
        QTest::keyClick(walked.back(), Qt::Key_Space);
        // Pressing cmdEnde hides the window, so a visible window shows that the Space did not
        // press it.
        QVERIFY(f.isVisible());
    }

    void scrollBarsByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        // The expected values are counted from a start of 180: an arrow key moves by 1, a page key
        // by 10, and Home and End go to the limits 0 and 360. Page Up raises the value.
        QTest::newRow("right") << int(Qt::Key_Right) << 181;
        QTest::newRow("left") << int(Qt::Key_Left) << 179;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 190;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 170;
        QTest::newRow("home") << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 360;
    }
    void scrollBarsByKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, value);
        Fixture fx;
        Form1 &f = fx.f();
        showActive(f);
        f.HScroll1[1]->setFocus();
        // Pins the start value on which the whole data table rests.
        QCOMPARE(f.HScroll1[1]->value(), 180);
        QTest::keyClick(f.HScroll1[1], Qt::Key(key));
        QCOMPARE(f.HScroll1[1]->value(), value);
        QCOMPARE(f.Text1[1]->text(), QString::number(value)); // its change handler ran
    }

    // One "?" gives one message wherever the focus is, and still types into a text box.
    void questionMarkAnswersOnce_data()
    {
        QTest::addColumn<QString>("control");
        // True for the controls that take text, where the character must arrive as well as the
        // message.
        QTest::addColumn<bool>("types");
        QTest::newRow("push button") << "cmdNewDesign" << false;
        QTest::newRow("list") << "lstDesign" << false;
        QTest::newRow("scroll bar") << "HScroll1" << false;
        QTest::newRow("description box") << "txtDesignInfo" << true;
        QTest::newRow("cushion-count box") << "cmbBandenAnz" << true;
    }
    void questionMarkAnswersOnce()
    {
        QFETCH(QString, control);
        QFETCH(bool, types);
        Fixture fx;
        Form1 &f = fx.f();
        FocusTakingDialogs dialogs;
        dialogs.parent = &f;
        // Takes the place of the fixture's own dialogs, so the messages of this test are counted
        // in the local object and not in fx.dialogs.
        f.services().dialogs = &dialogs;
        showActive(f);
        // The casts give the branches one common type; pointers to different widget classes have
        // none that the conditional operator would find.
        QWidget *target = control == QLatin1String("cmdNewDesign") ? static_cast<QWidget *>(f.cmdNewDesign)
                          : control == QLatin1String("lstDesign")  ? static_cast<QWidget *>(f.lstDesign)
                          : control == QLatin1String("HScroll1")   ? static_cast<QWidget *>(f.HScroll1[1])
                          : control == QLatin1String("txtDesignInfo")
                              ? static_cast<QWidget *>(f.txtDesignInfo)
                              : static_cast<QWidget *>(f.cmbBandenAnz);
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        // Emptied so that the text afterwards can be compared with exactly "?", whatever the box
        // showed at the start.
        f.cmbBandenAnz->lineEdit()->clear();
        QTest::keyClick(target, Qt::Key_Question, Qt::ShiftModifier);
        // There is no waiting here: the message must have been given, and its box closed, by the
        // time keyClick() returns.
        QCOMPARE(dialogs.notices.size(), 1);
        if (types) {
            const QString text = control == QLatin1String("txtDesignInfo") ? f.txtDesignInfo->toPlainText()
                                                                           : f.cmbBandenAnz->currentText();
            QCOMPARE(text, QStringLiteral("?"));
        }
    }

    // A typed cushion count is no choice: leaving the box lists nothing and loses no press.
    void typedCushionCountListsNothing()
    {
        Fixture fx;
        Form1 &f = fx.f();
        showActive(f);
        QLineEdit *edit = f.cmbBandenAnz->lineEdit();
        // With everything selected, the typed text replaces the old text instead of being added to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("eine Bande"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::mouseClick(f.cmdNewDesign, Qt::LeftButton);
        QCOMPARE(fx.dialogs.plains, QStringList{}); // no "Datei nicht gefunden!"
        // Shows that the press on cmdNewDesign still reached its handler after the focus left the
        // box.
        QVERIFY(f.tableModel().Recording());
        QCOMPARE(f.tableModel().LaneCount(), 2);
    }

    // A choice from the list lists, by the arrow keys in the closed box and in the open list.
    void chosenCushionCountLists()
    {
        Fixture fx;
        Form1 &f = fx.f();
        // Written before the first choice, since choosing is what reads the designs.
        fx.writeIni(Designs);
        showActive(f);
        QTest::keyClick(f.cmbBandenAnz->lineEdit(), Qt::Key_Down); // "eine Bande"
        QCOMPARE(f.cmbBandenAnz->currentText(), QStringLiteral("eine Bande"));
        QCOMPARE(f.lstDesign->count(), 1);
        f.cmbBandenAnz->showPopup();
        QAbstractItemView *view = f.cmbBandenAnz->view();
        // The list may take a moment to open, and keys sent earlier could be lost.
        QTRY_VERIFY(view->isVisible());
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(f.cmbBandenAnz->currentText(), QStringLiteral("zwei Banden"));
        QCOMPARE(f.lstDesign->count(), 2);
        QCOMPARE(fx.dialogs.total(), 0);
    }

    // The preset buttons and "Winkelmesser" show exactly their colours, as the swatch does.
    void buttonFacesShowTheirColours_data()
    {
        QTest::addColumn<int>("index"); // 0 to 3 the presets, 4 "Winkelmesser"
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Kopf Bande") << 0 << QColor(0xD1, 0x9D, 0x23);
        QTest::newRow("Fuß Bande") << 1 << QColor(0xFF, 0xFF, 0x80);
        QTest::newRow("Bande links") << 2 << QColor(0xFF, 0x80, 0x80);
        QTest::newRow("Bande rechts") << 3 << QColor(0x80, 0xFF, 0x80);
        QTest::newRow("Winkelmesser") << 4 << QColor(0xC0, 0xC0, 0xC0);
    }
    void buttonFacesShowTheirColours()
    {
        QFETCH(int, index);
        QFETCH(QColor, colour);
        Fixture fx;
        Form1 &f = fx.f();
        showActive(f);
        QPushButton *b = index < 4 ? f.cmdSetBWinkel[index] : f.cmdWMessen;
        const QImage face = b->grab().toImage();
        // Three points close to the corners, inside the border and away from the caption in the
        // middle. An exact match at all of them also rules out a shaded face.
        for (QPoint at : {QPoint(4, 4), QPoint(b->width() - 5, b->height() - 5), QPoint(4, b->height() - 5)})
            QCOMPARE(face.pixelColor(at), colour);
        // Only the presets set the swatch, so "Winkelmesser" is left out here.
        if (index < 4) {
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(f.shpAnschlag->fill(), colour);
        }
    }

    // The description's colour is its text's alone; its scroll bar keeps the window's colours.
    void descriptionScrollBarIsNotPink()
    {
        Fixture fx;
        Form1 &f = fx.f();
        showActive(f);
        const QPalette bar = f.txtDesignInfo->verticalScrollBar()->palette();
        // Makes sure the text does have this colour; otherwise the comparisons below would pass
        // without proving anything.
        QCOMPARE(f.txtDesignInfo->palette().color(QPalette::Text), QColor(0xFF, 0x80, 0x80));
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            QVERIFY(bar.color(role) != QColor(0xFF, 0x80, 0x80));
        const QImage shot = f.txtDesignInfo->verticalScrollBar()->grab().toImage();
        // The palette alone does not settle what is painted, so every pixel of the drawn bar is
        // checked as well.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                QVERIFY(shot.pixelColor(x, y) != QColor(0xFF, 0x80, 0x80));
    }
};

// Creates the QApplication that widgets need before it runs the cases.
QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
