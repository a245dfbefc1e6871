/*
 * Wraps libburn and libisofs: BurnLibrary lists the writable drives and collects messages, and a
 * BurnDrive holds one grabbed drive with the job on it. The libraries start on first use. The
 * order is grab, then startDataWrite or startErase, then polling progress() until it is no longer
 * busy, and after a write wroteWell() for the outcome. Jobs run on a library thread, so the
 * objects built for a write stay in members until finishJob frees them.
 */
#include "BurnDrives.h"

#include <libburn/libburn.h>
#include <libisofs/libisofs.h>

#include <QThread>

using namespace burn;

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr int kFifoBytes = 8392704;

bool startLibraries()
{
    static std::once_flag once;
    static bool ok = false;
    // The result of the first attempt is kept: after a failure each later call returns false
    // without trying again. Callers on other threads wait until the first attempt is over.
    std::call_once(once, [] {
        ok = burn_initialize() == 1 && iso_init() >= 0;
        if (!ok)
            return;
        // Messages stay queued for us instead of going to stderr.
        burn_msgs_set_severities(const_cast<char *>("ALL"), const_cast<char *>("NEVER"),
                                 const_cast<char *>("QVTBurnV : "));
        iso_set_msgs_severities(const_cast<char *>("NEVER"), const_cast<char *>("NEVER"),
                                const_cast<char *>("QVTBurnV : "));
        // Registered only after both libraries have started, so a failed start leaves no shutdown
        // handler behind.
        std::atexit([] {
            burn_finish();
            iso_finish();
        });
    });
    return ok;
}

} // namespace

bool BurnLibrary::available()
{
    return startLibraries();
}

QList<BurnDriveEntry> BurnLibrary::scanDrives()
{
    QList<BurnDriveEntry> drives;
    if (!startLibraries())
        return drives;
    burn_drive_info *infos = nullptr;
    unsigned int count = 0;
    // The scan runs on a thread of the library; it says when it is done.
    int done = 0;
    // A result of 0 means the scan is still running and a negative one that it failed. 600 rounds
    // of 50 ms limit the wait to about 30 seconds.
    for (int i = 0; i < 600 && (done = burn_drive_scan(&infos, &count)) == 0; ++i)
        QThread::msleep(50);
    if (done <= 0)
        return drives;
    for (unsigned int i = 0; i < count; ++i) {
        const burn_drive_info &d = infos[i];
        char adr[BURN_DRIVE_ADR_LEN] = {};
        if (burn_drive_get_adr(&infos[i], adr) <= 0)
            continue;
        BurnDriveEntry e;
        e.address = QString::fromLocal8Bit(adr);
        // The three-argument arg() fills all places in one pass, so a percent sign in a vendor or
        // product name is not taken for a placeholder.
        e.name = QStringLiteral("%1 %2 (%3)")
                     .arg(QString::fromLatin1(d.vendor).trimmed(), QString::fromLatin1(d.product).trimmed(), e.address);
        // One write ability is enough, even simulation alone; drives that can only read are left
        // out.
        e.canWrite = d.write_cdr || d.write_cdrw || d.write_dvdr || d.write_dvdram || d.write_simulate
            || d.tao_block_types || d.sao_block_types;
        if (e.canWrite)
            drives << e;
    }
    // The entries hold their own copies of the strings, so the library's array can be freed here.
    burn_drive_info_free(infos);
    return drives;
}

QString BurnLibrary::takeMessage()
{
    if (!startLibraries())
        return {};
    // Obtaining a message removes it from the queue, so the next call sees only newer ones; an
    // empty queue gives an empty string.
    QString best;
    int code = 0, osErrno = 0;
    char text[BURN_MSGS_MESSAGE_LEN] = {};
    char severity[80] = {};
    // The most severe message wins; among equals the last one.
    while (burn_msgs_obtain(const_cast<char *>("ALL"), &code, text, &osErrno, severity) > 0) {
        const QString line = QString::fromLocal8Bit(text).trimmed();
        const QByteArray sev(severity);
        if (best.isEmpty() || sev == "FATAL" || sev == "FAILURE" || sev == "SORRY")
            best = line;
        std::memset(text, 0, sizeof text);
    }
    return best;
}

BurnDrive::~BurnDrive()
{
    release();
}

bool BurnDrive::grab(const QString &address, QString *error)
{
    // One object holds at most one drive, so an earlier one is given back even if the new grab
    // then fails.
    release();
    if (!startLibraries())
        return false;
    QByteArray adr = address.toLocal8Bit();
    // The last argument asks the drive to load its tray.
    if (burn_drive_scan_and_grab(&m_info, adr.data(), 1) != 1 || !m_info) {
        if (error)
            *error = BurnLibrary::takeMessage();
        m_info = nullptr;
        return false;
    }
    // m_info is kept for as long as the drive is held, and release() frees it after giving the
    // drive back.
    m_drive = m_info[0].drive;
    return true;
}

void BurnDrive::release()
{
    if (!m_drive)
        return;
    // A job still running is cancelled before the drive goes.
    if (burn_drive_get_status(m_drive, nullptr) != BURN_DRIVE_IDLE) {
        // Cancelling is only a request. The wait of up to about 30 seconds gives the write thread
        // time to stop before finishJob frees the objects it reads from.
        burn_drive_cancel(m_drive);
        for (int i = 0; i < 600 && burn_drive_get_status(m_drive, nullptr) != BURN_DRIVE_IDLE; ++i)
            QThread::msleep(50);
    }
    finishJob();
    // The 0 leaves the disc in the drive instead of ejecting it.
    burn_drive_release(m_drive, 0);
    burn_drive_info_free(m_info);
    m_drive = nullptr;
    m_info = nullptr;
}

BurnDrive::Media BurnDrive::media() const
{
    if (!m_drive)
        return Media::None;
    switch (burn_disc_get_status(m_drive)) {
    case BURN_DISC_BLANK: return Media::Blank;
    case BURN_DISC_APPENDABLE: return Media::Appendable;
    case BURN_DISC_FULL: return Media::Full;
    // EMPTY means that no disc is in the drive; an unwritten disc is BLANK.
    case BURN_DISC_EMPTY: return Media::None;
    default: return Media::Unusable;
    }
}

qint64 BurnDrive::availableBytes() const
{
    if (!m_drive)
        return -1;
    burn_write_opts *o = burn_write_opts_new(m_drive);
    const off_t room = burn_disc_available_space(m_drive, o);
    burn_write_opts_free(o);
    return room;
}

bool BurnDrive::erasable() const
{
    return m_drive && burn_disc_erasable(m_drive) == 1;
}

bool BurnDrive::startDataWrite(burn::burn_source *source, QString *error)
{
    // The previous job's objects are freed before m_source is overwritten, or their pointers would
    // be lost. From the next line on the source belongs to this object, and the caller must not
    // free it.
    finishJob();
    m_source = source;
    if (!m_drive || !source)
        return false;
    // The fifo reads ahead on a thread of its own, in 4098 chunks of 2048 bytes, to bridge pauses
    // in the source.
    m_fifo = burn_fifo_source_new(source, 2048, kFifoBytes / 2048, 0);
    m_disc = burn_disc_create();
    m_session = burn_session_create();
    m_track = burn_track_create();
    burn_disc_add_session(m_disc, m_session, BURN_POS_END);
    // No offset and no tail are added; the 1 fills the last sector with zeros when the source ends
    // inside it.
    burn_track_define_data(m_track, 0, 0, 1, BURN_MODE1);
    if (!m_fifo || burn_track_set_source(m_track, m_fifo) != BURN_SOURCE_OK) {
        if (error)
            *error = BurnLibrary::takeMessage();
        finishJob();
        return false;
    }
    burn_session_add_track(m_session, m_track, BURN_POS_END);

    burn_write_opts *o = burn_write_opts_new(m_drive);
    burn_write_opts_set_perform_opc(o, 0);
    burn_write_opts_set_multi(o, 0);           // the disc is closed
    burn_write_opts_set_underrun_proof(o, 1);
    burn_write_opts_set_simulate(o, 0);
    burn_drive_set_speed(m_drive, 0, 0);       // highest
    char reasons[BURN_REASONS_LEN] = {};
    // libburn picks a write type that suits both the medium and the disc layout; when none fits,
    // it puts the causes into reasons.
    if (burn_write_opts_auto_write_type(o, m_disc, reasons, 0) == BURN_WRITE_NONE) {
        if (error)
            *error = QString::fromLocal8Bit(reasons).trimmed();
        burn_write_opts_free(o);
        finishJob();
        return false;
    }
    // This returns at once and the write goes on in a library thread, which holds its own
    // reference to the options. True therefore means only that the write was started.
    burn_disc_write(o, m_disc);
    burn_write_opts_free(o);
    return true;
}

bool BurnDrive::startErase(QString *error)
{
    if (!m_drive)
        return false;
    if (!erasable()) {
        if (error)
            *error = BurnLibrary::takeMessage();
        return false;
    }
    burn_drive_set_speed(m_drive, 0, 0);
    // The 1 selects the fast erase, which does not overwrite the whole disc. It also runs on in
    // the background.
    burn_disc_erase(m_drive, 1);
    return true;
}

BurnDrive::Progress BurnDrive::progress() const
{
    Progress p;
    if (!m_drive)
        return p;
    burn_progress bp{};
    const burn_drive_status s = burn_drive_get_status(m_drive, &bp);
    p.busy = s != BURN_DRIVE_IDLE;
    p.erasing = s == BURN_DRIVE_ERASING;
    p.finalizing = s == BURN_DRIVE_CLOSING_TRACK || s == BURN_DRIVE_CLOSING_SESSION
        || s == BURN_DRIVE_WRITING_LEADOUT;
    p.sector = bp.sector;
    p.sectors = bp.sectors;
    return p;
}

bool BurnDrive::wroteWell() const
{
    return m_drive && burn_drive_wrote_well(m_drive) == 1;
}

void BurnDrive::finishJob()
{
    // libburn counts references: the track holds one on the fifo and the fifo one on the source,
    // so the calls here give up only this object's own.
    if (m_track)
        burn_track_free(m_track);
    if (m_session)
        burn_session_free(m_session);
    if (m_disc)
        burn_disc_free(m_disc);
    if (m_fifo)
        burn_source_free(m_fifo);
    if (m_source)
        burn_source_free(m_source);
    // Clearing the pointers makes a repeated call do nothing, which startDataWrite and release
    // rely on.
    m_track = nullptr;
    m_session = nullptr;
    m_disc = nullptr;
    m_fifo = nullptr;
    m_source = nullptr;
}
