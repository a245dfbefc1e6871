#pragma once

#include "NetUpdate.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class UserDialogs;

// The program's layer over the update component. It never shows a window
// of its own: it configures the component from the main window's data,
// keeps the automatic-check switch in Update.ini, runs a check on request
// and, once the component has downloaded an update, starts the installer
// "Update_Execute" beside the program and ends the program half a second
// later, so the installer can replace its files.
class TOnlineUpdate : public QObject
{
    Q_OBJECT

public:
    explicit TOnlineUpdate(UserDialogs &dialogs, QObject *parent = nullptr);
    ~TOnlineUpdate() override;

    // What the checks need besides the configuration: the CA certificates
    // to trust in addition to the system's (empty: none), the update
    // signing key (base64 of the 32 bytes of an Ed25519 public key) and the
    // per-user download folder. Set before Configure.
    void setSafety(const QString &caFile, const QString &publicKeyBase64, const QString &downloadFolder);
    // The folder of the running program file, where the installer lies.
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }

    // Stores the inputs and sets the component up. A location that is not
    // HTTPS is kept out of the component; every check then says why.
    void Configure(const QString &versionText, const QString &settingsFile, int languageIndex,
                   const QString &descriptionFile, const QString &downloadLocation);
    // The automatic check ("Active" in [Update]); defaults to !defaultOn.
    // When on, the component checks once after start (CheckAtStart).
    bool ReadAutoCheck(bool defaultOn);
    void WriteAutoCheck(bool on);
    // A check the user asked for, with every result message.
    void CheckNow();
    // The check after start when the switch is on; silent when the
    // installed version is current. Does nothing otherwise.
    void CheckAtStart();

    NetUpdate &component() { return m_component; }
    const NetUpdate &component() const { return m_component; }
    QString settingsFile() const { return m_settingsFile; }
    int languageIndex() const { return m_languageIndex; }
    NetUpdate::Result lastResult() const { return m_lastResult; }
    // The installer's path and its one parameter, as handed over.
    QString installerPath() const;

    // Starts a program without waiting; replaced in tests.
    std::function<bool(const QString &program, const QStringList &arguments, const QString &workingFolder)>
        startProgram;
    // Ends the process at once, without any closing step; replaced in tests.
    std::function<void()> endProcess;

signals:
    // The installer was handed the update; the process ends 500 ms later.
    void updaterLaunched(const QString &downloadedFile);

private:
    void launchUpdater(const QString &downloadedFile, bool &runOwnUpdater);
    void run(bool showChecking);

    UserDialogs &m_dialogs;
    NetUpdate m_component;
    QTimer m_endTimer;
    QString m_versionText;
    QString m_settingsFile;
    int m_languageIndex = 1;
    QString m_descriptionFile;
    QString m_location;
    QString m_programFolder;
    QString m_caFile;
    QString m_publicKey;
    QString m_downloadFolder;
    NetUpdate::Result m_lastResult = NetUpdate::Result::UpToDate;
};

// The download location for the component: "https://" (any letter case)
// taken off. A location with another protocol ("http://", "ftp://") is not
// used: answers empty and sets *refused.
QString UpdateLocationForComponent(const QString &location, bool *refused);
