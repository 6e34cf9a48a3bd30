#pragma once

#include <QByteArray>
#include <QString>

// What the maker's version file ("vc.txt": line 1 the published version, line 2 an optional
// text for the user) says to a program of version `current`: the message to show, or empty for
// none. Only a difference counts (an older published version shows it too). A file that is not
// a version file (line 1 not four numbers joined by "."), an empty one, or more than a small
// text file holds, says nothing.
namespace VersionFile {
constexpr qint64 MaxSize = 64 * 1024;
QString Message(const QByteArray& contents, const QString& current);
} // namespace VersionFile
