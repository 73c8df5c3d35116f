#pragma once
// modIniFile: the design file operations. Each opens and closes the file by itself.
#include <QString>
#include <QStringList>

namespace modIniFile {

// "" when written; otherwise an error number, one blank and a description, and the file is
// left as it was. The new file is written beside the old one and renamed over it, so a crash
// or a full disk never leaves a torn file.
QString WriteIniValue(const QString &section, const QString &key, const QString &value,
                      const QString &path);
// Same rule; a missing file, section or key is no error and changes nothing.
QString DeleteIniKey(const QString &section, const QString &key, const QString &path);
// The whole stored value, or "" when the file, section or key is missing.
QString ReadIniValue(const QString &section, const QString &key, const QString &path);
bool FileExists(const QString &path);

// The design names under the header "[" + cushionText + "]", in file order.
struct Listing {
    bool fileFound = false;
    QStringList names;
};
Listing ReadDesignNames(const QString &path, const QString &cushionText);

} // namespace modIniFile
