/*
 * Assembles a folder that can be burned as a slideshow disc, and supplies the command text for the
 * burner. AssembleCdRomPackage empties the output folder, copies the root's files and the chosen
 * slideshow folders, then adds the player under its package name and a shell script that starts
 * it. The script and the copied player take their name from the same CdRomPlayerName call, so they
 * match. Folder paths are joined by plain concatenation and have to end in a slash.
 */
#include "CdRomPackage.h"

#include "app/Edition.h"
#include "util/QVT_Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Copies over an existing file; the copy is always readable and writable
// by its owner (a read-only original does not make a read-only copy), and
// a program stays a program.
bool copyWritable(const QString &from, const QString &to)
{
    if (!QFileInfo(from).isFile())
        return false;
    // QFile::copy refuses to overwrite, so the target goes first. exists() follows links and
    // reports false for a dangling one, hence the separate link test.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    QFile::Permissions p = QFile::permissions(from) | QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
        | QFile::WriteUser;
    return QFile::setPermissions(to, p);
}

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo &info :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // Linked folders are not entered, which keeps a link to a parent folder from recursing
        // without end. A link to a file passes isFile() and is copied as a real file.
        if (info.isDir() && !info.isSymLink())
            copyTree(info.absoluteFilePath() + u'/', to + info.fileName() + u'/');
        else if (info.isFile())
            copyWritable(info.absoluteFilePath(), to + info.fileName());
    }
}

bool plainName(const QString &name)
{
    // The name is appended to the root path, so an empty one would mean the root itself and ".."
    // its parent.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/')
        && !name.contains(u'\\');
}

} // namespace

QString CdRomPlayerName(const QString &languageWord, bool melvoraEdition)
{
    const bool german = Language::isGerman(languageWord);
    if (melvoraEdition)
        return german ? QStringLiteral("Melvora-Player") : QStringLiteral("Melvoran-Player");
    return german ? QStringLiteral("Diashow-Player") : QStringLiteral("Slideshow-Player");
}

QByteArray FreedesktopAutorunScript(const QString &playerName)
{
    // Shell text with LF line ends; the player name is ours, quoted anyway.
    QString quoted = playerName;
    // Closes the quoted string, adds an escaped quote and opens it again: it's becomes it'\''s.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return QStringLiteral("#!/bin/sh\n"
                          "# Starts the slideshow player of this disc from the disc's own folder.\n"
                          "cd \"$(dirname \"$0\")\" || exit 1\n"
                          "exec './%1' 0\n")
        .arg(quoted)
        .toUtf8();
}

void AssembleCdRomPackage(const FolderSet &f, const QString &languageWord, bool melvoraEdition,
                          const QStringList &slideshowFolders)
{
    const QString package = f.cdromFolder;
    // Without its trailing slashes "/out/cd/" becomes "/out/cd". An empty path or a bare "/" ends
    // up empty and skips the removal, since QDir on an empty string means the current directory.
    QString tree = package;
    while (tree.endsWith(u'/'))
        tree.chop(1);
    // Nothing of an earlier package survives.
    if (!tree.isEmpty())
        QDir(tree).removeRecursively();
    QDir().mkpath(package);

    // The root's own files: the player, its settings, language file, autorun
    // file and what else it keeps beside them. Its folders stay behind.
    const QDir root(f.slideshowRoot);
    for (const QFileInfo &info : root.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (info.isFile())
            copyWritable(info.absoluteFilePath(), package + info.fileName());

    for (const QString &name : slideshowFolders) {
        if (!plainName(name) || !QFileInfo(f.slideshowRoot + name).isDir())
            continue;
        copyTree(f.slideshowRoot + name + u'/', package + name + u'/');
    }

    copyWritable(f.slideshowRoot + QStringLiteral("Autorun.inf"), package + QStringLiteral("Autorun.inf"));

    const bool german = Language::isGerman(languageWord);
    // The source name depends on the language alone; the edition changes only the target name. A
    // German package of the Melvora edition gets "Diashow-Player" copied as "Melvora-Player".
    const QString source = f.slideshowRoot + (german ? QStringLiteral("Diashow-Player") : QStringLiteral("Slideshow-Player"));
    const QString player = CdRomPlayerName(languageWord, melvoraEdition);
    copyWritable(source, package + player);

    const QString autorun = package + kFreedesktopAutorun;
    QFile script(autorun);
    if (script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        script.write(FreedesktopAutorunScript(player));
        script.close();
        QFile::setPermissions(autorun, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                           | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                           | QFile::ExeOther);
    }
}

QString BurnerParameterText(const QString &product, const QString &languageWord, int burnMode)
{
    // For /out/cd/, GERMAN and mode 1 the result is "/out/cd/" GERMAN USETAO; other modes end
    // after the language word.
    return u'"' + product + QStringLiteral("\" ") + languageWord + (burnMode == 1 ? QStringLiteral(" USETAO") : QString());
}

QString BurnerProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/QVTBurnV");
}
