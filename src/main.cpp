#include "shell/startup.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    // Without a display Qt would abort with a terse message; say what to do instead.
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !platform) {
        std::fprintf(stderr, "Karomat braucht eine grafische Oberfläche (kein DISPLAY gesetzt).\n"
                             "Ohne Bildschirm zum Beispiel so starten: xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    // Past a file-size limit a write should fail and be reported, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    return karomat::Main(app);
}
