/*
 * Runs the two scanner actions without freezing the main window. Both hand their SANE calls to
 * inBackground, which starts the job on a pool thread and turns a local event loop until the
 * result is there, so the callers read like blocking code. Since events keep arriving during that
 * wait, m_busy and the disabled actions keep a second command from starting inside the first. The
 * chosen device name is reread from the settings file when needed; no copy is kept in memory.
 */
#include "ScanCommands.h"

#include "SlideshowLifecycle.h"
#include "fMain.h"
#include "app/AppContext.h"
#include "util/IniFile.h"
#include "util/UserDialogs.h"

#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

namespace {

// In milliseconds; a job that ends sooner never flashes a progress window.
constexpr int kProgressDelayMs = 300;

// The chosen scanner is one more key of the program settings file.
const QString kSection = QStringLiteral("SETTINGS");
const QString kDeviceKey = QStringLiteral("ScanDevice");

} // namespace

ScanCommands::ScanCommands(TMainForm &form, AppContext &ctx) : QObject(&form), m_form(form), m_ctx(ctx)
{
    m_form.TreiberAuswaehlen1->setEnabled(true);
    m_form.EinlesenStarten1->setEnabled(true);
    connect(m_form.TreiberAuswaehlen1, &QAction::triggered, this, &ScanCommands::chooseDriver);
    connect(m_form.EinlesenStarten1, &QAction::triggered, this, &ScanCommands::scanPicture);
}

QString ScanCommands::scanFile() const
{
    return m_ctx.folders.settingsFolder + QStringLiteral("DScan.jpg");
}

QString ScanCommands::chosenDevice() const
{
    return IniFile(m_ctx.generatorIni()).ReadString(kSection, kDeviceKey);
}

void ScanCommands::setChosenDevice(const QString &name)
{
    IniFile ini;
    // The file holds other program settings too, so it is loaded before the one key is changed and
    // written back. A failed write goes to the error log only.
    ini.load(m_ctx.generatorIni());
    ini.WriteString(kSection, kDeviceKey, name);
    if (!ini.UpdateFile())
        m_ctx.errorLog.append(m_ctx.generatorIni() + QStringLiteral(" not written"));
}

template <typename Result>
Result ScanCommands::inBackground(const QString &label,
                                  const std::function<Result(const SaneScanner::Progress &)> &work)
{
    QProgressDialog dialog(label, m_ctx.Translate(6002), 0, 100, &m_form);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(kProgressDelayMs);
    // By default the dialog would reset and hide itself at 100 percent, even with the job still
    // running.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);
    // Set on this thread, read on the worker, hence atomic. Cancelling stops nothing by itself:
    // the job learns of it from the false its next progress report returns.
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    connect(&dialog, &QProgressDialog::canceled, &dialog, [cancelled] { *cancelled = true; });

    QProgressDialog *shown = &dialog;
    const SaneScanner::Progress progress = [shown, cancelled](int percent) {
        // Queued to the dialog's thread; dropped if the dialog is gone.
        QMetaObject::invokeMethod(shown, [shown, percent] { shown->setValue(percent); }, Qt::QueuedConnection);
        return !cancelled->load();
    };

    QEventLoop loop;
    QFutureWatcher<Result> watcher;
    // Connected before setFuture so that the end of a very short job is not missed. The signal
    // arrives through this thread's event queue, so a job ending between the check below and
    // exec() still quits the loop.
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([work, progress] { return work(progress); }));
    if (!watcher.isFinished())
        loop.exec();
    watcher.waitForFinished();
    return watcher.result();
}

void ScanCommands::setBusy(bool busy)
{
    // The flag stops direct calls, the disabled actions stop the menu. Both matter while the
    // progress window is not yet up to block the main window.
    m_busy = busy;
    m_form.TreiberAuswaehlen1->setEnabled(!busy);
    m_form.EinlesenStarten1->setEnabled(!busy);
}

void ScanCommands::showError(const QString &message)
{
    m_ctx.dialogs->message(QStringLiteral("Meldung:\n ") + message, QStringLiteral("Error"), UserDialogs::Icon::Error);
}

std::vector<SaneScanner::Device> ScanCommands::devicesOrMessage(bool network, bool sayNone)
{
    const SaneScanner::DeviceList list = inBackground<SaneScanner::DeviceList>(
        m_ctx.Translate(7173), [network](const SaneScanner::Progress &) { return SaneScanner::ListDevices(network); });
    if (!list.error.isEmpty())
        showError(list.error);
    else if (list.devices.empty() && sayNone)
        m_ctx.dialogs->message(m_ctx.Translate(7170), m_ctx.branding.productName, UserDialogs::Icon::Warning);
    return list.devices;
}

void ScanCommands::chooseDriver()
{
    if (m_busy)
        return;
    m_form.closeBalloon();
    // Attached scanners first; the network is searched only when the user
    // picks the last entry, since that asks other hosts.
    const QString searchNetwork = m_ctx.isGerman() ? QStringLiteral("Scanner im Netzwerk suchen ...")
                                                   : QStringLiteral("Search for network scanners ...");
    bool network = false;
    for (;;) {
        setBusy(true);
        // The first pass stays silent when nothing is attached, because the network entry can
        // still be offered; only an empty network search is reported.
        const std::vector<SaneScanner::Device> devices = devicesOrMessage(network, network);
        setBusy(false);
        if (network && devices.empty())
            return;
        const QString chosen = chosenDevice();
        QStringList labels;
        int current = 0;
        for (const SaneScanner::Device &d : devices) {
            if (d.name == chosen)
                current = int(labels.size());
            labels << d.label();
        }
        if (!network)
            labels << searchNetwork;
        const std::optional<int> index = m_ctx.dialogs->chooseItem(m_ctx.Translate(7171), labels, current,
                                                                   m_ctx.Translate(7013));
        if (!index || *index < 0)
            return;
        // List positions match device positions. With two attached scanners the search entry is
        // index 2, not below 2, so the loop runs again with network set; that second list has no
        // search entry, so it ends there.
        if (*index < int(devices.size())) {
            setChosenDevice(devices[size_t(*index)].name);
            return;
        }
        network = true;
    }
}

void ScanCommands::scanPicture()
{
    if (m_busy || !m_form.lifecycle().isOpen())
        return;
    m_form.closeBalloon();
    setBusy(true);
    QString device = chosenDevice();
    if (device.isEmpty()) {
        // No scanner chosen yet: the first one there is.
        const std::vector<SaneScanner::Device> devices = devicesOrMessage();
        if (devices.empty()) {
            setBusy(false);
            return;
        }
        device = devices.front().name;
    }

    const QString file = scanFile();
    const SaneScanner::ScanResult result = inBackground<SaneScanner::ScanResult>(
        m_ctx.Translate(7172),
        [device, file](const SaneScanner::Progress &progress) {
            return SaneScanner::ScanToJpeg(device, file, {}, progress);
        });
    setBusy(false);

    // A status that is neither Failed nor ok() passes both tests and ends without a message.
    if (result.status == SaneScanner::ScanResult::Status::Failed)
        showError(result.message);
    if (result.ok()) {
        SlideshowLifecycle &life = m_form.lifecycle();
        if (life.store().AddPicture(file) >= 0) {
            life.store().SavePictureList();
            m_ctx.modified = true;
            life.showInGrids();
        }
    }
    // The file is only a stopover, so it goes whatever the outcome.
    QFile::remove(file);
}
