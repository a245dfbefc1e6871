/*
 * Reads one slideshow folder into a PlayerShow, and the player's language file into a PlayerTexts.
 * Options.ini is loaded once and serves both the show-wide font settings and, by line index, the
 * time and effect of each picture. Pictures and audio files that do not exist are dropped without
 * a message, so an empty list is a possible result.
 */
#include "PlayerShow.h"

#include "project/AudioIni.h"
#include "project/DiashowIni.h"
#include "project/OptionsIni.h"
#include "project/PicturesIni.h"
#include "project/SettingsIni.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFileInfo>

PlayerShow ReadPlayerShow(const QString &folder)
{
    PlayerShow show;
    const QDir dir(folder);
    show.folder = dir.absolutePath();
    show.title = DiashowIni::read(dir.filePath(QStringLiteral("Diashow.ini"))).title;

    IniFile options;
    const bool haveOptions = options.load(dir.filePath(QStringLiteral("Options.ini")));
    const QString S = QStringLiteral("Slideshow");
    if (haveOptions) {
        const QString font = options.ReadString(S, QStringLiteral("FontText"), QString()).trimmed();
        if (!font.isEmpty())
            show.fontName = font;
        // A size that is not a whole number, or is below 1, leaves the struct's default in place.
        bool ok = false;
        const int size = options.ReadString(S, QStringLiteral("FontSize"), QStringLiteral("14")).trimmed().toInt(&ok);
        if (ok && size > 0)
            show.fontSize = size;
        show.bold = options.ReadBool(S, QStringLiteral("Bold"), false);
        show.branding = options.ReadBool(QStringLiteral("Branding"), QStringLiteral("Player"), false);
    }

    const auto lines = PicturesIni::read(dir.filePath(QStringLiteral("Pictures.ini")));
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString path = dir.filePath(lines[i].fileName);
        // The effect and time keys stay tied to the line, also past a
        // missing picture.
        if (lines[i].fileName.isEmpty() || !QFileInfo(path).isFile())
            continue;
        PlayerPicture p;
        p.path = path;
        p.fileName = lines[i].fileName;
        p.text = lines[i].text;
        bool ok = false;
        const double seconds = OptionsIni::seconds(options, i).toDouble(&ok);
        // A time that does not parse, or is zero or negative, becomes 4 seconds.
        p.seconds = ok && seconds > 0 ? seconds : 4;
        p.effect = OptionsIni::effect(options, i, QStringLiteral("Zufall"));
        show.pictures.push_back(p);
    }

    // A slideshow without settings of its own plays with the player's
    // copy in the slideshow root, which holds the last saved ones.
    const QString own = dir.filePath(QStringLiteral("Settings.ini"));
    IniFile settings;
    // For a show in /shows/Trip, dir() gives /shows, so the fallback is /shows/Settings.ini. This
    // relies on absolutePath() leaving no trailing slash, with which dir() would name the show
    // folder itself.
    settings.load(QFileInfo::exists(own) ? own : QFileInfo(show.folder).dir().filePath(QStringLiteral("Settings.ini")));
    show.settings = SettingsIni::read(settings);

    for (const QString &name : AudioIni::read(dir.filePath(QStringLiteral("Audio.ini")))) {
        const QString path = dir.filePath(name.trimmed());
        if (!name.trimmed().isEmpty() && QFileInfo(path).isFile())
            show.audioFiles << path;
    }
    return show;
}

QString PlayerTexts::text(int number) const
{
    // 100001 gives index 0 and 100006 gives 5; numbers outside the loaded texts yield an empty
    // string.
    const int i = number - 100001;
    return i >= 0 && i < texts.size() ? texts[i] : QString();
}

PlayerTexts ReadPlayerTexts(const QString &slideshowRoot)
{
    PlayerTexts t;
    IniFile ini;
    ini.load(QDir(slideshowRoot).filePath(QStringLiteral("Language.ini")));
    const QString P = QStringLiteral("PLAYER");
    const QString word = ini.ReadString(P, QStringLiteral("Language"), QString()).trimmed();
    if (!word.isEmpty())
        t.languageWord = word.toUpper();
    // A missing key still appends an empty string, so each later text keeps its index.
    for (int n = 100001; n <= 100006; ++n)
        t.texts << ini.ReadString(P, QString::number(n), QString());
    t.melvoraEdition = ini.ReadString(P, QStringLiteral("FIsMeVo"), QString()).trimmed().compare(
                           QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    return t;
}
