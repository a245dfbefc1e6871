// Writing the open slideshow into its project folder.

#include "AudioIni.h"
#include "DiashowIni.h"
#include "OptionsIni.h"
#include "PicturesIni.h"
#include "ProjectCommit.h"
#include "ProjectList.h"
#include "ProjectFiles.h"
#include "ProjectStore.h"
#include "SettingsIni.h"
#include "Thumbnail.h"
#include "util/Cp1252.h"
#include "util/IniFile.h"
#include "util/SafeFiles.h"
#include "util/TextFile.h"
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
    if (!QFileInfo::exists(target) && !SafeFiles::copyInFolder(folder, path, target))
        return false;
    path = target;
    return true;
}

// Pictures.ini and Options.ini into a save. Pictures.ini goes in even when
// Options.ini cannot be read: that one is then left as it is (false).
bool addPictureList(ProjectCommit &commit, const Slideshow &show, const QString &randomTransition,
                    const std::function<void(const QString &)> &logFailure)
{
    std::vector<PicturesIni::Line> lines;
    lines.reserve(show.pictures.size());
    for (const PictureEntry &p : show.pictures)
        lines.push_back({QFileInfo(p.GPath).fileName(), oneLine(p.GText)});
    commit.add(QLatin1String(ProjectFiles::kPicturesIni), PicturesIni::content(lines));
    const QString optionsIni = ProjectFiles::join(show.folder, QLatin1String(ProjectFiles::kOptionsIni));
    const QByteArray options = OptionsIni::content(optionsIni, show, randomTransition);
    if (options.isEmpty()) {
        logFailure(QStringLiteral("Cannot write ") + optionsIni);
        return false;
    }
    commit.add(QLatin1String(ProjectFiles::kOptionsIni), options);
    return true;
}

} // namespace

bool ProjectStore::SavePictureList()
{
    ProjectCommit commit(m_show.folder);
    bool ok = addPictureList(commit, m_show, m_context.randomTransition(), [this](const QString &what) {
        logFailure(what);
    });
    QString error;
    if (!commit.commit(m_context.saveStep, &error)) {
        logFailure(error);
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
            Thumbnail::ensure(p.GPath, m_context.errorLog);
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

    // The project files change together or not at all.
    ProjectCommit commit(m_show.folder);
    if (audioMoved) {
        QStringList names;
        for (const AudioEntry &a : m_show.audio)
            names << QFileInfo(a.path).fileName();
        commit.add(QLatin1String(ProjectFiles::kAudioIni), TextFile::encodeLines(names));
    }
    ok = addPictureList(commit, m_show, m_context.randomTransition(), [this](const QString &what) {
        logFailure(what);
    }) && ok;

    const QString diashowIni = projectFile(ProjectFiles::kDiashowIni);
    const QByteArray diashow = DiashowIni::content(diashowIni, m_show.title, m_show.time);
    if (diashow.isEmpty()) {
        logFailure(QStringLiteral("Cannot write ") + diashowIni);
        ok = false;
    } else {
        commit.add(QLatin1String(ProjectFiles::kDiashowIni), diashow);
    }
    IniFile settings(projectFile(ProjectFiles::kSettingsIni));
    if (settings.readFailed()) {
        logFailure(QStringLiteral("Cannot write ") + settings.fileName());
        ok = false;
    } else {
        SettingsIni::write(settings, m_show.settings, true);
        commit.add(QLatin1String(ProjectFiles::kSettingsIni), Cp1252::encode(settings.text()));
    }
    QString error;
    if (!commit.commit(m_context.saveStep, &error)) {
        logFailure(error);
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
