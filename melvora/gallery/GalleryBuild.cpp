/*
 * Turns a list of pictures into a web gallery of JPEG files, HTML pages, scripts and buttons.
 * Builder::run works in a fixed order because later steps need earlier results: convertAll settles
 * the page entries and the largest picture size, writePages uses the entries, and the slideshow
 * page needs both. The pages are built in the working folder, with their heads and tails written
 * as fragment files beforehand, and publish copies the result to the output folder at the end. A
 * picture that cannot be converted is skipped and noted, while a page that cannot be written ends
 * the run with an error.
 */
#include "GalleryBuild.h"

#include "Generate.h"
#include "GalleryButtons.h"
#include "GalleryPictures.h"
#include "app/Edition.h"
#include "util/JpegIO.h"
#include "util/QVT_Colors.h"
#include "util/QVT_Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>

// "x>/p/a.jpg|Sea" gives "/p/a.jpg": the part after ">" is taken first and then cut at "|". An
// entry with neither mark is a plain path.
QString GalleryEntryPath(const QString &entry)
{
    QString path = entry.trimmed();
    if (path.contains(u'>'))
        path = ExtractWord(2, path, QStringLiteral(">")).trimmed();
    if (path.contains(u'|'))
        path = ExtractWord(1, path, QStringLiteral("|")).trimmed();
    return path;
}

// For "x>/p/a.jpg|Sea" this is "Sea".
QString GalleryEntryText(const QString &entry)
{
    return ExtractWord(2, entry, QStringLiteral("|")).trimmed();
}

// Just the last ending is dropped, and the folder plays no part, so "a.jpg" and "a.png", or two
// "a.jpg" from different folders, share one base name. convertAll deals with such pairs.
QString GalleryBaseName(const QString &picturePath)
{
    return FileSafeName(QFileInfo(picturePath).completeBaseName());
}

namespace {

const QStringList kFragments = {QStringLiteral("gallery.ht1"),   QStringLiteral("gallery.ht2"),
                                QStringLiteral("einzel.ht1"),    QStringLiteral("einzel.ht2"),
                                QStringLiteral("slideshow.ht1"), QStringLiteral("slideshow.ht2")};
const QStringList kScriptFiles = {QStringLiteral("fadeslideshow.js"), QStringLiteral("jquery.min.js"),
                                  QStringLiteral("restore.png"), QStringLiteral("x.png")};

// Files directly inside a folder; subfolders and hidden files are left alone.
void deleteFilesIn(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    for (const QString &name : dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        dir.remove(name);
}

// One converted picture: where its files were written and how large.
struct Converted {
    QString source;
    QString base;
    QString text;
    QSize thumb;
    QSize large;
    QString thumbPart;          // written under a private name first
    QString largePart;
    // Empty after a successful conversion; convertAll leaves out pictures that have a text here.
    QString error;
};

// Holds what the steps of one run share: convertAll fills the picture lists and the sizes in the
// result, and the page steps read them. The job is kept as a reference, so it must outlive the
// builder.
class Builder
{
public:
    Builder(const GalleryJob &job, const GalleryBuild::Progress &progress)
        : m_job(job), m_progress(progress)
    {
        m_context.languageWord = job.languageWord;
        m_context.title = job.title;
        m_context.programName = job.programName;
        m_context.settings = job.settings;
        m_context.random = job.random ? job.random : DefaultGalleryRandom();
    }

    GalleryResult run();

private:
    QString text(const char *german, const char *other) const
    {
        return QString::fromUtf8(Language::isGerman(m_job.languageWord) ? german : other);
    }
    // Results gathered so far, such as the skipped pictures, stay in the returned value.
    GalleryResult fail(const QString &message)
    {
        m_result.ok = false;
        m_result.error = message;
        return m_result;
    }
    QString fragment(const QString &name) const { return m_job.fragmentFolder + name; }
    bool writeFragment(const QString &name, const QStringList &lines);
    // Runs on several threads at once, so it is const and writes to nothing but the Converted it
    // was given.
    void convert(Converted &c, int index) const;
    void convertAll();
    bool writePages();
    bool copyScripts();
    bool publish();

    const GalleryJob &m_job;
    GalleryBuild::Progress m_progress;
    GalleryPageContext m_context;
    GalleryResult m_result;
    std::vector<Converted> m_pictures;
    QList<GalleryPagePicture> m_pagePictures;
};

bool Builder::writeFragment(const QString &name, const QStringList &lines)
{
    return WriteGalleryLines(fragment(name), lines);
}

// Decodes the source once, at the least DCT scale that still covers the
// large picture, and makes both outputs from that one decode.
void Builder::convert(Converted &c, int index) const
{
    const GallerySettings &s = m_job.settings;
    QSize stored;
    const QImage source = JpegIO::loadPicture(
        c.source,
        [&](QSize size) {
            // The larger width and the larger height of both outputs are asked for, so one decode
            // serves both even if smallPicX is the bigger setting.
            return GalleryPictures::targetSize(size, s.smallPicX)
                .expandedTo(GalleryPictures::targetSize(size, s.largePicX));
        },
        &stored);
    // The stored size is needed as well as the image, because both output sizes are worked out
    // from it.
    if (source.isNull() || stored.isEmpty()) {
        c.error = text("Das Bild %1 kann nicht gelesen werden; es fehlt in der Galerie.",
                       "The picture %1 cannot be read; it is left out of the gallery.")
                      .arg(QDir::toNativeSeparators(c.source));
        return;
    }
    const int quality = GalleryPictures::jpegQualityOf(GalleryPictures::kGalleryQualityFactor);
    // The output size comes from the stored size, not from the decoded image, whose sides may be
    // rounded by the reduced decode. The frame is drawn after scaling, so it is not scaled along
    // with the picture.
    const auto make = [&](int size, QSize *out, const QString &path) {
        *out = GalleryPictures::targetSize(stored, size);
        QImage picture = GalleryPictures::resample(source, *out);
        if (picture.isNull())
            return false;
        if (s.shapeVisible)
            GalleryPictures::drawFrame(picture, s.bkgColor);
        return JpegIO::saveFile(picture, path, quality);
    };
    // The list position is unique where base names may not be, so two threads cannot write to the
    // same file. The leading dot makes the files hidden.
    c.thumbPart = m_job.workingFolder + QStringLiteral(".part%1_thumb.jpg").arg(index);
    c.largePart = m_job.workingFolder + QStringLiteral(".part%1.jpg").arg(index);
    if (!make(s.smallPicX, &c.thumb, c.thumbPart) || !make(s.largePicX, &c.large, c.largePart)) {
        QFile::remove(c.thumbPart);
        c.error = text("Das Bild %1 kann nicht umgerechnet oder gespeichert werden; es fehlt in der Galerie.",
                       "The picture %1 cannot be converted or saved; it is left out of the gallery.")
                      .arg(QDir::toNativeSeparators(c.source));
    }
}

void Builder::convertAll()
{
    m_pictures.clear();
    for (const QString &entry : m_job.entries) {
        Converted c;
        c.source = GalleryEntryPath(entry);
        c.base = GalleryBaseName(c.source);
        c.text = GalleryEntryText(entry);
        m_pictures.push_back(c);
    }
    const int n = int(m_pictures.size());
    std::vector<int> order(n);
    // The map runs over positions rather than pictures, since convert needs the number for its
    // part files. m_pictures must not grow or shrink meanwhile, as the threads hold references
    // into it.
    std::iota(order.begin(), order.end(), 0);

    // Both cores: one picture per thread, each decoded at reduced size, so
    // memory stays that of a few pictures however long the list is.
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    std::atomic<int> done = 0;
    QMutex progressLock;
    // Returns when the last picture is done, so the code below has the list to itself again.
    QtConcurrent::blockingMap(&pool, order, [&](int i) {
        convert(m_pictures[size_t(i)], i);
        const int finished = ++done;
        if (m_progress) {
            // Progress is reported from the converting threads; the lock keeps two calls from
            // overlapping. One of three pictures finished gives 33.
            QMutexLocker lock(&progressLock);
            m_progress(int(std::nearbyint(finished * 100.0 / n)));
        }
    });

    // In list order, so that of two pictures with the same web-safe name the
    // later one's files stay, as if they had been written one after another.
    QHash<QString, int> winner;
    for (int i = 0; i < n; ++i) {
        Converted &c = m_pictures[size_t(i)];
        if (!c.error.isEmpty()) {
            m_result.skipped << c.error;
            continue;
        }
        const QString thumb = m_job.workingFolder + c.base + QStringLiteral("_thumb.jpg");
        const QString large = m_job.workingFolder + c.base + QStringLiteral(".jpg");
        // QFile::rename does not replace an existing file, so the files of an earlier picture with
        // the same base name must go first.
        QFile::remove(thumb);
        QFile::remove(large);
        QFile::rename(c.thumbPart, thumb);
        QFile::rename(c.largePart, large);
        m_result.largestWidth = std::max({m_result.largestWidth, c.thumb.width(), c.large.width()});
        m_result.largestHeight = std::max({m_result.largestHeight, c.thumb.height(), c.large.height()});
        // A later picture with the same base name overwrites the entry, in step with the files on
        // disk.
        winner[c.base] = i;
    }
    for (const Converted &c : m_pictures) {
        if (!c.error.isEmpty())
            continue;
        // With "sea" at positions 0 and 3, the files on disk are those of 3. Both page entries
        // then take the thumbnail size of 3, but each keeps its own text.
        const Converted &w = m_pictures[size_t(winner.value(c.base))];
        GalleryPagePicture p;
        p.base = c.base;
        p.text = c.text;
        p.thumbWidth = w.thumb.width();
        p.thumbHeight = w.thumb.height();
        m_pagePictures << p;
    }
    // Counts page entries, so skipped pictures are not included while pictures that share a name
    // are.
    m_result.pictureCount = int(m_pagePictures.size());
}

bool Builder::writePages()
{
    TMake index(m_job.fragmentFolder + QStringLiteral("gallery"), m_job.workingFolder + QStringLiteral("gallery.html"));
    for (const QString &line : GalleryPages::galleryBody(m_context, m_pagePictures))
        index.Add(line);
    if (!index.Save())
        return false;
    for (int k = 0; k < m_pagePictures.size(); ++k) {
        // All single pages share one pair of fragment files, and the head holds the text of the
        // picture. It must therefore be written again before each page is put together and saved.
        if (!writeFragment(QStringLiteral("einzel.ht1"), GalleryPages::einzelHead(m_context, m_pagePictures[k].text))
            || !writeFragment(QStringLiteral("einzel.ht2"), GalleryPages::einzelTail(m_context)))
            return false;
        TMake page(m_job.fragmentFolder + QStringLiteral("einzel"), m_job.workingFolder + m_pagePictures[k].page());
        for (const QString &line : GalleryPages::singleBody(m_context, m_pagePictures, k))
            page.Add(line);
        if (!page.Save())
            return false;
    }
    return true;
}

bool Builder::copyScripts()
{
    for (const QString &name : kScriptFiles) {
        const QString target = m_job.workingFolder + name;
        // QFile::copy refuses to overwrite, so an existing target is removed first.
        QFile::remove(target);
        QFile::copy(m_job.scriptFolder + name, target);
    }
    const QString script = m_job.workingFolder + QStringLiteral("fadeslideshow.js");
    bool ok = false;
    QStringList lines = ReadGalleryLines(script, &ok);
    if (!ok)
        return false;
    // "$" has a meaning of its own in a pattern and is escaped to match the plain character.
    static const QRegularExpression placeholder(QStringLiteral("\\$BKGCOLOR\\$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QString colour = ColorToHtml(m_job.settings.bkgColor);
    // The colour goes into the working copy; the script in scriptFolder keeps its placeholder for
    // the next gallery.
    for (QString &line : lines)
        line.replace(placeholder, colour);
    return WriteGalleryLines(script, lines);
}

bool Builder::publish()
{
    QDir dir(m_job.workingFolder);
    // Hidden files are not listed without QDir::Hidden, so a leftover ".part" file is not
    // published. Subfolders are left out too.
    for (const QString &name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = m_job.outputFolder + name;
        // Needed because QFile::copy does not overwrite, and run has already written buttons to
        // the output folder.
        QFile::remove(target);
        if (!QFile::copy(m_job.workingFolder + name, target))
            return false;
    }
    return true;
}

GalleryResult Builder::run()
{
    m_result = {};
    // File names are appended directly to the folder paths of the job, so these must end with "/".
    const QString output = m_job.outputFolder;
    const QString work = m_job.workingFolder;

    // Clearing comes before the checks, and a folder that does not exist yet is passed over. The
    // previous gallery is gone even if this run fails later, and so is any other visible file
    // directly in these two folders, so they must not be shared with other data.
    deleteFilesIn(output);
    deleteFilesIn(work);
    if (!QDir().mkpath(output) || !QFileInfo(output).isWritable())
        return fail(text("Der Ausgabeordner %1 kann nicht angelegt oder beschrieben werden.",
                         "The output folder %1 cannot be created or written to.")
                        .arg(QDir::toNativeSeparators(output)));
    if (!QDir().mkpath(work) || !QDir().mkpath(m_job.fragmentFolder))
        return fail(text("Der Arbeitsordner %1 kann nicht angelegt werden.", "The working folder %1 cannot be created.")
                        .arg(QDir::toNativeSeparators(work)));
    // Without a settings file in the job, nothing is saved and the run goes on.
    if (!m_job.settingsFile.isEmpty() && !m_job.settings.save(m_job.settingsFile))
        return fail(text("Die Einstellungen k\u00f6nnen nicht gespeichert werden: %1",
                         "The settings cannot be saved: %1")
                        .arg(QDir::toNativeSeparators(m_job.settingsFile)));

    const QString cannotWrite = text("Die Datei %1 kann nicht geschrieben werden.", "The file %1 cannot be written.");
    // The einzel pair gets an empty picture text here; writePages replaces it for each picture.
    if (!writeFragment(QStringLiteral("gallery.ht1"), GalleryPages::galleryHead(m_context))
        || !writeFragment(QStringLiteral("gallery.ht2"), GalleryPages::galleryTail(m_context))
        || !writeFragment(QStringLiteral("einzel.ht1"), GalleryPages::einzelHead(m_context, QString()))
        || !writeFragment(QStringLiteral("einzel.ht2"), GalleryPages::einzelTail(m_context)))
        return fail(cannotWrite.arg(QDir::toNativeSeparators(m_job.fragmentFolder)));

    if (m_progress)
        m_progress(0);
    convertAll();
    if (!writePages())
        return fail(cannotWrite.arg(QDir::toNativeSeparators(work)));
    if (!copyScripts())
        return fail(text("Das Skript %1 fehlt.", "The script %1 is missing.")
                        .arg(QDir::toNativeSeparators(m_job.scriptFolder + QStringLiteral("fadeslideshow.js"))));

    // This head cannot be written with the others above, because the picture list and largest
    // sizes are known only after convertAll.
    if (!writeFragment(QStringLiteral("slideshow.ht1"),
                       GalleryPages::slideshowHead(m_context, m_pagePictures, m_result.largestWidth,
                                                   m_result.largestHeight))
        || !writeFragment(QStringLiteral("slideshow.ht2"), GalleryPages::slideshowTail(m_context)))
        return fail(cannotWrite.arg(QDir::toNativeSeparators(m_job.fragmentFolder)));
    TMake slideshow(m_job.fragmentFolder + QStringLiteral("slideshow"), work + QStringLiteral("slideshow.html"));
    for (const QString &line : GalleryPages::slideshowBody(m_result.largestWidth))
        slideshow.Add(line);
    if (!slideshow.Save() || !WriteGalleryLines(work + QStringLiteral("layout.css"), GalleryPages::layoutCss(m_job.settings)))
        return fail(cannotWrite.arg(QDir::toNativeSeparators(work)));
    // The last page is saved by now, so the fragments are no longer needed. A run that fails
    // earlier leaves them in place.
    for (const QString &name : kFragments)
        QFile::remove(fragment(name));

    QString error;
    // The error text is put into the message as the file that could not be written.
    if (!GalleryButtons::write(m_job.settings.buttons, output, &error)
        || !GalleryButtons::write(m_job.settings.buttons, work, &error))
        return fail(cannotWrite.arg(error));
    if (!publish())
        return fail(text("Die Galerie kann nicht nach %1 kopiert werden.", "The gallery cannot be copied to %1.")
                        .arg(QDir::toNativeSeparators(output)));
    m_result.ok = true;
    // Points to the published page, not to the one in the working folder.
    m_result.galleryPage = output + QStringLiteral("gallery.html");
    return m_result;
}

} // namespace

GalleryResult GalleryBuild::run(const GalleryJob &job, const Progress &progress)
{
    // Blocks until the gallery is finished or has failed; the builder lives just for this call.
    return Builder(job, progress).run();
}
