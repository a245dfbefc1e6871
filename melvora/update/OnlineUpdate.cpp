/*
 * Sets up the update component from the main window's data, keeps the automatic-check switch in an
 * INI file and runs checks on request or once after start. setSafety has to come before Configure,
 * which copies its values into the component, and ReadAutoCheck after it, since Configure stores
 * the settings path and resets Schedule. Both kinds of check set Schedule and ShowMessages first
 * and then go through run. A downloaded setup comes back through OnLaunchUpdater to launchUpdater,
 * which calls the installer and starts the timer that ends the process.
 */
#include "OnlineUpdate.h"

#include "UpdateCrypto.h"
#include "UpdateTexts.h"
#include "UpdateVersion.h"
#include "util/IniFile.h"
#include "util/UserDialogs.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <cstdlib>
#include <utility>

namespace {

const QString kSection = QStringLiteral("Update");
const QString kKey = QStringLiteral("Active");

// The bits 0x01 to 0x10 together, 0x1F; mNoUpdateAvailable is left out, so a check at start says
// nothing when there is no newer version.
constexpr unsigned kFiveKinds = NetUpdate::mAskUpgrade | NetUpdate::mPromptCancel | NetUpdate::mConnLost
                                | NetUpdate::mHostUnreachable | NetUpdate::mNoFile;

// The hourglass while the component is set up or checks.
class BusyCursor
{
public:
    BusyCursor()
    {
        // The override cursor needs a GUI application; under a plain QCoreApplication nothing is
        // set and m_set stays false.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_set = true;
        }
    }
    ~BusyCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    void release()
    {
        // Override cursors form a stack, so m_set is cleared here to keep the destructor from
        // taking off a second one that belongs to someone else.
        if (std::exchange(m_set, false))
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_set = false;
};

void normalPriority()
{
    QThread::currentThread()->setPriority(QThread::NormalPriority);
}

} // namespace

QString UpdateLocationForComponent(const QString &location, bool *refused)
{
    QString l = location.trimmed();
    *refused = false;
    if (l.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return l.mid(8);
    if (l.contains(QLatin1String("://"))) {
        *refused = true;
        return {};
    }
    return l;
}

TOnlineUpdate::TOnlineUpdate(UserDialogs &dialogs, QObject *parent)
    : QObject(parent), m_dialogs(dialogs)
{
    m_endTimer.setInterval(500);
    m_endTimer.setSingleShot(true);
    // endProcess is read when the timer fires, so a function assigned after construction is the
    // one that runs.
    connect(&m_endTimer, &QTimer::timeout, this, [this] {
        if (endProcess)
            endProcess();
    });
    // Nothing runs after the installer took over: no window is asked and
    // nothing is saved, the process is gone.
    endProcess = [] { std::_Exit(0); };
    startProgram = [](const QString &program, const QStringList &arguments, const QString &folder) {
        if (!QFileInfo(program).isExecutable())
            return false;
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setWorkingDirectory(folder);
        // Detached, so the installer lives on when this process ends shortly afterwards.
        return process.startDetached();
    };
    m_component.OnLaunchUpdater = [this](const QString &file, bool &runOwn) { launchUpdater(file, runOwn); };
}

TOnlineUpdate::~TOnlineUpdate() = default;

void TOnlineUpdate::setSafety(const QString &caFile, const QString &publicKeyBase64, const QString &downloadFolder)
{
    m_caFile = caFile;
    m_publicKey = publicKeyBase64;
    m_downloadFolder = downloadFolder;
}

void TOnlineUpdate::Configure(const QString &versionText, const QString &settingsFile, int languageIndex,
                              const QString &descriptionFile, const QString &downloadLocation)
{
    m_versionText = versionText;
    m_settingsFile = settingsFile;
    m_descriptionFile = descriptionFile;
    bool refused = false;
    m_location = UpdateLocationForComponent(downloadLocation, &refused);
    // An index outside 1 to 5 becomes 1, German.
    m_languageIndex = languageIndex >= 1 && languageIndex <= 5 ? languageIndex : 1;

    BusyCursor busy;
    NetUpdate &c = m_component;
    c.Schedule = NetUpdate::schNone;
    c.CloseEXE = false;
    c.VersionNumber = CleanVersionText(versionText);
    c.URLPath = m_location;
    c.URLFile = descriptionFile;
    c.ThreadPriority = QThread::IdlePriority;
    c.LogFile = false;
    c.LaunchApp = false;
    c.ShowMessages = kFiveKinds;
    c.MsgStrs.clear();
    for (const QString &t : UpdateTexts::messages(m_languageIndex))
        c.MsgStrs << t + u' ';
    // m_location is empty for a refused address, so the text as entered is kept here for the
    // message.
    c.RefusedLocation = refused ? downloadLocation.trimmed() : QString();
    c.LanguageIndex = m_languageIndex;
    c.NumberLocale = UpdateTexts::locale(m_languageIndex);
    c.CAFile = m_caFile;
    c.PublicKey = DecodeUpdatePublicKey(m_publicKey);
    c.DownloadFolder = m_downloadFolder;
    busy.release();
    normalPriority();
}

bool TOnlineUpdate::ReadAutoCheck(bool defaultOn)
{
    const IniFile ini(m_settingsFile);
    const bool on = ini.ReadBool(kSection, kKey, !defaultOn);
    if (on) {
        BusyCursor busy;
        m_component.Schedule = NetUpdate::schStart;
        m_component.ShowMessages = kFiveKinds;
    }
    normalPriority();
    return on;
}

void TOnlineUpdate::WriteAutoCheck(bool on)
{
    IniFile ini(m_settingsFile);
    ini.WriteBool(kSection, kKey, on);
    ini.UpdateFile();
    normalPriority();
}

void TOnlineUpdate::run(bool showChecking)
{
    // No hourglass here: the component's windows are up meanwhile.
    m_lastResult = m_component.Execute(m_dialogs, showChecking);
}

void TOnlineUpdate::CheckNow()
{
    // This also uses up a pending start check, because CheckAtStart runs only while Schedule is
    // schStart.
    m_component.Schedule = NetUpdate::schNone;
    m_component.ShowMessages = kFiveKinds | NetUpdate::mNoUpdateAvailable;
    run(true);
    m_component.ShowMessages = kFiveKinds;
    normalPriority();
}

void TOnlineUpdate::CheckAtStart()
{
    if (m_component.Schedule != NetUpdate::schStart)
        return;
    // Cleared before run, so a second call returns at once even while the windows of the first are
    // still up.
    m_component.Schedule = NetUpdate::schNone;   // once per start
    m_component.ShowMessages = kFiveKinds;
    run(false);
    normalPriority();
}

QString TOnlineUpdate::installerPath() const
{
    QString folder = m_programFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("Update_Execute");
}

void TOnlineUpdate::launchUpdater(const QString &downloadedFile, bool &runOwnUpdater)
{
    runOwnUpdater = false;
    const QString program = installerPath();
    const bool started = startProgram && startProgram(program, {downloadedFile}, QFileInfo(program).absolutePath());
    // The downloaded setup stays where it is, so the user can still run it.
    if (!started)
        m_dialogs.message(QStringLiteral("Error starting ") + program);
    emit updaterLaunched(downloadedFile);
    // The timer fires from the event loop, so slots connected directly to updaterLaunched have
    // finished before the 500 ms begin.
    m_endTimer.start();
}
