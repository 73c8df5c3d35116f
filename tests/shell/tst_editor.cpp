/*
 * Drives the main form and its save dialog through recording, saving, loading, deleting,
 * describing and mirroring designs, and compares the design file and the messages shown with fixed
 * texts. Slots that need the form build their own Fixture, which supplies the form, the file,
 * prepared answers and the lists of messages. The usual path picks a cushion count, which fills
 * the list, then starts a recording, selects a segment and sets its ends with modified clicks. The
 * table model holds recorded segments apart from loaded ones. Slots ending in _data supply the
 * rows for the slot of the same name.
 */
#include "store/designfile.h"
#include "store/designrecord.h"
#include "support/fixture.h"
#include "support/worked.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace karomat;
using namespace karomat::test;

namespace {
const QByteArray WorkedLine = "Test1=" + WorkedRecord.toLatin1();
// A design of "zwei Banden" without its description block.
const QByteArray ZweiA = "{400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}1|2|3|4;5|6|7|8;9|10|11|12;";
// "A" under two cushion counts.
const QByteArray TwoAs = "[zwei Banden]\r\nA=" + ZweiA + "(zwei)\r\n\r\n[drei Banden]\r\n"
                         "A={1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}21|22|23|24;25|26|27|28;29|30|31|32;33|34|35|36;(drei)\r\n";
const QString ChooseFirst = QStringLiteral("Sie müssen erst die Anzahl der Banden wählen!");

// Records the worked example: three segments, then the balls dragged into place.
void recordWorkedExample(Fixture &fx)
{
    // Leaves the recording on and complete, with saving possible; the callers save or cancel from
    // there. With no design file yet, choosing the count also leaves one message in
    // fx.dialogs.plains.
    Form1 &f = fx.f();
    fx.chooseCushions(QStringLiteral("zwei Banden"));
    f.cmdNewDesign_Click();
    const float ends[3][4] = {{158, 408, 302, 300}, {302, 300, 42, 120}, {42, 120, 237, 187}};
    for (int i = 0; i < 3; ++i) {
        // F1 + i selects segment i, so it has to come before the clicks: they go into whichever
        // segment is selected.
        f.Form_KeyUp(Qt::Key_F1 + i);
        // The left button sets the start and the right button the end. The left one comes first
        // because the first press on an unset segment sets both ends, and the right one then moves
        // the end alone.
        fx.tableClick(Qt::LeftButton, Qt::ShiftModifier, ends[i][0], ends[i][1]);
        fx.tableClick(Qt::RightButton, Qt::ShiftModifier, ends[i][2], ends[i][3]);
    }
    f.picBall[0]->setPlace(150, 400);
    f.picBall[1]->setPlace(230, 180);
    f.picBall[2]->setPlace(90, 120);
}

QList<float> ends(const Line &l) { return {l.x1, l.y1, l.x2, l.y2}; }
} // namespace

class TestEditor : public QObject {
    Q_OBJECT
private slots:
    // Follows the button for a new design through on and off: on enables as many segments as the
    // count needs and locks the count, off throws the recorded points away and undoes both.
    void recordingToggle()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.cmdNewDesign_Click();
        QVERIFY(f.tableModel().Recording());
        // Two cushions make three segments, one more than the cushions; so option 2 is the last
        // one enabled and option 3 stays off.
        QCOMPARE(f.tableModel().LaneCount(), 3);
        QCOMPARE(f.cmdNewDesign->text(), QStringLiteral("Neues Design an"));
        QVERIFY(!f.cmbBandenAnz->isEnabled());
        QVERIFY(f.optNeueBahn[2]->isEnabled() && !f.optNeueBahn[3]->isEnabled());

        fx.tableClick(Qt::LeftButton, Qt::ShiftModifier, 100, 200);
        f.cmdNewDesign_Click(); // switched off
        QVERIFY(!f.tableModel().Recording());
        QCOMPARE(f.tableModel().LaneCount(), 0);
        QCOMPARE(f.cmdNewDesign->text(), QStringLiteral("Neues Design aus"));
        QVERIFY(f.cmbBandenAnz->isEnabled());
        QCOMPARE(f.tableModel().linBahn1()[0].x1, Unset);
        QVERIFY(!f.optNeueBahn[0]->isEnabled());
        QVERIFY(!f.cmdSaveDesign->isEnabled());
        QCOMPARE(fx.dialogs.plains, QStringList{QStringLiteral("Datei nicht gefunden!")}); // no design file yet
        QVERIFY(fx.dialogs.notices.isEmpty());
    }

    // Loading a design ends a running recording but keeps its points and its segment count; the
    // loaded design is held apart from them.
    void loadingDuringARecording()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[drei Banden]\r\nX={1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}(x)\r\n");
        fx.chooseCushions(QStringLiteral("drei Banden"));
        f.cmdNewDesign_Click();
        fx.tableClick(Qt::LeftButton, Qt::ShiftModifier, 100, 200);
        f.lstDesign->setCurrentRow(0);
        f.lstDesign_DblClick();
        QVERIFY(!f.tableModel().Recording());
        QCOMPARE(f.tableModel().LaneCount(), 4);
        QVERIFY(f.cmbBandenAnz->isEnabled());
        QVERIFY(f.optNeueBahn[3]->isEnabled());
        // The caption still reads as it did while recording, but the model decides what the button
        // does next: Recording() is false, so the click below switches on.
        QCOMPARE(f.cmdNewDesign->text(), QStringLiteral("Neues Design an"));
        QCOMPARE(f.tableModel().linBahn1()[0].x1, 100.0f);
        // The eighth pair is 15|16, top before left, which QPoint takes the other way round as x
        // 16, y 15.
        QCOMPARE(f.picBall[7]->pos(), QPoint(16, 15));
        QCOMPARE(f.txtDesignInfo->toPlainText(), QStringLiteral("x"));
        f.cmdNewDesign_Click(); // starts a new recording
        QVERIFY(f.tableModel().Recording());
    }

    // Without a count the button shows a notice and ends a running recording: its points are
    // cleared, while the four segments of the earlier start stay counted.
    void recordingNeedsACushionCount()
    {
        Fixture fx;
        Form1 &f = fx.f();
        f.tableModel().toggleRecording(QStringLiteral("drei Banden")); // four segments
        f.tableModel().pressSegment(0, true, 1, 2);
        f.cmdNewDesign_Click();
        QCOMPARE(fx.dialogs.notices, QStringList{ChooseFirst});
        QVERIFY(!f.tableModel().Recording());
        QCOMPARE(f.tableModel().LaneCount(), 4);
        QCOMPARE(f.tableModel().linBahn1()[0].x1, Unset);
        QCOMPARE(f.cmbBandenAnz->currentText(), QStringLiteral("Ihre Wahl !"));

        // Typed in capitals: passes the test, matches no entry.
        Fixture fy;
        fy.f().cmbBandenAnz->setEditText(QStringLiteral("BANDE"));
        fy.f().cmdNewDesign_Click();
        QVERIFY(fy.f().tableModel().Recording());
        // Recording is on with no segment at all: a count that matches none of the four entries
        // does not tell the model how many to offer, so every segment button has to stay off.
        QCOMPARE(fy.f().tableModel().LaneCount(), 0);
        QCOMPARE(fy.f().cmdNewDesign->text(), QStringLiteral("Neues Design an"));
        for (QRadioButton *o : fy.f().optNeueBahn)
            QVERIFY(!o->isEnabled());
    }

    // One cushion means two segments, so F1 and F2 have a target and F3 has none. Shift held with
    // the key makes no difference.
    void functionKeysSelectEnabledSegments()
    {
        Fixture fx;
        Form1 &f = fx.f();
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        fx.chooseCushions(QStringLiteral("eine Bande"));
        f.cmdNewDesign_Click();
        // The keys are sent to the list, not to the form, so the form must notice them while
        // another widget has the focus.
        f.lstDesign->setFocus();
        QTest::keyClick(f.lstDesign, Qt::Key_F3);
        QVERIFY(f.optNeueBahn[0]->isChecked());
        QTest::keyClick(f.lstDesign, Qt::Key_F2, Qt::ShiftModifier);
        QVERIFY(f.optNeueBahn[1]->isChecked());
    }

    // Each key selects its own segment whichever was selected before, "Bahn 1" included.
    void functionKeysSelectTheirSegment_data()
    {
        QTest::addColumn<int>("before"); // the segment selected first, 0 to 4
        QTest::addColumn<int>("key");    // 1 to 5: F1 to F5
        // Five segments with five keys make 25 pairs; the five where the key names the segment
        // already selected are left out, since they would pass even if the key did nothing. 20
        // rows remain.
        for (int before = 0; before < 5; ++before)
            for (int key = 1; key <= 5; ++key)
                if (key != before + 1)
                    QTest::addRow("Bahn %d, F%d", before + 1, key) << before << key;
    }
    void functionKeysSelectTheirSegment()
    {
        QFETCH(int, before);
        QFETCH(int, key);
        Fixture fx;
        Form1 &f = fx.f();
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        fx.chooseCushions(QStringLiteral("vier Banden"));
        f.cmdNewDesign_Click();
        f.optNeueBahn[before]->click();
        QCOMPARE(f.tableModel().currentSegment(), before);
        f.lstDesign->setFocus();
        // Key 4 gives Key_F1 + 3, which is F4 and has to check option 3, counted from 0.
        QTest::keyClick(f.lstDesign, Qt::Key(Qt::Key_F1 + key - 1));
        QVERIFY(f.optNeueBahn[key - 1]->isChecked());
        QCOMPARE(f.tableModel().currentSegment(), key - 1);
        fx.tableClick(Qt::LeftButton, Qt::ShiftModifier, 100, 200); // and that one is recorded
        QCOMPARE(f.tableModel().linBahn1()[key - 1].x1, 100.0f);
    }

    void modifiedPressesAndCompleteness_data()
    {
        QTest::addColumn<int>("modifier");
        QTest::newRow("Shift") << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl") << int(Qt::ControlModifier);
        QTest::newRow("Alt") << int(Qt::AltModifier);
        QTest::newRow("Shift+Ctrl") << int(Qt::ShiftModifier | Qt::ControlModifier);
    }
    // Walks one recording from the first press to the point where saving opens. Each of the
    // modifiers has to work alike: a press with one records, left for the start and right for the
    // end.
    void modifiedPressesAndCompleteness()
    {
        QFETCH(int, modifier);
        const auto m = Qt::KeyboardModifiers(modifier);
        Fixture fx;
        Form1 &f = fx.f();
        fx.chooseCushions(QStringLiteral("eine Bande"));
        f.cmdNewDesign_Click();
        fx.tableClick(Qt::LeftButton, m, 100, 200);
        QCOMPARE(ends(f.tableModel().linBahn1()[0]), QList<float>({100, 200, 100, 200}));
        QVERIFY(!f.cmdSaveDesign->isEnabled());
        fx.tableClick(Qt::RightButton, m, 150, 250);
        QCOMPARE(ends(f.tableModel().linBahn1()[0]), QList<float>({100, 200, 150, 250}));
        QCOMPARE(QPointF(f.lastPoint().x(), f.lastPoint().y()), QPointF(150, 250));
        f.Form_KeyUp(Qt::Key_F2);
        fx.tableClick(Qt::RightButton, m, 0, 30); // x 0 is set but not above 0
        // As the first press on this segment, the right button sets the start as well, so both
        // ends are 0|30.
        QCOMPARE(ends(f.tableModel().linBahn1()[1]), QList<float>({0, 30, 0, 30}));
        QVERIFY(!f.cmdSaveDesign->isEnabled());
        fx.tableClick(Qt::LeftButton, m, 10, 30);
        QCOMPARE(ends(f.tableModel().linBahn1()[1]), QList<float>({10, 30, 0, 30}));
        // x1 is 10 now, but x2 is still 0, and that alone keeps saving off.
        QVERIFY(!f.cmdSaveDesign->isEnabled());
        fx.tableClick(Qt::RightButton, m, 20, 40);
        // Both segments now have x values above 0 at both ends: 100 and 150, then 10 and 20.
        QVERIFY(f.cmdSaveDesign->isEnabled());
        // A press without modifier records nothing.
        fx.tableClick(Qt::LeftButton, {}, 5, 5);
        QCOMPARE(ends(f.tableModel().linBahn1()[1]), QList<float>({10, 30, 20, 40}));
        // lastPoint follows the press without a modifier too, while the segment keeps its ends.
        QCOMPARE(QPointF(f.lastPoint().x(), f.lastPoint().y()), QPointF(5, 5));
    }

    // Without a recording of one of the four cushion counts there is no segment to test, and
    // a click on the table must not offer to store a design without any.
    void clicksWithoutSegmentsLeaveSavingOff_data()
    {
        // Empty means no step at all, BANDE is typed as free text, and the remaining value is
        // picked as a count and its recording switched on and off again.
        QTest::addColumn<QString>("before");
        QTest::newRow("after the start") << "";
        QTest::newRow("recording a count that is none of the four") << "BANDE";
        QTest::newRow("recording switched off") << "eine Bande";
    }
    void clicksWithoutSegmentsLeaveSavingOff()
    {
        QFETCH(QString, before);
        Fixture fx;
        Form1 &f = fx.f();
        if (before == QLatin1String("BANDE")) {
            f.cmbBandenAnz->setEditText(before);
            f.cmdNewDesign_Click();
        } else if (!before.isEmpty()) {
            fx.chooseCushions(before);
            f.cmdNewDesign_Click();
            f.cmdNewDesign_Click();
        }
        // The three ways all end with no segment. A completeness test that just looks for an unset
        // segment would find none here and take the design for complete.
        QCOMPARE(f.tableModel().LaneCount(), 0);
        fx.tableClick(Qt::LeftButton, {}, 50, 50);
        QVERIFY(!f.cmdSaveDesign->isEnabled());
        fx.tableClick(Qt::LeftButton, Qt::ShiftModifier, 60, 70);
        fx.tableClick(Qt::RightButton, Qt::ShiftModifier, 80, 90);
        QVERIFY(!f.cmdSaveDesign->isEnabled());
    }

    // Saves the worked example into a file that does not exist yet, then loads it back, so writing
    // and reading are checked against the same numbers.
    void savingTheWorkedExample()
    {
        Fixture fx;
        Form1 &f = fx.f();
        recordWorkedExample(fx);
        QVERIFY(f.cmdSaveDesign->isEnabled());
        // The blanks around Test do not reach the file: a description from the dialog is stored
        // trimmed.
        fx.saveAs(QStringLiteral("Test1"), QStringLiteral("  Test  "));
        QCOMPARE(fx.readIni(), "[zwei Banden]\r\n" + WorkedLine + "\r\n");
        QCOMPARE(f.lstDesign->count(), 1);
        QCOMPARE(f.lstDesign->nameAt(0), QStringLiteral("Test1"));
        QCOMPARE(f.tableModel().linBahn1()[0].x1, Unset); // mode 1 reset
        // The save takes the first ball from 150|400 back to its place at 2|490.
        QCOMPARE(f.picBall[0]->pos(), QPoint(2, 490));
        QCOMPARE(f.tableModel().LaneCount(), 3);
        // The recording is cleared, so a second press must not store an empty design over it.
        QVERIFY(!f.cmdSaveDesign->isEnabled());

        // Loading it back puts everything in place.
        f.lstDesign->setCurrentRow(0);
        f.lstDesign_DblClick();
        // Loaded segments go into linDesign, while recorded ones are in linBahn1, which is why the
        // comparison changes sides here.
        QCOMPARE(ends(f.tableModel().linDesign()[0]), QList<float>({158, 408, 302, 300}));
        QCOMPARE(ends(f.tableModel().linDesign()[2]), QList<float>({42, 120, 237, 187}));
        QCOMPARE(f.tableModel().linDesign()[3].x1, Unset);
        QCOMPARE(f.picBall[1]->pos(), QPoint(230, 180));
        QCOMPARE(f.txtDesignInfo->toPlainText(), QStringLiteral("Test"));
        QCOMPARE(fx.dialogs.plains, QStringList{QStringLiteral("Datei nicht gefunden!")}); // before the first save
        QVERIFY(fx.dialogs.notices.isEmpty());
    }

    // A cancelled dialog hands back the description but not the name, leaves the recording as it
    // was and writes no file.
    void cancelKeepsEverything()
    {
        Fixture fx;
        Form1 &f = fx.f();
        recordWorkedExample(fx);
        // The hook gets the open dialog and plays the player's part; it has to be set before
        // cmdSaveDesign_Click, which brings the dialog up.
        fx.onSaveDialog = [](frmSave &d) {
            d.txtDesignName->setText(QStringLiteral("x"));
            d.txtDesignInfo->setText(QStringLiteral("erste Idee"));
            d.cmdAbbruch->click();
        };
        f.cmdSaveDesign_Click();
        QVERIFY(f.designName().isEmpty());
        QCOMPARE(f.designInfo(), QStringLiteral("erste Idee"));
        QVERIFY(f.tableModel().Recording());
        QCOMPARE(f.tableModel().linBahn1()[2].x2, 237.0f);
        QVERIFY(!QFile::exists(fx.iniPath()));
        // The next dialog offers the description again.
        QString offered;
        fx.onSaveDialog = [&](frmSave &d) {
            offered = d.txtDesignInfo->text();
            d.close(); // the close box: a cancel that keeps DesignInfo
        };
        f.cmdSaveDesign_Click();
        QCOMPARE(offered, QStringLiteral("erste Idee"));
        QCOMPARE(f.designInfo(), QStringLiteral("erste Idee"));
    }

    // When the file cannot be written, the form must behave as if Save had not been pressed, apart
    // from one message: file, points, balls and segment buttons stay.
    void failedSaveLosesNothing()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[eine Bande]\r\nalt=x\r\n");
        QFile::setPermissions(fx.iniPath(), QFileDevice::ReadOwner);
        recordWorkedExample(fx);
        fx.saveAs(QStringLiteral("Test1"), QStringLiteral("Test"));
        // Given back before the first check, because a failing QCOMPARE leaves the function at
        // once and the file would stay read-only.
        QFile::setPermissions(fx.iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(fx.dialogs.plains.size(), 1);
        QVERIFY(fx.dialogs.plains[0].startsWith(QStringLiteral("Das Design konnte nicht gespeichert werden:\r\n")));
        QCOMPARE(fx.readIni(), QByteArray("[eine Bande]\r\nalt=x\r\n"));
        QVERIFY(f.tableModel().Recording());
        QCOMPARE(f.tableModel().LaneCount(), 3);
        QCOMPARE(ends(f.tableModel().linBahn1()[1]), QList<float>({302, 300, 42, 120}));
        QCOMPARE(f.picBall[0]->pos(), QPoint(150, 400));
        QVERIFY(f.optNeueBahn[2]->isEnabled());
    }

    // A name the file's encoding lacks would be stored as "Kreuz?links", a name the dialog
    // itself refuses: the save is refused, naming the character, and the recording stays.
    // A UTF-8 file keeps the name.
    void namesOutsideTheFilesEncoding_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("character"); // the one the refusal names
        QTest::addColumn<bool>("stored");
        const QString arrow = QStringLiteral("Kreuz→links");
        // Plain ASCII fits both encodings; such a file is treated as Windows-1252, and so is a new
        // one.
        QTest::newRow("Windows-1252") << QByteArray("[eine Bande]\r\nalt=x\r\n") << arrow << QStringLiteral("→") << false;
        QTest::newRow("new file") << QByteArray() << arrow << QStringLiteral("→") << false;
        // Two UTF-16 halves: the refusal names the whole sign, never half of it.
        QTest::newRow("a sign beyond 16 bits") << QByteArray("[eine Bande]\r\nalt=x\r\n") << QStringLiteral("Kreuz🎱links")
                                               << QStringLiteral("🎱") << false;
        // The bytes C3 9F are ß in UTF-8, and this one line is what makes the file count as UTF-8,
        // so the arrow can be stored.
        QTest::newRow("UTF-8") << QByteArray("[eine Bande]\r\nSto\xC3\x9F=x\r\n") << arrow << QStringLiteral("→") << true;
    }
    void namesOutsideTheFilesEncoding()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QString, character);
        QFETCH(bool, stored);
        Fixture fx;
        Form1 &f = fx.f();
        if (!file.isEmpty())
            fx.writeIni(file);
        recordWorkedExample(fx);
        fx.saveAs(name, QStringLiteral("Test"));
        QCOMPARE(fx.readIni().contains(name.toUtf8() + '='), stored);
        QVERIFY(!fx.readIni().contains("Kreuz?"));
        if (stored) {
            QVERIFY(fx.dialogs.plains.isEmpty());
            return;
        }
        // last(), because the new-file row already has the message about the missing file from
        // choosing the count.
        QCOMPARE(fx.dialogs.plains.last(), QStringLiteral("Das Design konnte nicht gespeichert werden:\r\n22 Der Name "
                                                          "„%1“ enthält „%2“, das die Design-Datei (Windows-1252) "
                                                          "nicht speichern kann.").arg(name, character));
        QCOMPARE(fx.readIni(), file.isEmpty() ? QByteArray() : file);
        QVERIFY(f.tableModel().Recording());
    }

    // A description the file's encoding lacks would come back with "?" in it: each way in is
    // refused before anything is written, naming the character as for a name. A UTF-8 file
    // keeps it.
    void descriptionsOutsideTheFilesEncoding_data()
    {
        // save goes through the dialog, describe through the description box of a listed design,
        // paste through a design on the clipboard.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("said"); // "" when stored
        const QByteArray cp1252 = "[zwei Banden]\r\n" + WorkedLine + "\r\n";
        const QByteArray utf8 = cp1252 + "Sto\xC3\x9F=x\r\n";
        // Several characters here are not in Windows-1252, among them Ł, ź and ł; the message
        // names the first, while ó, the dash and Ü would fit.
        const QString why = QStringLiteral("Die Beschreibung „Łódź – Übung für Paweł 🎱“ enthält „Ł“, das die "
                                           "Design-Datei (Windows-1252) nicht speichern kann.");
        QTest::newRow("save dialog, Windows-1252") << "save" << cp1252
                                                   << "Das Design konnte nicht gespeichert werden:\r\n22 " + why;
        QTest::newRow("save dialog, new file") << "save" << QByteArray()
                                               << "Das Design konnte nicht gespeichert werden:\r\n22 " + why;
        QTest::newRow("save dialog, UTF-8") << "save" << utf8 << "";
        QTest::newRow("new description, Windows-1252")
            << "describe" << cp1252 << "Die Beschreibung konnte nicht gespeichert werden:\r\n" + why;
        QTest::newRow("new description, UTF-8") << "describe" << utf8 << "";
        QTest::newRow("pasted, Windows-1252")
            << "paste" << cp1252 << "0 Designs eingefügt, 0 übersprungen. 1 Design nicht übernommen: " + why;
        QTest::newRow("pasted, UTF-8") << "paste" << utf8 << "";
    }
    void descriptionsOutsideTheFilesEncoding()
    {
        QFETCH(QString, way);
        QFETCH(QByteArray, file);
        QFETCH(QString, said);
        const QString description = QStringLiteral("Łódź – Übung für Paweł 🎱");
        Fixture fx;
        Form1 &f = fx.f();
        if (!file.isEmpty())
            fx.writeIni(file);
        if (way == QLatin1String("save")) {
            recordWorkedExample(fx);
            fx.dialogs.plains.clear(); // "Datei nicht gefunden!" for the new file
            fx.saveAs(QStringLiteral("Neu"), description);
            // A refused save leaves the recording on and a stored one ends it, so the flag must
            // equal whether a message is expected.
            QCOMPARE(f.tableModel().Recording(), !said.isEmpty()); // kept for another try
        } else if (way == QLatin1String("describe")) {
            fx.chooseCushions(QStringLiteral("zwei Banden"));
            f.lstDesign->setCurrentRow(f.lstDesign->rowOf(QStringLiteral("Test1")));
            f.txtDesignInfo->setPlainText(description);
            fx.dialogs.answers = {true};
            f.txtDesignInfo_MouseDown(Qt::RightButton, Qt::ShiftModifier);
        } else {
            // Takes the part behind the first = of WorkedLine and, below, what stands before its
            // opening bracket, so that the pasted design has the worked balls and segments and
            // just the description is new.
            const QString record = QString::fromLatin1(WorkedLine.mid(WorkedLine.indexOf('=') + 1));
            fx.clipboard.contents = QStringLiteral("[zwei Banden]\nNeu=") + record.left(record.indexOf(QLatin1Char('(')))
                                    + QLatin1Char('(') + description + QStringLiteral(")\n");
            f.PasteDesigns();
        }
        const QStringList &told = way == QLatin1String("paste") ? fx.dialogs.notices : fx.dialogs.plains;
        if (said.isEmpty()) {
            QVERIFY2(fx.readIni().contains("(" + description.toUtf8() + ")\r\n"), fx.readIni().constData());
            QVERIFY(fx.dialogs.plains.isEmpty());
            return;
        }
        QCOMPARE(told, QStringList{said});
        QCOMPARE(fx.readIni(), file);
        if (way != QLatin1String("paste"))
            QVERIFY(fx.dialogs.notices.isEmpty()); // no "wurde geändert!"
        if (way == QLatin1String("describe"))
            QVERIFY2(fx.dialogs.questions.isEmpty(), "told before being asked"); // nothing to say yes to
    }

    void dialogFilters_data()
    {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typedInfo");
        QTest::addColumn<QString>("info");
        QTest::newRow("blank dropped") << "a b" << "ab" << "x" << "x";
        // The name loses all of these and the blank, while colon, blank and question mark are
        // allowed in a description.
        QTest::newRow("every name filter character")
            << "a\\/:*?\"<>[]()=| b" << "ab" << "ok: fine?" << "ok: fine?";
        QTest::newRow("description filter") << "n" << "n" << "a=b(c)[d]|e" << "abcde";
        QTest::newRow("21st name character refused") << QString(21, 'k') << QString(20, 'k') << "" << "";
        QTest::newRow("151st description character refused") << "n" << "n" << QString(151, 'z') << QString(150, 'z');
        QTest::newRow("umlauts pass") << "Übung" << "Übung" << "für Rückläufer" << "für Rückläufer";
        // The last string is split before c because c is a hex digit: \x01c would be read as one
        // escape. Line break, tab, DEL, carriage return and code 1 all have to vanish.
        QTest::newRow("control characters refused") << "Serie7\n\t\x7f" << "Serie7" << "a\rb\x01" "c" << "abc";
    }
    void dialogFilters()
    {
        QFETCH(QString, typedName);
        QFETCH(QString, name);
        QFETCH(QString, typedInfo);
        QFETCH(QString, info);
        // The dialog writes its results into these two strings when Save is pressed, so they are
        // declared before it and outlive it.
        QString n, i;
        frmSave d(n, i, nullptr);
        // QTest types printable ASCII only; other characters arrive as an input method or a
        // paste inserts them.
        const auto type = [](QLineEdit *box, const QString &text) {
            // Goes character by character, as typing does: a key for codes 32 to 126, insert() for
            // the rest, such as Ü or a tab. Both ways have to meet the same filter.
            for (QChar c : text) {
                if (c.unicode() >= 32 && c.unicode() < 127)
                    QTest::keyClicks(box, QString(c));
                else
                    box->insert(QString(c));
            }
        };
        type(d.txtDesignName, typedName);
        type(d.txtDesignInfo, typedInfo);
        QCOMPARE(d.txtDesignName->text(), name);
        QCOMPARE(d.txtDesignInfo->text(), info);
        QCOMPARE(d.cmdSave->isEnabled(), !name.isEmpty());
        d.cmdSave->click();
        QCOMPARE(n, name);
        QCOMPARE(i, info);
    }

    void dialogPasteIsFilteredAndCut()
    {
        QString n, i;
        frmSave d(n, i, nullptr);
        QApplication::clipboard()->setText(QStringLiteral("a=b [c]|d (e) f/g:h*i?j\"k<l>m n o p q r s t u v"));
        d.txtDesignName->paste();
        // Filtered first, cut second: the 22 letters a to v remain and the first 20 are kept, up
        // to t. Cutting the raw text to 20 characters first would leave just abcdefgh.
        QCOMPARE(d.txtDesignName->text(), QStringLiteral("abcdefghijklmnopqrst"));
        d.txtDesignInfo->paste();
        QCOMPARE(d.txtDesignInfo->text(), QStringLiteral("ab cd e f/g:h*i?j\"k<l>m n o p q r s t u v"));

        // Line breaks and separators pasted into either box never reach the design file.
        d.txtDesignName->clear();
        d.txtDesignInfo->clear();
        // U+2028 and U+2029 are Unicode's line and paragraph separators, which break lines without
        // being control codes below 32.
        QApplication::clipboard()->setText(QStringLiteral("Serie7\r\n\u2028x\u2029"));
        d.txtDesignName->paste();
        d.txtDesignInfo->paste();
        QCOMPARE(d.txtDesignName->text(), QStringLiteral("Serie7x"));
        QCOMPARE(d.txtDesignInfo->text(), QStringLiteral("Serie7x"));
    }

    // Checks that the hint follows the focus, that Save depends on the name alone, and that Return
    // in the name box saves.
    void dialogHintsAndEnableRule()
    {
        QString n, i = QStringLiteral("alt");
        frmSave d(n, i, nullptr);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(d.size(), QSize(381, 221));
        QCOMPARE(d.windowTitle(), QStringLiteral(" Design speichern"));
        QCOMPARE(d.txtDesignInfo->text(), QStringLiteral("alt"));
        // The description alone, here alt, is not enough: Save needs a name.
        QVERIFY(!d.cmdSave->isEnabled());
        QTRY_VERIFY(d.txtDesignName->hasFocus());
        QCOMPARE(d.lblInfo->text(), QStringLiteral("Folgende Zeichen dürfen nicht verwendet werden: \\/:*?\"<>[]()=|  Leerzeichen"));
        d.txtDesignInfo->setFocus();
        QTRY_COMPARE(d.lblInfo->text(), QStringLiteral("Folgende Zeichen dürfen nicht verwendet werden: []()=|"));
        QTest::keyClicks(d.txtDesignName, QStringLiteral("ab"));
        QVERIFY(d.cmdSave->isEnabled());
        QTest::keyClick(d.txtDesignName, Qt::Key_Backspace);
        QTest::keyClick(d.txtDesignName, Qt::Key_Backspace);
        QVERIFY(!d.cmdSave->isEnabled());
        QTest::keyClicks(d.txtDesignName, QStringLiteral("c"));
        QTest::keyClick(d.txtDesignName, Qt::Key_Return);
        QCOMPARE(n, QStringLiteral("c"));
        QVERIFY(!d.isVisible());
    }

    void readingDesignsNeedsACushionCount()
    {
        Fixture fx;
        Form1 &f = fx.f();
        // An entry to watch: the refused read must leave it, while the read after a valid choice
        // clears the list even though the file is missing.
        f.lstDesign->addNames({QStringLiteral("keep")});
        f.cmdReadDesigns_Click();
        QCOMPARE(fx.dialogs.notices, QStringList{ChooseFirst});
        QCOMPARE(f.lstDesign->count(), 1);
        fx.chooseCushions(QStringLiteral("eine Bande"));
        QCOMPARE(fx.dialogs.plains, QStringList{QStringLiteral("Datei nicht gefunden!")});
        QCOMPARE(f.lstDesign->count(), 0);
    }

    void listIsSortedForGermanReaders()
    {
        Fixture fx;
        // Byte C4 is Ä in Windows-1252. The r behind it does not continue a UTF-8 sequence, so the
        // file cannot be read as UTF-8. The name nicht belongs to another count and must not be
        // listed.
        fx.writeIni("[eine Bande]\r\nzebra=()\r\n\xC4rger=()\r\nAbend=()\r\nbogen=()\r\n\r\n[zwei Banden]\r\nnicht=()\r\n");
        fx.chooseCushions(QStringLiteral("eine Bande"));
        QStringList shown;
        for (int i = 0; i < fx.f().lstDesign->count(); ++i)
            shown << fx.f().lstDesign->nameAt(i);
        // Ä sorts as A and case does not count. By character codes the order would be Abend,
        // bogen, zebra, Ärger.
        QCOMPARE(shown, (QStringList{"Abend", "Ärger", "bogen", "zebra"}));
    }

    // A left press just reminds of a missing selection; the right button asks, and the record goes
    // only on a yes.
    void deleting()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nA=(a)\r\nB=(b)\r\n");
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.lstDesign_MouseDown(Qt::LeftButton); // nothing selected yet
        QCOMPARE(fx.dialogs.notices, QStringList{QStringLiteral("Sie müssen einen Datensatz wählen!")});
        f.lstDesign->setCurrentRow(0);
        f.lstDesign_MouseDown(Qt::LeftButton);
        QCOMPARE(fx.dialogs.questions.size(), 0);

        f.lstDesign_MouseDown(Qt::RightButton); // answered No
        QCOMPARE(fx.dialogs.questions,
                 QStringList{QStringLiteral("Wollen Sie wirklich den Datensatz \r\n\r\n„A“ (zwei Banden)\r\n\r\nlöschen?")});
        QCOMPARE(f.lstDesign->count(), 2);
        QVERIFY(fx.readIni().contains("A=(a)"));

        fx.dialogs.answers = {true};
        f.lstDesign_MouseDown(Qt::RightButton);
        // The record's whole line goes with its line break; the section header and B stay.
        QCOMPARE(fx.readIni(), QByteArray("[zwei Banden]\r\nB=(b)\r\n"));
        QCOMPARE(f.cmbBandenAnz->currentText(), QStringLiteral("zwei Banden"));
        QCOMPARE(f.cmbBandenAnz->count(), 4);
        QCOMPARE(f.lstDesign->count(), 1);
        QCOMPARE(f.lstDesign->nameAt(0), QStringLiteral("B"));
    }

    void failedDeleteChangesNothing()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nA=(a)\r\n");
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.lstDesign->setCurrentRow(0);
        f.tableModel().setDesignLine(0, Line{1, 2, 3, 4});
        QFile::setPermissions(fx.iniPath(), QFileDevice::ReadOwner);
        fx.dialogs.answers = {true};
        f.lstDesign_MouseDown(Qt::RightButton);
        QFile::setPermissions(fx.iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(fx.dialogs.plains.size(), 1);
        QVERIFY(fx.dialogs.plains[0].startsWith(QStringLiteral("Das Design konnte nicht gelöscht werden:\r\n")));
        QCOMPARE(f.lstDesign->count(), 1);
        QCOMPARE(f.tableModel().linDesign()[0].x1, 1.0f);
        QCOMPARE(fx.readIni(), QByteArray("[zwei Banden]\r\nA=(a)\r\n"));
    }

    // Pasted line breaks never reach the cushion-count text, so a save cannot add lines.
    void cushionBoxDropsControlCharacters()
    {
        Fixture fx;
        Form1 &f = fx.f();
        f.show();
        QLineEdit *edit = f.cmbBandenAnz->lineEdit();
        edit->clear();
        QApplication::clipboard()->setText(QStringLiteral("x Banden\nEvil={1|2|3}(eingeschleust)\n[y]"));
        edit->setFocus();
        edit->paste();
        // Just the breaks are gone: brackets and braces stay, since the box drops control
        // characters and not these.
        QCOMPARE(f.cmbBandenAnz->currentText(), QStringLiteral("x BandenEvil={1|2|3}(eingeschleust)[y]"));
        QTest::keyClicks(edit, QStringLiteral("\tz"));
        QVERIFY(!f.cmbBandenAnz->currentText().contains(QLatin1Char('\t')));
    }

    // A hand-made description of any size loads at once and shows a bounded text.
    void hugeDescriptionsStayQuick_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shown");
        // 61440 characters still load, but the box shows just MaxShownDescription of them.
        QTest::newRow("60 KiB, within the line limit") << 60 * 1024 << int(MaxShownDescription);
        // 1048576 characters are over the limit for a line: the record is not used at all, so no
        // text appears and the ball stays at home.
        QTest::newRow("1 MiB, a damaged line") << (1 << 20) << 0;
        QTest::newRow("150, as the program writes") << 150 << 150;
    }
    void hugeDescriptionsStayQuick()
    {
        QFETCH(int, length);
        QFETCH(int, shown);
        Fixture fx;
        Form1 &f = fx.f();
        // The first number, 400, is the top of the first ball, which the last check uses to tell a
        // loaded record from an ignored one.
        fx.writeIni("[zwei Banden]\r\nBig={400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}(" + QByteArray(length, 'x')
                    + ")\r\n");
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.lstDesign->setCurrentRow(0);
        f.lstDesign_DblClick();
        QCOMPARE(f.txtDesignInfo->toPlainText().size(), shown);
        QCOMPARE(f.picBall[0]->Top(), shown ? 400.0f : float(homePlace(0).y()));
    }

    // The description box takes no more than a stored description may hold: a paste is cut
    // before it reaches the box (a long line would freeze the window) and the player is told.
    void descriptionBoxCutsPastes_data()
    {
        QTest::addColumn<int>("before");      // characters already in the box
        QTest::addColumn<bool>("selectAll");  // the paste replaces them
        QTest::addColumn<int>("pasted");      // characters on the clipboard
        QTest::addColumn<int>("kept");        // of those, kept
        QTest::addColumn<bool>("told");
        QTest::newRow("short paste kept whole") << 0 << false << 12 << 12 << false;
        QTest::newRow("exactly what fits") << 140 << false << 10 << 10 << false;
        QTest::newRow("10 MiB cut to the first 150") << 0 << false << 10 * 1024 * 1024 << 150 << true;
        // 145 + 10 is 155, five over the limit of 150, so the first five of the paste are kept.
        QTest::newRow("nearly full box takes the rest") << 145 << false << 10 << 5 << true;
        QTest::newRow("full box takes nothing") << 150 << false << 3 << 0 << true;
        // The selected text goes first, so the whole 150 are free again.
        QTest::newRow("pasted over the whole text") << 150 << true << 10 * 1024 * 1024 << 150 << true;
    }
    void descriptionBoxCutsPastes()
    {
        QFETCH(int, before);
        QFETCH(bool, selectAll);
        QFETCH(int, pasted);
        QFETCH(int, kept);
        QFETCH(bool, told);
        Fixture fx;
        Form1 &f = fx.f();
        f.show();
        QString clip(pasted, Qt::Uninitialized);
        // Neighbouring characters differ, so a paste that lost its first character instead of its
        // end would not match.
        for (int k = 0; k < pasted; ++k)
            clip[k] = QChar(char16_t(u'a' + k % 26));
        QApplication::clipboard()->setText(clip);
        f.txtDesignInfo->setPlainText(QString(before, u'x'));
        f.txtDesignInfo->setFocus();
        // setPlainText leaves the cursor at the start; without this step the paste would land
        // before the text already there.
        f.txtDesignInfo->moveCursor(QTextCursor::End);
        if (selectAll)
            f.txtDesignInfo->selectAll();
        QTest::keyClick(f.txtDesignInfo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.txtDesignInfo->toPlainText(), (selectAll ? QString() : QString(before, u'x')) + clip.left(kept));
        const QStringList expected = {
            QStringLiteral("Die Beschreibung darf höchstens 150 Zeichen lang sein; der Rest wurde abgeschnitten.")};
        QCOMPARE(fx.dialogs.notices, told ? expected : QStringList());
        QVERIFY(!QFile::exists(fx.iniPath())); // text for the box, not designs
    }

    // Typing stops at the limit too; a line break is a character. A description stored longer
    // by hand is shown whole, and typing into it is refused.
    void descriptionBoxRefusesTypingAtTheLimit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("lineBreak"); // Return after typing
        QTest::addColumn<QString>("after");
        const QString full(150, u'x');
        QTest::newRow("within the limit") << QString() << false << "Bande" << true << "Bande\n";
        // a and b bring the text to 149 and 150; c is refused.
        QTest::newRow("stops at 150") << QString(148, u'x') << false << "abc" << false << QString(148, u'x') + "ab";
        QTest::newRow("no line break when full") << full << false << "" << true << full;
        // The selection makes room: neu replaces the 150 characters and Return adds a fourth.
        QTest::newRow("typed over a selection") << full << true << "neu" << true << "neu\n";
        // Nothing is cut from text that is already too long; just the additions are refused.
        QTest::newRow("stored longer by hand") << QString(1000, u'y') << false << "z" << true << QString(1000, u'y');
    }
    void descriptionBoxRefusesTypingAtTheLimit()
    {
        QFETCH(QString, before);
        QFETCH(bool, selectAll);
        QFETCH(QString, typed);
        QFETCH(bool, lineBreak);
        QFETCH(QString, after);
        Fixture fx;
        Form1 &f = fx.f();
        f.show();
        f.txtDesignInfo->setPlainText(before);
        f.txtDesignInfo->setFocus();
        f.txtDesignInfo->moveCursor(QTextCursor::End);
        if (selectAll)
            f.txtDesignInfo->selectAll();
        QTest::keyClicks(f.txtDesignInfo, typed);
        if (lineBreak)
            QTest::keyClick(f.txtDesignInfo, Qt::Key_Return);
        QCOMPARE(f.txtDesignInfo->toPlainText(), after);
        QCOMPARE(fx.dialogs.total(), 0);
    }

    // The save dialog's description box cuts a huge paste as cheaply, to the same limit.
    void dialogCutsAHugePaste_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("empty box") << 0;
        // 100 characters are there already, so 150 - 100 = 50 of the paste fit.
        QTest::newRow("box with text") << 100;
    }
    void dialogCutsAHugePaste()
    {
        QFETCH(int, before);
        QString n, i = QString(before, u'x');
        frmSave d(n, i, nullptr);
        QString clip(10 * 1024 * 1024, Qt::Uninitialized);
        for (qsizetype k = 0; k < clip.size(); ++k)
            clip[k] = QChar(char16_t(u'a' + k % 26));
        QApplication::clipboard()->setText(clip);
        d.txtDesignInfo->setFocus();
        // Moves the cursor behind the text without marking it; a marked text would be replaced and
        // leave room for more.
        d.txtDesignInfo->end(false);
        QTest::keyClick(d.txtDesignInfo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.txtDesignInfo->text(), QString(before, u'x') + clip.left(MaxDescriptionLength - before));
    }

    // A section written twice by hand: a design of the second copy can be deleted too, and a
    // delete that finds nothing says so.
    void deletingFromASecondCopyOfASection()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\nA=(a)\r\n\r\n[zwei Banden]\r\nB=(b)\r\n");
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        QCOMPARE(f.lstDesign->count(), 2);
        f.lstDesign->setCurrentRow(1);
        QCOMPARE(f.lstDesign->selectedName(), QStringLiteral("B"));
        fx.dialogs.answers = {true};
        f.lstDesign_MouseDown(Qt::RightButton);
        // B's line is gone from the second copy, whose header stays, and the first copy is
        // untouched.
        QCOMPARE(fx.readIni(), QByteArray("[zwei Banden]\r\nA=(a)\r\n\r\n[zwei Banden]\r\n"));
        QCOMPARE(f.lstDesign->count(), 1);

        // The list still shows A while the file no longer has it, so the delete passes its
        // question and then finds nothing.
        fx.writeIni("[zwei Banden]\r\n"); // removed by another program meanwhile
        f.lstDesign->setCurrentRow(0);
        fx.dialogs.answers = {true};
        f.lstDesign_MouseDown(Qt::RightButton);
        QCOMPARE(fx.dialogs.plains, QStringList{QStringLiteral(
                                        "Das Design konnte nicht gelöscht werden:\r\n2 Unter „zwei Banden“ ist kein Design „A“ gespeichert.")});
        QCOMPARE(f.lstDesign->count(), 1);
    }

    // The list holds the names of the cushion count it was filled from. With another count typed
    // into the box since, a name there may be another design: showing, deleting and describing
    // still act on the listed one.
    void listActsWhereItCameFrom_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("showing") << "show" << TwoAs;
        // The expected file is built from TwoAs: the text searched for occurs once, because the
        // other A has different numbers.
        QTest::newRow("deleting") << "delete" << QByteArray(TwoAs).replace("A=" + ZweiA + "(zwei)\r\n", "");
        // (zwei) in round brackets stands just in the description; the section header has square
        // ones.
        QTest::newRow("describing") << "describe" << QByteArray(TwoAs).replace("(zwei)", "(neu)");
    }
    void listActsWhereItCameFrom()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, after);
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni(TwoAs);
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        // Setting the text does not reload the list, so box and list now disagree.
        f.cmbBandenAnz->setEditText(QStringLiteral("drei Banden")); // typed, not listed
        f.lstDesign->setCurrentRow(0);
        fx.dialogs.answers = {true};
        if (action == QLatin1String("show")) {
            f.lstDesign_DblClick();
            QCOMPARE(f.txtDesignInfo->toPlainText(), QStringLiteral("zwei"));
            // Reading the A of drei Banden would give 29|30|31|32 here and a fourth segment from
            // 33.
            QCOMPARE(ends(f.tableModel().linDesign()[2]), QList<float>({9, 10, 11, 12}));
            QCOMPARE(f.tableModel().linDesign()[3].x1, Unset);
        } else if (action == QLatin1String("delete")) {
            f.lstDesign_MouseDown(Qt::RightButton);
            QCOMPARE(fx.dialogs.questions,
                     QStringList{QStringLiteral("Wollen Sie wirklich den Datensatz \r\n\r\n„A“ (zwei Banden)\r\n\r\nlöschen?")});
            QCOMPARE(f.cmbBandenAnz->currentText(), QStringLiteral("zwei Banden"));
            QCOMPARE(f.lstDesign->count(), 0);
        } else {
            f.txtDesignInfo->setPlainText(QStringLiteral("neu"));
            f.txtDesignInfo_MouseDown(Qt::RightButton, Qt::ShiftModifier);
            QCOMPARE(fx.dialogs.notices, QStringList{QStringLiteral("A wurde geändert!")});
        }
        QVERIFY(fx.dialogs.plains.isEmpty());
        QCOMPARE(fx.readIni(), after);
    }

    // Replaces the description of a listed design: this needs a selection, the right button with a
    // modifier and a yes. A record without a description block is refused before the question.
    void describingAnew()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.writeIni("[zwei Banden]\r\n" + WorkedLine + "\r\nleer=\r\n");
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        // Nothing selected: nothing happens.
        f.txtDesignInfo_MouseDown(Qt::RightButton, Qt::ShiftModifier);
        QCOMPARE(fx.dialogs.total(), 0);
        QVERIFY(f.designName().isEmpty());

        f.lstDesign->setCurrentRow(f.lstDesign->rowOf(QStringLiteral("Test1")));
        f.txtDesignInfo->setPlainText(QStringLiteral(" zwei\r\nZeilen (mit) = | [x] "));
        f.txtDesignInfo_MouseDown(Qt::RightButton, {}); // no modifier: left to the box
        QCOMPARE(fx.dialogs.total(), 0);
        f.txtDesignInfo_MouseDown(Qt::RightButton, Qt::ControlModifier); // answered No
        QCOMPARE(fx.dialogs.questions, QStringList{QStringLiteral("Wollen Sie wirklich die Infos von Test1 ändern?")});
        QVERIFY(fx.readIni().contains("(Test)"));
        fx.dialogs.answers = {true};
        f.txtDesignInfo_MouseDown(Qt::RightButton, Qt::AltModifier);
        QCOMPARE(fx.dialogs.notices, QStringList{QStringLiteral("Test1 wurde geändert!")});
        // The line break becomes one blank and the brackets, = and | are dropped. Between mit and
        // x the blanks around = and | remain, which makes three; the blanks at both ends stay,
        // unlike in the save dialog.
        QVERIFY(fx.readIni().contains(WorkedLine.left(WorkedLine.indexOf('(')) + "( zwei Zeilen mit   x )\r\nleer=\r\n"));
        QCOMPARE(f.txtDesignInfo->toPlainText(), QStringLiteral(" zwei Zeilen mit   x ")); // as stored
        // Describing leaves the design name empty, although the question and the notice name the
        // design.
        QVERIFY(f.designName().isEmpty());

        // A record without "(": reported, nothing asked, nothing written.
        f.lstDesign->setCurrentRow(f.lstDesign->rowOf(QStringLiteral("leer")));
        const QByteArray before = fx.readIni();
        f.txtDesignInfo_MouseDown(Qt::RightButton, Qt::ShiftModifier);
        QCOMPARE(fx.dialogs.plains.size(), 1);
        QVERIFY(fx.dialogs.plains[0].startsWith(QStringLiteral("5 ")));
        // Two questions from above, the No and the Yes; the refused record added none.
        QCOMPARE(fx.dialogs.questions.size(), 2);
        QCOMPARE(fx.readIni(), before);
    }

    // Mirroring turns x into 344 - x or y into 567 - y, Command1 switches the guide lines, and
    // clearing takes lines and guides off the table.
    void mirrorHideAndGuideLines()
    {
        Fixture fx;
        Form1 &f = fx.f();
        f.tableModel().setDesignLine(0, Line{100, 50, 344, 567});
        f.cmdSpiegelH_Click();
        // 344 - 100 = 244 and 344 - 344 = 0; y stays.
        QCOMPARE(ends(f.tableModel().linDesign()[0]), QList<float>({244, 50, 0, 567}));
        f.cmdSpiegelV_Click();
        QCOMPARE(ends(f.tableModel().linDesign()[0]), QList<float>({244, 517, 0, 0}));
        f.cmdSpiegelV_Click();
        // 517 goes back to 50, but the 0 stays 0: mirroring twice does not bring back an end that
        // has reached 0.
        QCOMPARE(ends(f.tableModel().linDesign()[0]), QList<float>({244, 50, 0, 0}));
        // Segments without a design are not mirrored; Unset would otherwise turn into a
        // coordinate.
        QCOMPARE(f.tableModel().linDesign()[1].x1, Unset);
        f.Command1_Click();
        QVERIFY(f.tableModel().guidesShown());
        f.Command1_Click();
        QVERIFY(!f.tableModel().guidesShown());
        f.Command1_Click();
        // Switched on by hand, because no recording has made saving possible here.
        f.tableModel().setSavePossible(true);
        QVERIFY(f.cmdSaveDesign->isEnabled());
        f.cmdClearDes_Click();
        QVERIFY(!f.tableModel().guidesShown());
        QCOMPARE(f.tableModel().linDesign()[0].x1, Unset);
        QVERIFY(!f.cmdSaveDesign->isEnabled()); // nothing left to save
    }

    // The first modified click sets both ends of a segment: it shows as a point at once.
    void segmentsOfNoLengthShowAsPoints()
    {
        Fixture fx;
        Form1 &f = fx.f();
        fx.chooseCushions(QStringLiteral("zwei Banden"));
        f.cmdNewDesign_Click();
        fx.tableClick(Qt::LeftButton, Qt::ShiftModifier, 120, 200);
        QCOMPARE(ends(f.tableModel().linBahn1()[0]), QList<float>({120, 200, 120, 200}));
        f.tableModel().setDesignLine(0, Line{200, 300, 200, 300});
        const QImage shot = f.table->grab().toImage();
        // Blue is a recorded segment, red below a loaded one. Two pixels on a diagonal are looked
        // at, the point itself and the one up and left of it.
        for (QPoint at : {QPoint(120, 200), QPoint(119, 199)})
            QCOMPARE(shot.pixelColor(at), QColor(0, 0, 255));
        for (QPoint at : {QPoint(200, 300), QPoint(199, 299)})
            QCOMPARE(shot.pixelColor(at), QColor(255, 0, 0));
        QVERIFY(shot.pixelColor(122, 200) != QColor(0, 0, 255)); // a point, no more
    }
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
