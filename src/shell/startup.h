#pragma once
#include "shell/seams.h"

#include <QString>
#include <cstdint>

class QApplication;

namespace karomat {

// Where the lock that keeps to one running instance lives: per user, per program name.
QString instanceLockPath(const ProgramInfo &program);

// The message a second start shows before it ends.
QString alreadyRunningText(const ProgramInfo &program);

// The program's start: checksum, the one-instance rule, then the main window until it closes.
int Main(QApplication &app);

} // namespace karomat
