/*
 * Converts between the lines of a picture list file, each a file name and a caption joined by "|",
 * and Line values. Reading and writing both keep the line order.
 */
#include "PicturesIni.h"

#include "ProjectFiles.h"
#include "util/TextFile.h"

namespace PicturesIni {

Line parse(const QString &line)
{
    // Only the first two parts are used: "a.jpg|one|two" gives the caption "one". A line without a
    // caption leaves text empty.
    const QStringList words = line.split(u'|', Qt::SkipEmptyParts);
    Line l;
    if (!words.isEmpty())
        l.fileName = words.at(0).trimmed();
    if (words.size() > 1)
        l.text = words.at(1).trimmed();
    return l;
}

QString format(const QString &fileName, const QString &text)
{
    return fileName + u'|' + text;
}

std::vector<Line> read(const QString &path, bool *ok)
{
    std::vector<Line> lines;
    // Each line read gives one entry, even a blank one, so indexes match the lines.
    for (const QString &raw : TextFile::readLines(path, ok))
        lines.push_back(parse(raw));
    return lines;
}

QByteArray content(const std::vector<Line> &lines)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const Line &l : lines)
        out << format(l.fileName, l.text);
    return TextFile::encodeLines(out);
}

bool write(const QString &path, const std::vector<Line> &lines)
{
    return ProjectFiles::writeFile(path, content(lines));
}

} // namespace PicturesIni
