/*
 * Keeps an INI file as a list of lines that each hold their own bytes and line break, so reading
 * and editing leave every untouched line byte for byte as it was. load reads up to kMaxFileSize
 * bytes and hands them to setData, which splits them at the breaks and lets parse mark each line
 * as a section header, a key or neither; data and text join the lines back. Lookups go through
 * sectionStart, sectionEnd and findKey with names compared ignoring case, and edits replace one
 * line or add lines through insertLines with the file's first break. A failed load records
 * m_loadError, and save then refuses, so a file that was not read is never overwritten.
 */
#include "shell/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes map to the
// C1 controls of the same value, as Windows itself does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The UTF-8 byte-order mark: setData takes one off the start and data puts it back.
const QByteArray kBom("\xEF\xBB\xBF");

// One character per byte, so the text has the length of the bytes; bytes outside 0x80..0x9F keep
// their own value as in Latin-1.
QString decodeCp1252(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

// Quotes a value that valueOf would otherwise change on reading back: one with a leading or
// trailing blank, which trimming would lose, or one already wrapped in quotes, which would lose
// them. " a" is written as "" a"" in quotes, and "x" in quotes gets a second pair.
bool needsQuotes(const QString& value) {
    if (value.isEmpty())
        return false;
    return value.front().isSpace() || value.back().isSpace() ||
           (value.size() >= 2 && value.front() == QLatin1Char('"') &&
            value.back() == QLatin1Char('"'));
}

// Takes what follows the first '='; a line without one gives indexOf -1, so the whole line. After
// trimming, one pair of enclosing quotes is removed: name = " a " reads as a with its blanks.
QString valueOf(const QString& line) {
    QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (v.size() >= 2 && v.front() == QLatin1Char('"') && v.back() == QLatin1Char('"'))
        v = v.mid(1, v.size() - 2);
    return v;
}
} // namespace

TIniFile::TIniFile(const QString& path) : m_path(path) {}

// Each line is decoded on its own: pure ASCII as is, then strict UTF-8, and a line with any
// invalid UTF-8 falls back to Windows-1252 whole, so lines of different character sets can stand
// in one file.
QString TIniFile::decodeLine(QByteArrayView raw) {
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(raw);
    // A byte-order mark inside the file is a character like any other; only the file's own
    // first one is taken off (setData).
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(raw);
    return utf8.hasError() ? decodeCp1252(raw) : text;
}

// Goes through setData, so the text has the leading byte-order mark removed, each line decoded on
// its own and every break kept.
QString TIniFile::decode(const QByteArray& bytes) {
    TIniFile ini;
    ini.setData(bytes);
    return ini.text();
}

// All state is reset first, so a refused file leaves no lines of an earlier load. A missing file
// counts as loaded and empty, and a later save creates it.
bool TIniFile::load(QString* error) {
    m_lines.clear();
    m_bom = false;
    m_eol = Eol::Lf;
    m_loadError.clear();
    auto refuse = [this, error](const QString& why) {
        m_loadError = why;
        if (error)
            *error = why;
        return false;
    };

    // Links are followed: what counts is the file read in the end. Only a regular file is
    // opened, since opening a pipe waits for a writer and a device never ends.
    const QFileInfo info(m_path);
    if (!info.exists())
        return true;
    if (!info.isFile())
        return refuse(QStringLiteral("it is not a regular file"));
    if (info.size() > kMaxFileSize)
        return refuse(QStringLiteral("it is larger than 1 MiB"));

    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("it could not be opened (%1)").arg(file.errorString()));
    // Read no more than the limit allows, even if the file has grown since it was looked at,
    // and in pieces, so a small file does not cost a buffer of the largest size.
    QByteArray bytes;
    // Asks for at most kMaxFileSize + 1 bytes in all, so a file that grew past the limit since the
    // size check shows as one byte over rather than being read in full.
    while (bytes.size() <= kMaxFileSize) {
        const QByteArray piece =
            file.read(qMin<qint64>(64 * 1024, kMaxFileSize + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > kMaxFileSize)
        return refuse(QStringLiteral("it is larger than 1 MiB"));
    // An empty piece ends the loop on a read error as well as at the end, so the error is checked
    // after it.
    if (file.error() != QFileDevice::NoError)
        return refuse(QStringLiteral("it could not be read (%1)").arg(file.errorString()));
    setData(bytes);
    return true;
}

// QSaveFile writes to a temporary file and commit replaces the target only when all went well, so
// a failed save leaves the old file in place.
bool TIniFile::save(QString* error) const {
    if (!m_loadError.isEmpty()) {
        if (error)
            *error = QStringLiteral("the file was not read, because %1").arg(m_loadError);
        return false;
    }
    // A file the next start would refuse to read is not written.
    const QByteArray bytes = data();
    if (bytes.size() > kMaxFileSize) {
        if (error)
            *error = QStringLiteral("the file would be larger than 1 MiB");
        return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(bytes);
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The reserve is an upper bound: every break character could end a line. Example: "a\r\nb" gives
// the line a with CrLf and b with none, and m_eol becomes CrLf; "a\n" gives one line, not a
// trailing empty one; empty bytes give no lines, and a file without any break keeps m_eol at Lf.
void TIniFile::setData(const QByteArray& bytes) {
    m_lines.clear();
    m_eol = Eol::Lf;
    m_bom = bytes.startsWith(kBom);
    bool eolSeen = false;
    const char* const p = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype pos = m_bom ? kBom.size() : 0;
    m_lines.reserve(bytes.count('\n') + bytes.count('\r') + 1);
    // "\r\n", "\n" and a lone "\r" each end a line; every line keeps the break it had.
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && p[end] != '\n' && p[end] != '\r')
            ++end;
        Eol eol = Eol::None;
        qsizetype next = end;
        if (end < size && p[end] == '\n') {
            eol = Eol::Lf;
            next = end + 1;
        } else if (end < size) {
            // A '\r' as the last byte cannot be followed by '\n', so it ends its line as a lone
            // Cr.
            const bool crlf = end + 1 < size && p[end + 1] == '\n';
            eol = crlf ? Eol::CrLf : Eol::Cr;
            next = end + (crlf ? 2 : 1);
        }
        if (!eolSeen && eol != Eol::None) {
            m_eol = eol; // lines added later break as the file's first line does
            eolSeen = true;
        }
        m_lines.append(parse(bytes.mid(pos, end - pos), eol));
        pos = next;
    }
}

// The inverse of setData: the mark when the file had one, then each line's bytes and its own
// break.
QByteArray TIniFile::data() const {
    QByteArray out;
    if (m_bom)
        out += kBom;
    for (const Line& l : m_lines) {
        out += l.raw;
        switch (l.eol) {
        case Eol::None:
            break;
        case Eol::Lf:
            out += '\n';
            break;
        case Eol::CrLf:
            out += "\r\n";
            break;
        case Eol::Cr:
            out += '\r';
            break;
        }
    }
    return out;
}

void TIniFile::setText(const QString& text) {
    setData(text.toUtf8());
}

// Gives no byte-order mark and decodes each line on its own, as setData split them.
QString TIniFile::text() const {
    QString out;
    for (const Line& l : m_lines) {
        out += decodeLine(l.raw);
        switch (l.eol) {
        case Eol::None:
            break;
        case Eol::Lf:
            out += QLatin1Char('\n');
            break;
        case Eol::CrLf:
            out += QLatin1String("\r\n");
            break;
        case Eol::Cr:
            out += QLatin1Char('\r');
            break;
        }
    }
    return out;
}

// raw is stored as is, so data gives back the line unchanged whatever is found here. Blank and
// comment lines, "[" without a later "]" and text whose first '=' stands at position 0 keep the
// default kind; "[]" is a section with an empty name. Names are trimmed.
TIniFile::Line TIniFile::parse(const QByteArray& raw, Eol eol) {
    Line line;
    line.raw = raw;
    line.eol = eol;
    if (raw.isEmpty())
        return line;
    const QString t = decodeLine(raw).trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return line;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Line::Section;
            line.name = t.mid(1, close - 1).trimmed();
        }
        return line;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq > 0) {
        line.kind = Line::Key;
        line.name = t.left(eq).trimmed();
    }
    return line;
}

// New lines are UTF-8 and break as the file's first line does.
TIniFile::Line TIniFile::newLine(const QString& text) const {
    return parse(text.toUtf8(), m_eol);
}

// When adding after a last line that has no break, that line gets m_eol first so the new lines do
// not join it; the added lines keep the breaks they carry.
void TIniFile::insertLines(int at, const QList<Line>& lines) {
    if (at == m_lines.size() && !m_lines.isEmpty() && m_lines.last().eol == Eol::None)
        m_lines.last().eol = m_eol;
    m_lines.insert(at, lines.size(), Line());
    std::copy(lines.begin(), lines.end(), m_lines.begin() + at);
}

// The first header with the name, ignoring case; a later section of the same name is never reached
// by lookups.
int TIniFile::sectionStart(const QString& section) const {
    const auto begin = m_lines.cbegin();
    const auto found = std::find_if(begin, m_lines.cend(), [&section](const Line& l) {
        return l.kind == Line::Section && l.name.compare(section, Qt::CaseInsensitive) == 0;
    });
    return found == m_lines.cend() ? -1 : int(found - begin);
}

// The index of the next header, or the line count; the lines between belong to the section.
int TIniFile::sectionEnd(int start) const {
    int i = start + 1;
    while (i < m_lines.size() && m_lines[i].kind != Line::Section)
        ++i;
    return i;
}

// The first key of that name, ignoring case, in the first section of that name; keys before any
// header are never found.
int TIniFile::findKey(const QString& section, const QString& key) const {
    const int start = sectionStart(section);
    if (start < 0)
        return -1;
    const int end = sectionEnd(start);
    for (int i = start + 1; i < end; ++i) {
        const Line& l = m_lines[i];
        if (l.kind == Line::Key && l.name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TIniFile::hasSection(const QString& section) const {
    return sectionStart(section) >= 0;
}

bool TIniFile::hasKey(const QString& section, const QString& key) const {
    return findKey(section, key) >= 0;
}

QString TIniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const int i = findKey(section, key);
    return i < 0 ? def : valueOf(decodeLine(m_lines[i].raw));
}

QStringList TIniFile::readSectionValues(const QString& section) const {
    QStringList values;
    const int start = sectionStart(section);
    if (start < 0)
        return values;
    const int end = sectionEnd(start);
    for (int i = start + 1; i < end; ++i) {
        if (m_lines[i].kind == Line::Key)
            values.append(valueOf(decodeLine(m_lines[i].raw)));
    }
    return values;
}

// Breaks become spaces so the value stays on one line; "\r\n" goes first so it becomes one space,
// not two: "a\r\nb" gives "a b".
QString TIniFile::keyLine(const QString& key, const QString& value) {
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (needsQuotes(v))
        v = QLatin1Char('"') + v + QLatin1Char('"');
    return key + QLatin1Char('=') + v;
}

// The comparison is on the decoded value, so an unchanged value leaves the line and the file's
// bytes alone.
void TIniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const int existing = findKey(section, key);
    if (existing >= 0) {
        Line& line = m_lines[existing];
        // A line that already says this keeps its bytes, spacing and character set.
        if (valueOf(decodeLine(line.raw)) == value)
            return;
        // The key keeps the spelling it has in the file, the line its line break.
        line = parse(keyLine(line.name, value).toUtf8(), line.eol);
        return;
    }
    const Line added = newLine(keyLine(key, value));
    const int start = sectionStart(section);
    if (start >= 0) {
        // After the section's last key, so blank lines that separate sections stay between them.
        int at = start + 1;
        const int end = sectionEnd(start);
        for (int i = start + 1; i < end; ++i) {
            if (m_lines[i].kind == Line::Key)
                at = i + 1;
        }
        insertLines(at, {added});
        return;
    }
    // A new section goes at the end, after a blank line unless the last line is already blank.
    QList<Line> lines;
    if (!m_lines.isEmpty() && !decodeLine(m_lines.last().raw).trimmed().isEmpty())
        lines.append(newLine(QString()));
    lines.append(newLine(QLatin1Char('[') + section + QLatin1Char(']')));
    lines.append(added);
    insertLines(int(m_lines.size()), lines);
}

// Removes the keys of every section with that name, ignoring case, duplicates included; headers,
// comments and blank lines stay.
void TIniFile::eraseSectionKeys(const QString& section) {
    // One pass that moves the kept lines up: removing lines one at a time would take time that
    // grows with the square of a long section.
    qsizetype kept = 0;
    bool inside = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        Line& l = m_lines[i];
        if (l.kind == Line::Section)
            inside = l.name.compare(section, Qt::CaseInsensitive) == 0;
        if (inside && l.kind == Line::Key)
            continue;
        if (kept != i)
            m_lines[kept] = std::move(l);
        ++kept;
    }
    m_lines.resize(kept);
}

// Stores the values as keys named 0, 1, 2 and so on. Nothing is written when every key of every
// section with that name lies in the first one, named exactly by its place and holding that value,
// and the counts agree: keys 0=a, 1=b for a and b stay; 1=b, 0=a get rewritten.
void TIniFile::setSectionValues(const QString& section, const QStringList& values) {
    // Already so: the section keeps its bytes (and the lines' character set) as they are.
    const int start = sectionStart(section);
    const int firstEnd = start >= 0 ? sectionEnd(start) : -1;
    bool same = start >= 0;
    int count = 0;
    bool inside = false;
    for (int i = 0; same && i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.kind == Line::Section)
            inside = l.name.compare(section, Qt::CaseInsensitive) == 0;
        if (!inside || l.kind != Line::Key)
            continue;
        same = i < firstEnd && count < values.size() && l.name == QString::number(count) &&
               valueOf(decodeLine(l.raw)) == values[count];
        ++count;
    }
    if (same && count == values.size())
        return;

    eraseSectionKeys(section);
    if (values.isEmpty())
        return;
    QList<Line> lines;
    lines.reserve(values.size() + 2);
    // The header is looked up again because erasing moved the lines; the new keys go right after
    // it, and with no values the header stays without keys.
    const int header = sectionStart(section);
    if (header < 0) {
        if (!m_lines.isEmpty() && !decodeLine(m_lines.last().raw).trimmed().isEmpty())
            lines.append(newLine(QString()));
        lines.append(newLine(QLatin1Char('[') + section + QLatin1Char(']')));
    }
    for (int i = 0; i < values.size(); ++i)
        lines.append(newLine(keyLine(QString::number(i), values[i])));
    insertLines(header < 0 ? int(m_lines.size()) : header + 1, lines);
}
