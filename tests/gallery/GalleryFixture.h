#pragma once

#include "TestSupport.h"
#include "gallery/GalleryBuild.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

// A gallery build in a temporary folder: real JPEG pictures, the shipped
// fade script from the build tree, META draws that always take the first entry.
class GalleryFixture : public ::testing::Test
{
protected:
    testsupport::TempFolder tmp;

    // Writes a JPEG of the size, in one colour with a darker square in the middle.
    QString picture(const QString &name, int width, int height, QColor colour = QColor(40, 120, 200)) const;
    GalleryJob job(const QStringList &entries, const QString &language = QStringLiteral("GERMAN")) const;
    QString out(const QString &name) const { return tmp.path() + QStringLiteral("/out/") + name; }
    QString work(const QString &name) const { return tmp.path() + QStringLiteral("/work/") + name; }
    QByteArray outBytes(const QString &name) const { return testsupport::readFile(out(name)); }
    QStringList outLines(const QString &name) const;
};
