#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// Program-wide settings, section [SETTINGS] of Generator.ini in the settings
// folder. The main window shows most of them in controls; it copies the
// controls into this record before saving and from it after loading.
struct ProgramSettings {
    QString defaultTime;             // seconds of new pictures; the open slideshow's Time
    QString audioPath;               // last folder audio was added from
    QString picSource;               // last picture source folder
    bool endlessPlay = false;        // written inverted as StopDiashowAtEnd
    bool fullscreen = true;
    bool manual = true;              // manual advance
    bool pictureTextVisible = false;
    bool fileNameVisible = false;
    int bkgColor = 0;                // colour numbers, red in the lowest byte
    int textColor = 16777215;
    int effect = 1;                  // kept and written back unchanged
    int slidespeed = 4;              // read into the speed bar; always written as 4
    bool balloonHints = true;
    bool branding = true;
    int burnMode = 0;                // 0 disc at once, 1 track at once
    bool burnWizardChkBurn = false;
    bool dvdWizardChkBurn = false;
    int cbCodecs = 0;
    int cbCodecQual = 2;
    int cbResolution = 0;
    int textOffset = 0;
    QString drive;                   // burner device
    bool effectsVisible = true;      // transition bar shown

    // Online update. Read when present, never written, so a later program
    // with other defaults reaches users who never set them.
    QString updateLocation = DefaultUpdateLocation;     // UpdateLocation: https:// address of a folder
    QString updatePublicKey = DefaultUpdatePublicKey;   // UpdatePublicKey: base64 Ed25519 key the descriptions are signed with
    QString updateCAFile;                               // UpdateCAFile: extra trusted CA certificates (PEM)

    // Where the screensaver export puts the screensaver program, each folder
    // in turn (ScreensaverFolders, folders separated by ':'). Read when
    // present, never written, like the update keys.
    QStringList screensaverFolders = DefaultScreensaverFolders();
    static QStringList DefaultScreensaverFolders();

    static inline const QString DefaultUpdateLocation = QStringLiteral("https://update.quvatek-hq.de/slideshow/");
    static inline const QString DefaultUpdatePublicKey = QStringLiteral("PeLpT5epNppbOulsMJa0wVYTiKDwnC/ErUfRNqPsCsQ=");

    void read(const IniFile &ini);
    // Writes every key; `Language` is written only by the language switch.
    void write(IniFile &ini) const;

    bool load(const QString &generatorIni);
    bool save(const QString &generatorIni) const;
};

// Writes only the language the user switched to.
bool SaveLanguageSetting(const QString &generatorIni, const QString &languageWord);
