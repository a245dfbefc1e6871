/*
 * Supplies the backup tests with realistic input and with independent ways to look at the result.
 * Slideshows are generated with Qt and ffmpeg, archives are written straight through libzip, and
 * outside programs are run through QProcess. Folder trees are read back either with their
 * contents, for equality checks, or as bare names, to spot stray files. Several helpers report
 * trouble through GoogleTest macros, so they belong inside a running test.
 */
#include "BackupSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace backuptest {

// The map sorts by key, so two snapshots compare equal whatever order the disk lists the entries
// in. Times are not recorded, and of the permissions only the executable bit is.
Tree snapshot(const QString &folder)
{
    Tree tree;
    const QDir base(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = base.relativeFilePath(path);
        // Links are asked for first because isDir and isExecutable look at the target of a link.
        // The key holds the target, so a link never equals a copy of the file it points to.
        if (info.isSymLink())
            tree.insert(rel + QStringLiteral(" -> ") + info.symLinkTarget(), {});
        else if (info.isDir())
            tree.insert(rel + u'/', {});
        else
            tree.insert(rel + (info.isExecutable() ? QStringLiteral("+x") : QString()),
                        testsupport::readFile(path));
    }
    return tree;
}

// slideshowRoot has to end in a slash, as the folder name is appended directly. The title is
// written as Latin-1. The function returns void because ASSERT_EQ below needs that; if ffmpeg
// fails, the INI files are not written.
void addRealSlideshow(const QString &slideshowRoot, const QString &folder, const QString &title)
{
    const QString dir = slideshowRoot + folder + u'/';
    QDir().mkpath(dir + QStringLiteral("Texte"));
    // The fixed seed gives the same noise on each call, so runs are repeatable.
    QRandomGenerator rng(42);
    QStringList pictures;
    for (int i = 1; i <= 3; ++i) {
        // Noise keeps the JPEGs from shrinking to nothing, as photographs do.
        QImage img(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgb((x * i) & 0xFF, (y + rng.bounded(40)) & 0xFF, rng.bounded(256));
        }
        const QString name = QStringLiteral("Bild %1.jpg").arg(i);
        img.save(dir + name, "JPG", 90);
        pictures << name;
    }
    QByteArray out;
    const int rc = testsupport::runProgram(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=3"),
         QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k"),
         dir + QStringLiteral("Musik.mp3")},
        &out);
    ASSERT_EQ(rc, 0) << out.constData();
    testsupport::writeFile(dir + QStringLiteral("Diashow.ini"),
                           "[DIASHOW]\r\nTitel=" + title.toLatin1() + "\r\nTime=4\r\n");
    QByteArray list;
    for (const QString &p : pictures)
        list += p.toLatin1() + "\r\n";
    testsupport::writeFile(dir + QStringLiteral("Pictures.ini"), list);
    testsupport::writeFile(dir + QStringLiteral("Audio.ini"), "Musik.mp3\r\n");
    testsupport::writeFile(dir + QStringLiteral("Texte/Notiz.txt"), "Eine Notiz\r\n");
}

int runIn(const QString &folder, const QString &program, const QStringList &args, QByteArray *out)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    // Error output is merged in, so a failed check can print what the program complained about.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Not starting within 10 seconds, running beyond 120 seconds and crashing all answer -1. In
    // the first two cases *out keeps its former content.
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000))
        return -1;
    if (out)
        *out = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool makeZip(const QString &path, const std::vector<Member> &members)
{
    QFile::remove(path);
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return false;
    for (const Member &m : members) {
        // libzip copies the buffer when the source is freed with the archive.
        void *copy = malloc(size_t(qMax<qsizetype>(1, m.data.size())));
        // The data is read only in zip_close, so each member gets its own heap copy. The final 1
        // in zip_source_buffer lets libzip release it with free, which is why it comes from
        // malloc.
        memcpy(copy, m.data.constData(), size_t(m.data.size()));
        zip_source_t *src = zip_source_buffer(za, copy, zip_uint64_t(m.data.size()), 1);
        const zip_int64_t index = zip_file_add(za, m.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        // The archive takes over the source only when adding succeeds, so here it has to be freed
        // by hand. A second member with the same name ends up here too.
        if (index < 0) {
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        // Unix mode bits live in the upper half of the attributes: 0120777 is 0xA1FF and becomes
        // 0xA1FF0000.
        if (m.mode)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(m.mode) << 16);
    }
    return zip_close(za) == 0;
}

// Runs in the temp folder, so zip should be an absolute path. Folder entries keep their trailing
// slash.
QStringList zipNamesOf(const QString &zip)
{
    QByteArray out;
    EXPECT_EQ(runIn(QDir::tempPath(), QStringLiteral("zipinfo"), {QStringLiteral("-1"), zip}, &out), 0)
        << out.constData();
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

// Folders are listed as well as files, without a trailing slash; links are listed but not entered.
QStringList allNames(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    return names;
}

} // namespace backuptest

// GoogleTest finds PrintTo through the namespace of the argument type. Tree is only an alias for
// QMap, so the function has to be global and not in backuptest.
void PrintTo(const QMap<QString, QByteArray> &tree, std::ostream *os)
{
    *os << "{";
    for (auto it = tree.begin(); it != tree.end(); ++it)
        *os << " " << it.key().toStdString() << ":" << it.value().size();
    *os << " }";
}
