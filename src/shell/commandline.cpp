#include "shell/commandline.h"

#include "editor/sheet.h"
#include "store/design.h"

#include <QCommandLineParser>

namespace karomat {

namespace {
const QCommandLineOption HelpOption({QStringLiteral("h"), QStringLiteral("help")}, QString());
const QCommandLineOption VersionOption({QStringLiteral("v"), QStringLiteral("version")}, QString());
const QCommandLineOption DesignsOption(QStringLiteral("designs"), QString(), QStringLiteral("Datei"));
const QCommandLineOption PdfOption(QStringLiteral("pdf"), QString(), QStringLiteral("Datei"));
const QCommandLineOption ValuesOption(QStringLiteral("werte"), QString());
const QCommandLineOption CushionsOption(QStringLiteral("banden"), QString(), QStringLiteral("Anzahl"));
const QCommandLineOption PerPageOption(QStringLiteral("pro-seite"), QString(), QStringLiteral("Anzahl"));
const QCommandLineOption TrainingOption(QStringLiteral("training"), QString(), QStringLiteral("Datei"));
const QCommandLineOption TrainingCsvOption(QStringLiteral("training-csv"), QString());
const QCommandLineOption TrainingImportOption(QStringLiteral("training-import"), QString(), QStringLiteral("Datei"));
const QCommandLineOption SeriesOption(QStringLiteral("reihe"), QString(), QStringLiteral("Name"));

// The options QGuiApplication and QApplication take for themselves; they are Qt's to read.
QList<QCommandLineOption> qtOptions()
{
    QList<QCommandLineOption> options;
    for (const char *withValue : {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
                                  "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display", "geometry",
                                  "style", "stylesheet", "name", "title"})
        options.append(QCommandLineOption(QString::fromLatin1(withValue), QString(), QStringLiteral("x")));
    for (const char *flag : {"reverse", "widgetcount", "nograb", "dograb", "testability"})
        options.append(QCommandLineOption(QString::fromLatin1(flag)));
    return options;
}
} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({HelpOption, VersionOption, DesignsOption, PdfOption, ValuesOption, CushionsOption, PerPageOption,
                       TrainingOption, TrainingCsvOption, TrainingImportOption, SeriesOption});
    parser.addOptions(qtOptions());
    CommandLine line;
    if (!parser.parse(arguments)) {
        line.error = parser.unknownOptionNames().isEmpty()
                         ? QStringLiteral("Nach einer Option fehlt ihr Wert: --designs, --pdf, --training und "
                                          "--training-import brauchen einen Dateinamen, --banden die Anzahl der Banden, --pro-seite 1, 2 oder 4, "
                                          "--reihe den Namen einer Trainingsreihe.")
                         : QStringLiteral("Unbekannte Option: %1").arg(parser.unknownOptionNames().constFirst());
        return line;
    }
    line.help = parser.isSet(HelpOption);
    line.version = parser.isSet(VersionOption);
    line.designs = parser.value(DesignsOption);
    line.pdf = parser.value(PdfOption);
    line.values = parser.isSet(ValuesOption);
    line.cushions = parser.value(CushionsOption);
    line.training = parser.value(TrainingOption);
    line.trainingCsv = parser.isSet(TrainingCsvOption);
    line.trainingImport = parser.value(TrainingImportOption);
    line.series = parser.value(SeriesOption);
    const bool trainingJob = line.trainingCsv || parser.isSet(TrainingImportOption);
    const QString perPage = parser.value(PerPageOption);
    bool number = false;
    const int asked = perPage.toInt(&number);
    if (!parser.positionalArguments().isEmpty())
        line.error = QStringLiteral("Unerwartetes Argument: %1").arg(parser.positionalArguments().constFirst());
    else if (parser.isSet(DesignsOption) && line.designs.isEmpty())
        line.error = QStringLiteral("--designs braucht einen Dateinamen.");
    else if (parser.isSet(PdfOption) && line.pdf.isEmpty())
        line.error = QStringLiteral("--pdf braucht einen Dateinamen.");
    else if (parser.isSet(TrainingOption) && line.training.isEmpty())
        line.error = QStringLiteral("--training braucht einen Dateinamen.");
    else if (parser.isSet(TrainingImportOption) && line.trainingImport.isEmpty())
        line.error = QStringLiteral("--training-import braucht einen Dateinamen.");
    else if (line.trainingCsv && parser.isSet(TrainingImportOption))
        line.error = QStringLiteral("--training-csv und --training-import gehen nicht zusammen: bitte nur eines von beiden.");
    else if (trainingJob && (line.values || parser.isSet(PdfOption)))
        line.error = QStringLiteral("--training-csv und --training-import gehen nicht mit --pdf oder --werte zusammen.");
    else if (line.values && parser.isSet(PdfOption))
        line.error = QStringLiteral("--werte und --pdf gehen nicht zusammen: bitte nur eines von beiden.");
    else if (parser.isSet(CushionsOption) && !parser.isSet(PdfOption) && !line.values)
        line.error = QStringLiteral("--banden gilt nur zusammen mit --pdf oder --werte.");
    else if (parser.isSet(CushionsOption) && segmentCountFor(line.cushions) == 0)
        line.error = QStringLiteral("„%1“ ist keine Anzahl der Banden (eine Bande, zwei Banden, drei Banden, vier Banden).")
                         .arg(line.cushions);
    else if (parser.isSet(SeriesOption) && line.series.trimmed().isEmpty())
        line.error = QStringLiteral("--reihe braucht den Namen einer Trainingsreihe.");
    else if (parser.isSet(SeriesOption) && !parser.isSet(PdfOption))
        line.error = QStringLiteral("--reihe gilt nur zusammen mit --pdf.");
    else if (parser.isSet(SeriesOption) && parser.isSet(CushionsOption))
        line.error = QStringLiteral("--reihe und --banden gehen nicht zusammen: eine Trainingsreihe bringt ihre Designs mit.");
    else if (parser.isSet(PerPageOption) && !parser.isSet(PdfOption))
        line.error = QStringLiteral("--pro-seite gilt nur zusammen mit --pdf.");
    else if (parser.isSet(PerPageOption) && !(number && validSheetsPerPage(asked)))
        line.error = QStringLiteral("„%1“ geht nicht für --pro-seite: 1, 2 oder 4 Designs je Seite.").arg(perPage);
    else if (parser.isSet(PerPageOption))
        line.perPage = asked;
    return line;
}

QString helpText(const QString &programName)
{
    return QStringLiteral("Aufruf: %1 [Optionen]\n"
                          "Karomat – Bandenstudio für Karambolage und Kegelbillard.\n"
                          "\n"
                          "Optionen:\n"
                          "  -h, --help          Zeigt diese Hilfe.\n"
                          "  -v, --version       Zeigt die Version.\n"
                          "  --designs <Datei>   Arbeitet mit dieser Design-Datei, zum Beispiel der\n"
                          "                      Sammlung Ihres Vereins.\n"
                          "  --pdf <Datei>       Schreibt die Trainingsblätter in diese PDF-Datei,\n"
                          "                      ohne Fenster.\n"
                          "  --pro-seite <Anzahl>\n"
                          "                      Mit --pdf 1, 2 oder 4 Designs je Seite; ohne sie eines.\n"
                          "  --reihe <Name>      Mit --pdf die Blätter dieser Trainingsreihe: jedes\n"
                          "                      Design mit Strichliste und bisheriger Quote, dazu\n"
                          "                      eine Seite mit dem Fortschritt der Reihe.\n"
                          "  --werte             Schreibt die Werte des Diamantsystems (S, A, S-A,\n"
                          "                      Korrektur, Soll, T, V) jedes Designs als Zeilen mit\n"
                          "                      \";\" auf die Ausgabe, ohne Fenster.\n"
                          "  --banden <Anzahl>   Mit --pdf oder --werte nur diese Anzahl der Banden,\n"
                          "                      zum Beispiel \"zwei Banden\"; ohne sie alle.\n"
                          "  --training <Datei>  Nimmt dieses Trainingsprotokoll statt des eigenen\n"
                          "                      (~/.local/share/Karomat/training.sqlite).\n"
                          "  --training-csv      Schreibt jeden Versuch des Trainingsprotokolls als\n"
                          "                      Zeile mit \";\" auf die Ausgabe, ohne Fenster.\n"
                          "  --training-import <Datei>\n"
                          "                      Übernimmt die Versuche einer solchen Datei ins\n"
                          "                      Trainingsprotokoll, ohne Fenster; vorhandene\n"
                          "                      werden übersprungen.\n"
                          "\n"
                          "Ohne --designs liegen die Designs neben dem Programm, wenn sein Ordner\n"
                          "beschreibbar ist, sonst in ~/.local/share/Karomat/.\n")
        .arg(programName);
}

QString versionText(const QString &programName)
{
    return QStringLiteral("%1 %2.%3\n").arg(programName).arg(KAROMAT_VERSION_MAJOR).arg(KAROMAT_VERSION_MINOR);
}

} // namespace karomat
