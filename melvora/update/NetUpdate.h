#pragma once

#include "HttpsTransfer.h"
#include "UpdateDescription.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

class UserDialogs;

// The update component: looks at the update location for a newer version,
// asks, downloads the files with a progress window on a worker thread,
// checks each one and hands the setup to OnLaunchUpdater.
//
// Nothing is trusted that the server says: the location is HTTPS with
// certificate checks, the description must carry a valid Ed25519 signature
// by PublicKey before it is read, and every file must have the size and
// SHA-256 the description gives before anything is handed over. Files land
// in a fresh folder of their own inside DownloadFolder (mode 0700), so a
// name from the server never meets an existing file.
class NetUpdate
{
public:
    enum TSchedule { schNone, schStart };
    // Which messages the component shows (ShowMessages is a set of these).
    enum TMessage : unsigned {
        mAskUpgrade = 0x01,
        mPromptCancel = 0x02,
        mConnLost = 0x04,
        mHostUnreachable = 0x08,
        mNoFile = 0x10,
        mNoUpdateAvailable = 0x20,
        mPasswordRequest = 0x40,
    };

    // Positions of MsgStrs.
    enum Msg {
        msgTitle = 0, msgChecking = 1, msgDownloading = 2, msgCompleted = 3, msgUpdateVersion = 4,
        msgDestination = 5, msgSource = 6, msgFile = 7, msgFileInfo = 8, msgProgress = 9, msgFileOf = 10,
        msgSetupReady = 12, msgCancel = 18, msgWarning = 22, msgError = 23, msgInformation = 24,
        msgNewVersion = 25, msgAskDownload = 26, msgNoNewer = 27, msgNotFound = 28, msgCorrupt = 29,
        msgUnreachable = 31, msgReallyCancel = 32, msgError404 = 33, msgConnLost = 34, msgCount = 35
    };

    // What went wrong, for the messages and the command line.
    enum class Problem {
        None, LocationRefused, Unreachable, ServerNotVerified, InsecureRedirect, NotFound, ConnectionLost,
        BadSignature, BadDescription, Corrupt, CannotSave, Cancelled
    };
    struct Failure {
        Problem problem = Problem::None;
        QString file;     // the file concerned, by name
        QString detail;   // in English, for logs and the command line
    };

    // What the server offers.
    struct Offer {
        Failure failure;
        QString installedVersion;
        QString offeredVersion;
        bool newer = false;
        UpdateDescription description;
        bool ok() const { return failure.problem == Problem::None; }
    };

    enum class Result { UpToDate, Declined, HandedOver, Cancelled, Failed };

    // Called with the downloaded setup; clearing runOwnUpdater keeps the
    // component from starting anything itself (it never does here).
    std::function<void(const QString &downloadedFile, bool &runOwnUpdater)> OnLaunchUpdater;
    TSchedule Schedule = schNone;
    bool CloseEXE = false;
    QString VersionNumber;           // the installed version
    QString URLPath;                 // host and folder without protocol; "https://" is put in front
    QString URLFile;                 // the description file
    QThread::Priority ThreadPriority = QThread::NormalPriority;
    bool LogFile = false;
    bool LaunchApp = false;
    unsigned ShowMessages = 0;
    QStringList MsgStrs;             // the 35 texts, each followed by a blank

    // The checks around it.
    QString CAFile;                  // extra trusted CA certificates; empty: the system's
    QByteArray PublicKey;            // raw 32-byte Ed25519 key
    QString DownloadFolder;          // per user; created with mode 0700
    QString RefusedLocation;         // a location that is not HTTPS: every check reports it
    int LanguageIndex = 1;           // language of the messages of the checks (1 German ... 5 French)
    QLocale NumberLocale;            // digit grouping of the progress text
    HttpsTransfer::Options transferOptions() const;

    // The whole round: check, ask, download, check the files, hand over.
    // showChecking shows a window while the description is fetched.
    Result Execute(UserDialogs &dialogs, bool showChecking);
    // The first half only, blocking: description, signature, comparison.
    Offer FetchOffer() const;
    // The message for a failure in the current language; empty when the
    // message kinds of ShowMessages keep it quiet.
    QString failureMessage(const Failure &f) const;
    // Text at a position of MsgStrs without its trailing blank.
    QString msg(int position) const;
    // The address of a file in the update location.
    QString urlOf(const QString &name) const;
    // The folder of the last download (empty before one).
    QString lastDownloadFolder() const { return m_lastFolder; }

private:
    Offer fetchOffer() const;
    Result download(UserDialogs &dialogs, const UpdateDescription &d, QString *setup);
    void report(UserDialogs &dialogs, const Failure &f) const;

    QString m_lastFolder;
};

// The installed version for comparing: its leading dotted number
// ("1.2.0 beta" -> "1.2.0"), "0" when it starts with none.
QString ComparableVersion(const QString &versionNumber);

// Makes the per-user download folder (mode 0700, owned by this user, not a
// link) and inside it a fresh folder for one download; earlier download
// folders are removed. Answers the new folder with a trailing '/', or empty.
QString MakeDownloadSessionFolder(const QString &downloadFolder);
