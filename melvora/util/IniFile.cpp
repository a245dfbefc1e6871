/*
 * Parses INI text into a preamble and a list of sections, answers lookups by key and writes the
 * document back. Each line keeps its raw text beside the parsed key and value: reads use the
 * parsed pair while saving joins the raw texts, so a change has to update both. The typed writes
 * all end in WriteString, which changes memory only. Nothing reaches the disk before UpdateFile or
 * saveAs, and the outcome of the last load decides whether UpdateFile may write.
 */
#include "IniFile.h"

#include "Cp1252.h"
#include "SafeFiles.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString fold(const QString &s)
{
    // Letter case is compared the way the Windows profile functions do for
    // the names the program uses; toLower is enough for code page 1252 text.
    return s.trimmed().toLower();
}

bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

} // namespace

// The result of load is dropped here; callers learn of a failure through loaded() or readFailed().
IniFile::IniFile(const QString &fileName)
{
    load(fileName);
}

bool IniFile::load(const QString &fileName)
{
    m_fileName = fileName;
    Clear();
    SafeFiles::ReadStatus status = SafeFiles::ReadStatus::Ok;
    const QByteArray bytes = SafeFiles::readRegular(fileName, SafeFiles::kTextFileLimit, &status);
    // A missing file is no failure, so a new settings file can be filled in memory and then
    // created by UpdateFile.
    m_readFailed = status != SafeFiles::ReadStatus::Ok && status != SafeFiles::ReadStatus::Missing;
    m_loaded = !m_readFailed;
    if (m_readFailed)
        return false;
    setText(TextFile::decode(bytes));
    return true;
}

// Replaces the lines but leaves the file name and the load flags alone, so after a failed load
// UpdateFile still refuses.
void IniFile::setText(const QString &text)
{
    Clear();
    const QStringList lines = TextFile::splitLines(text);
    std::vector<Line> *target = &m_preamble;
    for (const QString &raw : lines) {
        const QString t = raw.trimmed();
        // The name ends at the first "]": "[Main] ; note" opens section "Main" and keeps the whole
        // line as its header. "[Main" without a bracket is stored as an ordinary line.
        if (t.startsWith(u'[') && t.indexOf(u']') > 0) {
            Section s;
            s.name = t.mid(1, t.indexOf(u']') - 1).trimmed();
            s.header = raw;
            m_sections.push_back(std::move(s));
            // push_back may move the sections in memory, so the pointer is taken afresh after each
            // one.
            target = &m_sections.back().lines;
            continue;
        }
        Line l;
        l.raw = raw;
        // The first "=" splits the line, so "a=b=c" has key "a" and value "b=c". A line that
        // starts with "=" gets no key.
        const qsizetype eq = raw.indexOf(u'=');
        if (!isComment(t) && eq > 0) {
            l.key = raw.left(eq).trimmed();
            l.value = raw.mid(eq + 1).trimmed();
        }
        target->push_back(std::move(l));
    }
}

void IniFile::Clear()
{
    m_preamble.clear();
    m_sections.clear();
}

// Builds the key index on first use. It holds positions in lines, so whoever inserts or erases a
// line must reset indexed. The const overload fills this cache too, so threads sharing one object
// need a lock of their own even for reading.
const IniFile::Line *IniFile::Section::find(const QString &key) const
{
    if (!indexed) {
        index.clear();
        for (int i = 0; i < int(lines.size()); ++i)
            if (!lines[i].key.isEmpty()) {
                const QString k = lines[i].key.toLower();
                // With duplicate keys the first line wins, for reading and for writing.
                if (!index.contains(k))
                    index.insert(k, i);
            }
        indexed = true;
    }
    const auto it = index.constFind(fold(key));
    return it == index.cend() ? nullptr : &lines[*it];
}

IniFile::Line *IniFile::Section::find(const QString &key)
{
    return const_cast<Line *>(static_cast<const Section *>(this)->find(key));
}

const IniFile::Section *IniFile::section(const QString &name) const
{
    const QString n = fold(name);
    // When a name occurs twice, the first section answers; keys in the later one are not seen
    // through this lookup.
    for (const Section &s : m_sections)
        if (s.name.toLower() == n)
            return &s;
    return nullptr;
}

IniFile::Section *IniFile::section(const QString &name)
{
    return const_cast<Section *>(static_cast<const IniFile *>(this)->section(name));
}

// The reference points into m_sections and holds only until a section is added or erased.
IniFile::Section &IniFile::sectionForWrite(const QString &name)
{
    if (Section *s = section(name))
        return *s;
    // A new section is set off from what stands before it by a blank line.
    std::vector<Line> &last = m_sections.empty() ? m_preamble : m_sections.back().lines;
    if (!last.empty() && !last.back().raw.trimmed().isEmpty())
        last.push_back(Line{});
    Section s;
    s.name = name.trimmed();
    s.header = u'[' + s.name + u']';
    m_sections.push_back(std::move(s));
    return m_sections.back();
}

QString IniFile::ReadString(const QString &sectionName, const QString &key, const QString &def) const
{
    const Section *s = section(sectionName);
    if (!s)
        return def;
    const Line *l = s->find(key);
    // A key that is present with nothing after "=" gives an empty string, not the default.
    return l ? l->value : def;
}

// Takes the sign off first, then picks the base by prefix: "-$1F" gives -31. Trailing text
// ("12px") or a magnitude above 2147483647 fails, and then *value stays untouched.
bool IniFile::parseInt(const QString &text, int *value)
{
    QString t = text.trimmed();
    bool ok = false;
    int v = 0;
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t = t.mid(1);
    }
    if (t.startsWith(u'$'))
        v = t.mid(1).toInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toInt(&ok, 16);
    else if (!t.isEmpty() && t.at(0).isDigit())
        v = t.toInt(&ok, 10);
    if (!ok)
        return false;
    *value = negative ? -v : v;
    return true;
}

int IniFile::ReadInteger(const QString &sectionName, const QString &key, int def) const
{
    int v = 0;
    // A missing key reads as an empty string, which parseInt refuses, so missing and malformed
    // values both end in def.
    return parseInt(ReadString(sectionName, key), &v) ? v : def;
}

bool IniFile::ReadBool(const QString &sectionName, const QString &key, bool def) const
{
    return ReadInteger(sectionName, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString &sectionName, const QString &key, double def) const
{
    bool ok = false;
    const double v = ReadString(sectionName, key).toDouble(&ok);
    return ok ? v : def;
}

void IniFile::WriteString(const QString &sectionName, const QString &key, const QString &value)
{
    Section &s = sectionForWrite(sectionName);
    if (Line *l = s.find(key)) {
        // The key keeps the spelling it has in the file, but blanks around "=" go: writing 6 under
        // "WIDTH" turns "Width = 5" into "Width=6". No line moves, so the index stays valid.
        l->value = value.trimmed();
        l->raw = l->key + u'=' + value;
        return;
    }
    // New keys go after the last key of the section, ahead of the blank
    // lines and comments that set it off from the next section.
    int pos = int(s.lines.size());
    // With the lines "a=1", "; note" and a blank one, pos falls from 3 to 1 and the new key lands
    // right below "a=1".
    while (pos > 0 && s.lines[pos - 1].key.isEmpty())
        --pos;
    // Without any key in the section the new one goes below its leading comments, at the first
    // blank line or the end.
    if (pos == 0)
        while (pos < int(s.lines.size()) && !s.lines[pos].raw.trimmed().isEmpty())
            ++pos;
    Line l;
    l.key = key.trimmed();
    l.value = value.trimmed();
    l.raw = l.key + u'=' + value;
    s.lines.insert(s.lines.begin() + pos, std::move(l));
    // The insertion shifted the lines behind it, so their indexed positions no longer hold.
    s.indexed = false;
}

void IniFile::WriteInteger(const QString &sectionName, const QString &key, int value)
{
    WriteString(sectionName, key, QString::number(value));
}

void IniFile::WriteBool(const QString &sectionName, const QString &key, bool value)
{
    WriteString(sectionName, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::SectionExists(const QString &sectionName) const
{
    return section(sectionName) != nullptr;
}

bool IniFile::ValueExists(const QString &sectionName, const QString &key) const
{
    const Section *s = section(sectionName);
    return s && s->find(key);
}

// Removes every section of that name together with its comments, unlike the lookups, which stop at
// the first.
void IniFile::EraseSection(const QString &sectionName)
{
    const QString n = fold(sectionName);
    std::erase_if(m_sections, [&](const Section &s) { return s.name.toLower() == n; });
}

void IniFile::DeleteKey(const QString &sectionName, const QString &key)
{
    Section *s = section(sectionName);
    if (!s)
        return;
    const QString k = fold(key);
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it)
        if (!it->key.isEmpty() && it->key.toLower() == k) {
            // Only the first match goes, so a later duplicate of the key becomes the one that is
            // found. The iterator is invalid after erase, hence the immediate return.
            s->lines.erase(it);
            s->indexed = false;
            return;
        }
}

QStringList IniFile::ReadSections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        out << s.name;
    return out;
}

QStringList IniFile::ReadSection(const QString &sectionName) const
{
    QStringList out;
    if (const Section *s = section(sectionName))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                out << l.key;
    return out;
}

QStringList IniFile::ReadSectionValues(const QString &sectionName) const
{
    QStringList out;
    if (const Section *s = section(sectionName))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                out << l.key + u'=' + l.value;
    return out;
}

// Every line, the last included, ends in CR LF; an empty document gives an empty string.
QString IniFile::text() const
{
    QString out;
    auto add = [&out](const QString &line) {
        out += line;
        out += QLatin1String("\r\n");
    };
    for (const Line &l : m_preamble)
        add(l.raw);
    for (const Section &s : m_sections) {
        add(s.header);
        for (const Line &l : s.lines)
            add(l.raw);
    }
    return out;
}

bool IniFile::UpdateFile() const
{
    // Writing back a file that could not be read would replace whatever it
    // holds with the few keys set here.
    if (m_readFailed)
        return false;
    return saveAs(m_fileName);
}

// Does not look at m_readFailed, so even after a failed load the memory copy can be saved under a
// name the caller gives. The empty name of an object that was never loaded is refused.
bool IniFile::saveAs(const QString &fileName) const
{
    if (fileName.isEmpty())
        return false;
    return TextFile::writeAtomic(fileName, Cp1252::encode(text()));
}
