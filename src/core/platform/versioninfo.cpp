/*
 * Reports the running program's version from the build's version macros; only the empty file name
 * yields numbers.
 */
#include "platform/versioninfo.h"

#include "version.h"

namespace VersionInfo {

bool GetFileVersion(const QString& fileName, int* major, int* minor, int* release, int* build) {
    if (!fileName.isEmpty())
        return false;
    *major = QUILLON_VERSION_MAJOR;
    *minor = QUILLON_VERSION_MINOR;
    *release = QUILLON_VERSION_PATCH + 0;
    *build = QUILLON_VERSION_TWEAK + 0;
    return true;
}

QString GetVersionString(const QString& fileName) {
    int major = 0, minor = 0, release = 0, build = 0;
    if (!GetFileVersion(fileName, &major, &minor, &release, &build))
        return QString();
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

} // namespace VersionInfo
