/*
 * Builds slideshow folders on disk for the player tests, either by copying the example show or by
 * generating one from picture sizes and settings. A generated folder gets its JPEG files and four
 * ini files, which the tests then read back through ReadPlayerShow or change first to set up a
 * special case. The functions share no state; each works only on the paths it is given.
 */
#include "PlayerFixture.h"

#include "project/DiashowIni.h"
#include "project/PicturesIni.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFile>

namespace playertest {

QString exampleFolder()
{
    return QDir(testsupport::testDataDir() + QStringLiteral("/../../data/diashow/Diashow_0001")).absolutePath();
}

bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir src(from);
    // Only plain files are copied, not subfolders. QFile::copy does not overwrite, so a name that
    // already exists in the target ends the copy with false and leaves the files copied so far in
    // place.
    for (const QString &name : src.entryList(QDir::Files))
        if (!QFile::copy(src.filePath(name), QDir(to).filePath(name)))
            return false;
    return true;
}

QString makeShow(const QString &root, const QString &name, const QString &title, const QList<QSize> &pictures,
                 int seconds, const QStringList &settings, bool branding)
{
    const QString folder = QDir(root).filePath(name);
    QDir().mkpath(folder);
    DiashowIni::write(folder + QStringLiteral("/Diashow.ini"), title, QString::number(seconds));
    std::vector<PicturesIni::Line> lines;
    IniFile options(folder + QStringLiteral("/Options.ini"));
    // File names and captions count from one, but the option keys count from zero: the first
    // picture is bild1.jpg with Effect0 and Time0. Tests that change a single picture's keys rely
    // on this offset.
    for (int i = 0; i < pictures.size(); ++i) {
        const QString file = QStringLiteral("bild%1.jpg").arg(i + 1);
        makeJpeg(folder + u'/' + file, pictures[i].width(), pictures[i].height());
        lines.push_back({file, QStringLiteral("Bild %1").arg(i + 1)});
        options.WriteString(QStringLiteral("Slideshow"), QStringLiteral("Effect%1").arg(i), QStringLiteral("Zufall"));
        options.WriteString(QStringLiteral("Slideshow"), QStringLiteral("Time%1").arg(i), QString::number(seconds));
    }
    options.WriteString(QStringLiteral("Slideshow"), QStringLiteral("FontText"), QStringLiteral("DejaVu Sans"));
    options.WriteString(QStringLiteral("Slideshow"), QStringLiteral("FontSize"), QStringLiteral("20"));
    options.WriteString(QStringLiteral("Branding"), QStringLiteral("Player"), branding ? QStringLiteral("1") : QStringLiteral("0"));
    options.UpdateFile();
    PicturesIni::write(folder + QStringLiteral("/Pictures.ini"), lines);
    IniFile s(folder + QStringLiteral("/Settings.ini"));
    for (const QString &kv : settings)
        s.WriteString(QStringLiteral("SETTINGS"), kv.section(u'=', 0, 0), kv.section(u'=', 1));
    s.UpdateFile();
    return folder;
}

} // namespace playertest
