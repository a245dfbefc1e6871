/*
 * Turns a plan into an ISO image that exists only as a stream. build() creates the folders, adds
 * the files, sets the write options and asks libisofs for a burn source; takeSource() then passes
 * that source on. Whatever has not been handed over is freed by clear(), which runs before a new
 * build, after a failed one and on destruction.
 */
#include "DataDiscImage.h"

#include "BurnDrives.h"

#include <libburn/libburn.h>
#include <libisofs/libisofs.h>

#include <QHash>

DataDiscImage::~DataDiscImage()
{
    clear();
}

// Works on a half-built object too, since each pointer is tested and nulled. The stream goes
// before the image it was made from.
void DataDiscImage::clear()
{
    if (m_source) {
        // The image is written by a thread of libisofs; a stream nobody
        // reads is cancelled before it is freed.
        if (m_source->version > 0 && m_source->cancel)
            m_source->cancel(m_source);
        burn::burn_source_free(m_source);
        m_source = nullptr;
    }
    if (m_image) {
        iso_image_unref(m_image);
        m_image = nullptr;
    }
    m_bytes = 0;
}

bool DataDiscImage::build(const DataDiscPlan &plan, const QString &volumeName, QString *error)
{
    clear();
    // The message is fetched before clear(). A code without a text falls back to the library's
    // message queue.
    auto fail = [&](int code) {
        if (error) {
            const char *text = iso_error_to_msg(code);
            *error = text ? QString::fromLocal8Bit(text) : BurnLibrary::takeMessage();
        }
        clear();
        return false;
    };
    if (!BurnLibrary::available())
        return fail(ISO_ERROR);
    const QByteArray volume = volumeName.toUtf8();
    int rc = iso_image_new(volume.constData(), &m_image);
    if (rc < 0)
        return fail(rc);
    iso_image_set_volume_id(m_image, volume.constData());
    iso_tree_set_follow_symlinks(m_image, 0);
    iso_tree_set_ignore_hidden(m_image, 0);

    // Maps each disc path to its node, with the empty path as the root: "a/b/c.jpg" looks up "a/b"
    // and "c.jpg" the root. This needs parents listed before their children, as the plan does.
    QHash<QString, IsoDir *> folders;
    folders.insert(QString(), iso_image_get_root(m_image));
    auto parentOf = [&](const QString &discPath) {
        const qsizetype slash = discPath.lastIndexOf(u'/');
        return folders.value(slash < 0 ? QString() : discPath.left(slash), nullptr);
    };
    auto leaf = [](const QString &discPath) { return discPath.section(u'/', -1).toUtf8(); };
    for (const QString &folder : plan.folders) {
        IsoDir *parent = parentOf(folder);
        IsoDir *dir = nullptr;
        // An entry whose parent is not in the map is passed over without failing the build.
        if (!parent)
            continue;
        rc = iso_image_add_new_dir(m_image, parent, leaf(folder).constData(), &dir);
        if (rc < 0)
            return fail(rc);
        folders.insert(folder, dir);
    }
    for (const DataDiscPlan::File &file : plan.files) {
        IsoDir *parent = parentOf(file.discPath);
        if (!parent)
            continue;
        // The local path is encoded for the file system, while the name on the disc is given as
        // UTF-8.
        const QByteArray local = file.localPath.toLocal8Bit();
        rc = iso_tree_add_new_node(m_image, parent, leaf(file.discPath).constData(), local.constData(), nullptr);
        if (rc < 0)
            return fail(rc);
    }

    IsoWriteOpts *opts = nullptr;
    rc = iso_write_opts_new(&opts, 0);
    if (rc < 0)
        return fail(rc);
    // Level 3 lets one file span several extents, so files of 4 GiB and more fit.
    iso_write_opts_set_iso_level(opts, 3);
    iso_write_opts_set_rockridge(opts, 1);
    iso_write_opts_set_joliet(opts, 1);
    // Joliet keeps up to 103 characters of a name (its standard 64 would cut
    // many picture names); Rock Ridge keeps every name whole.
    iso_write_opts_set_joliet_long_names(opts, 1);
    iso_write_opts_set_joliet_longer_paths(opts, 1);
    iso_write_opts_set_allow_deep_paths(opts, 1);
    iso_write_opts_set_always_gmt(opts, 1);
    // libisofs and libburn share the stream's layout; only the C++
    // namespaces of their declarations differ.
    ::burn_source *stream = nullptr;
    rc = iso_image_create_burn_source(m_image, opts, &stream);
    // Freed before the result is checked, so success and failure both release it.
    iso_write_opts_free(opts);
    m_source = reinterpret_cast<burn::burn_source *>(stream);
    if (rc < 0) {
        m_source = nullptr;
        return fail(rc);
    }
    // Read now, because bytes() and blocks() must still answer after the stream is handed over.
    m_bytes = m_source->get_size(m_source);
    return true;
}

// Forgetting the pointer keeps clear() from freeing a stream that has a new owner. A second call
// returns null.
burn::burn_source *DataDiscImage::takeSource()
{
    burn::burn_source *s = m_source;
    m_source = nullptr;
    return s;
}
