#pragma once
// Runs a piece of a test as a user without privileges, where permissions hold: as root, in a
// child process that drops to "nobody"; as anyone else, right here. The result comes back as
// text; "<...>" marks a child that could not run it.
#include <QString>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace karomat::test {

constexpr uid_t Nobody = 65534;

inline QString asUnprivileged(const std::function<QString()> &job)
{
    if (geteuid() != 0)
        return job();
    int fds[2];
    if (pipe(fds) != 0)
        return QStringLiteral("<pipe>");
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 || setresuid(Nobody, Nobody, Nobody) != 0)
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

} // namespace karomat::test
