#pragma once

#include <QString>

// The program's version: major.minor.release.build, from the build.
namespace VersionInfo {
// The four numbers of the running program (an empty file name), true. Other files carry no
// version information on this platform: false.
bool GetFileVersion(const QString& fileName, int* major, int* minor, int* release, int* build);
// "%d.%d.%d.%d" of those numbers, or empty when there are none.
QString GetVersionString(const QString& fileName = QString());
} // namespace VersionInfo
