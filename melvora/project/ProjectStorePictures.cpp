// Adding pictures to the open slideshow and removing them.

#include "CopyName.h"
#include "DiashowIni.h"
#include "OptionsIni.h"
#include "PictureInfo.h"
#include "ProjectFiles.h"
#include "ProjectStore.h"
#include "Thumbnail.h"
#include "util/JpegIO.h"
#include "util/SafeFiles.h"
#include "util/TextFile.h"
#include "util/UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Copies through a temporary name, so a failed copy leaves no half file
// under the real name, and never through a link of the project folder.
bool copyFile(const QString &folder, const QString &from, const QString &to)
{
    if (!SafeFiles::copyInFolder(folder, from, to))
        return false;
    // A plain file whatever the source's permissions were.
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                  | QFileDevice::ReadOther);
    return true;
}

} // namespace

int ProjectStore::AddPicture(const QString &source, int position)
{
    m_lastMended.clear();
    if (m_show.folder.isEmpty())
        m_show.folder = NewProjectFolder();
    QDir().mkpath(m_show.folder);
    DiashowIni::write(projectFile(ProjectFiles::kDiashowIni), m_show.title, m_show.time);

    const QString sourceName = QFileInfo(source).fileName();
    const QString wanted = CopyName::representable(sourceName);
    if (wanted != sourceName)
        m_lastMended = sourceName + QStringLiteral(" -> ") + wanted;
    const QString target = ProjectFiles::join(m_show.folder, CopyName::freeName(m_show.folder, wanted));

    // A picture the image readers refuse may still decode as JPEG (a
    // damaged or oddly named one); its re-encoded copy is added instead.
    QString from = source;
    QImage picture = Thumbnail::decodeSmall(source);
    if (picture.isNull()) {
        picture = JpegIO::decodeFile(source);
        const QByteArray jpeg = picture.isNull() ? QByteArray() : JpegIO::encode(picture, 95);
        const QString temp = m_context.tempFolder.isEmpty() ? QDir::tempPath() : m_context.tempFolder;
        from = ProjectFiles::join(temp, wanted);
        if (jpeg.isEmpty() || !TextFile::writeAtomic(from, jpeg))
            from.clear();
    }

    if (from.isEmpty() || !copyFile(m_show.folder, from, target) || !QFileInfo(target).isFile()) {
        if (m_context.dialogs)
            m_context.dialogs->message(m_context.text(10000));
        return -1;
    }

    Thumbnail::write(target, picture);
    PictureEntry entry = makeEntry(target);
    entry.GEffect = m_context.randomTransition();
    entry.GTime = OptionsIni::cellOfSeconds(QStringLiteral("4"));
    entry.GQuality = PictureInfo::qualityOfAdded(PictureInfo::sizeOf(target));

    const int count = static_cast<int>(m_show.pictures.size());
    int row = count;
    if (position >= 0 && position < count - 1)
        row = position;
    m_show.pictures.insert(m_show.pictures.begin() + row, std::move(entry));
    for (int i = row; i < static_cast<int>(m_show.pictures.size()); ++i)
        m_show.pictures[static_cast<size_t>(i)].GPosition = i + 1;
    m_show.modified = true;
    return row;
}

void ProjectStore::RemovePicture(int row)
{
    if (row < 0 || row >= static_cast<int>(m_show.pictures.size()))
        return;
    auto pathOf = [](const PictureEntry &e) {
        const qsizetype mark = e.GPath.indexOf(u'>');
        return mark >= 0 ? e.GPath.mid(mark + 1) : e.GPath;
    };
    const QString path = pathOf(m_show.pictures[static_cast<size_t>(row)]);
    bool shared = false;
    for (int i = 0; i < static_cast<int>(m_show.pictures.size()); ++i)
        if (i != row && pathOf(m_show.pictures[static_cast<size_t>(i)]) == path)
            shared = true;
    // Only a copy inside the project folder is ever deleted.
    if (!shared && !m_show.folder.isEmpty() && QFileInfo(path).absoluteDir() == QDir(m_show.folder))
        QFile::remove(path);
    m_show.pictures.erase(m_show.pictures.begin() + row);
    for (int i = row; i < static_cast<int>(m_show.pictures.size()); ++i)
        m_show.pictures[static_cast<size_t>(i)].GPosition = i + 1;
    m_show.modified = true;
}
