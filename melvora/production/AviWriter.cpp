/*
 * Encodes a sequence of images into an AVI file through FFmpeg and manages the settings of the
 * encoders it uses. The calls follow a fixed order: set size and frame time, selectCompressor(),
 * initVideo(), addFrame() for each picture, then finish() or discard(). Between initVideo() and
 * the end, m_enc holds the open FFmpeg objects, and a null m_enc means that no video is being
 * written. Output goes to a temporary file whose name is worked out anew at each stage, so
 * fileName and tempFileName must not change in between. AviCodecs translates quality values and
 * lists, checks and stores encoder options, which initVideo() applies.
 */
#include "AviWriter.h"

#include "AvError.h"
#include "VideoSelection.h"
#include "util/IniFile.h"

#include <QFile>
#include <QPainter>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

// The pixel layout an encoder gets: the 4:2:0 or 4:2:2 layouts players
// expect from these compressors when the encoder has them, else the one
// nearest to the 24-bit frames.
AVPixelFormat pixelFormatFor(const AVCodec *codec)
{
    // No list means that the encoder does not declare its layouts; 4:2:0 is then the assumption.
    if (!codec->pix_fmts)
        return AV_PIX_FMT_YUV420P;
    // The outer loop runs over the preferences, so their order wins over the encoder's own: an
    // encoder listing 4:2:2 before 4:2:0 still gets 4:2:0.
    for (AVPixelFormat preferred : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV422P})
        for (const AVPixelFormat *f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
            if (*f == preferred)
                return *f;
    return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, AV_PIX_FMT_RGB24, 0, nullptr);
}

// Null has two causes that callers do not tell apart: the code is not mapped to an encoder, or the
// FFmpeg libraries in use lack that encoder.
const AVCodec *encoderOfCode(const QString &fourcc)
{
    const QString name = VideoSelection::aviEncoderOf(fourcc);
    return name.isEmpty() ? nullptr : avcodec_find_encoder_by_name(name.toLatin1().constData());
}

} // namespace

// Owns the FFmpeg objects of one output file. Every pointer starts null and the destructor copes
// with that, so initVideo() may give up at any stage and still release what it had made.
struct AviWriter::Encoder {
    AVFormatContext *oc = nullptr;
    AVCodecContext *enc = nullptr;
    AVStream *st = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *pkt = nullptr;
    SwsContext *sws = nullptr;
    bool raw = false;

    ~Encoder()
    {
        sws_freeContext(sws);
        av_packet_free(&pkt);
        av_frame_free(&frame);
        avcodec_free_context(&enc);
        // The file handle hangs on the format context and has to be closed before the context
        // goes. It is null when the file was never opened or when finish() has already closed it.
        if (oc) {
            if (oc->pb)
                avio_closep(&oc->pb);
            avformat_free_context(oc);
        }
    }

    // Sends one frame and writes every packet the encoder has ready, which may be none, as
    // encoders can hold frames back. A null frame starts draining: the loop then delivers the held
    // packets until the end is reported. Returns an empty string on success.
    QString write(AVFrame *f)
    {
        int r = avcodec_send_frame(enc, f);
        if (r < 0)
            return QStringLiteral("Encoding failed: ") + avError(r);
        for (;;) {
            r = avcodec_receive_packet(enc, pkt);
            // EAGAIN means that the encoder wants another frame first, EOF that it is fully
            // drained; neither is an error.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return {};
            if (r < 0)
                return QStringLiteral("Encoding failed: ") + avError(r);
            // The muxer may replace the stream's time base when it writes the header, so
            // timestamps counted in the encoder's unit have to be converted.
            av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
            pkt->stream_index = st->index;
            // Takes over the packet's data and leaves the packet blank, so the same one can be
            // filled again in the next round.
            r = av_interleaved_write_frame(oc, pkt);
            if (r < 0)
                return QStringLiteral("Cannot write the output: ") + avError(r);
        }
    }
};

AviWriter::AviWriter() = default;
// A writer that goes away without finish() takes its temporary file with it.
AviWriter::~AviWriter() { discard(); }

// The bounds cover extreme input: a time of 0 counts as 1 ms, and 3000 ms per frame, which rounds
// to 0, still gives an interval of 1.
int AviWriter::keyFrameInterval(int frameTimeMs)
{
    return std::max(1, int(std::nearbyint(1000.0 / std::max(1, frameTimeMs))));
}

// Tests the code by really opening the encoder, so width, height and frameTimeMs have to be set
// before. On failure the previous choice stays in m_fourcc. An empty code always succeeds and
// selects uncompressed output.
bool AviWriter::selectCompressor(const QString &fourcc, QString *error)
{
    const QString code = fourcc.left(4);
    if (code.isEmpty()) {
        m_fourcc.clear();
        return true;
    }
    // Like the system's compressor lookup: an encoder that opens for 24-bit
    // frames of this size under this code.
    const AVCodec *codec = encoderOfCode(code);
    bool ok = false;
    if (codec && width > 0 && height > 0) {
        AVCodecContext *c = avcodec_alloc_context3(codec);
        c->width = width;
        c->height = height;
        c->time_base = AVRational{std::max(1, frameTimeMs), 1000};
        c->pix_fmt = pixelFormatFor(codec);
        // Lets encoders accept combinations outside the strict standard, such as MJPEG with
        // limited-range 4:2:0. initVideo() uses the same level, so the test and the real opening
        // agree.
        c->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
        ok = avcodec_open2(c, codec, nullptr) >= 0;
        avcodec_free_context(&c);
    }
    if (!ok) {
        if (error)
            *error = QStringLiteral("No compressor for ") + code + QStringLiteral(" available");
        return false;
    }
    m_fourcc = code;
    return true;
}

// Brings a frame to the exact output size as packed 24-bit RGB, which is the layout the conversion
// set up in initVideo() reads.
QImage AviWriter::fitted(const QImage &frame) const
{
    QImage image = frame.convertToFormat(QImage::Format_RGB888);
    if (image.size() == QSize(width, height))
        return image;
    if (stretch)
        return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage canvas(width, height, QImage::Format_RGB888);
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    // The offsets turn negative for a frame larger than the output, which crops it evenly: 720
    // pixels on a width of 640 start at -40 and lose 40 on each side.
    p.drawImage((width - image.width()) / 2, (height - image.height()) / 2, image);
    p.end();
    return canvas;
}

bool AviWriter::initVideo(const QImage &first, QString *error)
{
    Q_UNUSED(first);
    // Starting again abandons a video that is still unfinished.
    discard();
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        discard();
        return false;
    };
    if (width <= 0 || height <= 0 || frameTimeMs <= 0)
        return fail(QStringLiteral("Invalid frame size or frame time"));
    // Kept local until every step has worked, so addFrame() and finish() never meet a half-opened
    // encoder.
    auto e = std::make_unique<Encoder>();
    const QByteArray temp = QFile::encodeName(tempFileName.isEmpty() ? fileName + QStringLiteral(".tmp") : tempFileName);
    int r = avformat_alloc_output_context2(&e->oc, nullptr, "avi", temp.constData());
    if (r < 0)
        return fail(QStringLiteral("Cannot create output: ") + avError(r));

    const AVCodec *codec = nullptr;
    e->raw = m_fourcc.isEmpty();
    if (e->raw) {
        codec = avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO);
    } else {
        codec = encoderOfCode(m_fourcc);
    }
    if (!codec)
        return fail(QStringLiteral("No compressor for ") + m_fourcc + QStringLiteral(" available"));

    e->enc = avcodec_alloc_context3(codec);
    AVCodecContext *c = e->enc;
    c->width = width;
    c->height = height;
    // One time unit is one frame: 40 ms gives 40/1000, reduced to 1/25, and the frame rate is the
    // reciprocal, 25/1. The frame counter can therefore serve directly as the timestamp.
    AVRational tb{frameTimeMs, 1000};
    av_reduce(&tb.num, &tb.den, tb.num, tb.den, 1 << 30);
    c->time_base = tb;
    c->framerate = AVRational{tb.den, tb.num};
    c->sample_aspect_ratio = AVRational{1, 1};
    c->pix_fmt = e->raw ? AV_PIX_FMT_BGR24 : pixelFormatFor(codec);
    c->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
    AVDictionary *opts = nullptr;
    if (!e->raw) {
        // A key frame at a fixed distance, and no frames that refer forward:
        // AVI carries no separate decoding order.
        c->gop_size = keyFrameInterval(frameTimeMs);
        c->keyint_min = c->gop_size;
        c->max_b_frames = 0;
        // A threshold this high keeps encoders that know the setting from adding key frames at
        // scene changes, which would break the fixed distance. Encoders without it ignore the
        // call, as its result is not checked.
        av_opt_set_int(c, "sc_threshold", 1000000000, AV_OPT_SEARCH_CHILDREN);
        const AviCodecs::QualitySetting q = AviCodecs::qualityFor(QLatin1String(codec->name), quality);
        if (q.kind == AviCodecs::QualitySetting::Quantiser) {
            c->flags |= AV_CODEC_FLAG_QSCALE;
            // FFmpeg expects the quantiser in lambda units, hence the factor. addFrame() copies
            // this value to each frame.
            c->global_quality = FF_QP2LAMBDA * q.value;
        } else if (q.kind == AviCodecs::QualitySetting::RateFactor) {
            av_dict_set(&opts, "crf", QByteArray::number(q.value).constData(), 0);
        }
        if (QLatin1String(codec->name) == QLatin1String("libx264")) {
            av_dict_set(&opts, "preset", "veryfast", 0);
            av_dict_set(&opts, "x264-params", "scenecut=0", 0);
        }
        // The encoder's own settings from the options window come last.
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            av_dict_set(&opts, it.key().toUtf8().constData(), it.value().toUtf8().constData(), 0);
        // Shorter codes are padded with blanks, because the tag takes exactly four bytes.
        const QByteArray tag = m_fourcc.toLatin1().leftJustified(4, ' ', true);
        c->codec_tag = MKTAG(tag[0], tag[1], tag[2], tag[3]);
    }
    // Zero leaves the number of threads to FFmpeg.
    c->thread_count = 0;
    r = avcodec_open2(c, codec, &opts);
    QStringList unknown;
    // Opening removes the options it recognised from the dictionary. What remains was not
    // understood and is reported as an error instead of being dropped silently.
    for (const AVDictionaryEntry *t = nullptr; (t = av_dict_get(opts, "", t, AV_DICT_IGNORE_SUFFIX));)
        unknown << QString::fromUtf8(t->key);
    av_dict_free(&opts);
    if (r < 0)
        return fail(QStringLiteral("No compressor for ") + (e->raw ? QStringLiteral("DIB") : m_fourcc)
                    + QStringLiteral(" available: ") + avError(r));
    if (!unknown.isEmpty())
        return fail(QStringLiteral("Unknown codec options: ") + unknown.join(QStringLiteral(", ")));

    e->st = avformat_new_stream(e->oc, nullptr);
    e->st->time_base = c->time_base;
    e->st->avg_frame_rate = c->framerate;
    // Needs the opened encoder, since opening can fill in extra data that the file header has to
    // carry.
    r = avcodec_parameters_from_context(e->st->codecpar, c);
    if (r < 0)
        return fail(QStringLiteral("Video stream: ") + avError(r));
    // Has to be in place before the header is written, as the muxer stores the tag there.
    e->st->codecpar->codec_tag = c->codec_tag;   // 0 for raw rows: BI_RGB

    r = avio_open(&e->oc->pb, temp.constData(), AVIO_FLAG_WRITE);
    if (r < 0)
        return fail(QStringLiteral("Cannot open output: ") + avError(r));
    AVDictionary *mux = nullptr;
    // Uncompressed rows are stored bottom-up, with a positive height.
    if (e->raw)
        av_dict_set(&mux, "flipped_raw_rgb", "1", 0);
    r = avformat_write_header(e->oc, &mux);
    av_dict_free(&mux);
    if (r < 0)
        return fail(QStringLiteral("Cannot write header: ") + avError(r));

    e->frame = av_frame_alloc();
    e->frame->format = c->pix_fmt;
    e->frame->width = width;
    e->frame->height = height;
    r = av_frame_get_buffer(e->frame, 0);
    if (r < 0)
        return fail(QStringLiteral("Frame buffer: ") + avError(r));
    e->pkt = av_packet_alloc();
    // Source and target have the same size, so only the pixel layout changes; fitted() has already
    // dealt with the dimensions.
    e->sws = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, c->pix_fmt, SWS_BICUBIC, nullptr,
                            nullptr, nullptr);
    if (!e->sws)
        return fail(QStringLiteral("Cannot convert frames"));
    m_enc = std::move(e);
    m_frames = 0;
    return true;
}

// Converts, encodes and counts one picture. A false return, including a stop through progress,
// leaves the video open; the temporary file stays until discard(), the destructor or a new
// initVideo().
bool AviWriter::addFrame(const QImage &frame, QString *error)
{
    if (!m_enc) {
        if (error)
            *error = QStringLiteral("The video is not initialised");
        return false;
    }
    Encoder &e = *m_enc;
    const QImage image = fitted(frame);
    // The encoder may still refer to the previous picture's buffer. This supplies a fresh one in
    // that case, so that a picture waiting to be encoded is not overwritten.
    int r = av_frame_make_writable(e.frame);
    if (r < 0) {
        if (error)
            *error = QStringLiteral("Frame buffer: ") + avError(r);
        return false;
    }
    const uint8_t *src[1] = {image.constBits()};
    int stride[1] = {int(image.bytesPerLine())};
    if (e.raw) {
        // Bottom-up: start at the last row and walk upwards.
        src[0] = image.constScanLine(height - 1);
        stride[0] = -stride[0];
    }
    sws_scale(e.sws, src, stride, 0, height, e.frame->data, e.frame->linesize);
    e.frame->pts = m_frames;
    // Encoders with a fixed quantiser read it from each frame.
    e.frame->quality = e.enc->global_quality;
    const QString failure = e.write(e.frame);
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    // Counted before progress is called, so the callback sees 1 after the first frame, and a frame
    // on which it stops is already included.
    ++m_frames;
    if (progress) {
        bool abort = false;
        progress(m_frames, &abort);
        if (abort) {
            if (error)
                *error = QStringLiteral("Aborted");
            return false;
        }
    }
    return true;
}

bool AviWriter::finish(QString *error)
{
    if (!m_enc) {
        if (error)
            *error = QStringLiteral("The video is not initialised");
        return false;
    }
    Encoder &e = *m_enc;
    // Flushes the frames the encoder still holds; without this the end of the video could be
    // missing.
    QString failure = e.write(nullptr);
    if (failure.isEmpty()) {
        int r = av_write_trailer(e.oc);
        if (r >= 0) {
            // Output is buffered, so a full disk may show up only now. The first error among
            // trailer, flush and close is the one reported.
            avio_flush(e.oc->pb);
            r = e.oc->pb->error;
        }
        const int closed = avio_closep(&e.oc->pb);
        if (r >= 0)
            r = closed;
        if (r < 0)
            failure = QStringLiteral("Cannot write the output: ") + avError(r);
    }
    // Closes the file if a failure above skipped that, since an open file cannot be renamed or
    // removed on Windows. The reference e is invalid from here on.
    m_enc.reset();
    const QString temp = tempFileName.isEmpty() ? fileName + QStringLiteral(".tmp") : tempFileName;
    if (failure.isEmpty()) {
        // QFile::rename does not overwrite, so an older file of that name has to go first. This
        // happens only once the new file is complete.
        QFile::remove(fileName);
        if (!QFile::rename(temp, fileName))
            failure = QStringLiteral("Cannot rename the output to ") + fileName;
    }
    if (!failure.isEmpty()) {
        QFile::remove(temp);
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

// Does nothing without an open video, so calling it after a successful finish() leaves the
// finished file alone. The encoder is released first because that closes the file to be removed.
void AviWriter::discard()
{
    if (!m_enc)
        return;
    m_enc.reset();
    QFile::remove(tempFileName.isEmpty() ? fileName + QStringLiteral(".tmp") : tempFileName);
}

namespace AviCodecs {

// Both scales run against quality, so a higher quality gives a lower number. At 9000 the loss is
// 0.1: the quantiser is 2 + 2.9, rounded to 5, and the rate factor 14 + 3.3, rounded to 17. At 0
// they reach 31 and 47. Values outside 0 to 10000 are clamped, and encoders not named here get no
// setting.
QualitySetting qualityFor(const QString &encoder, int quality)
{
    const double loss = (10000 - std::clamp(quality, 0, 10000)) / 10000.0;   // 0 best ... 1 worst
    static const QStringList quantised = {"mpeg4", "libxvid", "msmpeg4v2", "msmpeg4", "mjpeg", "wmv1", "wmv2"};
    if (quantised.contains(encoder))
        return {QualitySetting::Quantiser, int(std::nearbyint(2 + loss * 29))};
    if (encoder == u"libx264")
        return {QualitySetting::RateFactor, int(std::nearbyint(14 + loss * 33))};
    return {};
}

// Index 0 and the -1 of an empty selection both end in the default, the best quality. Entry 4
// gives 4000, which qualityFor() turns into quantiser 19 or rate factor 34.
int qualityOfListIndex(int index)
{
    switch (index) {
    case 1: return 9000;
    case 2: return 8000;
    case 3: return 6000;
    case 4: return 4000;
    default: return 10000;
    }
}

namespace {

QString defaultText(const AVOption *o)
{
    switch (o->type) {
    case AV_OPT_TYPE_FLAGS:
    case AV_OPT_TYPE_INT:
    case AV_OPT_TYPE_INT64:
    case AV_OPT_TYPE_UINT64:
    case AV_OPT_TYPE_DURATION:
        return QString::number(o->default_val.i64);
    case AV_OPT_TYPE_BOOL:
        // A negative default stands for a switch that the encoder decides itself.
        return o->default_val.i64 < 0 ? QStringLiteral("auto")
                                      : o->default_val.i64 ? QStringLiteral("true") : QStringLiteral("false");
    case AV_OPT_TYPE_DOUBLE:
    case AV_OPT_TYPE_FLOAT:
        return QString::number(o->default_val.dbl);
    case AV_OPT_TYPE_RATIONAL:
        return QStringLiteral("%1/%2").arg(o->default_val.q.num).arg(o->default_val.q.den);
    case AV_OPT_TYPE_STRING:
        return o->default_val.str ? QString::fromUtf8(o->default_val.str) : QString();
    default:
        return {};
    }
}

} // namespace

// Reads the table of options from the encoder's class without creating an encoder. The list is
// empty for an unknown encoder and for one without private options.
QList<Option> optionsOf(const QString &encoder)
{
    QList<Option> list;
    const AVCodec *codec = avcodec_find_encoder_by_name(encoder.toLatin1().constData());
    if (!codec || !codec->priv_class)
        return list;
    const AVClass *cls = codec->priv_class;
    // FFmpeg's option functions expect an object whose first member points to its class. The
    // address of a class pointer meets that, so no real context is needed.
    const AVClass **clsp = &cls;
    for (const AVOption *o = nullptr; (o = av_opt_next(clsp, o));) {
        // Constants are not settings but named values of other options, and they are collected as
        // choices below.
        if (o->type == AV_OPT_TYPE_CONST || !(o->flags & AV_OPT_FLAG_ENCODING_PARAM))
            continue;
        Option opt;
        opt.name = QLatin1String(o->name);
        opt.help = o->help ? QString::fromUtf8(o->help) : QString();
        opt.defaultValue = defaultText(o);
        // An option and its named values are linked by the same unit text, so a second pass over
        // the table gathers the constants with that unit.
        if (o->unit)
            for (const AVOption *k = nullptr; (k = av_opt_next(clsp, k));)
                if (k->type == AV_OPT_TYPE_CONST && k->unit && qstrcmp(k->unit, o->unit) == 0)
                    opt.choices << QLatin1String(k->name);
        list << opt;
    }
    return list;
}

// Tries the value on a context that is never opened. Only the encoder's private options are
// searched, so a general codec setting is reported as not found. Text options are merely stored
// here; whether their content makes sense shows when the encoder opens.
QString checkOption(const QString &encoder, const QString &name, const QString &value)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(encoder.toLatin1().constData());
    if (!codec)
        return QStringLiteral("No such encoder: ") + encoder;
    AVCodecContext *c = avcodec_alloc_context3(codec);
    const int r = c->priv_data ? av_opt_set(c->priv_data, name.toUtf8().constData(), value.toUtf8().constData(), 0)
                               : AVERROR_OPTION_NOT_FOUND;
    avcodec_free_context(&c);
    return r < 0 ? name + QStringLiteral(": ") + avError(r) : QString();
}

// The name is appended directly, so the folder has to end with a separator.
QString optionsFile(const QString &settingsFolder)
{
    return settingsFolder + QStringLiteral("AviCodecs.ini");
}

// The result has the form that AviWriter::options takes. A stored name that the encoder does not
// know makes initVideo() fail.
QMap<QString, QString> loadOptions(const QString &settingsFolder, const QString &encoder)
{
    QMap<QString, QString> options;
    const IniFile ini(optionsFile(settingsFolder));
    for (const QString &key : ini.ReadSection(encoder))
        options.insert(key, ini.ReadString(encoder, key));
    return options;
}

bool saveOptions(const QString &settingsFolder, const QString &encoder, const QMap<QString, QString> &options)
{
    IniFile ini(optionsFile(settingsFolder));
    // Clearing the section first makes options missing from the map disappear; writing alone would
    // leave their old values behind.
    ini.EraseSection(encoder);
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        ini.WriteString(encoder, it.key(), it.value());
    return ini.UpdateFile();
}

} // namespace AviCodecs
