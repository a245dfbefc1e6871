// Writing the open slideshow into its project folder.

#include "AudioIni.h"
#include "DiashowIni.h"
#include "OptionsIni.h"
#include "PicturesIni.h"
#include "ProjectList.h"
#include "ProjectFiles.h"
#include "ProjectStore.h"
#include "SettingsIni.h"
#include "Thumbnail.h"
#include "util/IniFile.h"
#include "util/UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A caption is one line of Pictures.ini; a line break inside it would start
// a new picture line.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

bool sameFolder(const QString &path, const QString &folder)
{
    return QFileInfo(path).absoluteDir() == QDir(folder);
}

// Copies a file into folder under its own name unless it is already there.
bool bringInto(const QString &folder, QString &path)
{
    if (path.isEmpty() || sameFolder(path, folder))
        return true;
    const QString target = ProjectFiles::join(folder, QFileInfo(path).fileName());
    if (!QFileInfo::exists(target) && !QFile::copy(path, target))
        return false;
    path = target;
    return true;
}

} // namespace

bool ProjectStore::SavePictureList()
{
    std::vector<PicturesIni::Line> lines;
    lines.reserve(m_show.pictures.size());
    for (const PictureEntry &p : m_show.pictures)
        lines.push_back({QFileInfo(p.GPath).fileName(), oneLine(p.GText)});
    bool ok = true;
    if (!PicturesIni::write(projectFile(ProjectFiles::kPicturesIni), lines)) {
        logFailure(QStringLiteral("Cannot write ") + projectFile(ProjectFiles::kPicturesIni));
        ok = false;
    }
    // Written even when Pictures.ini failed: the two files do not depend on
    // each other being complete.
    if (!OptionsIni::write(projectFile(ProjectFiles::kOptionsIni), m_show, m_context.randomTransition())) {
        logFailure(QStringLiteral("Cannot write ") + projectFile(ProjectFiles::kOptionsIni));
        ok = false;
    }
    return ok;
}

ProjectStore::SaveResult ProjectStore::SaveSlideshow(bool startPlayer)
{
    if (m_show.title.trimmed().isEmpty()) {
        if (m_context.dialogs)
            m_context.dialogs->message(m_context.text(10001));
        return SaveResult::NoTitle;
    }
    if (m_show.pictures.empty()) {
        // An empty slideshow is not kept. Only a folder directly below the
        // slideshow root is ever deleted as a whole.
        if (!m_show.folder.isEmpty()
            && QFileInfo(m_show.folder).absoluteDir() == QDir(m_context.slideshowRoot))
            QDir(m_show.folder).removeRecursively();
        return SaveResult::Deleted;
    }

    if (m_show.folder.isEmpty())
        m_show.folder = NewProjectFolder();
    bool ok = QDir().mkpath(m_show.folder);
    // A slideshow opened from a template folder is saved into a folder of
    // its own: its copies come along, so the new folder is complete.
    for (PictureEntry &p : m_show.pictures) {
        const QString from = p.GPath;
        if (!bringInto(m_show.folder, p.GPath)) {
            logFailure(QStringLiteral("Cannot copy ") + from);
            ok = false;
        } else if (from != p.GPath) {
            Thumbnail::ensure(p.GPath);
        }
    }
    bool audioMoved = false;
    for (AudioEntry &a : m_show.audio) {
        const QString from = a.path;
        if (!bringInto(m_show.folder, a.path)) {
            logFailure(QStringLiteral("Cannot copy ") + from);
            ok = false;
        }
        audioMoved = audioMoved || from != a.path;
    }
    if (audioMoved) {
        QStringList names;
        for (const AudioEntry &a : m_show.audio)
            names << QFileInfo(a.path).fileName();
        ok = AudioIni::write(projectFile(ProjectFiles::kAudioIni), names) && ok;
    }

    ok = SavePictureList() && ok;

    const QString diashowIni = projectFile(ProjectFiles::kDiashowIni);
    if (!DiashowIni::write(diashowIni, m_show.title, m_show.time)) {
        logFailure(QStringLiteral("Cannot write ") + diashowIni);
        ok = false;
    }
    IniFile settings(projectFile(ProjectFiles::kSettingsIni));
    SettingsIni::write(settings, m_show.settings, true);
    if (!settings.UpdateFile()) {
        logFailure(QStringLiteral("Cannot write ") + settings.fileName());
        ok = false;
    }
    // The player started without a slideshow reads its settings from the root.
    IniFile rootSettings(ProjectFiles::join(m_context.slideshowRoot, QLatin1String(ProjectFiles::kSettingsIni)));
    SettingsIni::write(rootSettings, m_show.settings, false);
    if (!rootSettings.UpdateFile()) {
        logFailure(QStringLiteral("Cannot write ") + rootSettings.fileName());
        ok = false;
    }
    if (!ok)
        return SaveResult::WriteFailed;  // still modified: the next save tries again

    m_show.modified = false;
    m_show.discard = false;

    if (startPlayer && m_context.runPlayer)
        m_context.runPlayer(ProjectList::indexOf(ListProjects(), QFileInfo(m_show.folder).fileName()));
    return SaveResult::Saved;
}
