#pragma once
#include "base/programinfo.h"

#include <QString>
#include <cstdint>

class QApplication;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace karomat {

// A real folder (not a link) owned by the user that nobody else may write.
bool isPrivateFolder(const QString &path);
// Creates the folder (mode 0700) when missing; true when it is private then.
bool ensurePrivateFolder(const QString &path);

// Where the lock that keeps to one running instance lives: per user, per program name, in a
// private folder; "" when there is none to be had.
QString instanceLockPath(const ProgramInfo &program);

// Where the designs live: the file named on the command line; else beside the program when its
// folder is writable (a copy in a folder of its own); else "<program name>.ini" in dataFolder,
// the user's data folder, which is created when needed. The one place that decides it.
struct DesignLocation {
    QString path;
    QString error; // in German, when the data folder could not be made; "" otherwise
};
DesignLocation designPathFor(const ProgramInfo &program, const QString &requested, const QString &dataFolder);

// Why a design file named on the command line cannot serve (a folder, a FIFO, a device, a link
// that leads nowhere), in German; "" when it can, or when it does not exist yet.
QString designFileRefusal(const QString &requested);

// The print dialog of the training sheets, the caller's to delete: Qt's own, with a tab
// "Trainingsblätter" whose box "perPage" chooses the designs a page, perPage at first.
QPrintDialog *sheetsPrintDialog(QPrinter &printer, QWidget *parent, int perPage);

// The message a second start shows before it ends.
QString alreadyRunningText(const ProgramInfo &program);

struct CommandLine;

// The program's start with its understood command line: the checksum, the one-instance rule,
// then the main window until it closes.
int Main(QApplication &app, const CommandLine &line);

} // namespace karomat
