#include "shell/commandline.h"
#include "shell/print.h"
#include "shell/startup.h"
#include "shell/trainingprint.h"
#include "shell/values.h"
#include "training/practicelog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    // Past a file-size limit a write should fail and be reported, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // The whole command line is read before anything needs a display: a mistake on it is
    // reported the same way in every mode.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const karomat::CommandLine line = karomat::parseCommandLine(arguments);
    const QString name = QFileInfo(arguments.value(0)).completeBaseName();
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(line.error), qPrintable(karomat::helpText(name)));
        return 2;
    }
    if (line.help || line.version) {
        const QString text = line.help ? karomat::helpText(name) : karomat::versionText(name);
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (line.trainingCsv || !line.trainingImport.isEmpty()) {
        // The practice log alone: no design file, no display.
        QCoreApplication app(argc, argv);
        app.setApplicationName(QStringLiteral("Karomat"));
        return line.trainingCsv ? karomat::exportTrainingCsv(line.training, stdout, stderr)
                                : karomat::importTrainingCsv(line.training, line.trainingImport, stdout, stderr);
    }
    if (const QString why = karomat::designFileRefusal(line.designs); !why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    // Without a window: the design file as the window would find it, or exit 1 when its
    // folder cannot be made.
    const auto withDesigns = [&line](QCoreApplication &app, const auto &job) {
        app.setApplicationName(QStringLiteral("Karomat"));
        const karomat::DesignLocation designs = karomat::designPathFor(
            karomat::ProgramInfo::current(), line.designs,
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        if (!designs.error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(designs.error));
            return 1;
        }
        return job(designs.path);
    };
    if (!line.pdf.isEmpty()) {
        // Sheets need fonts but no window: no display is needed for them.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        if (!line.series.isEmpty())
            return withDesigns(app, [&line](const QString &designs) {
                return karomat::writeSeriesPdf(line.pdf, designs, line.training, line.series, QLocale::system(),
                                               karomat::storedCorrection(), line.perPage,
                                               QDateTime::currentDateTime(), stdout, stderr);
            });
        return withDesigns(app, [&line](const QString &designs) {
            return karomat::writePdf(line.pdf, designs, line.cushions, QLocale::system(), line.perPage);
        });
    }
    if (line.values) {
        // Only text: neither a display nor fonts are needed.
        QCoreApplication app(argc, argv);
        return withDesigns(app, [&line](const QString &designs) {
            return karomat::writeValues(designs, line.cushions, karomat::storedCorrection(), QLocale::system(), stdout);
        });
    }
    // Without a display Qt would abort with a terse message; say what to do instead.
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !platform) {
        std::fprintf(stderr, "Karomat braucht eine grafische Oberfläche (kein DISPLAY gesetzt).\n"
                             "Ohne Bildschirm zum Beispiel so starten: xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    QApplication app(argc, argv);
    return karomat::Main(app, line);
}
