#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// An INI file held in memory, in the form the program's settings and project
// files use: code page 1252, CR LF line ends, sections and keys matched
// without regard to letter case, values read trimmed.
//
// Lines the class does not understand (comments, junk, blank lines) are kept
// in place when the file is written again, and an untouched line is written
// back byte for byte. Writes change only the memory copy; UpdateFile() saves
// it atomically (temporary file beside the target, then rename), so a crash
// never leaves a half-written file.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString &fileName);

    // Reads the file again; a missing file gives an empty document.
    // Answers false when the name exists but cannot be read: not a regular
    // file, larger than any INI file, or unreadable. UpdateFile() then
    // refuses to write, so such a file is never replaced.
    bool load(const QString &fileName);
    void setText(const QString &text);
    QString fileName() const { return m_fileName; }
    bool loaded() const { return m_loaded; }
    bool readFailed() const { return m_readFailed; }

    QString ReadString(const QString &section, const QString &key, const QString &def = {}) const;
    // Decimal, optionally signed; "$" or "0x" introduce hexadecimal. Anything
    // else gives the default.
    int ReadInteger(const QString &section, const QString &key, int def = 0) const;
    // A number other than 0 is true; a value that is not a number gives def.
    bool ReadBool(const QString &section, const QString &key, bool def = false) const;
    double ReadFloat(const QString &section, const QString &key, double def = 0.0) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value); // "1" / "0"

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);
    void Clear();

    QStringList ReadSections() const;
    // Keys of a section in file order.
    QStringList ReadSection(const QString &section) const;
    // "key=value" lines of a section in file order.
    QStringList ReadSectionValues(const QString &section) const;

    // The whole document as the file would hold it (lines joined by CR LF).
    QString text() const;
    bool UpdateFile() const;               // save to fileName(); false after a failed load
    bool saveAs(const QString &fileName) const;

    static bool parseInt(const QString &text, int *value);

private:
    struct Line {
        QString raw;     // as read, or as last written
        QString key;     // trimmed key; empty for comments and junk
        QString value;   // trimmed value
    };
    struct Section {
        QString name;
        QString header;  // the raw "[name]" line
        std::vector<Line> lines;
        mutable QHash<QString, int> index;  // lower-case key -> first line
        mutable bool indexed = false;
        const Line *find(const QString &key) const;
        Line *find(const QString &key);
    };

    const Section *section(const QString &name) const;
    Section *section(const QString &name);
    Section &sectionForWrite(const QString &name);

    QString m_fileName;
    bool m_loaded = false;
    bool m_readFailed = false;
    std::vector<Line> m_preamble;  // lines before the first section
    std::vector<Section> m_sections;
};
