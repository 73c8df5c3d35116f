#pragma once
// Where help is: the web address set at build time, or else the player guide installed with
// the program (beside a copy in its own folder tree, or where the package put it).
#include "base/programinfo.h"

#include <QUrl>

namespace karomat {

QUrl helpLocation(const ProgramInfo &program);

} // namespace karomat
