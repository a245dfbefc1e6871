/*
 * Brings the application up and holds the actions that touch several of its parts at once: saving,
 * switching language, ending the session and starting the player. startUp() works in dependency
 * order: the program name gives the edition, the edition the settings folder, the files there the
 * language, and these together the folder set that the later steps use. The other methods rely on
 * that state and on callbacks filled in by the windows, which may be unset and are tested before
 * each call.
 */
#include "AppContext.h"

#include "InstallTemplates.h"
#include "PlayerInterface.h"
#include "StartupFiles.h"
#include "production/EncoderWork.h"
#include "AppTexts.h"
#include "util/IniFile.h"
#include "util/QVT_Colors.h"
#include "util/QVT_Programs.h"
#include "util/UserDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

namespace {

// "#RRGGBB" to a colour number; anything else leaves the default.
void readHexColor(const QString &text, int *color)
{
    // HexToColorPlain() gets the digits without the "#". When it returns nothing, *color keeps the
    // value the caller put there.
    const QString t = text.trimmed();
    if (!t.startsWith(u'#'))
        return;
    if (const std::optional<int> c = HexToColorPlain(t.mid(1)))
        *color = *c;
}

} // namespace

// The program file is composed from the edition name and need not exist, since startUp() reads the
// edition from its last path part. The command-line arguments stay empty.
StartupInput CommandLineStartupInput()
{
    StartupInput input;
    const QString edition = qEnvironmentVariable("MELVORA_EDITION", QStringLiteral("Melvora"));
    input.binaryFolder = QCoreApplication::applicationDirPath();
    input.programFile = input.binaryFolder + u'/' + edition;
    input.localeName = QLocale::system().name();
    return input;
}

// A missing file gives the built-in colours. XLStyle counts as on only for the word TRUE, in upper
// or lower case.
GradientColors ReadColorsIni(const QString &path)
{
    GradientColors c;
    if (!QFileInfo::exists(path))
        return c;
    const IniFile ini(path);
    const QString S = QStringLiteral("SETTINGS");
    readHexColor(ini.ReadString(S, QStringLiteral("StartColor")), &c.startColor);
    readHexColor(ini.ReadString(S, QStringLiteral("EndColor")), &c.endColor);
    c.xlStyle = ini.ReadString(S, QStringLiteral("XLStyle"), QStringLiteral("FALSE")).toUpper() == u"TRUE";
    return c;
}

// The lambda looks at dialogs when it is called, so the pointer may be set after construction.
// Until then runProgram reports failure without starting anything. It also holds this, which would
// dangle in a copy of the object.
AppContext::AppContext()
    : power(MakeLogindPowerControl())
{
    restartProgram = [](const QString &program) { return QProcess::startDetached(program, {}); };
    runProgram = [this](const QString &program, const QStringList &arguments, const QString &workingFolder) {
        return dialogs && RunAndWait(workingFolder, program, arguments, *dialogs);
    };
}

AppContext::~AppContext() = default;

void AppContext::startUp(const StartupInput &in)
{
    programFile = in.programFile;
    programFileName = QFileInfo(in.programFile).fileName();
    localeName = in.localeName;
    desktopFolder = in.where.desktop;
    argument = in.arguments.value(0);

    melvoraEdition = EditionFlagFromProgramName(programFileName);
    const QString programFolder = FindProgramFolder(in.binaryFolder);
    const QString settingsFolder = SettingsFolderFor(in.where, melvoraEdition);
    QDir().mkpath(settingsFolder);

    errorLog.setPath(settingsFolder + QStringLiteral("ErrorLog.txt"));
    errorLog.setTitle(melvoraEdition ? QStringLiteral("Melvora") : QStringLiteral("Lumetra"));

    // Installing comes before reading, so that a first start finds the files it is about to read.
    InstallSettingsFiles(programFolder, settingsFolder, localeName);
    const StartupFiles files = ReadStartupFiles(settingsFolder, localeName);
    for (const QString &missing : files.missingFiles)
        if (dialogs)
            dialogs->message(missing + QStringLiteral(" not found!"));
    languageWord = files.languageWord;

    translations.load(settingsFolder + QStringLiteral("Language.ini"));
    translations.setLanguage(languageWord);
    branding = MakeBrandingSet(languageWord, melvoraEdition, programFolder, files.versionText);
    colors = ReadColorsIni(programFolder + QStringLiteral("colors.ini"));

    // generatorIni() is built from folders, so LoadProgramSettings() cannot move above this line.
    folders = MakeFolderSet(programFolder, in.where, melvoraEdition, languageWord);
    QDir().mkpath(folders.workFolder);

    // The image editor shows its first-start guidance until this exists.
    const QString firstStart = folders.workFolder + QStringLiteral("FirstStart.ini");
    if (!QFileInfo::exists(firstStart))
        QFile(firstStart).open(QIODevice::WriteOnly);

    // A new session starts with an empty thumbnail cache.
    QDir thumbs(folders.workFolder + QStringLiteral("thumbs"));
    // Hidden files go as well, subfolders stay. If the folder does not exist, the list is empty
    // and nothing happens.
    for (const QString &name : thumbs.entryList(QDir::Files | QDir::Hidden))
        thumbs.remove(name);

    hibernateAllowed = power && power->canHibernate();

    InstallTemplates(folders, languageWord, melvoraEdition, desktopFolder);
    // Work files of a production that was killed are not kept for good.
    EncoderWork::removeLeftovers(folders.encoderFolder);
    WritePlayerLanguageFile(folders, translations, languageWord, melvoraEdition);
    LoadProgramSettings();
}

// Does one of two things: a changed slideshow is saved, or a discarded one loses its folder, even
// if it was changed. Neither flag is reset here.
void AppContext::SaveAll()
{
    if (modified && !discard) {
        SaveProgramSettings();
        if (saveOpenSlideshow)
            saveOpenSlideshow();
    }
    // The test for an empty path matters: QDir takes an empty path as the current directory, which
    // would then be deleted with everything in it.
    if (discard && !projectFolder.isEmpty() && QFileInfo(projectFolder).isDir())
        QDir(projectFolder).removeRecursively();
}

// Without a dialog layer the answer is no, so a production is not stopped unasked.
bool AppContext::ConfirmStopProduction()
{
    if (!dialogs)
        return false;
    return dialogs->askYesNo(AppTexts::stopProductionQuestion(languageWord, melvoraEdition), QString(),
                             UserDialogs::Icon::Question);
}

bool AppContext::mayDisturbProduction()
{
    if (!productionRunning || !productionRunning())
        return true;
    if (!ConfirmStopProduction())
        return false;
    if (stopProduction)
        stopProduction();
    return true;
}

bool AppContext::SwitchLanguage(const QString &newWord)
{
    // Asked first, so that a refusal leaves the settings files untouched. The restart comes last
    // because the new process reads what is written here; languageWord of this process keeps its
    // old value.
    if (!mayDisturbProduction())
        return false;
    SaveLanguageSetting(generatorIni(), newWord);
    WriteLanguageIsSet(folders.settingsFolder, newWord);
    SaveAll();
    if (restartProgram)
        restartProgram(programFile);
    return true;
}

// Unlike SaveAll() this ignores the modified flag, and it deletes nothing: a discarded slideshow
// is simply not saved.
void AppContext::SessionEnd()
{
    SaveProgramSettings();
    if (saveOpenSlideshow && !projectFolder.isEmpty() && !discard)
        saveOpenSlideshow();
}

bool AppContext::RunSlideshowPlayer(int slideshowIndex)
{
    InstallTemplates(folders, languageWord, melvoraEdition, desktopFolder);
    // Work files of a production that was killed are not kept for good.
    EncoderWork::removeLeftovers(folders.encoderFolder);
    if (!runProgram)
        return false;
    return RunPlayer(PlayerStartFor(folders, languageWord, melvoraEdition, slideshowIndex), runProgram);
}
