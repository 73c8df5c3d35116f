#pragma once
// Runs a piece of a test in a child process, so that what it changes about the process (a
// file-size limit, the user it runs as) ends with it. The result comes back as text; "<...>"
// marks a child that could not run it.
#include <QByteArray>
#include <QString>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace karomat::test {

inline QString inChild(const std::function<bool()> &prepare, const std::function<QString()> &job)
{
    int fds[2];
    if (pipe(fds) != 0)
        return QStringLiteral("<pipe>");
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (!prepare())
            _exit(3);
        const QByteArray out = job().toUtf8();
        (void)!::write(fds[1], out.constData(), size_t(out.size()));
        _exit(0);
    }
    ::close(fds[1]);
    QByteArray out;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<child failed>");
    return QString::fromUtf8(out);
}

constexpr uid_t Nobody = 65534;

// As a user without privileges, where permissions hold: as root, in a child that drops to
// "nobody"; as anyone else, right here.
inline QString asUnprivileged(const std::function<QString()> &job)
{
    if (geteuid() != 0)
        return job();
    return inChild([] { return setgroups(0, nullptr) == 0 && setresgid(Nobody, Nobody, Nobody) == 0
                               && setresuid(Nobody, Nobody, Nobody) == 0; },
                   job);
}

} // namespace karomat::test
