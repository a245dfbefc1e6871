/*
 * Lists the scanners SANE reports and scans one page into a JPEG file. Both entry points hold a
 * Session for the length of the call, so no SANE handle or device list outlives it. A scan opens
 * the device, sets mode and resolution, collects one frame or three colour passes in memory, turns
 * them into a QImage and only then writes the encoded file. The OpenDevice must be created after
 * the Session, because destruction runs backwards and the device has to be closed before
 * sane_exit. Failures travel back as text in the result, and early returns rely on the destructors
 * to end the scan.
 */
#include "SaneScanner.h"

#include "JpegIO.h"

#include <QImage>
#include <QSaveFile>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <mutex>
#include <cmath>
#include <cstring>
#include <pthread.h>
#include <strings.h>

namespace SaneScanner {

namespace {

// A picture of more than this many bytes is refused rather than read into
// memory: far more than a page at 1200 dpi in colour.
constexpr qint64 kMaxPictureBytes = qint64(1) << 30;
constexpr int kJpegQuality = 90;

QString messageOf(SANE_Status status)
{
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// SANE backends read in a thread of their own that ends with pthread_exit,
// and cancel it asynchronously when a scan is closed. The first
// pthread_exit of a process makes glibc load its unwinder with dlopen; a
// cancel that lands inside that dlopen leaves the loader locked for good,
// and the next sane_exit waits for ever in dlclose. One thread that exits
// this way before any backend runs gets the unwinder loaded once, at a
// moment when nothing can cancel it.
void *exitAtOnce(void *)
{
    pthread_exit(nullptr);
}

// Runs before every sane_init. Callers arriving together wait in call_once until the helper thread
// has been joined, so none of them reaches a backend early. If the thread cannot be created the
// step is skipped and not tried again.
void loadUnwinderOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, exitAtOnce, nullptr) == 0)
            pthread_join(thread, nullptr);
    });
}

// sane_init ... sane_exit around one call.
class Session
{
public:
    Session()
    {
        loadUnwinderOnce();
        SANE_Int version = 0;
        m_status = sane_init(&version, nullptr);
    }
    ~Session()
    {
        // sane_exit may only answer a sane_init that succeeded.
        if (m_status == SANE_STATUS_GOOD)
            sane_exit();
    }
    // A copy would call sane_exit a second time for one sane_init.
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    SANE_Status status() const { return m_status; }

private:
    SANE_Status m_status;
};

// Owns an open device handle. The handle is usable only while status() is SANE_STATUS_GOOD, so
// callers test that first.
class OpenDevice
{
public:
    explicit OpenDevice(const QByteArray &name) { m_status = sane_open(name.constData(), &m_handle); }
    ~OpenDevice()
    {
        if (m_status == SANE_STATUS_GOOD && m_handle) {
            // Ends a scan that an early return or a cancel by the user left running. SANE also
            // wants this call after the last frame of a finished scan.
            sane_cancel(m_handle);
            sane_close(m_handle);
        }
    }
    OpenDevice(const OpenDevice &) = delete;
    OpenDevice &operator=(const OpenDevice &) = delete;
    SANE_Status status() const { return m_status; }
    SANE_Handle handle() const { return m_handle; }

private:
    SANE_Handle m_handle = nullptr;
    SANE_Status m_status;
};

// Finds a settable option by its well-known name; -1 when the device has
// none. Looked up anew each time: setting one option may rebuild the list.
SANE_Int findOption(SANE_Handle h, const char *name, const SANE_Option_Descriptor **found)
{
    // Option 0 holds the number of options, itself included, so the real ones run from 1 to count
    // - 1.
    SANE_Int count = 0;
    if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return -1;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, i);
        if (d && d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap)
            && SANE_OPTION_IS_SETTABLE(d->cap)) {
            *found = d;
            return i;
        }
    }
    return -1;
}

// Switches the device to colour when its mode list has such an entry; otherwise the mode stays as
// it is. The comparison ignores case, but the backend gets its own spelling back.
void chooseColourMode(SANE_Handle h)
{
    const SANE_Option_Descriptor *d = nullptr;
    const SANE_Int i = findOption(h, SANE_NAME_SCAN_MODE, &d);
    if (i < 0 || d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST || d->size <= 0)
        return;
    for (const SANE_String_Const *s = d->constraint.string_list; s && *s; ++s) {
        if (strcasecmp(*s, SANE_VALUE_SCAN_MODE_COLOR) != 0)
            continue;
        // SANE takes a buffer of the option's full size. It starts zero-filled and at most size -
        // 1 characters are copied, so the text stays terminated.
        std::vector<char> value(size_t(d->size), '\0');
        std::strncpy(value.data(), *s, value.size() - 1);
        sane_control_option(h, i, SANE_ACTION_SET_VALUE, value.data(), nullptr);
        return;
    }
}

// Sets the resolution the device allows that is near dpi. Devices without a numeric resolution
// option keep their setting.
void chooseResolution(SANE_Handle h, int dpi)
{
    const SANE_Option_Descriptor *d = nullptr;
    const SANE_Int i = findOption(h, SANE_NAME_SCAN_RESOLUTION, &d);
    if (i < 0 || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED))
        return;
    const bool fixed = d->type == SANE_TYPE_FIXED;
    // SANE_TYPE_FIXED words are 16.16 fixed point, so limits, step and list entries must be
    // converted before they are compared with dpi, and the choice converted back.
    auto toDouble = [fixed](SANE_Word w) { return fixed ? SANE_UNFIX(w) : double(w); };
    auto toWord = [fixed](double v) { return fixed ? SANE_FIX(v) : SANE_Word(std::lround(v)); };
    double chosen = dpi;
    if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
        const SANE_Range *r = d->constraint.range;
        chosen = std::clamp(chosen, toDouble(r->min), toDouble(r->max));
        if (r->quant > 0) {
            const double q = toDouble(r->quant);
            // Allowed values are counted in steps from the minimum, not from zero. With minimum
            // 75, step 50 and a wish of 310, 235 / 50 = 4.7 rounds to 5 steps, giving 325.
            chosen = toDouble(r->min) + std::round((chosen - toDouble(r->min)) / q) * q;
        }
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
        const SANE_Word *list = d->constraint.word_list;   // list[0] is the count
        // Negative means nothing chosen yet. For 200 in a list of 75, 150, 300 the result is 150;
        // on a tie the earlier entry stays, since only a smaller distance replaces it.
        double best = -1;
        for (SANE_Word k = 1; k <= list[0]; ++k)
            if (best < 0 || std::abs(toDouble(list[k]) - dpi) < std::abs(best - dpi))
                best = toDouble(list[k]);
        if (best < 0)
            return;
        chosen = best;
    }
    SANE_Word value = toWord(chosen);
    sane_control_option(h, i, SANE_ACTION_SET_VALUE, &value, nullptr);
}

// One pass as the device delivered it: the parameters valid for this pass and its raw rows, each
// bytes_per_line long.
struct Frame {
    SANE_Parameters parameters{};
    QByteArray data;
    int lines() const
    {
        if (parameters.bytes_per_line <= 0)
            return 0;
        // A device that does not know the height in advance reports no positive line count. The
        // height then follows from the data, and an incomplete last row is dropped: 1050 bytes at
        // 100 per line make 10 lines.
        return parameters.lines > 0 ? parameters.lines : int(data.size() / parameters.bytes_per_line);
    }
};

// One sample 0 ... 255 of a frame: `channels` samples per pixel.
int sampleAt(const Frame &f, int line, int x, int channel, int channels)
{
    const auto *row = reinterpret_cast<const uchar *>(f.data.constData())
                      + qint64(line) * f.parameters.bytes_per_line;
    switch (f.parameters.depth) {
    case 1:   // line art: a set bit is black
        // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
        return (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
    case 16: {
        quint16 v;
        // Samples are in the machine's byte order. memcpy is used because a row need not start at
        // an even address; the high byte is kept, so 0xABCD becomes 0xAB.
        std::memcpy(&v, row + (qint64(x) * channels + channel) * 2, 2);
        return v >> 8;
    }
    default:
        return row[qint64(x) * channels + channel];
    }
}

// Must hold before sampleAt is used on a frame, as that function checks no bounds. Line art is
// accepted with one channel only, because sampleAt ignores the channel at depth 1.
bool frameFits(const Frame &f, int width, int lines, int channels)
{
    const SANE_Parameters &p = f.parameters;
    if (p.depth != 1 && p.depth != 8 && p.depth != 16)
        return false;
    if (p.depth == 1 && channels != 1)
        return false;
    // Rows may be longer than this, as devices can pad them. A width of 10 needs 2 bytes as line
    // art, 30 as 8-bit RGB and 60 as 16-bit RGB.
    const qint64 needed = p.depth == 1 ? (qint64(width) + 7) / 8 : qint64(width) * channels * (p.depth / 8);
    return p.pixels_per_line == width && p.bytes_per_line >= needed
           && f.data.size() >= qint64(lines) * p.bytes_per_line;
}

// The frames of one scan as a picture; null when SANE handed over a form
// this program does not read.
QImage pictureOf(const std::vector<Frame> &frames)
{
    if (frames.empty())
        return {};
    const int width = frames.front().parameters.pixels_per_line;
    int lines = frames.front().lines();
    // Passes may differ in height, so the picture ends with the shortest one.
    for (const Frame &f : frames)
        lines = std::min(lines, f.lines());
    if (width <= 0 || lines <= 0)
        return {};
    QImage image(width, lines, QImage::Format_RGB32);
    if (image.isNull())
        return {};

    const SANE_Frame first = frames.front().parameters.format;
    if (frames.size() == 1 && (first == SANE_FRAME_GRAY || first == SANE_FRAME_RGB)) {
        const Frame &f = frames.front();
        const int channels = first == SANE_FRAME_RGB ? 3 : 1;
        if (!frameFits(f, width, lines, channels))
            return {};
        for (int y = 0; y < lines; ++y) {
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (channels == 1) {
                    const int g = sampleAt(f, y, x, 0, 1);
                    out[x] = qRgb(g, g, g);
                } else {
                    out[x] = qRgb(sampleAt(f, y, x, 0, 3), sampleAt(f, y, x, 1, 3), sampleAt(f, y, x, 2, 3));
                }
            }
        }
        return image;
    }

    // Three passes, one colour each.
    const Frame *red = nullptr, *green = nullptr, *blue = nullptr;
    // The passes may come in any order. Since at most three are collected, a repeated colour
    // leaves another one unset, and the test after the loop refuses the scan.
    for (const Frame &f : frames) {
        if (!frameFits(f, width, lines, 1))
            return {};
        switch (f.parameters.format) {
        case SANE_FRAME_RED: red = &f; break;
        case SANE_FRAME_GREEN: green = &f; break;
        case SANE_FRAME_BLUE: blue = &f; break;
        default: return {};
        }
    }
    if (!red || !green || !blue)
        return {};
    for (int y = 0; y < lines; ++y) {
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(sampleAt(*red, y, x, 0, 1), sampleAt(*green, y, x, 0, 1), sampleAt(*blue, y, x, 0, 1));
    }
    return image;
}

ScanResult failed(const QString &message)
{
    return {ScanResult::Status::Failed, message};
}

} // namespace

// Without vendor and model the bare device name is shown; with only a model "S1" and the name
// "test:0" it reads "S1 (test:0)".
QString Device::label() const
{
    const QString product = (vendor + u' ' + model).trimmed();
    return product.isEmpty() ? name : product + QStringLiteral(" (") + name + u')';
}

DeviceList ListDevices(bool network)
{
    DeviceList result;
    Session session;
    if (session.status() != SANE_STATUS_GOOD) {
        result.error = messageOf(session.status());
        return result;
    }
    const SANE_Device **list = nullptr;
    // The SANE argument means "local devices only", hence the reversed values.
    const SANE_Status status = sane_get_devices(&list, network ? SANE_FALSE : SANE_TRUE);
    if (status != SANE_STATUS_GOOD) {
        result.error = messageOf(status);
        return result;
    }
    // The list and its strings belong to SANE and end with the session, so they are copied into
    // QStrings here.
    for (const SANE_Device **d = list; d && *d; ++d) {
        const SANE_Device &dev = **d;
        result.devices.push_back({QString::fromLocal8Bit(dev.name), QString::fromLocal8Bit(dev.vendor),
                                  QString::fromLocal8Bit(dev.model), QString::fromLocal8Bit(dev.type)});
    }
    return result;
}

ScanResult ScanToJpeg(const QString &device, const QString &jpegPath, const ScanOptions &options,
                      const Progress &progress)
{
    Session session;
    if (session.status() != SANE_STATUS_GOOD)
        return failed(messageOf(session.status()));

    QByteArray name = device.toLocal8Bit();
    // No device named: the first local one is taken.
    if (name.isEmpty()) {
        const SANE_Device **list = nullptr;
        if (sane_get_devices(&list, SANE_TRUE) == SANE_STATUS_GOOD && list && list[0])
            name = list[0]->name;
        else
            return failed(messageOf(SANE_STATUS_INVAL));
    }
    OpenDevice open(name);
    if (open.status() != SANE_STATUS_GOOD)
        return failed(messageOf(open.status()));
    const SANE_Handle h = open.handle();
    // Mode comes before resolution because setting it may change which resolutions the device
    // offers; chooseResolution looks its option up afresh.
    if (options.colour)
        chooseColourMode(h);
    if (options.resolution > 0)
        chooseResolution(h, options.resolution);

    std::vector<Frame> frames;
    std::vector<SANE_Byte> buffer(64 * 1024);
    for (;;) {
        // Each pass needs its own sane_start, and the parameters are exact only after it.
        SANE_Status status = sane_start(h);
        if (status != SANE_STATUS_GOOD)
            return failed(messageOf(status));
        Frame frame;
        status = sane_get_parameters(h, &frame.parameters);
        if (status != SANE_STATUS_GOOD)
            return failed(messageOf(status));
        const SANE_Parameters &p = frame.parameters;
        const bool onePass = p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB;
        const int passes = onePass ? 1 : 3;
        // Zero stands for an unknown height. The size limit then takes effect only while the data
        // arrive, which is why it is tested again after each block.
        const qint64 expected = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : 0;
        if (expected > kMaxPictureBytes)
            return failed(messageOf(SANE_STATUS_NO_MEM));
        frame.data.reserve(qsizetype(expected));
        for (;;) {
            SANE_Int length = 0;
            status = sane_read(h, buffer.data(), SANE_Int(buffer.size()), &length);
            if (status == SANE_STATUS_EOF)
                break;
            if (status != SANE_STATUS_GOOD)
                return failed(messageOf(status));
            frame.data.append(reinterpret_cast<const char *>(buffer.data()), length);
            if (frame.data.size() > kMaxPictureBytes)
                return failed(messageOf(SANE_STATUS_NO_MEM));
            if (progress) {
                const int inFrame = expected > 0 ? int(std::min<qint64>(100, frame.data.size() * 100 / expected)) : 0;
                // Finished passes count 100 each: halfway through the second of three, (100 + 50)
                // / 3 gives 50.
                const int done = (int(frames.size()) * 100 + inFrame) / passes;
                // 100 is held back until the file is written. Answering false ends the scan, and
                // nothing has been written by then.
                if (!progress(std::min(done, 99)))
                    return {ScanResult::Status::Cancelled, {}};
            }
        }
        const bool last = p.last_frame;
        frames.push_back(std::move(frame));
        // The cap of three ends the loop even when a backend never marks a last frame.
        if (last || frames.size() >= 3)
            break;
    }

    const QImage picture = pictureOf(frames);
    if (picture.isNull())
        return failed(messageOf(SANE_STATUS_UNSUPPORTED));
    const QByteArray jpeg = JpegIO::encode(picture, kJpegQuality);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing picture intact.
    QSaveFile out(jpegPath);
    if (jpeg.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size() || !out.commit())
        return failed(out.errorString().isEmpty() ? messageOf(SANE_STATUS_IO_ERROR) : out.errorString());
    if (progress)
        progress(100);
    return {ScanResult::Status::Scanned, {}};
}

} // namespace SaneScanner
