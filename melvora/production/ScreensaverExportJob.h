#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class AppContext;

// The screensaver export without its windows: the screensaver folder made
// anew from the slideshow root's support files and the chosen slideshows,
// the player copied under the screensaver's name into each configured
// program folder, and the player settings there switched to full screen.
// When a program folder is not writable for the user, the copies are
// written as job files into the temporary folder and Saverlift carries them
// out through pkexec.
class ScreensaverExportJob
{
public:
    explicit ScreensaverExportJob(AppContext &ctx);

    struct Result {
        bool elevated = false;         // the copies went through Saverlift
        bool saverliftStarted = false;
        int saverliftExit = -1;        // Saverlift's exit status, when it ran
        int copied = 0;                // direct path only
        QStringList skipped;           // direct path: targets that could not be written
        QString mainText;              // completion dialog: text 4601
        QString subText;               // text 4610
        QString program;               // the screensaver program in the first program folder
        bool registered = false;       // listed in the screensaver's settings file (now or before)
    };

    // Runs the export for these slideshow folders (names in the slideshow
    // root), in order. Messages go through the context's dialogs.
    Result run(const QStringList &slideshowFolders);

    // "Melvoran Screensaver" and the like: the screensaver's program name.
    static QString ScreensaverFileName(const QString &languageWord, bool melvoraEdition);

    // Job file names in the temporary folder.
    static inline const QString kSettingsFile = QStringLiteral("SCRSettings.txt");
    static inline const QString kSourceList = QStringLiteral("SCRList.txt");
    static inline const QString kTargetList = QStringLiteral("SCRList2.txt");

    // Folders the screensaver program goes into (the setting).
    QStringList programFolders;
    // Saverlift's program file and the program that starts it with
    // administrator rights.
    QString saverliftProgram;
    QString pkexecProgram = QStringLiteral("pkexec");
    // The desktop screensaver's settings file the program is listed in.
    QString xscreensaverConfig;
    // Whether the user may write into a folder; the choice between the two
    // paths.
    std::function<bool(const QString &folder)> folderWritable;

    // The desktop's screensaver settings program ("xscreensaver-settings",
    // or "xscreensaver-demo" of older versions); empty when none is installed.
    static QString SettingsProgram();

    // Where Saverlift is found next to the running program (build tree or
    // installed), empty when it is not.
    static QString FindSaverlift();

private:
    struct Pair {
        QString source;
        QString target;
        bool program = false;   // goes into a program folder
    };
    QList<Pair> collect(const QStringList &slideshowFolders) const;
    void copyDirect(const QList<Pair> &pairs, Result &r) const;
    void copyElevated(const QList<Pair> &pairs, Result &r) const;
    bool writeJobFiles(const QList<Pair> &pairs) const;

    AppContext &m_ctx;
};
