#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A Windows-style INI file kept line by line, so that saving it changes only the keys written:
// comments, blank lines, unknown sections and keys, and lines that make no sense stay exactly
// where they were, byte for byte. Section and key names are compared without regard to case;
// the first section of a name and the first key of a name in it are the ones read and written.
//
// Each line is read as UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise, so one line
// typed on Windows does not turn the rest of the file into mojibake. Lines the program writes
// are UTF-8; every other line keeps its own bytes and line break. Saving is atomic.
class TIniFile {
public:
    // Larger files are refused: the program's own keys with a long signature take a few KiB,
    // and a bound keeps a wrong or hostile file from taking the memory and time of the start.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    TIniFile() = default;
    explicit TIniFile(const QString& path);

    // Reads the file. A missing file is an empty one (true). A file that is present but not
    // read gives false with error (why, in words for the user) and leaves the object empty:
    // one that cannot be opened, one that is not a regular file (a folder, a pipe, a device;
    // links are followed), and one larger than kMaxFileSize.
    bool load(QString* error = nullptr);
    // Writes every line back; the old file stays in place unless the new one is complete.
    // After a load that failed it refuses, since what the file holds was never read, and it
    // does not write more than kMaxFileSize, which the next load would refuse.
    bool save(QString* error = nullptr) const;

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // The file's bytes: parsed and given back as they are stored.
    void setData(const QByteArray& bytes);
    QByteArray data() const;
    // The same for text that has already been decoded (it is stored as UTF-8).
    void setText(const QString& text);
    QString text() const;

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;

    // The value: the text after the first "=", with surrounding blanks removed and, as Windows
    // does, one pair of enclosing double quotes taken off. def when the key is absent.
    QString readString(const QString& section, const QString& key,
                       const QString& def = QString()) const;
    // The values of a section's keys in file order (keys themselves ignored).
    QStringList readSectionValues(const QString& section) const;

    // Rewrites the key's line in place (left as it is when it already reads as value), or adds
    // the key at the end of its section, or adds the section at the end of the file. Values
    // are written so that readString gives them back unchanged; a line break inside a value
    // becomes a space, since it would end the line.
    void writeString(const QString& section, const QString& key, const QString& value);
    // Removes every key line of the section (all sections of that name), keeping its header,
    // comments and blank lines.
    void eraseSectionKeys(const QString& section);
    // Makes the section hold exactly these values, under the keys "0", "1", ...: its old keys
    // go (as eraseSectionKeys) and the new ones follow its header.
    void setSectionValues(const QString& section, const QStringList& values);

    // Decodes file bytes as the reader does: line by line, UTF-8 where a line is valid UTF-8
    // and Windows-1252 where it is not; an initial UTF-8 byte-order mark is dropped.
    static QString decode(const QByteArray& bytes);

private:
    enum class Eol : quint8 { None, Lf, CrLf, Cr };
    struct Line {
        enum Kind : quint8 { Other, Section, Key };
        QByteArray raw; // the line's bytes as stored, without its line break
        QString name;   // section name or key name, trimmed
        Kind kind = Other;
        Eol eol = Eol::None;
    };

    static Line parse(const QByteArray& raw, Eol eol);
    Line newLine(const QString& text) const;
    static QString decodeLine(QByteArrayView raw);
    // Index of the header line of the first section named section, or -1.
    int sectionStart(const QString& section) const;
    // One past the last line belonging to the section starting at start.
    int sectionEnd(int start) const;
    int findKey(const QString& section, const QString& key) const;
    static QString keyLine(const QString& key, const QString& value);
    // Inserts lines at index at; a last line without a line break gets one first.
    void insertLines(int at, const QList<Line>& lines);

    QString m_path;
    QString m_loadError; // why the last load failed; empty when it did not
    QList<Line> m_lines;
    bool m_bom = false;  // the file starts with a UTF-8 byte-order mark, kept when saved
    Eol m_eol = Eol::Lf; // the break of the file's first line, used for the lines added
};
