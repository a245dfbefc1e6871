/*
 * Loads and saves the choices of the print, mail and album windows as ini files, and keeps a
 * separate list of picture texts in memory. The Read functions start from a struct holding its
 * presets and hand it back untouched when the file is missing, so callers need no check of their
 * own. Colours and sizes pass through small helpers that replace unusable values. The picture
 * texts work differently: they are loaded once, searched in memory, and the whole file is written
 * again on each change.
 */
#include "PrintModulSettings.h"

#include "util/IniFile.h"
#include "util/QVT_Colors.h"
#include "util/TextFile.h"

#include <QFileInfo>

namespace PrintModulSettings {

namespace {

const QString kSettings = QStringLiteral("SETTINGS");

// Gives `def` when the stored text does not convert to a colour, so a damaged FontColor entry
// leaves the preset in place.
QColor colourOf(const IniFile &ini, const QString &section, const QColor &def)
{
    const auto n = HexToColorPlain(ini.ReadString(section, QStringLiteral("FontColor")));
    return n ? QColorOf(*n) : def;
}

QString hexOf(const QColor &c)
{
    return ColorToHexRaw(ColorNumberOf(c));
}

// `def` goes in as text and so serves only a missing key; a value that is present but unusable
// gives 12 instead. For the title (default 14, range 6 to 72), no entry gives 14, "20" gives 20,
// and "80" or "abc" gives 12.
int sizeOf(const IniFile &ini, const QString &section, int def, int low, int high)
{
    bool ok = false;
    const int v = ini.ReadString(section, QStringLiteral("Size"), QString::number(def)).trimmed().toInt(&ok);
    return ok && v >= low && v <= high ? v : 12;
}

} // namespace

Settings Read(const QString &path)
{
    Settings s;
    if (!QFileInfo(path).isFile())
        return s;
    IniFile ini(path);
    const bool big = ini.ReadBool(kSettings, QStringLiteral("BigPic"), false);
    const bool middle = ini.ReadBool(kSettings, QStringLiteral("MiddlePic"), false);
    const bool small = ini.ReadBool(kSettings, QStringLiteral("SmallPic"), false);
    const bool original = ini.ReadBool(kSettings, QStringLiteral("OriginalPic"), false);
    // The size is stored as four separate flags, so the file can hold none or several. With BigPic
    // and SmallPic both set the sum is 2, the branch is skipped and the preset Middle stays.
    if (int(big) + int(middle) + int(small) + int(original) == 1)
        s.mailSize = big ? MailPictures::Size::Big
                   : small ? MailPictures::Size::Small
                   : original ? MailPictures::Size::Original
                              : MailPictures::Size::Middle;
    s.email = ini.ReadString(kSettings, QStringLiteral("Email"));
    s.printFileName = ini.ReadBool(kSettings, QStringLiteral("PrintFileName"), true);
    s.centerImages = ini.ReadBool(kSettings, QStringLiteral("CenterImages"), false);
    s.printFooter = ini.ReadBool(kSettings, QStringLiteral("PrintFooter"), true);
    s.printText = ini.ReadBool(kSettings, QStringLiteral("PrintText"), true);
    s.shadow = ini.ReadBool(kSettings, QStringLiteral("Shadow"), false);
    return s;
}

bool Write(const QString &path, const Settings &s)
{
    IniFile ini(path);
    using MailPictures::Size;
    // The four comparisons set exactly one flag, which is the state Read needs to recognise the
    // choice again.
    ini.WriteBool(kSettings, QStringLiteral("BigPic"), s.mailSize == Size::Big);
    ini.WriteBool(kSettings, QStringLiteral("MiddlePic"), s.mailSize == Size::Middle);
    ini.WriteBool(kSettings, QStringLiteral("SmallPic"), s.mailSize == Size::Small);
    ini.WriteBool(kSettings, QStringLiteral("OriginalPic"), s.mailSize == Size::Original);
    ini.WriteString(kSettings, QStringLiteral("Email"), s.email);
    ini.WriteBool(kSettings, QStringLiteral("PrintFileName"), s.printFileName);
    ini.WriteBool(kSettings, QStringLiteral("CenterImages"), s.centerImages);
    ini.WriteBool(kSettings, QStringLiteral("PrintFooter"), s.printFooter);
    ini.WriteBool(kSettings, QStringLiteral("PrintText"), s.printText);
    ini.WriteBool(kSettings, QStringLiteral("Shadow"), s.shadow);
    return ini.UpdateFile();
}

Album ReadAlbum(const QString &path)
{
    Album a;
    if (!QFileInfo(path).isFile())
        return a;
    IniFile ini(path);
    const QString t1 = QStringLiteral("Text"), t2 = QStringLiteral("Text2");
    a.title = ini.ReadString(t1, QStringLiteral("Text"));
    a.titleFont = ini.ReadString(t1, QStringLiteral("FontName"), a.titleFont);
    a.titleColor = colourOf(ini, t1, a.titleColor);
    // The defaults 14 and 12 are repeated here as numbers, so they must change together with the
    // presets in Album.
    a.titleSize = sizeOf(ini, t1, 14, kTitleSizeMin, kTitleSizeMax);
    a.textFont = ini.ReadString(t2, QStringLiteral("FontName"), a.textFont);
    a.textColor = colourOf(ini, t2, a.textColor);
    a.textSize = sizeOf(ini, t2, 12, kTextSizeMin, kTextSizeMax);
    a.background = ini.ReadString(kSettings, QStringLiteral("BKGImage"));
    // A background whose file has gone is dropped.
    if (!a.background.isEmpty() && !QFileInfo(a.background).isFile())
        a.background.clear();
    return a;
}

bool WriteAlbum(const QString &path, const Album &a)
{
    IniFile ini(path);
    const QString t1 = QStringLiteral("Text"), t2 = QStringLiteral("Text2");
    ini.WriteString(t1, QStringLiteral("Text"), a.title);
    ini.WriteString(t1, QStringLiteral("FontName"), a.titleFont);
    ini.WriteString(t1, QStringLiteral("FontColor"), hexOf(a.titleColor));
    ini.WriteInteger(t1, QStringLiteral("Size"), a.titleSize);
    ini.WriteString(t2, QStringLiteral("FontName"), a.textFont);
    ini.WriteString(t2, QStringLiteral("FontColor"), hexOf(a.textColor));
    ini.WriteInteger(t2, QStringLiteral("Size"), a.textSize);
    ini.WriteString(kSettings, QStringLiteral("BKGImage"), a.background);
    return ini.UpdateFile();
}

AlbumTexts::AlbumTexts(QString path) : m_path(std::move(path)) {}

// Call this before text() or set(): the constructor only keeps the path, and set() writes back
// just the lines held in memory.
void AlbumTexts::load()
{
    m_lines = TextFile::readLines(m_path);
}

QString AlbumTexts::text(const QString &key) const
{
    // The separator belongs to the prefix, so the key "a.jp" does not match the line "a.jpg|Sea".
    // The rest may contain further bars: "a.jpg|Sea|2" gives "Sea|2".
    const QString prefix = key + u'|';
    for (const QString &line : m_lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

bool AlbumTexts::set(const QString &key, const QString &text)
{
    const QString prefix = key + u'|';
    // A line break in a cell would split the line and lose the rest.
    QString flat = text;
    // Each character is replaced by itself, so a Windows line break turns into two spaces.
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    bool found = false;
    for (QString &line : m_lines)
        if (line.startsWith(prefix)) {
            line = prefix + flat;
            found = true;
            // Stops at the first match, the same line text() would return; a later duplicate stays
            // as it is.
            break;
        }
    if (!found)
        m_lines << prefix + flat;
    // The list is already changed at this point, so after a failed write text() still returns the
    // new text although the file lacks it.
    return TextFile::writeLines(m_path, m_lines);
}

} // namespace PrintModulSettings
