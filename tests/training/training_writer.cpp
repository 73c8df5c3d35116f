// Plays a session into a practice log until it is killed: "ack N" after each attempt is
// committed; every seventh key takes the last attempt back, between "undoing N" and "undo N".
// N is the attempt's own number, counted from the second argument and kept as its arrival.
#include "training/practicelog.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

using namespace karomat;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const long long first = std::atoll(argv[2]);
    PracticeLog log;
    if (!log.open(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s\n", qPrintable(log.message()));
        return 2;
    }
    const QString drei = QStringLiteral("drei Banden");
    std::optional<Series> series = log.seriesByName(QStringLiteral("Dauerlauf"));
    if (!series) {
        if (!log.createSeries(QStringLiteral("Dauerlauf"), {{drei, QStringLiteral("A"), 50}, {drei, QStringLiteral("B"), 50}}))
            return 3;
        series = log.seriesByName(QStringLiteral("Dauerlauf"));
    }
    const std::optional<qint64> session = log.startSession(series->id, QDateTime::currentDateTime());
    if (!session)
        return 3;
    QList<long long> tokens;
    for (int n = 0;; ++n) {
        if (n % 7 == 6 && !tokens.isEmpty()) {
            std::printf("undoing %lld\n", tokens.last());
            std::fflush(stdout);
            if (!log.undoLastAttempt(*session))
                return 4;
            std::printf("undo %lld\n", tokens.takeLast());
        } else {
            const long long token = first + n;
            const NewAttempt a{n % 2, drei, n % 2 ? QStringLiteral("B") : QStringLiteral("A"), QStringLiteral("f"),
                               n % 3 == 0, double(token)};
            const std::optional<Attempt> done = log.recordAttempt(*session, a, QDateTime::currentDateTime());
            if (!done)
                return 5;
            tokens << token;
            std::printf("ack %lld\n", token);
        }
        std::fflush(stdout);
    }
}
