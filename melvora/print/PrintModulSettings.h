#pragma once

#include "MailPictures.h"

#include <QColor>
#include <QString>
#include <QStringList>

// The print module's settings files: "printmodul.ini" (print and mail
// choices), "photoalbum.ini" (album title, fonts, colours, background) and
// "photoalbum-texts.ini" (the text of each picture, kept across openings).
namespace PrintModulSettings {

struct Settings {
    MailPictures::Size mailSize = MailPictures::Size::Middle;
    QString email;
    bool printFileName = true;
    bool centerImages = false;
    bool printFooter = true;
    bool printText = true;
    bool shadow = true;
};
// Without the file the window's presets apply; a file that is there is read
// with its own defaults (no shadow), and a size choice that is not exactly
// one of the four gives "Mittlere Bilder".
Settings Read(const QString &path);
bool Write(const QString &path, const Settings &s);

struct Album {
    QString title;
    QString titleFont = QStringLiteral("Arial Black");
    QColor titleColor = Qt::black;
    int titleSize = 14;          // 6 ... 72
    QString textFont = QStringLiteral("Arial Black");
    QColor textColor = Qt::black;
    int textSize = 12;           // 6 ... 24
    QString background;          // a picture behind every album page
};
constexpr int kTitleSizeMin = 6, kTitleSizeMax = 72;
constexpr int kTextSizeMin = 6, kTextSizeMax = 24;
// A size outside its range, or not a number, becomes 12 (the window's reset).
Album ReadAlbum(const QString &path);
bool WriteAlbum(const QString &path, const Album &a);

// "photoalbum-texts.ini": lines of key "|" text; the key is the working
// folder + display name of the picture.
class AlbumTexts
{
public:
    explicit AlbumTexts(QString path);
    void load();
    QString text(const QString &key) const;
    // Replaces the line with that key where it stands, or appends one, and
    // rewrites the file at once.
    bool set(const QString &key, const QString &text);
    QStringList lines() const { return m_lines; }

private:
    QString m_path;
    QStringList m_lines;
};

} // namespace PrintModulSettings
