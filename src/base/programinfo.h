#pragma once
// The running program's own file, the way the desktop names it.
#include <QString>

namespace karomat {

struct ProgramInfo {
    QString folder;         // without a trailing separator (except a root folder)
    QString baseName;       // file name without extension
    QString executablePath; // the file that is checksummed

    // The design file: the program's folder, its base name, ".ini".
    QString designPath() const;

    static ProgramInfo current();
    static ProgramInfo fromExecutable(const QString &path);
};

} // namespace karomat
