#include "InstallTemplates.h"

#include "Edition.h"
#include "PlayerInterface.h"
#include "util/IniFile.h"
#include "util/QVT_Programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

bool sameContent(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    return true;
}

// Silent, overwriting copy. The copy is always writable by its owner, also
// when the shipped file is read-only. A target that already holds the
// shipped content is left alone, and a new copy replaces the old one in one
// rename: a program stopped during its start never leaves the slideshow
// root without its player.
bool copyOver(const QString &from, const QString &to)
{
    if (!QFileInfo(from).isFile())
        return false;
    const QFile::Permissions permissions = QFile::permissions(from) | QFile::WriteOwner | QFile::ReadOwner;
    const QFileInfo target(to);
    if (target.isFile() && !target.isSymLink() && sameContent(from, to)) {
        if (QFile::permissions(to) != permissions)
            QFile::setPermissions(to, permissions);
        return true;
    }
    QFile in(from);
    QTemporaryFile temp(to + QStringLiteral(".XXXXXX"));
    if (!in.open(QIODevice::ReadOnly) || !temp.open())
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || temp.write(chunk) != chunk.size())
            return false;
    }
    if (!temp.flush() || !temp.setPermissions(permissions))
        return false;
    if (::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    return true;
}

void copyAllFiles(const QString &fromFolder, const QString &toFolder)
{
    const QDir from(fromFolder);
    for (const QString &name : from.entryList(QDir::Files | QDir::Hidden))
        copyOver(from.filePath(name), toFolder + name);
}

} // namespace

void InstallTemplates(const FolderSet &f, const QString &languageWord, bool melvoraEdition,
                      const QString &desktopFolder)
{
    const bool german = Language::isGerman(languageWord);
    const QString shipped = f.programFolder + QStringLiteral("diashow/");
    QDir dir;

    // 1. A fresh slideshow root gets its recycling and encoder folders.
    if (!QFileInfo(f.slideshowRoot).isDir()) {
        dir.mkpath(f.slideshowRoot);
        dir.mkpath(f.recycleFolder);
        dir.mkpath(f.encoderFolder);
        copyAllFiles(shipped + QStringLiteral("del/"), f.recycleFolder);
        copyAllFiles(f.programFolder + QStringLiteral("encoder/"), f.encoderFolder);
    }

    // 2. Autorun file and player are refreshed on every start. The player is
    // a separate program; without it in the program folder there is nothing
    // to copy.
    copyOver(shipped + (german ? QStringLiteral("Autorun.inf") : QStringLiteral("Slideshow-Autorun.inf")),
             f.slideshowRoot + QStringLiteral("Autorun.inf"));
    copyOver(PlayerTemplate(f), f.slideshowRoot + PlayerName(languageWord, melvoraEdition));

    // 3. The example slideshow, only when the user has none of that name.
    const QString example = f.slideshowRoot + (german ? QStringLiteral("Diashow_0001/") : QStringLiteral("Slideshow_0001/"));
    if (!QFileInfo::exists(example)) {
        dir.mkpath(example);
        copyAllFiles(shipped + QStringLiteral("Diashow_0001/"), example);
        if (!german) {
            IniFile ini(example + QStringLiteral("Diashow.ini"));
            ini.WriteString(QStringLiteral("DIASHOW"), QStringLiteral("Titel"),
                            melvoraEdition ? QStringLiteral("Example Melvoran") : QStringLiteral("Example Slideshow"));
            ini.UpdateFile();
        }
        CreatePlayerShortcut(f, languageWord, melvoraEdition, desktopFolder);
    }

    // 4. Working folders. The encoder is a library here, so nothing of it is
    // copied beside the program.
    dir.mkpath(f.workFolder + QStringLiteral("thumbs"));
    dir.mkpath(f.videoFolder);
    dir.mkpath(f.encoderFolder);
    dir.mkpath(f.workFolder + QStringLiteral("gallery"));

    // 5. The player settings are the user's once they exist.
    if (!QFileInfo::exists(f.slideshowRoot + QStringLiteral("Settings.ini")))
        copyOver(shipped + QStringLiteral("Settings.ini"), f.slideshowRoot + QStringLiteral("Settings.ini"));
}

bool CreatePlayerShortcut(const FolderSet &f, const QString &languageWord, bool melvoraEdition,
                          const QString &desktopFolder)
{
    if (desktopFolder.isEmpty())
        return false;
    const QString desktop = QDir(desktopFolder).absolutePath() + u'/';
    for (const QString &name : AllPlayerNames())
        if (QFileInfo::exists(ShellLinkFileName(desktop + name + QStringLiteral(".lnk"))))
            return true;
    const QString base = PlayerName(languageWord, melvoraEdition);
    QDir().mkpath(desktop);
    return CreateShellLink(f.slideshowRoot + base, desktop + base + QStringLiteral(".lnk"), base);
}
