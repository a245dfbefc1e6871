#pragma once

#include "Edition.h"
#include "FolderSet.h"
#include "FolderSetup.h"
#include "PlayerInterface.h"
#include "PowerControl.h"
#include "ProgramSettings.h"
#include "TranslationTable.h"
#include "util/ErrorLog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class UserDialogs;

// The two colours of the window gradients and whether windows show them
// (colors.ini in the program folder, optional).
struct GradientColors {
    int startColor = 16246494;   // colour numbers, red in the lowest byte
    int endColor = 15051662;
    bool xlStyle = false;
};
GradientColors ReadColorsIni(const QString &path);

// What start-up needs to know about how the program was started.
struct StartupInput {
    QString programFile;      // as started (a link keeps its own name)
    QString binaryFolder;     // folder of the real binary
    SystemLocations where = SystemLocations::fromSystem();
    QString localeName;       // e.g. "de_DE"
    QStringList arguments;    // command line without the program
};

// Start-up of a command-line tool run from the build or install folder:
// the edition is MELVORA_EDITION ("Melvora" when unset), the language that
// of the system locale.
StartupInput CommandLineStartupInput();

// The one application-wide object: edition, language, folders, texts,
// settings, the error log and the dialog layer. Made once in main() and
// handed to every window; nothing else in the program is global.
class AppContext
{
public:
    AppContext();
    ~AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    // Decides edition and language, fills the folder set, installs the
    // settings files and templates, opens the translation table and reads
    // the program settings. A missing settings file is reported through the
    // dialog layer as its path + " not found!"; start-up goes on.
    void startUp(const StartupInput &input);

    QString Translate(int number) const { return translations.Translate(number); }
    bool isGerman() const { return Language::isGerman(languageWord); }
    QString generatorIni() const { return folders.settingsFolder + QStringLiteral("Generator.ini"); }

    bool LoadProgramSettings() { return settings.load(generatorIni()); }
    bool SaveProgramSettings() { return settings.save(generatorIni()); }

    // Saves a changed slideshow, or deletes one marked for discarding.
    void SaveAll();
    // Asks whether a running production may be stopped (Yes = stop).
    bool ConfirmStopProduction();
    // True when nothing runs or the user agreed to stop it (it is stopped).
    bool mayDisturbProduction();
    // Saves everything for the new language and starts the program again.
    // The caller ends this process afterwards. False when a running
    // production was kept.
    bool SwitchLanguage(const QString &newWord);
    // Before the system ends the session.
    void SessionEnd();

    // Refreshes the templates and runs the slideshow player on the entry
    // slideshowIndex of the selection list (0 from the menu), waiting until
    // it ends. Every start of the player goes through here.
    bool RunSlideshowPlayer(int slideshowIndex);

    // Start-up state.
    bool melvoraEdition = false;
    QString languageWord = Language::German;
    BrandingSet branding;
    FolderSet folders;
    TranslationTable translations;
    ProgramSettings settings;
    GradientColors colors;
    ErrorLog errorLog;
    UserDialogs *dialogs = nullptr;
    std::unique_ptr<PowerControl> power;
    QString programFile;
    QString programFileName;   // "Melvora", "Lumetra", ...
    QString desktopFolder;
    QString argument;          // first command-line argument: a picture folder
    QString localeName;

    // Video timing: frames per second and the divisor of the transition
    // capture; the video parts read them from here.
    static constexpr int kFramesPerSecond = 25;
    static constexpr int kTransitionCaptureDivisor = 12;

    // Session flags of the main window.
    bool modified = false;
    bool discard = false;
    bool hibernateAllowed = false;
    QString projectFolder;     // the open slideshow's folder, empty when none

    // Filled by the parts that own these things.
    std::function<bool()> saveOpenSlideshow;          // project store: save without starting the player
    std::function<bool()> productionRunning;          // production window visible and encoding
    std::function<void()> stopProduction;
    std::function<bool(const QString &program)> restartProgram;  // starts the program file again
    ProgramRunner runProgram;                         // starts a program and waits for its end
};
