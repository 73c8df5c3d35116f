// The diamond readout in the main window, driven with real keys: F6 shows and hides it for the
// shown or recorded path, Ctrl+F6 sets the table correction (kept in the settings), Shift+F6
// finds an aim line from the white ball; while it is off the table looks as it always did.
#include "base/numbers.h"
#include "shell/values.h"
#include "support/paths.h"
#include "support/fixture.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

using namespace karomat;
using namespace karomat::test;

// Lets Lanes be a column type for addColumn() and QFETCH. The macro has to stand at global scope
// and ahead of the first use.
Q_DECLARE_METATYPE(karomat::Lanes)

namespace {

// Six points make five segments with four cushion contacts. The third contact, (303, 154), is
// where T is read, so the line must read the same as for the three-cushion path.
const Lanes WorkedFive = path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {41, 543}, {170, 420}});
// The readout text is start minus aim equals calculated arrival, 50 - 30 = 20, followed by the
// arrival the drawn path really has.
const QString WorkedLine = QStringLiteral("S 50 − A 30 = 20 · gezeichnet 20");

// The white ball placed with its centre at c.
void placeBall(Form1 &f, QPointF c) { f.tableModel().setPiece(0, c - QPointF(8, 8.5)); }

// Fills the design lines from 0 up and leaves higher ones as they are, so a shorter path shown
// after a longer one would keep the old tail. The tests call it once per window.
void showDesign(Form1 &f, const Lanes &lanes)
{
    for (int i = 0; i < int(lanes.size()); ++i)
        f.tableModel().setDesignLine(i, lanes[std::size_t(i)]);
}

// The key goes to the widget that has the focus, as a real one would, so the tests also cover how
// F6 gets from there to the window. Without a focus widget the window itself receives it.
void press(Form1 &f, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
    QTest::keyClick(target, Qt::Key_F6, modifiers);
}

// The placeholder keeps "no readout" apart from a readout whose text is empty, and avoids reading
// an empty optional.
QString shownText(Form1 &f) { return f.table->readout() ? f.table->readout()->text : QStringLiteral("<nichts>"); }

// A shown, active main window whose number question is answered from a queue. Tests push the
// answers first, press the key, then look in questions to see what was asked.
struct Window : Fixture {
    QList<Services::NumberQuestion> questions;
    std::deque<std::optional<double>> answers; // cancelled once they run out
    Window()
    {
        // Replaced before the window is shown, so no modal dialog can open and wait for a user.
        // The lambda holds this, so the object must stay where it was built.
        f().services().askNumber = [this](const Services::NumberQuestion &q) -> std::optional<double> {
            // Recorded before the answer is looked up, so cancelled questions count as well.
            questions << q;
            if (answers.empty())
                return std::nullopt;
            const auto a = answers.front();
            answers.pop_front();
            return a;
        };
        f().show();
        f().activateWindow();
        // Focus, and with it the target that press() picks, is settled once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&f()));
    }
};

} // namespace

// init() runs before each test function and each data row, initTestCase() once ahead of them. The
// stored correction is the one thing that outlives a window, and so the one that has to be reset
// between rows.
class TestReadout : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // The correction is kept in the user's settings: here in a folder of the test's own.
        QVERIFY(m_config.isValid());
        // Must be in place before the first init(), whose storeCorrection(0) already writes to the
        // settings.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
    }
    // Without this reset a row that keeps +3 would change the text the next row expects.
    void init() { storeCorrection(0); }

    void f6ShowsAndHidesTheShownDesign_data()
    {
        QTest::addColumn<Lanes>("lanes");
        QTest::addColumn<QPointF>("ball"); // (0, 0): at home
        QTest::addColumn<double>("correction");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("labels");
        QTest::newRow("drei Banden") << Worked << QPointF(250, 480) << 0.0 << WorkedLine << 4;
        QTest::newRow("vier Banden") << WorkedFive << QPointF(250, 480) << 0.0 << WorkedLine << 4;
        QTest::newRow("ball at home") << Worked << QPointF() << 0.0 << WorkedLine << 4;
        // Four segments, but the last one ends at (150, 300) on the cloth and not at a rail, so
        // there is no fourth contact to read and V is missing.
        QTest::newRow("ends at a ball: no V") << path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {150, 300}})
                                              << QPointF(250, 480) << 0.0 << WorkedLine << 3;
        // The correction is added to the calculated arrival, 20 + 3 = 23. The drawn arrival is
        // read from the path and stays 20.
        QTest::newRow("correction +3") << Worked << QPointF(250, 480) << 3.0
                                       << QStringLiteral("S 50 − A 30 = 20 (+3) 23 · gezeichnet 20") << 4;
        QTest::newRow("correction −2,5") << Worked << QPointF(250, 480) << -2.5
                                         << QStringLiteral("S 50 − A 30 = 20 (−2,5) 17,5 · gezeichnet 20") << 4;
        // Two segments touch one cushion. The readout is still there and gives the reason as its
        // text, but has no labels.
        QTest::newRow("eine Bande: no system") << path({{250, 480}, {41, 232}, {202, 24}}) << QPointF() << 0.0
                                               << QStringLiteral("Weniger als drei Banden") << 0;
    }
    void f6ShowsAndHidesTheShownDesign()
    {
        QFETCH(Lanes, lanes);
        QFETCH(QPointF, ball);
        QFETCH(double, correction);
        QFETCH(QString, text);
        QFETCH(int, labels);
        // Stored ahead of the window, as a correction kept from an earlier run would be.
        storeCorrection(correction);
        Window w;
        if (!ball.isNull())
            placeBall(w.f(), ball);
        showDesign(w.f(), lanes);
        QVERIFY(!w.f().table->readout()); // nothing new at the start
        press(w.f());
        QVERIFY(w.f().readoutModel().shown());
        QCOMPARE(shownText(w.f()), text);
        // Reading through the optional is fine at this point: the text comparison above would have
        // ended the test if there were no readout.
        QCOMPARE(w.f().table->readout()->labels.size(), labels);
        // Order of the labels: S, A, T, V. A path without V uses the first three colours.
        const QList<QColor> colours{readoutColour::Start, readoutColour::Aim, readoutColour::Arrival,
                                    readoutColour::Fourth};
        for (int i = 0; i < labels; ++i)
            QCOMPARE(w.f().table->readout()->labels[i].colour, colours[i]);
        press(w.f());
        QVERIFY(!w.f().table->readout());
    }

    // The labels sit on the reading points with their values.
    void labelsAtTheReadingPoints()
    {
        Window w;
        placeBall(w.f(), {250, 480});
        showDesign(w.f(), Worked);
        press(w.f());
        const QList<ReadoutLabel> labels = w.f().table->readout()->labels;
        QCOMPARE(labels.size(), 4);
        QCOMPARE(labels[0].text, QStringLiteral("S 50"));
        // S and A are read on the diamond lines at x = 313 and x = 30, outside the cushion
        // contacts at 303 and 41. T, by contrast, sits on the contact point itself.
        QCOMPARE(labels[0].at.x(), 313.0);
        QCOMPARE(labels[1].text, QStringLiteral("A 30"));
        QCOMPARE(labels[1].at.x(), 30.0);
        QCOMPARE(labels[2].text, QStringLiteral("T 20"));
        QCOMPARE(labels[2].at, QPointF(303, 154));
        QCOMPARE(labels[3].text, QStringLiteral("V 20"));
    }

    // It follows the table: a design shown, mirrored, hidden; segments recorded.
    void followsTheTable()
    {
        Window w;
        // F6 before there is a path: shown() says the readout is switched on, while
        // table->readout() stays empty until there is something to read. The two must not be mixed
        // up.
        press(w.f());
        QVERIFY(w.f().readoutModel().shown());
        QVERIFY(!w.f().table->readout()); // nothing shown or recorded: nothing drawn
        showDesign(w.f(), Worked);
        QCOMPARE(shownText(w.f()), WorkedLine);
        w.f().cmdSpiegelH->click();
        QCOMPARE(shownText(w.f()), WorkedLine); // the mirror image reads the same
        // Mirroring maps x to 344 - x, so the aim label moves from 30 to 314 while the values stay
        // the same.
        QCOMPARE(w.f().table->readout()->labels[1].at.x(), 344.0 - 30);
        w.f().cmdClearDes->click();
        QVERIFY(!w.f().table->readout());

        // Recording "drei Banden": the recorded segments, read while they are drawn.
        w.chooseCushions(QStringLiteral("drei Banden"));
        w.f().cmdNewDesign->click();
        QVERIFY(w.f().tableModel().Recording());
        // Each pass picks segment i with F1 to F4, sets its start with Shift and the left button,
        // then its end with Shift and the right button. The readout has been on since the top of
        // the test and must keep up with each click.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w.f(), Qt::Key(Qt::Key_F1 + i));
            QVERIFY(w.f().optNeueBahn[std::size_t(i)]->isChecked());
            const Line &l = Worked[std::size_t(i)];
            w.tableClick(Qt::LeftButton, Qt::ShiftModifier, l.x1, l.y1);
            // After the first click start and end coincide, so the segment exists but has no
            // direction to read.
            if (i == 0)
                QCOMPARE(shownText(w.f()), QStringLiteral("Bahn 1 hat keine Länge"));
            w.tableClick(Qt::RightButton, Qt::ShiftModifier, l.x2, l.y2);
            // Segments are numbered from 1 in the text, so after finishing index i the next one
            // missing is i + 2: "Bahn 2" once index 0 is done.
            if (i < 3)
                QCOMPARE(shownText(w.f()), QStringLiteral("Bahn %1 ist nicht gesetzt").arg(i + 2));
        }
        QCOMPARE(shownText(w.f()), WorkedLine);
        press(w.f());
        QVERIFY(!w.f().table->readout());
    }

    // While the readout is off, the table is drawn pixel for pixel as before.
    void offLeavesThePixels()
    {
        Window w;
        placeBall(w.f(), {250, 480});
        showDesign(w.f(), Worked);
        // Taken with ball and design already in place, so the readout is the sole difference
        // between this picture and the next.
        const QImage before = w.f().table->grab().toImage();
        press(w.f());
        const QImage on = w.f().table->grab().toImage();
        QVERIFY(on != before);
        const QPoint start = w.f().table->readout()->labels[0].at.toPoint();
        QCOMPARE(on.pixelColor(start), readoutColour::Start); // the dot on the start value
        press(w.f());
        // Compares the whole picture, so a single pixel left behind by the readout would fail
        // here.
        QCOMPARE(w.f().table->grab().toImage(), before);
    }

    void ctrlF6SetsTheCorrection_data()
    {
        QTest::addColumn<QList<double>>("answers"); // NaN: cancelled
        QTest::addColumn<double>("kept");
        QTest::addColumn<QString>("text");
        QTest::newRow("+3") << QList<double>{3} << 3.0 << QStringLiteral("S 50 − A 30 = 20 (+3) 23 · gezeichnet 20");
        QTest::newRow("−1,5") << QList<double>{-1.5} << -1.5
                              << QStringLiteral("S 50 − A 30 = 20 (−1,5) 18,5 · gezeichnet 20");
        // Cancelling must keep the old value; it is not the same as entering 0.
        QTest::newRow("cancelled") << QList<double>{qQNaN()} << 0.0 << WorkedLine;
        // An entered 0 clears an earlier correction, and the bracket disappears from the text.
        QTest::newRow("+3, then 0") << QList<double>{3, 0} << 0.0 << WorkedLine;
    }
    void ctrlF6SetsTheCorrection()
    {
        QFETCH(QList<double>, answers);
        QFETCH(double, kept);
        QFETCH(QString, text);
        Window w;
        placeBall(w.f(), {250, 480});
        showDesign(w.f(), Worked);
        press(w.f());
        for (double a : answers) {
            // A list of doubles cannot hold "no answer", so NaN stands for it in the table and is
            // turned into an empty optional here. Each answer is queued just before its own key
            // press.
            w.answers.push_back(std::isnan(a) ? std::nullopt : std::optional<double>(a));
            press(w.f(), Qt::ControlModifier);
        }
        QCOMPARE(w.questions.size(), answers.size());
        QCOMPARE(w.questions[0].title, QStringLiteral("Tischkorrektur"));
        QCOMPARE(w.questions[0].label, QStringLiteral("Spielt der Tisch lang oder kurz? Korrektur in Systemeinheiten, "
                                                      "die zur berechneten Ankunft addiert wird:"));
        QCOMPARE(w.questions[0].decimals, 1);
        QVERIFY(w.f().readoutModel().shown()); // Ctrl+F6 leaves the readout on
        QCOMPARE(shownText(w.f()), text);
        // Read with QSettings directly, not through the program's own functions, so that the place
        // and the key are checked too. The default of 0 covers the cancelled row, where nothing
        // new was written.
        QCOMPARE(QSettings(QStringLiteral("Karomat"), QStringLiteral("Karomat")).value(CorrectionKey, 0).toDouble(), kept);

        // Kept between runs: a new window reads it, and offers it in the question.
        Window next;
        placeBall(next.f(), {250, 480});
        showDesign(next.f(), Worked);
        press(next.f());
        QCOMPARE(shownText(next.f()), text);
        // No answer is queued for this window, so the question counts as cancelled and just shows
        // which value it offers.
        press(next.f(), Qt::ControlModifier);
        QCOMPARE(next.questions.size(), 1);
        QCOMPARE(next.questions[0].value, kept);
    }

    // Ctrl+F6 and Shift+F6 through the program's own question, in every locale: "-2,5" as the
    // guide writes it, or with a point, is the number kept and shown with a comma.
    void questionsTakeACommaOrAPoint_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("kept");
        QTest::addColumn<QString>("text");
        const QString minusTwoAndAHalf = QStringLiteral("S 50 − A 30 = 20 (−2,5) 17,5 · gezeichnet 20");
        // The comma separates groups in C and en_US, the point does so in de_DE. A box that went
        // by the locale alone could misread one of the two spellings, hence both are tried in
        // each.
        for (const char *l : {"C", "en_US", "de_DE"}) {
            const QString locale = QString::fromLatin1(l);
            QTest::addRow("%s: -2,5", l) << locale << "-2,5" << -2.5 << minusTwoAndAHalf;
            QTest::addRow("%s: -2.5", l) << locale << "-2.5" << -2.5 << minusTwoAndAHalf;
            QTest::addRow("%s: 1,5", l) << locale << "1,5" << 1.5
                                        << QStringLiteral("S 50 − A 30 = 20 (+1,5) 21,5 · gezeichnet 20");
        }
    }
    void questionsTakeACommaOrAPoint()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, kept);
        QFETCH(QString, text);
        // A default-made QLocale is a copy of the current default, kept here so it can be put
        // back.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        // Runs on each way out, including a failed check that returns early; otherwise the later
        // tests would inherit this locale. It is declared before the window, so the window is gone
        // by the time the locale changes back.
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        Window w;
        // Takes out the queue that Window installed, so that the program opens its own dialog,
        // which runDialog then fills in.
        w.f().services().askNumber = nullptr;
        QString answer = typed;
        // answer is captured by reference: the text assigned to it further down is what the second
        // question gets typed.
        w.f().services().runDialog = [&answer](QDialog &d) {
            auto *box = d.findChild<NumberBox *>(QStringLiteral("number"));
            QVERIFY(box);
            // The box opens with the present value in it. Selecting it first makes the typed keys
            // replace that value and not add to it.
            box->selectAll();
            QTest::keyClicks(box, answer);
            d.accept();
        };
        placeBall(w.f(), {250, 480});
        showDesign(w.f(), Worked);
        press(w.f());
        press(w.f(), Qt::ControlModifier);
        QCOMPARE(shownText(w.f()), text);
        QCOMPARE(storedCorrection(), kept);

        // The wanted arrival the same way: 30 less the correction, typed with a comma or a point.
        answer = decimalText(30 + kept, 1);
        // decimalText() writes a comma, so the rows that type a point need it swapped: a kept -2.5
        // gives "27,5" or "27.5".
        if (typed.contains(QLatin1Char('.')))
            answer.replace(QLatin1Char(','), QLatin1Char('.'));
        // Switches the readout off first; the ball then moves to a spot from which an arrival of
        // 30 can be reached.
        press(w.f());
        placeBall(w.f(), {228.1, 434.7});
        press(w.f(), Qt::ShiftModifier);
        QVERIFY(w.f().readoutModel().aimShown());
        // Whichever way it was typed, the label shows the number with a comma.
        QCOMPARE(w.f().table->readout()->labels[2].text, QStringLiteral("→ T ") + decimalText(30 + kept, 1));
    }

    // The window with a settings file of its own: what it holds is read only when it is a
    // finite number in range, a FIFO there never blocks F6 or Ctrl+F6, and a correction that
    // cannot be kept holds in this run and is said to be lost for the next.
    void settingsFileFaults_data()
    {
        QTest::addColumn<QString>("kind"); // file, fifo, blocked folder
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<double>("offered");
        QTest::addColumn<QString>("notice"); // a part of it; "" for none
        QTest::newRow("3 kept") << "file" << QByteArray("[system]\nkorrektur=3\n") << 3.0 << QString();
        QTest::newRow("nan") << "file" << QByteArray("[system]\nkorrektur=nan\n") << 0.0 << QString();
        QTest::newRow("inf") << "file" << QByteArray("[system]\nkorrektur=inf\n") << 0.0 << QString();
        // Finite and readable as a number, yet far out of range, so a check for NaN and infinity
        // alone would let it through.
        QTest::newRow("1e308") << "file" << QByteArray("[system]\nkorrektur=1e308\n") << 0.0 << QString();
        QTest::newRow("-81") << "file" << QByteArray("[system]\nkorrektur=-81\n") << 0.0 << QString();
        // Opening a FIFO to read normally waits until someone writes to it, so the kind of file
        // has to be checked before it is opened.
        QTest::newRow("FIFO") << "fifo" << QByteArray() << 0.0 << QStringLiteral("keine gewöhnliche Datei");
        QTest::newRow("its folder is a file") << "blocked folder" << QByteArray() << 0.0
                                              << QStringLiteral("kann nicht angelegt werden");
    }
    void settingsFileFaults()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, contents);
        QFETCH(double, offered);
        QFETCH(QString, notice);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("Karomat.conf"));
        if (kind == QLatin1String("file")) {
            QFile file(path);
            // The file is closed when it goes out of scope at the end of this branch, so its
            // contents are on disk before the window looks for them.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        } else if (kind == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else {
            // An ordinary file takes the name that the settings folder would need, so the folder
            // cannot be created and saving must fail.
            QFile file(dir.filePath(QStringLiteral("Karomat")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            path = file.fileName() + QStringLiteral("/Karomat.conf");
        }
        // A read that blocks ends the test here, not at the test run's time limit.
        ::alarm(60);
        // Cancels the alarm on early returns too; left running, it would end a later test that has
        // nothing to do with it.
        const auto quiet = qScopeGuard([] { ::alarm(0); });
        Window w;
        // Set after the window is built but before the first F6, which is early enough: the
        // correction is read when the readout needs it.
        w.f().services().settingsFile = path;
        placeBall(w.f(), {250, 480});
        showDesign(w.f(), Worked);
        press(w.f());
        // The rows offer either 0 or 3, so two texts are enough.
        QCOMPARE(shownText(w.f()), offered == 0 ? WorkedLine
                                                : QStringLiteral("S 50 − A 30 = 20 (+3) 23 · gezeichnet 20"));
        w.answers.push_back(5);
        press(w.f(), Qt::ControlModifier);
        QCOMPARE(w.questions.size(), 1);
        // A value that was refused is offered as 0, not as what the file contains.
        QCOMPARE(w.questions[0].value, offered);
        // The new correction holds in this run, kept or not.
        QCOMPARE(shownText(w.f()), QStringLiteral("S 50 − A 30 = 20 (+5) 25 · gezeichnet 20"));
        if (notice.isEmpty()) {
            QCOMPARE(w.dialogs.total(), 0);
            // Reads the file again from disk, so the new 5 must really have replaced the 3 or the
            // unusable value.
            QCOMPARE(readCorrection(path), 5.0);
        } else {
            QCOMPARE(w.dialogs.notices.size(), 1);
            QVERIFY2(w.dialogs.notices[0].startsWith(QStringLiteral("Die Tischkorrektur gilt nur, bis Karomat beendet "
                                                                    "wird: sie konnte nicht gespeichert werden.")),
                     qPrintable(w.dialogs.notices[0]));
            // The notice opens with the consequence for the user and must go on to name the cause,
            // which differs between the two faults.
            QVERIFY2(w.dialogs.notices[0].contains(notice), qPrintable(w.dialogs.notices[0]));
            // Nothing was kept, so the next run starts from 0. For the FIFO this read, too, has to
            // come back without waiting.
            QCOMPARE(readCorrection(path), 0.0);
        }
    }

    void shiftF6FindsTheAim_data()
    {
        QTest::addColumn<QPointF>("ball");
        QTest::addColumn<double>("correction");
        QTest::addColumn<double>("wanted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("arrivalY"); // "→ T" on the green scale
        // The T scale fits y = 24 + 6.5 * T: 30 gives 24 + 195 = 219, and 33 gives 24 + 214.5 =
        // 238.5. The worked path agrees, with T 20 at 154.
        QTest::newRow("50 − 20") << QPointF(228.1, 434.7) << 0.0 << 30.0 << QStringLiteral("Zielen: S 50 − A 20 = 30")
                                 << 219.0;
        // The wanted arrival includes the correction. To arrive at 33 on a table that adds 3, the
        // system has to give 30, so the line is the same 50 - 20 as in the row above.
        QTest::newRow("50 − 20 with +3") << QPointF(228.1, 434.7) << 3.0 << 33.0
                                         << QStringLiteral("Zielen: S 50 − A 20 = 30 (+3) 33") << 238.5;
        QTest::newRow("40 − 10") << QPointF(228.1, 316.5) << 0.0 << 30.0 << QStringLiteral("Zielen: S 40 − A 10 = 30")
                                 << 219.0;
    }
    void shiftF6FindsTheAim()
    {
        QFETCH(QPointF, ball);
        QFETCH(double, correction);
        QFETCH(double, wanted);
        QFETCH(QString, text);
        QFETCH(double, arrivalY);
        storeCorrection(correction);
        Window w;
        placeBall(w.f(), ball);
        w.answers.push_back(wanted);
        press(w.f(), Qt::ShiftModifier);
        QCOMPARE(w.questions.size(), 1);
        QCOMPARE(w.questions[0].minimum, 0.0);
        QCOMPARE(w.questions[0].maximum, 80.0);
        QVERIFY(w.f().readoutModel().aimShown());
        // The aim line is a state apart from the readout: Shift+F6 draws it without switching on
        // what F6 shows.
        QVERIFY(!w.f().readoutModel().shown());
        // Copied out of the optional, because the second Shift+F6 below empties it.
        const Readout r = *w.f().table->readout();
        QCOMPARE(r.text, text);
        QCOMPARE(r.lines.size(), 1);
        QCOMPARE(r.lines[0].p2().x(), 30.0); // through the aim point on the left diamond line
        // The line passes through the ball's centre.
        const QLineF l = r.lines[0];
        // The cross product divided by the line's length is the ball's distance from the line. The
        // limit of 0.05 is in table pixels.
        const double cross = (l.p2().x() - l.p1().x()) * (ball.y() - l.p1().y())
                             - (l.p2().y() - l.p1().y()) * (ball.x() - l.p1().x());
        QVERIFY2(std::abs(cross) / l.length() < 0.05, qPrintable(QString::number(cross / l.length())));
        QCOMPARE(r.labels.size(), 3);
        // S is read where the line begins, on the start side, and the arrival is marked on its own
        // scale and not on the line.
        QCOMPARE(r.labels[0].at, l.p1());
        QCOMPARE(r.labels[2].text, QStringLiteral("→ T %1").arg(wanted));
        QCOMPARE(r.labels[2].at, QPointF(303, arrivalY));
        QCOMPARE(w.dialogs.total(), 0);

        // Shift+F6 again hides it, without a question.
        press(w.f(), Qt::ShiftModifier);
        QVERIFY(!w.f().readoutModel().aimShown());
        QVERIFY(!w.f().table->readout());
        // Still one question in total: hiding the line must not ask for an arrival.
        QCOMPARE(w.questions.size(), 1);
    }

    // The picture Ctrl+E saves shows the aim line on the cloth and on the rail, a bright core in
    // a dark casing.
    void aimLineInTheSavedPicture()
    {
        Window w;
        const QString png = w.dir.filePath(QStringLiteral("ziel.png"));
        // Answers the request for a file name, so that Ctrl+E saves straight into the fixture's
        // folder.
        w.f().services().askImagePath = [&](const QString &) { return Services::PictureChoice(png, false); };
        const QPointF ball(228.1, 434.7);
        placeBall(w.f(), ball);
        w.answers.push_back(30);
        press(w.f(), Qt::ShiftModifier);
        QVERIFY(w.f().readoutModel().aimShown());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w.f(), Qt::Key_E,
                        Qt::ControlModifier);
        // Brought to one format, so that colours compare the same whatever format the PNG loads
        // in.
        const QImage saved = QImage(png).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), QSize(TableWidth, TableHeight));
        const QLineF l = w.f().table->readout()->lines.value(0);
        for (const double x : {150.0, 35.0}) { // the cloth, the rail at the aim point
            // Finds the point of the line at a given x by its share of the run in x. The line
            // crosses the table towards x = 30, so dx() is not 0.
            const QPointF at = l.pointAt((x - l.x1()) / l.dx());
            const QPointF normal = QPointF(-l.dy(), l.dx()) / l.length();
            // Cuts off the fraction instead of rounding, which gives the pixel that contains the
            // point.
            const auto pixel = [](QPointF p) { return QPoint(int(p.x()), int(p.y())); };
            // The core must have the pure colour: the line's middle may not be blended with cloth,
            // rail or casing.
            QCOMPARE(saved.pixelColor(pixel(at)), readoutColour::AimLine);
            int darkest = 255;
            // Samples across the casing on both sides and keeps the darkest, because smoothing and
            // the cut to whole pixels decide which sample hits it fully.
            for (const double off : {-2.7, -2.3, -1.9, 1.9, 2.3, 2.7})
                darkest = std::min(darkest, qGray(saved.pixel(pixel(at + normal * off))));
            QVERIFY2(darkest < 70, qPrintable(QString::number(darkest)));
        }
    }

    // F6, a hidden design (a reset) or a moved ball take the aim line away.
    void theAimHides_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("F6") << 0;
        QTest::newRow("Design ausblenden") << 1;
        QTest::newRow("ball moved") << 2;
    }
    void theAimHides()
    {
        QFETCH(int, how);
        Window w;
        w.chooseCushions(QStringLiteral("drei Banden"));
        placeBall(w.f(), {228.1, 434.7});
        w.answers.push_back(30);
        press(w.f(), Qt::ShiftModifier);
        QVERIFY(w.f().readoutModel().aimShown());
        // F6 swaps one for the other: the aim line goes and the readout is switched on.
        if (how == 0)
            press(w.f());
        else if (how == 1)
            w.f().cmdClearDes->click();
        else
            placeBall(w.f(), {228.1, 400});
        QVERIFY(!w.f().readoutModel().aimShown());
        // After F6 a readout may be there with its text, so the check is that it has no aim line,
        // not that it is empty.
        QVERIFY(!w.f().table->readout() || w.f().table->readout()->lines.isEmpty());
    }

    void noAimSaysWhy_data()
    {
        QTest::addColumn<QPointF>("ball"); // (0, 0): at home
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("notice");
        // A ball at home is turned down before anything is asked, hence 0 questions.
        QTest::newRow("ball at home") << QPointF() << 0
                                      << QStringLiteral("Der weiße Ball liegt nicht auf der Spielfläche.");
        // Here the ball is on the cloth, so the question comes first; the answer then turns out to
        // have no line.
        QTest::newRow("top right corner") << QPointF(290, 40) << 1
                                          << QStringLiteral("Von dieser Ballposition führt keine Linie zu dieser Ankunft.");
    }
    void noAimSaysWhy()
    {
        QFETCH(QPointF, ball);
        QFETCH(int, questions);
        QFETCH(QString, notice);
        Window w;
        if (!ball.isNull())
            placeBall(w.f(), ball);
        // An arrival of 80, the top of the range offered. In the first row it simply stays in the
        // queue.
        w.answers.push_back(80);
        press(w.f(), Qt::ShiftModifier);
        QCOMPARE(w.questions.size(), questions);
        // Comparing the whole list also proves that the notice appears once.
        QCOMPARE(w.dialogs.notices, QStringList{notice});
        QVERIFY(!w.f().readoutModel().aimShown());
        QVERIFY(!w.f().table->readout());
    }

    // Holding F6 down: the key repeats, but only its first press counts; so with Ctrl and Shift.
    void heldF6CountsOnce_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F6") << int(Qt::NoModifier);
        QTest::newRow("Ctrl+F6") << int(Qt::ControlModifier);
        QTest::newRow("Shift+F6") << int(Qt::ShiftModifier);
    }
    void heldF6CountsOnce()
    {
        QFETCH(int, modifiers);
        const auto held = Qt::KeyboardModifiers(modifiers);
        Window w;
        placeBall(w.f(), {228.1, 434.7});
        showDesign(w.f(), Worked);
        // More answers than one press needs: a repeat wrongly counted would find a value waiting
        // and change something, where an empty queue would look like a cancelled question.
        w.answers = {3.0, 30.0, 4.0, 31.0};
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &w.f();
        // Builds the events by hand, because the auto-repeat flag has to be set and keyClick()
        // does not offer it.
        const auto send = [&](QEvent::Type type, bool repeated) {
            QKeyEvent key(type, Qt::Key_F6, held, QString(), repeated);
            QApplication::sendEvent(target, &key);
        };
        send(QEvent::KeyPress, false);
        // What the first press led to is the yardstick; it differs between the three key
        // combinations.
        const bool shown = w.f().readoutModel().shown(), aim = w.f().readoutModel().aimShown();
        const qsizetype asked = w.questions.size();
        const std::optional<Readout> drawn = w.f().table->readout();
        // An odd number on purpose matters here: five counted toggles would leave the state
        // reversed, while an even number would cancel out unseen.
        for (int i = 0; i < 5; ++i) { // X sends a release before each repeated press
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        send(QEvent::KeyRelease, false);
        QCOMPARE(w.f().readoutModel().shown(), shown);
        QCOMPARE(w.f().readoutModel().aimShown(), aim);
        QCOMPARE(w.questions.size(), asked);
        QCOMPARE(w.f().table->readout(), drawn);
        QCOMPARE(w.dialogs.total(), 0);
        // The next press of its own counts again.
        send(QEvent::KeyPress, false);
        // F6 flips shown(), Shift+F6 hides the aim line and Ctrl+F6 asks again, so a press that
        // counts changes at least one of the three.
        QVERIFY(w.f().readoutModel().shown() != shown || w.f().readoutModel().aimShown() != aim || w.questions.size() != asked);
    }

    // F1 to F5 still choose the segment; F6 chooses none.
    void otherKeysKeepTheirWork()
    {
        Window w;
        // Four cushions need five segments, so F5 has one to choose, at index 4.
        w.chooseCushions(QStringLiteral("vier Banden"));
        w.f().cmdNewDesign->click();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w.f(), Qt::Key_F5);
        QVERIFY(w.f().optNeueBahn[4]->isChecked());
        press(w.f());
        // F6 directly follows F5 in the row of keys that pick a segment. It must leave the choice
        // at index 4 and still switch the readout on.
        QVERIFY(w.f().optNeueBahn[4]->isChecked());
        QVERIFY(w.f().readoutModel().shown());
    }
};

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestReadout)
#include "tst_readout.moc"
