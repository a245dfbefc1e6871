/*
 * Derives the product face from two inputs, the program file's name and the language word. The
 * name gives the edition flag, a locale name or menu tag gives one of the five words, and
 * MakeBrandingSet combines both into texts and folders. An unknown word is not rejected: index and
 * menuTag number it as German, but isGerman refuses it, so MakeBrandingSet gives it the English
 * forms unless the edition flag is set.
 */
#include "Edition.h"

#include <QStringList>

bool EditionFlagFromProgramName(const QString &programFileName)
{
    // "Melvora.EXE" becomes "melvora" and matches; "melvora2" or a name with a folder in front
    // does not.
    QString name = programFileName.toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return name == QLatin1String("melvora");
}

namespace Language {

bool isKnown(const QString &word)
{
    return all().contains(word);
}

bool isGerman(const QString &word)
{
    return word == German;
}

// Not interchangeable with menuTag: SPAIN is 3 here but 5 there.
int index(const QString &word)
{
    if (word == English)
        return 2;
    if (word == Spain)
        return 3;
    if (word == Italian)
        return 4;
    if (word == France)
        return 5;
    return 1;
}

int menuTag(const QString &word)
{
    if (word == English)
        return 2;
    if (word == France)
        return 3;
    if (word == Italian)
        return 4;
    if (word == Spain)
        return 5;
    return 1;
}

// Inverse of menuTag for 1 to 5; another tag, such as 0, gives GERMAN.
QString fromMenuTag(int tag)
{
    switch (tag) {
    case 2: return English;
    case 3: return France;
    case 4: return Italian;
    case 5: return Spain;
    default: return German;
    }
}

QString fromLocaleName(const QString &localeName)
{
    // Only the first two letters count, so "de_AT" and "DE" give GERMAN, while "C" falls through
    // to ENGLISH.
    const QString lang = localeName.left(2).toLower();
    if (lang == u"de")
        return German;
    if (lang == u"fr")
        return France;
    if (lang == u"it")
        return Italian;
    if (lang == u"es")
        return Spain;
    return English;
}

QStringList all()
{
    return {German, English, France, Italian, Spain};
}

} // namespace Language

BrandingSet MakeBrandingSet(const QString &languageWord, bool melvoraEdition, const QString &programFolder,
                            const QString &versionText)
{
    BrandingSet b;
    const bool german = Language::isGerman(languageWord);
    // The Melvora edition ships its help and pictures in German only.
    const bool germanFolders = german || melvoraEdition;
    if (melvoraEdition)
        b.productName = QStringLiteral("Melvora Deluxe");
    else
        b.productName = german ? QStringLiteral("Lumetra") : QStringLiteral("Lumetrix");
    b.helpFolder = germanFolders ? QStringLiteral("help_GR/") : QStringLiteral("help_EN/");
    // Nothing is inserted between the parts, so programFolder must already end in '/'.
    b.pictureFolder = programFolder + (germanFolders ? QStringLiteral("recom_GR/") : QStringLiteral("recom_EN/"));
    b.versionText = versionText;
    return b;
}
