/*
 * Holds the helpers that loading, saving and adding pictures share: choosing a new folder, reading
 * the audio list, building a picture row and logging a failure. They work on the caller's
 * slideshow through m_show. Project file paths are built from m_show.folder, so it has to be set
 * before projectFile() or LoadAudioList() is used.
 */
#include "ProjectStore.h"

#include "AudioIni.h"
#include "PictureInfo.h"
#include "ProjectFiles.h"
#include "ProjectList.h"
#include "Thumbnail.h"
#include "TransitionCatalogue.h"
#include "util/ErrorLog.h"

#include <QFileInfo>

QString StoreContext::randomTransition() const
{
    // Both names are looked up on the first call only; later calls just choose by language.
    static const QString german = TransitionList(QStringLiteral("GERMAN")).value(1);
    static const QString english = TransitionList(QStringLiteral("ENGLISH")).value(1);
    return this->german ? german : english;
}

ProjectStore::ProjectStore(Slideshow &show, StoreContext context)
    : m_show(show), m_context(std::move(context))
{
}

QString ProjectStore::NewProjectFolder()
{
    // The number comes from the folders on disk, so a second call gives the same name until the
    // folder has been created.
    m_show.number = ProjectList::nextNumber(m_context.slideshowRoot);
    return ProjectFiles::join(m_context.slideshowRoot,
                              ProjectList::folderName(m_context.folderPrefix(), m_show.number));
}

QStringList ProjectStore::ListProjects() const
{
    return ProjectList::list(m_context.slideshowRoot);
}

void ProjectStore::PurgeThumbnails()
{
    if (!m_show.folder.isEmpty())
        Thumbnail::purge(m_show.folder);
}

void ProjectStore::LoadAudioList()
{
    // The replacement runs before the list is cleared and still finds the old entries in it.
    if (m_context.loadAudioList) {
        m_context.loadAudioList(m_show);
        return;
    }
    m_show.audio.clear();
    for (const QString &name : AudioIni::read(projectFile(ProjectFiles::kAudioIni))) {
        const QString path = ProjectFiles::pathInFolder(m_show.folder, name);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        AudioEntry entry;
        entry.path = path;
        m_show.audio.push_back(entry);
    }
}

QString ProjectStore::projectFile(const char *name) const
{
    return ProjectFiles::join(m_show.folder, QLatin1String(name));
}

void ProjectStore::logFailure(const QString &what) const
{
    if (m_context.errorLog)
        m_context.errorLog->exception(what, QStringLiteral(" - In Out Error "));
}

PictureEntry ProjectStore::makeEntry(const QString &path) const
{
    // Text, effect, time, quality and position are not set here; the caller fills them in.
    PictureEntry e;
    e.GPath = path;
    e.GFilename = PictureInfo::displayName(QFileInfo(path).fileName());
    e.GFileDate = PictureInfo::fileDate(path);
    e.GDate = PictureInfo::pictureDate(path);
    e.GThumb = Thumbnail::load(path, m_context.errorLog);
    return e;
}
