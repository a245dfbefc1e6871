// Reading a project folder into the open slideshow.

#include "DiashowIni.h"
#include "OptionsIni.h"
#include "PictureInfo.h"
#include "PicturesIni.h"
#include "ProjectCommit.h"
#include "ProjectFiles.h"
#include "ProjectStore.h"
#include "SettingsIni.h"
#include "Thumbnail.h"
#include "util/ErrorLog.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFileInfo>

bool ProjectStore::LoadSlideshow(const QString &folderIn, const std::function<void(int, int)> &progress)
{
    QString folder = QDir::cleanPath(folderIn);
    m_show.modified = false;
    m_show.discard = false;
    // A save that was stopped half-way is finished, or dropped when it had
    // not yet happened, before anything is read.
    if (QFileInfo(folder).isDir())
        ProjectCommit::recover(folder);
    const QString diashowIni = ProjectFiles::join(folder, QLatin1String(ProjectFiles::kDiashowIni));
    if (!QFileInfo(diashowIni).isFile()) {
        m_show.time = QStringLiteral("4");
        m_show.title.clear();
        return false;
    }

    const DiashowIni::Content head = DiashowIni::read(diashowIni);
    // A template folder marks itself with this title: its content becomes a
    // new slideshow instead of being saved over the template.
    const bool dummy = head.title.toUpper() == u"SPECIALDUMMY";
    m_show.title = dummy ? QString() : head.title;
    m_show.time = head.time;

    m_show.folder = folder;
    m_show.number = 0;
    LoadAudioList();
    m_show.pictures.clear();

    const std::vector<PicturesIni::Line> lines = PicturesIni::read(projectFile(ProjectFiles::kPicturesIni));
    IniFile options;
    options.load(projectFile(ProjectFiles::kOptionsIni));
    OptionsIni::readFont(options, m_show);

    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i, count);
        const PicturesIni::Line &line = lines[static_cast<size_t>(i)];
        const QString path = ProjectFiles::pathInFolder(folder, line.fileName);
        if (path.isEmpty()) {
            // A name with a folder part would reach outside the project.
            if (!line.fileName.isEmpty() && m_context.errorLog)
                m_context.errorLog->append(QStringLiteral("Pictures.ini: file name ignored: ") + line.fileName);
            continue;
        }
        if (!QFileInfo(path).isFile())
            continue;  // the keys of this line stay unused; later rows keep their own line numbers
        Thumbnail::ensure(path, m_context.errorLog);
        PictureEntry entry = makeEntry(path);
        entry.GText = line.text;
        entry.GEffect = OptionsIni::effect(options, i, m_context.randomTransition());
        entry.GTime = OptionsIni::timeCell(options, i);
        entry.GQuality = PictureInfo::qualityOfLoaded(PictureInfo::sizeOf(path));
        entry.GPosition = static_cast<int>(m_show.pictures.size()) + 1;
        m_show.pictures.push_back(std::move(entry));
    }

    IniFile settings;
    settings.load(projectFile(ProjectFiles::kSettingsIni));
    m_show.settings = SettingsIni::read(settings);

    if (m_context.afterLoad)
        m_context.afterLoad(m_show);
    PurgeThumbnails();

    if (dummy) {
        // The loaded folder stays as it is; the content goes to a new one
        // once the user gives it a title and it is saved.
        m_show.folder = NewProjectFolder();
    }
    return true;
}
