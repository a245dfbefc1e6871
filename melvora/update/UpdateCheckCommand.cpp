/*
 * Runs one update check from the command line without any window. The options are read first, then
 * the edition decides which settings folder and description file apply, and the settings fill in
 * whatever no option gave. A local NetUpdate is set up with these values and only its FetchOffer
 * is used, so no setup is downloaded or started. The offer is turned into output text and an exit
 * code.
 */
#include "UpdateCheckCommand.h"

#include "NetUpdate.h"
#include "OnlineUpdate.h"
#include "UpdateCrypto.h"
#include "UpdateTexts.h"
#include "UpdateVersion.h"
#include "app/FolderSetup.h"
#include "app/ProgramSettings.h"
#include "app/StartupFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace UpdateCheckCommand {

namespace {

constexpr int kEnglish = 2;
const char *kUsage =
    "usage: melvora-make update-check [--edition Melvora|Lumetra] [--version TEXT] [--location URL] "
    "[--ca FILE] [--public-key BASE64]\n";

} // namespace

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString edition, version, location, ca, key;
    // These flags tell an option given with an empty value from one not given: --ca "" replaces
    // the stored CA file with none, while leaving --ca out keeps it.
    bool haveVersion = false, haveLocation = false, haveCa = false, haveKey = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Each option takes a value, so a name in last place is a usage error, whatever the name
        // is.
        if (i + 1 >= args.size()) {
            err << kUsage;
            return 2;
        }
        const QString value = args.at(++i);
        if (a == u"--edition")
            edition = value;
        else if (a == u"--version")
            version = value, haveVersion = true;
        else if (a == u"--location")
            location = value, haveLocation = true;
        else if (a == u"--ca")
            ca = value, haveCa = true;
        else if (a == u"--public-key")
            key = value, haveKey = true;
        else {
            err << kUsage;
            return 2;
        }
    }

    // The settings of the edition asked for, else of the one set up here.
    const SystemLocations where = SystemLocations::fromSystem();
    bool melvora = true;
    // Without --edition, Lumetra is chosen only when its ver.ini exists and Melvora's does not;
    // with both or neither present it is Melvora.
    if (edition.isEmpty())
        melvora = QFileInfo::exists(SettingsFolderFor(where, true) + QStringLiteral("ver.ini"))
                  || !QFileInfo::exists(SettingsFolderFor(where, false) + QStringLiteral("ver.ini"));
    else if (edition.compare(QLatin1String("Lumetra"), Qt::CaseInsensitive) == 0)
        melvora = false;
    else if (edition.compare(QLatin1String("Melvora"), Qt::CaseInsensitive) != 0) {
        err << kUsage;
        return 2;
    }
    const QString settingsFolder = SettingsFolderFor(where, melvora);
    ProgramSettings settings;
    settings.load(settingsFolder + QStringLiteral("Generator.ini"));
    if (!haveVersion) {
        const QString installed = settingsFolder + QStringLiteral("ver.ini");
        const QString shipped = FindProgramFolder(QCoreApplication::applicationDirPath()) + QStringLiteral("ver.ini");
        // The installed ver.ini wins; the one in the program folder serves when the settings
        // folder has none yet.
        version = ReadStartupFiles(QFileInfo::exists(installed) ? settingsFolder : QFileInfo(shipped).path() + u'/',
                                   QLocale::system().name())
                      .versionText;
    }

    NetUpdate c;
    bool refused = false;
    const QString chosen = haveLocation ? location : settings.updateLocation;
    c.URLPath = UpdateLocationForComponent(chosen, &refused);
    c.RefusedLocation = refused ? chosen : QString();
    c.URLFile = melvora ? QStringLiteral("mlv_update.inf") : QStringLiteral("lmt_update.inf");
    c.VersionNumber = CleanVersionText(version);
    c.CAFile = haveCa ? ca : settings.updateCAFile;
    c.PublicKey = DecodeUpdatePublicKey(haveKey ? key : settings.updatePublicKey);
    c.LanguageIndex = kEnglish;
    // All message kinds are on, because failureMessage answers an empty text for a kind that is
    // switched off.
    c.ShowMessages = ~0u;
    for (const QString &t : UpdateTexts::messages(kEnglish))
        c.MsgStrs << t + u' ';

    const NetUpdate::Offer offer = c.FetchOffer();
    out << "installed: " << offer.installedVersion << "\n";
    if (!offer.ok()) {
        // Flushed before the error is written, so the installed version comes first when both
        // streams go to the same terminal.
        out.flush();
        err << "melvora-make update-check: " << c.failureMessage(offer.failure);
        if (!offer.failure.detail.isEmpty())
            err << " (" << offer.failure.detail << ")";
        err << "\n";
        return 2;
    }
    out << "offered: " << offer.offeredVersion << "\n";
    return offer.newer ? 1 : 0;
}

} // namespace UpdateCheckCommand
