#pragma once

#include <QString>

// The two product faces of the one program file, and the language the user
// chose. Both are decided once at start and never change during a run.

// True for the Melvora edition: the program file, lower-cased and without a
// trailing ".exe", is named "melvora". Every other name is Lumetra.
bool EditionFlagFromProgramName(const QString &programFileName);

// LanguageWord helpers. The word is one of GERMAN, ENGLISH, FRANCE, ITALIAN,
// SPAIN; German means exactly "GERMAN", every other word takes the English
// form of folder and file names.
namespace Language {
inline const QString German = QStringLiteral("GERMAN");
inline const QString English = QStringLiteral("ENGLISH");
inline const QString France = QStringLiteral("FRANCE");
inline const QString Italian = QStringLiteral("ITALIAN");
inline const QString Spain = QStringLiteral("SPAIN");

bool isKnown(const QString &word);
bool isGerman(const QString &word);
// 1 GERMAN (also for any unknown word), 2 ENGLISH, 3 SPAIN, 4 ITALIAN, 5 FRANCE.
int index(const QString &word);
// Tags of the language menu: 1 GERMAN, 2 ENGLISH, 3 FRANCE, 4 ITALIAN, 5 SPAIN.
int menuTag(const QString &word);
QString fromMenuTag(int tag);
// The word for a locale name such as "de_DE": de, fr, it, es; else ENGLISH.
QString fromLocaleName(const QString &localeName);
// The five words in the order of the language menu.
QStringList all();
} // namespace Language

// Product texts, help and picture folders chosen from edition and language.
struct BrandingSet {
    QString productName;     // window and dialog captions
    QString helpFolder;      // below the program folder, e.g. "help_GR/"
    QString pictureFolder;   // full path: program folder + "recom_GR/"
    QString programPicture = QStringLiteral("m_program.png");
    QString splashPicture = QStringLiteral("m_splash.jpg");
    QString aboutPicture = QStringLiteral("m_about.jpg");
    QString wizardPicture = QStringLiteral("wizard.jpg");
    QString headerPicture = QStringLiteral("m_header.jpg");
    QString helpFile = QStringLiteral("help.html");
    QString versionText;     // first line of ver.ini

    QString programPicturePath() const { return pictureFolder + programPicture; }
    QString picturePath(const QString &name) const { return pictureFolder + name; }
};

BrandingSet MakeBrandingSet(const QString &languageWord, bool melvoraEdition, const QString &programFolder,
                            const QString &versionText = {});

// The title of the whole application, whatever the edition.
inline const QString ApplicationTitle = QStringLiteral("Melvora plus");
