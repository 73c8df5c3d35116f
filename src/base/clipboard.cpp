/*
 * Forwards each call to the application's clipboard, so a QGuiApplication must exist before any of
 * them runs.
 */
#include "base/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace karomat {

void QtClipboard::clear() { QGuiApplication::clipboard()->clear(); }
void QtClipboard::setText(const QString &text) { QGuiApplication::clipboard()->setText(text); }
QString QtClipboard::text() const { return QGuiApplication::clipboard()->text(); }

} // namespace karomat
