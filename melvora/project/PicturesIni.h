#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Pictures.ini: one line per picture in show order, "name|caption".
namespace PicturesIni {

struct Line {
    QString fileName;
    QString text;
};

// Words are split at "|", a run of "|" counting as one separator and empty
// words not counted; word 1 is the file name, word 2 the caption, both
// trimmed. So a caption is read only up to its first "|", and its outer
// blanks are lost.
Line parse(const QString &line);
QString format(const QString &fileName, const QString &text);

std::vector<Line> read(const QString &path, bool *ok = nullptr);
QByteArray content(const std::vector<Line> &lines);
bool write(const QString &path, const std::vector<Line> &lines);

} // namespace PicturesIni
