#pragma once
// Where help is: the web address set at build time, or else the player guide that came with
// the program (beside it, in its own folder tree, or where it was installed).
#include "base/programinfo.h"

#include <QStringList>
#include <QUrl>

namespace karomat {

// The folders that hold the guide whatever folder the program runs from: the install prefix's
// document folder and the source tree's docs folder.
QStringList defaultGuideFolders();

// The help site when one is set. Otherwise the first player guide found: beside the program,
// in the document folder of the prefix the program lies in, in the build tree's docs folder,
// then in guideFolders. An empty URL when there is none.
QUrl helpLocation(const ProgramInfo &program, const QStringList &guideFolders = defaultGuideFolders());

// What the help box says when no guide is found.
QString guideMissingText();

} // namespace karomat
