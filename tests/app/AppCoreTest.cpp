/*
 * Pins down the program's core without its main windows: edition, languages, folders, texts,
 * settings, first start, shutdown, error log and Qt's own translations. The tests feed literals or
 * files in temporary folders to the functions and compare exact results, so spellings such as
 * "Manuell" and "BallonHints" are part of the settings format. They do not depend on each other's
 * results. The last test builds message boxes and therefore needs a running QApplication.
 */
#include "app/AppTexts.h"
#include "app/ExceptionLog.h"
#include "app/Edition.h"
#include "app/FolderSetup.h"
#include "app/PowerControl.h"
#include "app/ProgramSettings.h"
#include "app/QtTranslations.h"
#include "app/StartupFiles.h"
#include "app/TranslationTable.h"
#include "util/IniFile.h"
#include "util/TextFile.h"

#include "AppFixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTranslator>

#include <stdexcept>

TEST(Edition, DecidedByTheProgramFileName)
{
    // The whole name counts, in any case and with or without ".exe". "melvora2" and
    // "melvora.exe.bak" show that a matching beginning is not enough, and an empty name is not
    // Melvora.
    const std::pair<const char *, bool> cases[] = {
        {"Melvora", true}, {"melvora.exe", true}, {"MELVORA.EXE", true}, {"MeLvOrA", true},
        {"Lumetra", false}, {"Lumetra-Studio", false}, {"melvora2", false}, {"melvora.exe.bak", false}, {"", false},
    };
    for (const auto &[name, melvora] : cases)
        EXPECT_EQ(EditionFlagFromProgramName(name), melvora) << name;
}

TEST(Language, ThreeNumberingsAndTheLocale)
{
    struct Row { QString word; int index; int tag; };
    // Index and menu tag agree for 1, 2 and 4 but swap 3 and 5: SPAIN has index 3 and tag 5,
    // FRANCE index 5 and tag 3. Using one number for the other would exchange these two languages.
    // An unknown word gets 1 in both, the same as GERMAN.
    const Row rows[] = {{"GERMAN", 1, 1}, {"ENGLISH", 2, 2}, {"SPAIN", 3, 5}, {"ITALIAN", 4, 4}, {"FRANCE", 5, 3}, {"KLINGON", 1, 1}};
    for (const Row &r : rows) {
        EXPECT_EQ(Language::index(r.word), r.index) << r.word.toStdString();
        EXPECT_EQ(Language::menuTag(r.word), r.tag) << r.word.toStdString();
        // The way back is checked for known words only: KLINGON has tag 1, which leads back to
        // GERMAN.
        if (Language::isKnown(r.word))
            EXPECT_EQ(Language::fromMenuTag(r.tag), r.word);
    }
    // The country part has no influence, so de_AT is GERMAN like de_DE. A locale without a
    // language of its own gives ENGLISH, whereas an unknown word above is numbered like GERMAN.
    const std::pair<const char *, const char *> locales[] = {
        {"de_DE", "GERMAN"}, {"de_AT", "GERMAN"}, {"fr_CA", "FRANCE"}, {"it_IT", "ITALIAN"},
        {"es_MX", "SPAIN"}, {"en_GB", "ENGLISH"}, {"nl_NL", "ENGLISH"}, {"C", "ENGLISH"}};
    for (const auto &[locale, word] : locales)
        EXPECT_EQ(Language::fromLocaleName(locale), word) << locale;
}

TEST(BrandingSet, FourRows)
{
    struct Row { QString word; bool melvora; QString product, help, pictures; };
    // In the Lumetra edition the language chooses both the name and the folders: FRANCE gets
    // "Lumetrix" and the "_EN" folders. The Melvora edition has one name and uses the "_GR"
    // folders even for ENGLISH.
    const Row rows[] = {
        {"GERMAN", false, "Lumetra", "help_GR/", "/p/recom_GR/"},
        {"FRANCE", false, "Lumetrix", "help_EN/", "/p/recom_EN/"},
        {"GERMAN", true, "Melvora Deluxe", "help_GR/", "/p/recom_GR/"},
        {"ENGLISH", true, "Melvora Deluxe", "help_GR/", "/p/recom_GR/"},
    };
    for (const Row &r : rows) {
        const BrandingSet b = MakeBrandingSet(r.word, r.melvora, "/p/", "2.1");
        EXPECT_EQ(b.productName, r.product);
        EXPECT_EQ(b.helpFolder, r.help);
        EXPECT_EQ(b.pictureFolder, r.pictures);
        EXPECT_EQ(b.programPicturePath(), r.pictures + "m_program.png");
        EXPECT_EQ(b.versionText, "2.1");
    }
}

TEST(FolderSet, GermanAndEnglishNamesAndTheEditionsSettings)
{
    // The values are assigned by position: the first becomes the base of the settings folder, the
    // second of the slideshow folders and the third of the work folder.
    SystemLocations w{"/h/.local/share", "/h/Documents", "/h/.cache", QDir::tempPath(), "/h/Desktop"};
    const FolderSet de = MakeFolderSet("/opt/m/share/melvora", w, false, "GERMAN");
    // The program folder goes in without an ending slash and comes out with one. The other folders
    // end in a slash too, so a file name can be appended directly.
    EXPECT_EQ(de.programFolder, "/opt/m/share/melvora/");
    EXPECT_EQ(de.settingsFolder, "/h/.local/share/QUVATEK-HQ/Lumetra/");
    EXPECT_EQ(de.workFolder, "/h/.cache/QUVATEK-HQ/Lumetra/");
    EXPECT_EQ(de.slideshowRoot, "/h/Documents/Eigene Diashows/");
    EXPECT_EQ(de.videoFolder, "/h/Documents/Eigene Diashows/DVD-Diashow/");
    EXPECT_EQ(de.encoderFolder, "/h/Documents/Eigene Diashows/DVD-Diashow/encoder/");
    EXPECT_EQ(de.cdromFolder, "/h/Documents/Eigene Diashows/CDROM-Diashow/");
    EXPECT_EQ(de.screensaverFolder, "/h/Documents/Diashow_Screensaver/");
    EXPECT_EQ(de.recycleFolder, "/h/Documents/Eigene Diashows/del/");
    // In Qt's permission flags 0x0070 stands for the group and 0x0007 for all others, so neither
    // may have any right on the folder.
    EXPECT_EQ(QFile::permissions(de.tempFolder) & 0x0077, 0) << "temporary folder is private";

    // The edition flag changes only the last part of the settings and work folders. The language
    // decides the names below Documents, and SPAIN gets the English ones.
    const FolderSet en = MakeFolderSet("/opt/m/share/melvora/", w, true, "SPAIN");
    EXPECT_EQ(en.settingsFolder, "/h/.local/share/QUVATEK-HQ/Melvora/");
    EXPECT_EQ(en.workFolder, "/h/.cache/QUVATEK-HQ/Melvora/");
    EXPECT_EQ(en.slideshowRoot, "/h/Documents/Slideshows/");
    EXPECT_EQ(en.videoFolder, "/h/Documents/Slideshows/DVD-Slideshow/");
    EXPECT_EQ(en.cdromFolder, "/h/Documents/Slideshows/CDROM-Slideshow/");
    EXPECT_EQ(en.screensaverFolder, "/h/Documents/Slideshow_Screensaver/");
}

TEST(FolderSet, ProgramFolderBesideTheBinaryOrInstalled)
{
    // Two layouts are built: a build tree with the table and the "diashow" folder beside the
    // binary, and an installation where "usr/bin" is empty and both are in "usr/share/melvora".
    // The second lookup therefore has to go from "bin" to the neighbouring "share/melvora".
    testsupport::TempFolder t;
    testsupport::writeFile(t.file("build/bin/Language.ini"), "[GERMAN]\r\n");
    QDir().mkpath(t.file("build/bin/diashow"));
    testsupport::writeFile(t.file("usr/share/melvora/Language.ini"), "[GERMAN]\r\n");
    QDir().mkpath(t.file("usr/share/melvora/diashow"));
    QDir().mkpath(t.file("usr/bin"));
    EXPECT_EQ(FindProgramFolder(t.file("build/bin")), t.file("build/bin") + "/");
    EXPECT_EQ(FindProgramFolder(t.file("usr/bin")), t.file("usr/share/melvora") + "/");
}

TEST(TranslationTable, PlaceholderReplacedOnceIgnoringCase)
{
    TranslationTable t;
    t.setText("[GERMAN]\n7=Willkommen bei $prg_name$ und $PRG_NAME$\n8=Ohne\n[ENGLISH]\n7=About $PRG_NAME$\n");
    t.setLanguage("GERMAN");
    // Only the first placeholder is replaced, here the lower-case one; the second stays in the
    // text as it is. The name put in follows the language: Lumetra for GERMAN, Lumetrix for
    // ENGLISH.
    EXPECT_EQ(t.Translate(7), "Willkommen bei Lumetra und $PRG_NAME$");
    EXPECT_EQ(t.Translate(8), "Ohne");
    EXPECT_EQ(t.Translate(9), "");
    t.setLanguage("ENGLISH");
    EXPECT_EQ(t.Translate(7), "About Lumetrix");
    // No fallback to another language: text 8 exists under GERMAN, yet ENGLISH gives an empty
    // string, just like the unknown number 9.
    EXPECT_EQ(t.Translate(8), "");
}

TEST(ProgramSettings, DefaultsWhenReadFromAnEmptyFile)
{
    IniFile empty;
    ProgramSettings s;
    // Set to the opposite of the default, to show that read puts the default in place of the old
    // value when the key is missing.
    s.fullscreen = false;
    s.read(empty);
    EXPECT_FALSE(s.endlessPlay);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_TRUE(s.manual);
    EXPECT_FALSE(s.pictureTextVisible);
    EXPECT_EQ(s.bkgColor, 0);
    EXPECT_EQ(s.textColor, 16777215);
    EXPECT_EQ(s.effect, 1);
    EXPECT_EQ(s.slidespeed, 4);
    EXPECT_TRUE(s.balloonHints);
    EXPECT_TRUE(s.branding);
    EXPECT_EQ(s.cbCodecQual, 2);
}

TEST(ProgramSettings, WrittenFormsAndReadRules)
{
    testsupport::TempFolder t;
    ProgramSettings s;
    s.endlessPlay = true;
    s.fullscreen = false;
    s.manual = true;          // written FALSE while full screen is off
    s.slidespeed = 7;         // always written as 4
    s.bkgColor = 255;
    s.balloonHints = false;
    s.drive = "/dev/sr0";
    s.defaultTime = "6";
    ASSERT_TRUE(s.save(t.file("Generator.ini")));
    const IniFile ini(t.file("Generator.ini"));
    // The key has the opposite sense of the field: endlessPlay true is stored as StopDiashowAtEnd
    // FALSE, and reading turns it round again.
    EXPECT_EQ(ini.ReadString("SETTINGS", "StopDiashowAtEnd"), "FALSE");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Fullscreen"), "FALSE");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Manuell"), "FALSE");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Slidespeed"), "4");
    EXPECT_EQ(ini.ReadString("SETTINGS", "BKGColor"), "255");
    // This switch is stored as a digit, unlike the TRUE and FALSE of the switches above.
    EXPECT_EQ(ini.ReadString("SETTINGS", "BallonHints"), "0");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Drive"), "/dev/sr0");
    // save leaves the language out; SaveLanguageSetting at the end of this test writes that key on
    // its own.
    EXPECT_FALSE(ini.ValueExists("SETTINGS", "Language"));
    EXPECT_TRUE(testsupport::readFile(t.file("Generator.ini")).contains("\r\n"));

    ProgramSettings back;
    ASSERT_TRUE(back.load(t.file("Generator.ini")));
    EXPECT_TRUE(back.endlessPlay);
    EXPECT_FALSE(back.fullscreen);
    // Saving and loading is not a full round trip: manual was true, but was written as FALSE
    // because full screen was off.
    EXPECT_FALSE(back.manual);
    EXPECT_EQ(back.defaultTime, "6");

    // Reading is looser than writing. A slidespeed of 7 is taken over although save would write 4,
    // lower-case "true" and "false" are understood, and "yes" leaves full screen on.
    testsupport::writeFile(t.file("G2.ini"), "[SETTINGS]\r\nSlidespeed=7\r\nStopDiashowAtEnd=false\r\nFullscreen=yes\r\nPictureTextVisible=true\r\n");
    ProgramSettings odd;
    odd.load(t.file("G2.ini"));
    EXPECT_EQ(odd.slidespeed, 7);
    EXPECT_TRUE(odd.endlessPlay);
    EXPECT_TRUE(odd.fullscreen);
    EXPECT_TRUE(odd.pictureTextVisible);

    ASSERT_TRUE(SaveLanguageSetting(t.file("Generator.ini"), "SPAIN"));
    EXPECT_EQ(IniFile(t.file("Generator.ini")).ReadString("SETTINGS", "Language"), "SPAIN");
}

TEST(StartupFiles, FreshAccountGetsTheShippedFilesAndTheLocalesLanguage)
{
    testsupport::TempFolder program, settings;
    testsupport::writeFile(program.file("Language.ini"), "[GERMAN]\r\n1=Eins\r\n");
    testsupport::writeFile(program.file("ver.ini"), "3.2.1\r\n");
    const QString sf = settings.path() + "/";
    // The install step has to come first, because ReadStartupFiles is given only the settings
    // folder. It also provides the language file, which the program folder does not hold: the list
    // of missing files is empty below.
    InstallSettingsFiles(program.path() + "/", sf, "it_IT");
    const StartupFiles f = ReadStartupFiles(sf, "it_IT");
    EXPECT_EQ(f.languageWord, "ITALIAN");
    EXPECT_EQ(f.versionText, "3.2.1");
    EXPECT_TRUE(f.missingFiles.isEmpty()) << f.missingFiles.join(", ").toStdString();

    // The user's choice stays; a changed shipped table replaces the old one.
    WriteLanguageIsSet(sf, "SPAIN");
    testsupport::writeFile(program.file("Language.ini"), "[GERMAN]\r\n1=Eins\r\n2=Zwei\r\n");
    InstallSettingsFiles(program.path() + "/", sf, "it_IT");
    // The locale it_IT would give ITALIAN, so SPAIN can only come from the stored choice.
    EXPECT_EQ(ReadStartupFiles(sf, "it_IT").languageWord, "SPAIN");
    EXPECT_EQ(testsupport::readFile(settings.file("Language.ini")), "[GERMAN]\r\n1=Eins\r\n2=Zwei\r\n");
}

TEST(StartupFiles, MissingOrDamagedFilesAreReportedWithASoundFallback)
{
    testsupport::TempFolder settings;
    const QString sf = settings.path() + "/";
    StartupFiles f = ReadStartupFiles(sf, "fr_FR");
    EXPECT_EQ(f.languageWord, "FRANCE");
    EXPECT_EQ(f.versionText, "");
    // Missing files are listed with their full path, and the comparison includes their order.
    EXPECT_EQ(f.missingFiles, (QStringList{sf + "LanguageIsSet.ini", sf + "Language.ini", sf + "ver.ini"}));

    // An unknown word and an empty file end differently: "Klingonisch" gives GERMAN whatever the
    // locale, while an empty file counts as no choice and follows fr_FR to FRANCE. A known word is
    // accepted in lower case and returned in capitals.
    testsupport::writeFile(settings.file("LanguageIsSet.ini"), "Klingonisch\r\n");
    EXPECT_EQ(ReadStartupFiles(sf, "fr_FR").languageWord, "GERMAN");
    testsupport::writeFile(settings.file("LanguageIsSet.ini"), "");
    EXPECT_EQ(ReadStartupFiles(sf, "fr_FR").languageWord, "FRANCE");
    testsupport::writeFile(settings.file("LanguageIsSet.ini"), "english\r\n");
    EXPECT_EQ(ReadStartupFiles(sf, "fr_FR").languageWord, "ENGLISH");
}

TEST(AppTexts, StopQuestionByEditionAndLanguage)
{
    EXPECT_EQ(AppTexts::stopProductionQuestion("GERMAN", false),
              "Die Erstellung der Video Diashow läuft gerade, wollen Sie diese abbrechen?");
    EXPECT_EQ(AppTexts::stopProductionQuestion("GERMAN", true),
              "Die Erstellung des Melvoraes läuft gerade, wollen Sie diese abbrechen?");
    EXPECT_EQ(AppTexts::stopProductionQuestion("ENGLISH", true), "Creating Video photo archive. Do you really want to Abort?");
    // The Spanish question does not depend on the edition, whereas the two German ones above
    // differ.
    EXPECT_EQ(AppTexts::stopProductionQuestion("SPAIN", true), AppTexts::stopProductionQuestion("SPAIN", false));
}

TEST(AppTexts, BalloonsKeepTheirDashAndLineBreak)
{
    const AppTexts::Balloon en = AppTexts::balloon(2, "ENGLISH", false);
    // The English title holds a real en dash (U+2013), the Italian one below a plain hyphen.
    // fromUtf8 decodes the literal's bytes so that the dash is compared as one character.
    EXPECT_EQ(en.title, QString::fromUtf8("Help \u2013 Select Effects"));
    // The escape is "\r" followed by "or move": the line break inside the text is a single
    // carriage return.
    EXPECT_TRUE(en.text.contains("use\ror move"));
    EXPECT_EQ(AppTexts::balloon(3, "ITALIAN", false).title, "Aiuto - Immagini");
    EXPECT_TRUE(AppTexts::balloon(1, "GERMAN", true).text.contains(QString::fromUtf8("für das Melvora mit")));
    EXPECT_TRUE(AppTexts::balloon(1, "GERMAN", false).text.contains(QString::fromUtf8("für die Diashow mit")));
}

TEST(PowerControl, ShutdownChoiceMapsToTheLogindAction)
{
    FakePower p;
    EXPECT_TRUE(ShutdownAfterProduction(0, p));
    EXPECT_TRUE(ShutdownAfterProduction(1, p));
    EXPECT_TRUE(ShutdownAfterProduction(2, p));
    EXPECT_FALSE(ShutdownAfterProduction(3, p));
    EXPECT_EQ(p.calls, (QStringList{"PowerOff", "Hibernate", "Suspend"}));
}

TEST(ExceptionLog, UncaughtExceptionsAreLoggedWithTheEditionsTitle)
{
    testsupport::TempFolder t;
    ErrorLog log(t.file("ErrorLog.txt"), "Melvora");
    LogUncaughtException(log, std::make_exception_ptr(std::out_of_range("index 9")));
    // A thrown value that is not a std::exception has no message, so the log shows fixed words
    // instead. make_exception_ptr supplies both cases without a throw in the test.
    LogUncaughtException(log, std::make_exception_ptr(42));
    const QStringList lines = TextFile::readLines(t.file("ErrorLog.txt"));
    // Each exception takes exactly one line. ASSERT stops the test here if the number is wrong,
    // since the lines are accessed by index next.
    ASSERT_EQ(lines.size(), 2);
    // Only the end of the line is compared, and the trailing space belongs to it.
    EXPECT_TRUE(lines[0].endsWith("Melvora: Exception: index 9 - Range Error ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("Melvora: Exception: unknown exception - Invalid Operation ")) << lines[1].toStdString();
}

// Qt's own question buttons and dialogs speak the interface language once
// its catalogues are installed; English needs none.
TEST(QtTranslations, QtsOwnButtonsInTheInterfaceLanguage)
{
    const struct {
        const char *word;
        const char *yes;   // nullptr: any text but the English one
        const char *cancel;
    } cases[] = {{"GERMAN", "&Ja", "Abbrechen"}, {"FRANCE", nullptr, nullptr}, {"ITALIAN", nullptr, nullptr},
                 {"SPAIN", nullptr, nullptr}, {"ENGLISH", "&Yes", "Cancel"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        // The test owns the returned translators and deletes them at the end of the turn. For the
        // languages other than ENGLISH the list must not be empty, so Qt's catalogues have to be
        // present where the test runs.
        const QList<QTranslator *> installed = InstallQtTranslations(c.word, nullptr);
        EXPECT_EQ(installed.isEmpty(), QString(c.word) == "ENGLISH");
        // Created after the installation, so that its buttons take their texts from the new
        // catalogues.
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        const QString yes = box.button(QMessageBox::Yes)->text();
        const QString cancel = box.button(QMessageBox::Cancel)->text();
        if (c.yes) {
            EXPECT_EQ(yes, c.yes);
            EXPECT_EQ(cancel, c.cancel);
        } else {
            EXPECT_NE(yes, "&Yes");
            EXPECT_NE(cancel, "Cancel");
        }
        // A QTranslator removes itself from the application when it is destroyed, so the next
        // language starts without the previous one's texts.
        qDeleteAll(installed);
    }
    // With the translators gone, Qt's built-in English text must be back.
    QMessageBox english;
    english.setStandardButtons(QMessageBox::Yes);
    EXPECT_EQ(english.button(QMessageBox::Yes)->text(), "&Yes");
}
