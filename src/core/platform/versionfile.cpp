/*
 * Turns the bytes of a downloaded version file into the prompt to show, or an empty text for none.
 */
#include "platform/versionfile.h"

#include <QRegularExpression>
#include <QStringList>

namespace VersionFile {

QString Message(const QByteArray& contents, const QString& current) {
    if (contents.isEmpty() || contents.size() > MaxSize)
        return QString();
    QStringList lines = QString::fromUtf8(contents).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // Trailing blanks still make a difference, as the published text is compared as it is.
    static const QRegularExpression version(QStringLiteral("^\\d{1,5}(\\.\\d{1,5}){3}[ \\t]*$"));
    if (!version.match(lines.first()).hasMatch() || lines.first() == current)
        return QString();
    // The message's lines are separated by '\r'.
    QString text = QStringLiteral("A new version of Quillon is available for download.\r");
    if (lines.size() > 1 && !lines.at(1).trimmed().isEmpty()) {
        QString extra = lines.at(1).left(300);
        for (QChar& c : extra) {
            if (!c.isPrint())
                c = u' ';
        }
        text += extra + u'\r';
    }
    return text + QStringLiteral("Would you like to go to the Quillon product page?");
}

} // namespace VersionFile
