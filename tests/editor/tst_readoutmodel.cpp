// The diamond readout's model without any window: which path it reads, with which correction
// and aim line, when the aim line goes, and that the kept correction is read once, late.
#include "editor/readoutmodel.h"
#include "support/paths.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace karomat;
using namespace karomat::test;

// Checks ReadoutModel on a TableModel with no window, through what it hands out: text, labels,
// lines, messages and the changed signal. Each test builds its own table and puts a model on it.
// Steps then go either to the model (values, aim line, correction) or to the table, whose changes
// the model has to notice by itself. The long list of rows covers which path is read and what ends
// an aim line; the shorter tests cover label colours, the late read of the correction, signal
// counts and the reasons for a missing aim line. The declaration here lets Lanes be a column type
// in those rows.
Q_DECLARE_METATYPE(karomat::Lanes)

namespace {

// The arrival is start minus aim: 50 − 30 = 20. The part after the dot belongs to the path as
// drawn, so it stays 20 in the rows where a correction changes the computed value.
const QString WorkedLine = QStringLiteral("S 50 − A 30 = 20 · gezeichnet 20");
const QStringList WorkedLabels{QStringLiteral("S 50"), QStringLiteral("A 30"), QStringLiteral("T 20"),
                               QStringLiteral("V 20")};
// The aim rows and the tests of findAim share this ball centre, so moving it changes the texts and
// labels they expect.
const QPointF AimBall(228.1, 434.7); // S 50 − A 20 reaches 30
const QString AimLine = QStringLiteral("Zielen: S 50 − A 20 = 30");
const QStringList AimLabels{QStringLiteral("S 50"), QStringLiteral("A 20"), QStringLiteral("→ T 30")};

// The white ball placed with its centre at c.
void placeBall(TableModel &t, QPointF c) { t.setPiece(0, c - QPointF(8, 8.5)); }

// Sets as many segments as lanes holds and touches none past them. An empty Lanes therefore does
// nothing, which is how the rows without a design run.
void showDesign(TableModel &t, const Lanes &lanes)
{
    for (int i = 0; i < int(lanes.size()); ++i)
        t.setDesignLine(i, lanes[std::size_t(i)]);
}

// The first count segments of lanes recorded by presses, as the player sets them.
void record(TableModel &t, const Lanes &lanes, int count)
{
    // The lanes are indexed by count, so it must not exceed their number. With 0 no press is made
    // and the recording stays empty.
    for (int i = 0; i < count; ++i) {
        const Line &l = lanes[std::size_t(i)];
        // Two presses make one segment: true sets its start, false its end.
        t.pressSegment(i, true, l.x1, l.y1);
        t.pressSegment(i, false, l.x2, l.y2);
    }
}

// A missing readout and one that carries only a message both give an empty list, so the caller has
// to compare the text as well.
QStringList labelTexts(const std::optional<Readout> &r)
{
    QStringList texts;
    if (r)
        for (const ReadoutLabel &l : r->labels)
            texts << l.text;
    return texts;
}

} // namespace

// QTest runs the private slots one by one and calls a slot such as whatIsShown once for each row
// made by the slot of the same name ending in _data. The class has no members, so no slot depends
// on what another left behind.
class TestReadoutModel : public QObject {
    Q_OBJECT
private slots:
    // What is shown for a table and the steps the player took: "F6" shows or hides the values,
    // "Ziel N" finds the aim line to arrival N, "korrektur N" sets the correction; the table's
    // own steps: "Ball x y", "spiegeln H", "spiegeln V", "ausblenden" (a reset of mode 1),
    // "Design" (the worked example shown).
    void whatIsShown_data()
    {
        QTest::addColumn<Lanes>("design");
        QTest::addColumn<QString>("cushions"); // "": no recording
        QTest::addColumn<int>("recorded");     // segments of the worked example recorded
        QTest::addColumn<QPointF>("ball");     // (0, 0): at home
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");     // "<nichts>": nothing drawn
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<double>("aimLabelX"); // where "A …" sits across the table; NaN for none
        QTest::addColumn<int>("lines");

        const QStringList f6{QStringLiteral("F6")};
        const QString nothing = QStringLiteral("<nichts>");
        const double none = qQNaN();
        QTest::newRow("not asked for") << Worked << "" << 0 << QPointF(250, 480) << QStringList() << nothing
                                       << QStringList() << none << 0;
        // With no segment at all there is no readout, unlike a path that is merely too short,
        // which gets a message.
        QTest::newRow("no path") << Lanes() << "" << 0 << QPointF(250, 480) << f6 << nothing << QStringList() << none
                                 << 0;
        QTest::newRow("F6 twice") << Worked << "" << 0 << QPointF(250, 480) << QStringList{"F6", "F6"} << nothing
                                  << QStringList() << none << 0;
        QTest::newRow("shown design") << Worked << "" << 0 << QPointF(250, 480) << f6 << WorkedLine << WorkedLabels
                                      << 30.0 << 0;
        // The ball does not lie at the start of the path here, and the reading is still the same.
        QTest::newRow("shown design, ball at home") << Worked << "" << 0 << QPointF() << f6 << WorkedLine
                                                    << WorkedLabels << 30.0 << 0;
        // Six points make five segments. The fifth, from (41, 543) to (170, 420), must change
        // neither the text nor the four labels.
        QTest::newRow("four cushions: its first four count") << path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {41, 543}, {170, 420}})
                                                              << "" << 0 << QPointF(250, 480) << f6 << WorkedLine
                                                              << WorkedLabels << 30.0 << 0;
        // Three points make two segments and so one cushion. A readout exists, but it holds only
        // the message, without labels or lines.
        QTest::newRow("one cushion: outside the system") << path({{250, 480}, {41, 232}, {202, 24}}) << "" << 0
                                                          << QPointF() << f6 << QStringLiteral("Weniger als drei Banden")
                                                          << QStringList() << none << 0;
        // Mirroring turns x into 344 − x, so the label moves from 30 to 314 while the values stay
        // as they were.
        QTest::newRow("mirrored across") << Worked << "" << 0 << QPointF() << QStringList{"F6", "spiegeln H"}
                                         << WorkedLine << WorkedLabels << 344.0 - 30 << 0;
        QTest::newRow("shown, then hidden") << Worked << "" << 0 << QPointF() << QStringList{"F6", "ausblenden"}
                                            << nothing << QStringList() << none << 0;
        // The correction is added to the computed arrival alone: 20 + 3 = 23. The drawn value and
        // the label T 20 keep their number.
        QTest::newRow("correction +3") << Worked << "" << 0 << QPointF(250, 480) << QStringList{"F6", "korrektur 3"}
                                       << QStringLiteral("S 50 − A 30 = 20 (+3) 23 · gezeichnet 20") << WorkedLabels
                                       << 30.0 << 0;
        QTest::newRow("correction −2,5, set before F6")
            << Worked << "" << 0 << QPointF(250, 480) << QStringList{"korrektur -2.5", "F6"}
            << QStringLiteral("S 50 − A 30 = 20 (−2,5) 17,5 · gezeichnet 20") << WorkedLabels << 30.0 << 0;

        // A recording counts the segments of its cushion count, set or not.
        QTest::newRow("recording, 1 of 4, one end") << Lanes() << "drei Banden" << -1 << QPointF() << f6
                                                     << QStringLiteral("Bahn 1 hat keine Länge") << QStringList()
                                                     << none << 0;
        // Segments 1 and 2 are set, so the message names the first one missing. It counts from 1,
        // whereas pressSegment counts from 0.
        QTest::newRow("recording, 2 of 4") << Lanes() << "drei Banden" << 2 << QPointF() << f6
                                           << QStringLiteral("Bahn 3 ist nicht gesetzt") << QStringList() << none << 0;
        QTest::newRow("recording, 4 of 4") << Lanes() << "drei Banden" << 4 << QPointF() << f6 << WorkedLine
                                           << WorkedLabels << 30.0 << 0;
        // The shown design is complete and would read 20, so the message proves that the recording
        // is the path being read.
        QTest::newRow("recording, not the shown design") << Worked << "drei Banden" << 2 << QPointF() << f6
                                                         << QStringLiteral("Bahn 3 ist nicht gesetzt") << QStringList()
                                                         << none << 0;
        QTest::newRow("recording of no count: the segments set") << Lanes() << "x Bande" << 4 << QPointF() << f6
                                                                 << WorkedLine << WorkedLabels << 30.0 << 0;
        QTest::newRow("recording, nothing set yet: the shown design is not read")
            << Worked << "drei Banden" << 0 << QPointF() << f6 << nothing << QStringList() << none << 0;

        // The aim line, alone or under the values; what takes it away and what leaves it.
        const QStringList aim{QStringLiteral("Ziel 30")};
        QTest::newRow("aim alone") << Lanes() << "" << 0 << AimBall << aim << AimLine << AimLabels << 30.0 << 1;
        // Asked for 33 with a correction of 3, the search has to aim for 33 − 3 = 30, which gives
        // the same line as without a correction: 50 − 20 = 30. Only the arrival label shows the
        // corrected 33. The correction step comes first because the search takes it into account.
        QTest::newRow("aim with +3") << Lanes() << "" << 0 << AimBall << QStringList{"korrektur 3", "Ziel 33"}
                                     << QStringLiteral("Zielen: S 50 − A 20 = 30 (+3) 33")
                                     << QStringList{"S 50", "A 20", "→ T 33"} << 30.0 << 1;
        // Both are shown at once: the aim's text on a second line, its labels after those of the
        // path. The x compared is that of A 30, the first label beginning with A.
        QTest::newRow("values, then aim") << Worked << "" << 0 << AimBall << QStringList{"F6", "Ziel 30"}
                                          << QStringLiteral("S 50 − A 30 = 20 · gezeichnet 20\n") + AimLine
                                          << WorkedLabels + AimLabels << 30.0 << 1;
        // F6 turns the values on and ends the aim line, so these two steps in the other order give
        // a different result from the row above.
        QTest::newRow("aim, then F6") << Worked << "" << 0 << AimBall << QStringList{"Ziel 30", "F6"} << WorkedLine
                                      << WorkedLabels << 30.0 << 0;
        QTest::newRow("aim, then the ball moved") << Lanes() << "" << 0 << AimBall
                                                  << QStringList{"Ziel 30", "Ball 228.1 400"} << nothing
                                                  << QStringList() << none << 0;
        QTest::newRow("aim, then the ball moved, values shown")
            << Worked << "" << 0 << AimBall << QStringList{"F6", "Ziel 30", "Ball 250 480"} << WorkedLine
            << WorkedLabels << 30.0 << 0;
        QTest::newRow("aim, then hidden: the ball goes home") << Lanes() << "" << 0 << AimBall
                                                              << QStringList{"Ziel 30", "ausblenden"} << nothing
                                                              << QStringList() << none << 0;
        QTest::newRow("aim stays when a design is shown") << Lanes() << "" << 0 << AimBall
                                                          << QStringList{"Ziel 30", "Design"} << AimLine << AimLabels
                                                          << 30.0 << 1;
        QTest::newRow("aim stays when the design is mirrored") << Worked << "" << 0 << AimBall
                                                               << QStringList{"Ziel 30", "spiegeln V"} << AimLine
                                                               << AimLabels << 30.0 << 1;
        // Setting the piece again is not enough to end the aim line; its place has to differ.
        QTest::newRow("aim stays when the ball is set where it was")
            << Lanes() << "" << 0 << AimBall << QStringList{"Ziel 30", "Ball 228.1 434.7"} << AimLine << AimLabels
            << 30.0 << 1;
        // A failed search leaves neither line nor text here. The reason is in what findAim
        // returns, which whyNoAim compares.
        QTest::newRow("no line to this arrival") << Lanes() << "" << 0 << QPointF(290, 40) << QStringList{"Ziel 80"}
                                                 << nothing << QStringList() << none << 0;
    }
    // The table gets its state first, then the model is made, then the steps are played. The model
    // thus has to read a table filled before it existed as well as follow later changes.
    void whatIsShown()
    {
        QFETCH(Lanes, design);
        QFETCH(QString, cushions);
        QFETCH(int, recorded);
        QFETCH(QPointF, ball);
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        QFETCH(QStringList, labels);
        QFETCH(double, aimLabelX);
        QFETCH(int, lines);

        TableModel table;
        // A null point leaves the ball where a new table has it, so no row can ask for a centre at
        // exactly (0, 0).
        if (!ball.isNull())
            placeBall(table, ball);
        showDesign(table, design);
        if (!cushions.isEmpty()) {
            // Recording starts after the design is set, so a row can have both. If the start is
            // refused the row ends here, instead of going on to read the design.
            QVERIFY(table.toggleRecording(cushions));
            // A negative count presses only the start of the first segment, which leaves it
            // without length; record cannot make this case because it sets both ends.
            if (recorded < 0)
                table.pressSegment(0, true, Worked[0].x1, Worked[0].y1);
            else
                record(table, Worked, recorded);
        }
        // The second argument supplies the kept correction. With 0 the texts have no part in
        // brackets until a step sets another value.
        ReadoutModel model(&table, [] { return 0.0; });
        for (const QString &step : steps) {
            // Steps with numbers are told apart by their first word, while the two mirror steps
            // share theirs and are compared whole. A step that matches nothing fails the row, so a
            // misspelt one cannot be skipped unnoticed.
            const QStringList w = step.split(QLatin1Char(' '));
            if (step == QLatin1String("F6"))
                model.toggleShown();
            else if (w[0] == QLatin1String("Ziel"))
                model.findAim(w[1].toDouble());
            else if (w[0] == QLatin1String("korrektur"))
                model.setCorrection(w[1].toDouble());
            else if (w[0] == QLatin1String("Ball"))
                placeBall(table, QPointF(w[1].toDouble(), w[2].toDouble()));
            else if (step == QLatin1String("spiegeln H"))
                table.mirrorHorizontally();
            else if (step == QLatin1String("spiegeln V"))
                table.mirrorVertically();
            else if (step == QLatin1String("ausblenden"))
                table.reset(1);
            else if (step == QLatin1String("Design"))
                showDesign(table, Worked);
            else
                QFAIL(qPrintable(step));
        }
        const std::optional<Readout> r = model.readout();
        // A missing readout is compared as "<nichts>", which tells it apart from a readout whose
        // text is empty.
        QCOMPARE(r ? r->text : QStringLiteral("<nichts>"), text);
        QCOMPARE(labelTexts(r), labels);
        // In these rows lines come from the aim alone, so aimShown and a line count above 0 have
        // to agree.
        QCOMPARE(model.aimShown(), lines > 0);
        QCOMPARE(r ? int(r->lines.size()) : 0, lines);
        // Takes the first matching label: once aimX holds a number, isnan is false and later
        // labels are passed over.
        double aimX = qQNaN();
        for (const ReadoutLabel &l : r ? r->labels : QList<ReadoutLabel>())
            if (std::isnan(aimX) && l.text.startsWith(QLatin1String("A ")))
                aimX = l.at.x();
        // NaN does not equal even itself, so a row that expects no such label is checked with
        // isnan.
        if (std::isnan(aimLabelX))
            QVERIFY(std::isnan(aimX));
        else
            QCOMPARE(aimX, aimLabelX);
    }

    // The labels are those of the reading: the scale's colour, on its reading point.
    void labelsInTheScalesColours()
    {
        TableModel table;
        placeBall(table, {250, 480});
        showDesign(table, Worked);
        ReadoutModel model(&table, [] { return 0.0; });
        model.toggleShown();
        const QList<ReadoutLabel> labels = model.readout()->labels;
        // The size is compared before the list is indexed. The order is part of what is tested:
        // start, aim, arrival, fourth.
        QCOMPARE(labels.size(), 4);
        QCOMPARE(labels[0].colour, readoutColour::Start);
        QCOMPARE(labels[1].colour, readoutColour::Aim);
        QCOMPARE(labels[2].colour, readoutColour::Arrival);
        QCOMPARE(labels[3].colour, readoutColour::Fourth);
        // This is the end of the third segment, the point spelled out in the row with four
        // cushions.
        QCOMPARE(labels[2].at, QPointF(303, 154));
    }

    // The kept correction is read when first needed, then never again; a correction the player
    // sets replaces it without a read.
    void correctionReadOnceLate()
    {
        TableModel table;
        int reads = 0;
        // The counter is captured by reference and declared before the model, so it outlives it.
        // Returning 3 and not 0 makes the value read visible in the text as well.
        ReadoutModel model(&table, [&reads] {
            ++reads;
            return 3.0;
        });
        placeBall(table, {250, 480});
        showDesign(table, Worked);
        QCOMPARE(reads, 0); // not at start, nor at a table change while nothing is shown
        model.toggleShown();
        QVERIFY(model.readout());
        QCOMPARE(reads, 1);
        // After the first read come a table change, hiding and showing again. None of them may
        // call the function a second time, and the +3 must survive them all.
        table.mirrorVertically();
        model.toggleShown();
        model.toggleShown();
        QCOMPARE(model.readout()->text, QStringLiteral("S 50 − A 30 = 20 (+3) 23 · gezeichnet 20"));
        QCOMPARE(model.correction(), 3.0);
        QCOMPARE(reads, 1);

        TableModel other;
        int otherReads = 0;
        ReadoutModel set(&other, [&otherReads] {
            ++otherReads;
            return 3.0;
        });
        // The value is set before anything was read, so correction() returns −1 and the 3 on offer
        // is not fetched.
        set.setCorrection(-1);
        QCOMPARE(set.correction(), -1.0);
        QCOMPARE(otherReads, 0);
    }

    // Off until first asked for: the table's changes say nothing new; once shown, each does.
    void changedOnlyWhileSomethingIsShown()
    {
        TableModel table;
        ReadoutModel model(&table, [] { return 0.0; });
        // The counts below are running totals from here on, so one signal missed or sent twice
        // shifts the comparisons that follow.
        QSignalSpy changed(&model, &ReadoutModel::changed);
        showDesign(table, Worked);
        placeBall(table, {250, 480});
        QCOMPARE(changed.size(), 0);
        model.toggleShown();
        QCOMPARE(changed.size(), 1);
        placeBall(table, {250, 470});
        QCOMPARE(changed.size(), 2);
        model.toggleShown();
        QCOMPARE(changed.size(), 3);
        // The values are hidden again, so mirroring must leave the total at 3.
        table.mirrorHorizontally();
        QCOMPARE(changed.size(), 3);

        // The aim line alone follows the table as well: the ball moved takes it away.
        placeBall(table, AimBall);
        // An empty string from findAim means a line was found. Placing the ball just before added
        // no signal, as nothing was shown; the step from 3 to 4 is the aim line's.
        QCOMPARE(model.findAim(30), QString());
        QCOMPARE(changed.size(), 4);
        // The move changes the table and ends the aim line, yet it counts once: 4 becomes 5.
        placeBall(table, {228.1, 400});
        QCOMPARE(changed.size(), 5);
        QVERIFY(!model.aimShown());
        QVERIFY(!model.readout());
    }

    // Why there is no aim line: the ball beside the table (the player is asked nothing), or no
    // line from its place; the arrival asked for is offered next time either way.
    void whyNoAim_data()
    {
        QTest::addColumn<QPointF>("ball"); // (0, 0): at home
        QTest::addColumn<QString>("before"); // before the question
        QTest::addColumn<QString>("after");
        QTest::newRow("at home") << QPointF() << "Der weiße Ball liegt nicht auf der Spielfläche"
                                 << "Der weiße Ball liegt nicht auf der Spielfläche";
        // The ball lies on the cloth, so nothing speaks against asking and the first message is
        // empty; it is the search for 80 that fails.
        QTest::newRow("top right corner") << QPointF(290, 40) << ""
                                          << "Von dieser Ballposition führt keine Linie zu dieser Ankunft";
        QTest::newRow("found") << AimBall << "" << "";
    }
    void whyNoAim()
    {
        QFETCH(QPointF, ball);
        QFETCH(QString, before);
        QFETCH(QString, after);
        TableModel table;
        if (!ball.isNull())
            placeBall(table, ball);
        ReadoutModel model(&table, [] { return 0.0; });
        // A new model offers 20 before any arrival was asked for.
        QCOMPARE(model.wantedArrival(), 20.0);
        // Asked before the search, this can judge the ball's place but not whether a line exists
        // for an arrival; findAim then reports either reason.
        QCOMPARE(model.whyNoAim(), before);
        // AimBall has a line to 30, while 80 is the arrival the other two rows fail on.
        const double wanted = ball == AimBall ? 30 : 80;
        QCOMPARE(model.findAim(wanted), after);
        QCOMPARE(model.aimShown(), after.isEmpty());
        QCOMPARE(model.wantedArrival(), wanted);
        // Hidden again, the line goes and the values were never asked for.
        model.hideAim();
        // hideAim also runs in the rows where no line was found and must do no harm there. The
        // empty readout then shows that findAim did not turn the values on.
        QVERIFY(!model.aimShown());
        QVERIFY(!model.readout());
    }
};

QTEST_MAIN(TestReadoutModel)
#include "tst_readoutmodel.moc"
