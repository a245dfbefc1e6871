/*
 * Works out the program's folders from the binary's location, the user's system folders, the
 * edition and the language. FindProgramFolder locates the shipped data; MakeFolderSet takes a
 * program folder and a SystemLocations and appends fixed names to paths that withSlash has
 * normalised. The edition separates the work and settings folders, while the language alone names
 * the slideshow folders, so both editions share those.
 */
#include "FolderSetup.h"

#include "Edition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <unistd.h>

namespace {

// Cleaning comes first and resolves "..", so "/opt/bin/../share/melvora" becomes
// "/opt/share/melvora/". The root "/" keeps its single slash, and an empty path also turns into
// "/".
QString withSlash(QString path)
{
    path = QDir::cleanPath(path);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// A file that every installation of the shipped data holds.
bool holdsShippedData(const QString &folder)
{
    // Both must be there; a folder with only one of them is not taken for the data.
    return QFileInfo::exists(folder + QStringLiteral("Language.ini"))
           && QFileInfo(folder + QStringLiteral("diashow")).isDir();
}

} // namespace

SystemLocations SystemLocations::fromSystem()
{
    SystemLocations w;
    w.appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    w.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    w.cacheRoot = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    w.temp = QDir::tempPath();
    w.desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return w;
}

QString FindProgramFolder(const QString &binaryFolder)
{
    const QString own = withSlash(binaryFolder);
    if (holdsShippedData(own))
        return own;
    const QString installed = withSlash(own + QStringLiteral("../share/melvora"));
    if (holdsShippedData(installed))
        return installed;
    // Neither place holds the data. The binary's folder is returned all the same, so a result is
    // no proof that the data was found.
    return own;
}

QString SettingsFolderFor(const SystemLocations &where, bool melvoraEdition)
{
    return withSlash(where.appData) + (melvoraEdition ? QStringLiteral("QUVATEK-HQ/Melvora/")
                                                      : QStringLiteral("QUVATEK-HQ/Lumetra/"));
}

QString ScreensaverFolderIn(const QString &documents, bool german)
{
    return withSlash(documents) + (german ? QStringLiteral("Diashow_Screensaver/") : QStringLiteral("Slideshow_Screensaver/"));
}

FolderSet MakeFolderSet(const QString &programFolder, const SystemLocations &where, bool melvoraEdition,
                        const QString &languageWord)
{
    const bool german = Language::isGerman(languageWord);
    FolderSet f;
    f.programFolder = withSlash(programFolder);
    f.workFolder = withSlash(where.cacheRoot) + QStringLiteral("QUVATEK-HQ/")
                   + (melvoraEdition ? QStringLiteral("Melvora/") : QStringLiteral("Lumetra/"));
    f.settingsFolder = SettingsFolderFor(where, melvoraEdition);
    const QString docs = withSlash(where.documents);
    // In German, documents "/home/u/Documents" give "/home/u/Documents/Eigene Diashows/", with the
    // encoder files in "DVD-Diashow/encoder/" below it. After a change of language these paths
    // point to other folders.
    f.slideshowRoot = docs + (german ? QStringLiteral("Eigene Diashows/") : QStringLiteral("Slideshows/"));
    f.videoFolder = f.slideshowRoot + (german ? QStringLiteral("DVD-Diashow/") : QStringLiteral("DVD-Slideshow/"));
    f.encoderFolder = f.videoFolder + QStringLiteral("encoder/");
    f.cdromFolder = f.slideshowRoot + (german ? QStringLiteral("CDROM-Diashow/") : QStringLiteral("CDROM-Slideshow/"));
    f.screensaverFolder = ScreensaverFolderIn(docs, german);
    f.recycleFolder = f.slideshowRoot + QStringLiteral("del/");

    // Scratch files are private to the user: a folder of their own, 0700.
    // A folder of that name that someone else owns is not used.
    f.tempFolder = withSlash(where.temp) + QStringLiteral("melvora-") + QString::number(::getuid()) + u'/';
    QDir().mkpath(f.tempFolder);
    // mkpath also succeeds on a folder that already exists, so the owner is checked rather than
    // its result. If the folder could not be created, ownerId does not give the user's id and the
    // fallback is taken as well.
    if (QFileInfo(f.tempFolder).ownerId() != ::getuid()) {
        // mkdtemp replaces the six X in place, which is why the pattern is a writable byte array
        // and the path is read back from it.
        QByteArray pattern = QFile::encodeName(withSlash(where.temp) + QStringLiteral("melvora-XXXXXX"));
        if (::mkdtemp(pattern.data()))
            f.tempFolder = withSlash(QFile::decodeName(pattern));
    }
    QFile::setPermissions(f.tempFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QDir().mkpath(f.settingsFolder);
    return f;
}
