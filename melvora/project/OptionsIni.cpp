/*
 * Maps a slideshow's per-picture transitions and times, its caption font and its branding flag to
 * keys of an ini file and back. Loading takes one already opened IniFile through the small
 * getters, while saving parses the file at the path again, overwrites only its own keys and
 * encodes the whole text. Cells carry a " sec" suffix that the file lacks, so one pair of helpers
 * converts between the two forms.
 */
#include "OptionsIni.h"

#include "PictureListRules.h"
#include "ProjectFiles.h"
#include "Slideshow.h"
#include "util/Cp1252.h"
#include "util/IniFile.h"

namespace OptionsIni {

namespace {
const QString kSlideshow = QStringLiteral("Slideshow");
const QString kBranding = QStringLiteral("Branding");
const QString kSecSuffix = QStringLiteral(" sec");
}

QString effect(const IniFile &ini, int line, const QString &randomName)
{
    return ini.ReadString(kSlideshow, QStringLiteral("Effect") + QString::number(line), randomName);
}

QString seconds(const IniFile &ini, int line)
{
    return ini.ReadString(kSlideshow, QStringLiteral("Time") + QString::number(line), QStringLiteral("4"));
}

QString timeCell(const IniFile &ini, int line)
{
    // A missing key becomes "4 sec" through the default of seconds(), while a value such as "abc"
    // or "0" is refused by AcceptTime and becomes "3 sec".
    return PictureList::AcceptTime(seconds(ini, line)).value_or(QStringLiteral("3 sec"));
}

void readFont(const IniFile &ini, Slideshow &show)
{
    // A stored index may not fit the fonts of this machine; resolveFontIndex does the range check.
    show.fontIndex = ini.ReadInteger(kSlideshow, QStringLiteral("Font"), -1);
    // The index counts the fonts installed where the slideshow was saved;
    // the name says which font it was on any machine. Read (and so reset)
    // with every load, so no slideshow takes the font of the one before.
    show.fontName = ini.ReadString(kSlideshow, QStringLiteral("FontText"), QString()).trimmed();
    show.bold = ini.ReadBool(kSlideshow, QStringLiteral("Bold"), false);
    show.fontSize = ini.ReadString(kSlideshow, QStringLiteral("FontSize"), QStringLiteral("14"));
}

QString secondsOfCell(const QString &timeCell)
{
    QString s = timeCell;
    s.replace(kSecSuffix, QString(), Qt::CaseInsensitive);
    return s.trimmed();
}

QString cellOfSeconds(const QString &seconds)
{
    return seconds + kSecSuffix;
}

QByteArray content(const QString &path, const Slideshow &show, const QString &randomName)
{
    IniFile ini(path);
    // An empty result is the failure signal that write() tests, so the existing file is left as it
    // is.
    if (ini.readFailed())
        return {};
    int i = 0;
    // Rows are numbered from 0 in list order, so the keys must be written from the same order as
    // the picture list.
    for (const PictureEntry &p : show.pictures) {
        const QString n = QString::number(i++);
        ini.WriteString(kSlideshow, QStringLiteral("Effect") + n, p.GEffect.isEmpty() ? randomName : p.GEffect);
        ini.WriteString(kSlideshow, QStringLiteral("Time") + n, secondsOfCell(p.GTime));
    }
    ini.WriteBool(kBranding, QStringLiteral("Player"), show.branding);
    ini.WriteInteger(kSlideshow, QStringLiteral("Font"), show.fontIndex);
    ini.WriteString(kSlideshow, QStringLiteral("FontText"), show.fontName);
    ini.WriteBool(kSlideshow, QStringLiteral("Bold"), show.bold);
    ini.WriteString(kSlideshow, QStringLiteral("FontSize"), show.fontSize);
    return Cp1252::encode(ini.text());
}

bool write(const QString &path, const Slideshow &show, const QString &randomName)
{
    const QByteArray bytes = content(path, show, randomName);
    return !bytes.isEmpty() && ProjectFiles::writeFile(path, bytes);
}

int resolveFontIndex(int index, const QStringList &families)
{
    // With three families, index 2 is kept, while 3 and -1 both go on to the search for Arial.
    if (index >= 0 && index < families.size())
        return index;
    for (int i = 0; i < families.size(); ++i)
        if (families.at(i).compare(u"Arial", Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace OptionsIni
