#pragma once

#include "DataDiscPlan.h"

#include <QString>

namespace burn {
struct burn_source;
}
struct Iso_Image;

// The ISO 9660 image of a data disc, with Joliet names for the disc's
// Windows readers and Rock Ridge names for everyone else, made by libisofs
// as a stream that the drive reads while it writes.
class DataDiscImage
{
public:
    DataDiscImage() = default;
    ~DataDiscImage();
    DataDiscImage(const DataDiscImage &) = delete;
    DataDiscImage &operator=(const DataDiscImage &) = delete;

    // Builds the file tree of plan under the volume name. False (with the
    // library's message) when the tree or the stream cannot be made.
    bool build(const DataDiscPlan &plan, const QString &volumeName, QString *error);
    qint64 bytes() const { return m_bytes; }
    qint64 blocks() const { return m_bytes / 2048; }
    // Hands the stream to the writer, which frees it.
    burn::burn_source *takeSource();

private:
    void clear();

    Iso_Image *m_image = nullptr;
    burn::burn_source *m_source = nullptr;
    qint64 m_bytes = 0;
};
