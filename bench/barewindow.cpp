// The reference for Karomat's start-up and pointer moves: a bare Qt Widgets program of its
// own, linked to Qt alone, with a window of the main window's size that shows one line in the
// interface font (so it too pays for loading a font), placed in the middle of the screen as
// Karomat places its window. scripts/bench_player.sh runs it beside Karomat.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(848, 598);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    QLabel line(QStringLiteral("Karomat – Bandenstudio für Karambolage und Kegelbillard   Version: 1.2"), &window);
    line.setFont(font);
    line.setGeometry(360, 575, 481, 17);
    line.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - QPoint(window.frameGeometry().width() / 2, window.frameGeometry().height() / 2));
    window.show();
    return app.exec();
}
