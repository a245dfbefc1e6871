/*
 * Runs one burn or erase job at a time as a small state machine driven by process signals and a
 * poll timer. A video CD is first built by one outside program and then written by another or kept
 * as an image pair; a data disc is planned, turned into an image stream and handed to the drive.
 * m_job says which step is running, and the process handlers and poll() choose their branch by it.
 * Every job that has become busy goes through reset() and then emits jobEnded, so a listener finds
 * the unit idle again.
 */
#include "BurnUnit.h"

#include "DataDiscImage.h"
#include "VideoCdTools.h"
#include "util/UserDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int kPollMs = 500;
constexpr double kMiB = 1048576.0;

// Gives two decimals in the system's number format: 1572864 bytes become 1.50 or 1,50.
QString megabytes(qint64 bytes)
{
    return FormatMegabytes(bytes / kMiB);
}

} // namespace

BurnUnit::BurnUnit(const BurnCommand &command, UserDialogs &dialogs, QObject *parent)
    : QObject(parent), m_command(command), m_texts(command.languageWord), m_dialogs(dialogs)
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &BurnUnit::poll);
    // Both output channels land in one buffer, so the progress and ERROR lines are found whichever
    // channel the program prints them on.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_process, &QProcess::readyRead, this, [this] {
        const QString chunk = QString::fromLocal8Bit(m_process.readAll());
        m_processOutput += chunk;
        // The log keeps whole lines; cdrdao rewrites its progress line in place.
        for (const QString &line : chunk.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
            if (!line.startsWith(QLatin1String("Wrote ")))
                log(line.trimmed());
    });
    // The same process object runs both tools one after the other, so only m_job tells whose end
    // this is.
    connect(&m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        if (m_job == Job::BuildVcd)
            vcdBuilt(code, status);
        else if (m_job == Job::WriteVcd)
            cdrdaoEnded(code, status);
    });
    // A program that cannot be started never emits finished, so its failure is passed on here as
    // exit code -1 with CrashExit. A crash does emit finished as well; handling it here too would
    // end the job twice.
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        if (m_job == Job::BuildVcd)
            vcdBuilt(-1, QProcess::CrashExit);
        else if (m_job == Job::WriteVcd)
            cdrdaoEnded(-1, QProcess::CrashExit);
    });
}

// The timer stops first so that no poll reads the drive while it is being given up. A running tool
// is killed and gets at most five seconds to disappear.
BurnUnit::~BurnUnit()
{
    m_timer.stop();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_drive.release();
}

// The file is opened and closed for each line, so what was logged is on disk even if a later step
// hangs. If it cannot be opened, the line still reaches m_log and the signal.
void BurnUnit::log(const QString &line)
{
    if (line.isEmpty())
        return;
    m_log << line;
    emit logged(line);
    if (m_logFile.isEmpty())
        return;
    QFile f(m_logFile);
    if (f.open(QIODevice::Append))
        f.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + line + u'\n').toUtf8());
}

// Repeating the current text does nothing. poll() relies on this: it sets "Finalizing Disc" at
// every tick, yet the log gets it once.
void BurnUnit::setStatus(const QString &text)
{
    if (text == m_status && !text.isEmpty())
        return;
    m_status = text;
    log(text);
    emit statusChanged(text);
}

void BurnUnit::setBusy(bool busy)
{
    m_busy = busy;
    emit stateChanged();
}

// The image entry goes behind the recorders, so index 0 is a real recorder whenever there is one.
// If the library cannot start, the list stays empty and even the image entry is missing.
void BurnUnit::scanDrives()
{
    m_available = BurnLibrary::available();
    m_drives = m_available && driveScanner ? driveScanner() : QList<BurnDriveEntry>();
    const bool anyRecorder = !m_drives.isEmpty();
    if (m_available) {
        BurnDriveEntry image;
        image.name = m_texts(BurnText::ImageFile);
        image.canWrite = true;
        image.imageFile = true;
        m_drives << image;
    }
    // Without a recorder the image entry sits at index 0 but is not preselected; the user has to
    // choose it.
    m_current = anyRecorder ? 0 : -1;
    emit stateChanged();
    if (!anyRecorder)
        m_dialogs.message(m_texts(BurnText::NoRecorder), m_texts(BurnText::Title), UserDialogs::Icon::Warning);
}

// An index outside the list becomes -1, which turns both burning and erasing off.
void BurnUnit::selectDrive(int index)
{
    m_current = index >= 0 && index < m_drives.size() ? index : -1;
    emit stateChanged();
}

// m_current is either -1 or an index into m_drives, so the test for -1 has to come before at().
bool BurnUnit::burnEnabled() const
{
    return m_available && !m_busy && m_current >= 0 && m_drives.at(m_current).canWrite;
}

bool BurnUnit::eraseEnabled() const
{
    return burnEnabled() && !m_drives.at(m_current).imageFile;
}

QString BurnUnit::cueFile() const
{
    return m_command.sourceFolder + VideoCdTools::kCueName;
}

QString BurnUnit::binFile() const
{
    return m_command.sourceFolder + VideoCdTools::kBinName;
}

// jobDone() calls this after data discs too, hence the early return. A file that does not exist is
// no error here.
void BurnUnit::removeVcdFiles()
{
    if (!m_command.videoCd)
        return;
    QFile::remove(cueFile());
    QFile::remove(binFile());
}

// An empty result means that the user cancelled. For a video CD the suggestion keeps all but the
// last suffix: "trip.1.mpg" gives "trip.1.cue".
QString BurnUnit::askImageFile()
{
    if (m_command.videoCd) {
        const QFileInfo source(m_command.source);
        return m_dialogs.saveFile(m_texts(BurnText::ImageFileDialog),
                                  source.absoluteDir().filePath(source.completeBaseName() + QStringLiteral(".cue")),
                                  QStringLiteral("Cue sheet (*.cue)"));
    }
    // cleanPath drops a trailing slash, without which absolutePath would return the source folder
    // itself. So "/tmp/show/" suggests "/tmp/Slideshow.iso", beside the folder and not inside it.
    const QString beside = QFileInfo(QDir::cleanPath(m_command.sourceFolder)).absolutePath();
    return m_dialogs.saveFile(m_texts(BurnText::ImageFileDialog), beside + QStringLiteral("/Slideshow.iso"),
                              QStringLiteral("ISO image (*.iso)"));
}

// The target is cleared first because later steps take a non-empty one to mean that an image was
// chosen. Cancelling the file dialog ends here with nothing started, so no jobEnded follows.
void BurnUnit::burn()
{
    if (!burnEnabled())
        return;
    m_imageTarget.clear();
    if (m_drives.at(m_current).imageFile) {
        m_imageTarget = askImageFile();
        if (m_imageTarget.isEmpty())
            return;
    }
    if (m_command.videoCd)
        burnVideoCd();
    else
        burnDataDisc();
}

// ---- video CD ----

void BurnUnit::burnVideoCd()
{
    setBusy(true);
    emit progressChanged(0, 100);
    // Leftovers of an earlier run must go, since vcdBuilt() takes the presence of the bin file as
    // part of its proof of success.
    removeVcdFiles();
    // Set before the start, because the handlers ignore a process event while m_job is None.
    m_job = Job::BuildVcd;
    m_processOutput.clear();
    const QStringList args = VideoCdTools::vcdimagerArguments(m_command.source, m_command.superVideoCd);
    log(VideoCdTools::commandLine(vcdimagerProgram, args));
    m_process.setWorkingDirectory(m_command.sourceFolder);
    m_process.start(vcdimagerProgram, args);
}

// Success needs a normal exit, code 0 and an existing bin file; a clean exit without the file
// counts as a failure. Both the finished handler and the failed-start handler come here.
void BurnUnit::vcdBuilt(int exitCode, QProcess::ExitStatus status)
{
    m_job = Job::None;
    if (status != QProcess::NormalExit || exitCode != 0 || !QFileInfo(binFile()).isFile()) {
        m_dialogs.message(m_texts(BurnText::VcdCreateError), QStringLiteral("Brennmodul"), UserDialogs::Icon::Error);
        removeVcdFiles();
        reset();
        emit jobEnded(false);
        return;
    }
    emit progressChanged(100, 100);
    writeVideoCd();
}

void BurnUnit::writeVideoCd()
{
    // Common way out before anything is written. An empty text means the user declined, so no
    // message is shown.
    auto stop = [this](const QString &text) {
        if (!text.isEmpty())
            m_dialogs.message(text, m_texts(BurnText::Title), UserDialogs::Icon::Error);
        removeVcdFiles();
        reset();
        emit jobEnded(false);
    };
    if (VideoCdTools::cueTrackFile(cueFile()).isEmpty())
        return stop(m_texts(BurnText::CueSheetError));
    if (!m_dialogs.askYesNo(m_texts(BurnText::StartBurning), m_texts(BurnText::StartWriting)))
        return stop({});
    const qint64 totalKb = QFileInfo(binFile()).size() / 1024;
    if (!m_imageTarget.isEmpty()) {
        setStatus(m_texts(BurnText::WritingCueSheet));
        QString error;
        // The pair has to be taken from the source folder before jobDone() runs, because that
        // deletes both files there. This branch starts no process and ends the job at once.
        const bool ok = VideoCdTools::keepImagePair(cueFile(), m_imageTarget, &error);
        emit progressChanged(ok ? totalKb : 0, totalKb);
        return jobDone(ok, error);
    }
    const BurnDriveEntry drive = m_drives.at(m_current);
    QString error;
    // The drive is grabbed only to see whether a blank medium is inserted. A drive that cannot be
    // had and a medium that is not blank lead to the same message.
    const bool writable = m_drive.grab(drive.address, &error) && m_drive.writable();
    // cdrdao opens the drive itself.
    m_drive.release();
    if (!writable)
        return stop(m_texts(BurnText::InsertMedia));
    const QStringList args = VideoCdTools::cdrdaoArguments(drive.address, cueFile());
    log(VideoCdTools::commandLine(cdrdaoProgram, args)
        + (m_command.useTao ? QStringLiteral("   (USETAO: cdrdao writes cue sheets disc at once)") : QString()));
    m_job = Job::WriteVcd;
    m_processOutput.clear();
    m_totalBlocks = totalKb;
    m_process.setWorkingDirectory(m_command.sourceFolder);
    m_process.start(cdrdaoProgram, args);
    setStatus(m_texts(BurnText::WritingCueSheet));
    m_timer.start();
}

// The exit code alone decides success; the output only supplies the text for the message.
void BurnUnit::cdrdaoEnded(int exitCode, QProcess::ExitStatus status)
{
    m_job = Job::None;
    m_timer.stop();
    const bool ok = status == QProcess::NormalExit && exitCode == 0;
    QString error;
    if (!ok) {
        const QStringList lines = m_processOutput.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        // Searches backwards, so the last line containing ERROR is shown. If there is none, as
        // when the program never started, the process's own error text is used.
        for (auto it = lines.crbegin(); it != lines.crend() && error.isEmpty(); ++it)
            if (it->contains(QLatin1String("ERROR")))
                error = it->trimmed();
        if (error.isEmpty())
            error = m_process.errorString();
    }
    jobDone(ok, error);
}

// ---- data disc ----

void BurnUnit::burnDataDisc()
{
    const DataDiscPlan plan = DataDiscPlan::make(m_command.sourceFolder);
    emit filesListed(plan.listed);
    // listed holds what passes the name test, while files also leaves out recycle bins, overlong
    // names and unreadable files. So listed can be filled and files still be empty, which is
    // checked again after the image is built.
    if (plan.listed.isEmpty()) {
        m_dialogs.message(m_texts(BurnText::NoData), m_texts(BurnText::Title), UserDialogs::Icon::Warning);
        reset();
        emit jobEnded(false);
        return;
    }
    setBusy(true);
    for (const QString &line : plan.statusLines)
        setStatus(line);
    m_image = std::make_unique<DataDiscImage>();
    QString error;
    // Common way out for errors once the unit is busy: it drops the image, lets go of the drive
    // and only then reports the end.
    auto fail = [this](const QString &text) {
        m_dialogs.message(text, m_texts(BurnText::Title), UserDialogs::Icon::Error);
        m_image.reset();
        m_drive.release();
        reset();
        emit jobEnded(false);
    };
    if (!m_image->build(plan, QStringLiteral("Slideshow"), &error))
        return fail(m_texts(BurnText::WriteError) + error + QStringLiteral(")!"));
    m_totalBlocks = m_image->blocks();
    emit progressChanged(0, m_totalBlocks);
    // Both are tested because an image with folders alone still has blocks.
    if (plan.files.isEmpty() || m_totalBlocks <= 0) {
        setStatus(QStringLiteral(">>> Keine Dateien zum Brennen gefunden! Breche ab ..."));
        m_image.reset();
        reset();
        emit jobEnded(false);
        return;
    }
    const BurnDriveEntry drive = m_drives.at(m_current);
    QString address = drive.address;
    QString driveName = drive.name;
    if (drive.imageFile) {
        // The user agreed to replace the file; an old image would otherwise
        // count as a written disc.
        QFile existing(m_imageTarget);
        if (existing.exists() && QFileInfo(m_imageTarget).isFile())
            existing.resize(0);
        address = QStringLiteral("stdio:") + m_imageTarget;
        driveName = m_imageTarget;
    }
    setStatus(QStringLiteral(">>> Starte den Brennvorgang ") + driveName);
    if (!m_drive.grab(address, &error) || !m_drive.writable())
        return fail(m_texts(BurnText::InsertMedia));
    // roomLimit can only lower the room or supply it when it is unknown: 700 with a limit of 100
    // gives 100, and so does -1. With both at -1 the size check is skipped.
    qint64 room = m_drive.availableBytes();
    if (roomLimit >= 0 && (room < 0 || roomLimit < room))
        room = roomLimit;
    if (room >= 0 && room < m_image->bytes())
        return fail(m_texts(BurnText::NotEnoughSpace));
    // 5120 blocks of 2048 bytes are shown as 10.00 MB.
    const QString question = m_texts(BurnText::StartBurning) + m_texts(BurnText::NeededSpace)
        + FormatMegabytes(m_totalBlocks * 2048 / kMiB) + QStringLiteral(" MB");
    if (!m_dialogs.askYesNo(question, m_texts(BurnText::StartWriting))) {
        m_image.reset();
        m_drive.release();
        reset();
        emit jobEnded(false);
        return;
    }
    // The stream now belongs to the drive, while m_image itself is kept until poll() sees the end
    // of the write.
    if (!m_drive.startDataWrite(m_image->takeSource(), &error))
        return fail(m_texts(BurnText::WriteError) + error + QStringLiteral(")!"));
    m_job = Job::WriteData;
    m_timer.start();
}

// ---- erase ----

void BurnUnit::erase()
{
    if (!eraseEnabled())
        return;
    setBusy(true);
    setStatus(m_texts(BurnText::Erasing));
    QString error;
    // The erase is tried only after a successful grab, and release() follows in either case of
    // failure.
    if (!m_drive.grab(m_drives.at(m_current).address, &error) || !m_drive.startErase(&error)) {
        m_drive.release();
        m_dialogs.message(m_texts(BurnText::EraseError), m_texts(BurnText::Title), UserDialogs::Icon::Error);
        reset();
        emit jobEnded(false);
        return;
    }
    m_job = Job::Erase;
    emit progressChanged(0, 100);
    m_timer.start();
}

// ---- progress and the end of a job ----

void BurnUnit::poll()
{
    // The outside program holds the drive during this job, so progress comes from its output and
    // m_drive is not asked. The end is reported by cdrdaoEnded(), not here.
    if (m_job == Job::WriteVcd) {
        if (const auto p = VideoCdTools::cdrdaoProgress(m_processOutput))
            emit progressChanged(p->first * 1024, std::max<qint64>(p->second * 1024, 1));
        return;
    }
    const BurnDrive::Progress p = m_drive.progress();
    if (m_job == Job::Erase) {
        if (p.busy) {
            // Scaled to percent: 512 of 2048 sectors give 25, and an unknown total gives 0.
            emit progressChanged(p.sectors > 0 ? p.sector * 100 / p.sectors : 0, 100);
            return;
        }
        // Timer and job are cleared before the message, since a dialog may run its own event loop
        // and another tick would end the job a second time.
        m_timer.stop();
        m_job = Job::None;
        const bool ok = m_drive.wroteWell();
        m_drive.release();
        m_dialogs.message(m_texts(ok ? BurnText::Erased : BurnText::EraseError), m_texts(BurnText::Title),
                          ok ? UserDialogs::Icon::Information : UserDialogs::Icon::Error);
        reset();
        emit jobEnded(ok);
        return;
    }
    if (m_job != Job::WriteData)
        return;
    if (p.busy) {
        if (p.finalizing) {
            setStatus(QStringLiteral("Finalizing Disc"));
        } else {
            // Bypasses setStatus() so that the counter does not add a log line every half second.
            m_status = megabytes(p.sector * 2048) + u'/' + megabytes(m_totalBlocks * 2048) + QStringLiteral(" MB");
            emit statusChanged(m_status);
        }
        // Capped so that the value never passes the maximum, even if the drive counts more sectors
        // than the image has.
        emit progressChanged(std::min(p.sector, m_totalBlocks), m_totalBlocks);
        return;
    }
    m_timer.stop();
    // The result and the library's message are read before the drive is released.
    const bool ok = m_drive.wroteWell();
    const QString error = ok ? QString() : BurnLibrary::takeMessage();
    if (ok)
        emit progressChanged(m_totalBlocks, m_totalBlocks);
    m_drive.release();
    m_image.reset();
    jobDone(ok, error);
}

// Shared end of data writes, cdrdao runs and kept image pairs. Callers release drive and image
// beforehand, as this does not touch them.
void BurnUnit::jobDone(bool ok, const QString &error)
{
    m_job = Job::None;
    m_timer.stop();
    if (ok)
        m_dialogs.message(m_texts(BurnText::WriteFinished), m_texts(BurnText::Title));
    else
        m_dialogs.message(m_texts(BurnText::WriteError) + error + QStringLiteral(")!"), m_texts(BurnText::Title),
                          UserDialogs::Icon::Error);
    removeVcdFiles();
    reset();
    emit jobEnded(ok);
}

// The maximum of 1 keeps the progress range from being empty. setBusy() comes last so that its
// stateChanged finds the job and the status already cleared.
void BurnUnit::reset()
{
    m_timer.stop();
    m_job = Job::None;
    m_status.clear();
    emit progressChanged(0, 1);
    emit statusChanged(QString());
    setBusy(false);
}
