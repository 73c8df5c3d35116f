#include "shell/commandline.h"

#include <QCommandLineParser>

namespace karomat {

namespace {
const QCommandLineOption HelpOption({QStringLiteral("h"), QStringLiteral("help")}, QString());
const QCommandLineOption VersionOption({QStringLiteral("v"), QStringLiteral("version")}, QString());
const QCommandLineOption DesignsOption(QStringLiteral("designs"), QString(), QStringLiteral("Datei"));
const QCommandLineOption PdfOption(QStringLiteral("pdf"), QString(), QStringLiteral("Datei"));
const QCommandLineOption CushionsOption(QStringLiteral("banden"), QString(), QStringLiteral("Anzahl"));
} // namespace

CommandLine parseCommandLine(const QStringList &arguments, bool ignoreUnknown)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({HelpOption, VersionOption, DesignsOption, PdfOption, CushionsOption});
    CommandLine line;
    const bool understood = parser.parse(arguments);
    line.help = parser.isSet(HelpOption);
    line.version = parser.isSet(VersionOption);
    line.designs = parser.value(DesignsOption);
    line.pdf = parser.value(PdfOption);
    line.cushions = parser.value(CushionsOption);
    if (understood) {
        if (!parser.positionalArguments().isEmpty())
            line.error = QStringLiteral("Unerwartetes Argument: %1").arg(parser.positionalArguments().constFirst());
    } else if (!parser.unknownOptionNames().isEmpty()) {
        if (!ignoreUnknown)
            line.error = QStringLiteral("Unbekannte Option: %1").arg(parser.unknownOptionNames().constFirst());
    } else {
        line.error = QStringLiteral("Nach einer Option fehlt ihr Wert: --designs und --pdf brauchen einen "
                                    "Dateinamen, --banden die Anzahl der Banden.");
    }
    if (line.error.isEmpty() && !line.cushions.isEmpty() && line.pdf.isEmpty())
        line.error = QStringLiteral("--banden gilt nur zusammen mit --pdf.");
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
                          "  --pdf <Datei>       Schreibt die Trainingsblätter (ein Design je Seite)\n"
                          "                      in diese PDF-Datei, ohne Fenster.\n"
                          "  --banden <Anzahl>   Mit --pdf nur diese Anzahl der Banden, zum Beispiel\n"
                          "                      \"zwei Banden\"; ohne sie alle.\n"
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
