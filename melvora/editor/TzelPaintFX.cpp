#include "TzelPaintFX.h"

#include <QPainter>

#include <sched.h>
#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <cstring>
#include <functional>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

inline int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Rounding to the nearest integer with halves to even, in one instruction
// where the processor has it (its default rounding mode is exactly that).
inline int rndFast(double x)
{
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(x));
#else
    return int(std::nearbyint(x));
#endif
}

// A short pause in a wait loop, easing the core for its twin thread.
inline void spinPause()
{
#if defined(__SSE2__)
    _mm_pause();
#endif
}

// Below this many pixels a second thread costs more than it saves.
constexpr qint64 kParallelPixels = 1 << 16;

int workerCount(qint64 pixels)
{
    if (pixels < kParallelPixels)
        return 1;
    // The cores this process may run on, which may be fewer than the
    // machine has (a process started with a restricted processor set).
    static const unsigned n = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
            return unsigned(CPU_COUNT(&set));
        return std::max(1u, std::thread::hardware_concurrency());
    }();
    return int(std::clamp(n, 1u, 8u));
}

// Runs fn(firstRow, endRow) over [0, rows) in equal bands, one per core.
void forRowBands(int rows, qint64 pixels, const std::function<void(int, int)> &fn)
{
    const int n = std::min(workerCount(pixels), std::max(rows, 1));
    if (n <= 1) {
        fn(0, rows);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(size_t(n - 1));
    for (int i = 1; i < n; ++i)
        threads.emplace_back(fn, rows * i / n, rows * (i + 1) / n);
    fn(0, rows / n);
    for (auto &t : threads)
        t.join();
}

// Applies one lookup table per channel to every pixel (blue, green, red).
void applyTables(QImage &img, const std::uint8_t *tb, const std::uint8_t *tg, const std::uint8_t *tr)
{
    const int w = img.width();
    forRowBands(img.height(), qint64(w) * img.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::uint8_t *p = img.scanLine(y);
            for (int x = 0; x < w; ++x, p += 3) {
                p[0] = tb[p[0]];
                p[1] = tg[p[1]];
                p[2] = tr[p[2]];
            }
        }
    });
}

int brightnessOf(int x, int b) { return clamp255(x + b * (255 - x) / 255); }
int contrastOf(int x, int k)
{
    const int d = (std::abs(127 - x) * k) / 255;
    return x > 127 ? clamp255(x + d) : clamp255(x - d);
}

// splitmix64: small, fast, and good enough for picture noise.
struct Random {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in 0 ... n - 1 (n below 2^32; multiply-and-shift instead of a
    // division); 0 when n is 0.
    int below(int n) { return n <= 0 ? 0 : int(((next() >> 32) * std::uint64_t(n)) >> 32); }
};

// One row's random stream, independent of how rows are split over threads.
Random rowRandom(std::uint64_t seed, int y) { return Random{seed * 0x100000001B3ull + std::uint64_t(y) * 0x9E3779B97F4A7C15ull}; }

} // namespace

int TzelPaintFX::rnd(double x)
{
    return rndFast(x);
}

QImage TzelPaintFX::toWorkFormat(const QImage &picture)
{
    if (picture.format() == kFormat)
        return picture;
    if (picture.hasAlphaChannel()) {
        QImage white(picture.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QPainter p(&white);
        p.drawImage(0, 0, picture);
        p.end();
        return white.convertToFormat(kFormat);
    }
    return picture.convertToFormat(kFormat);
}

const std::array<std::uint8_t, 256> &TzelPaintFX::lightTable()
{
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = std::uint8_t(clamp255(rnd(std::sin(i / 255.0 * kPi / 2) * 255)));
        return t;
    }();
    return table;
}

void TzelPaintFX::Brightness(QImage &img, int b)
{
    std::uint8_t t[256];
    for (int x = 0; x < 256; ++x)
        t[x] = std::uint8_t(brightnessOf(x, b));
    applyTables(img, t, t, t);
}

void TzelPaintFX::Contrast(QImage &img, int k)
{
    std::uint8_t t[256];
    for (int x = 0; x < 256; ++x)
        t[x] = std::uint8_t(contrastOf(x, k));
    applyTables(img, t, t, t);
}

void TzelPaintFX::Saturation(QImage &img, int c)
{
    BrightnessColorContrast(img, 0, c, 0);
}

void TzelPaintFX::BrightnessColorContrast(QImage &img, int b, int c, int k)
{
    std::uint8_t bt[256], kt[256];
    for (int x = 0; x < 256; ++x) {
        bt[x] = std::uint8_t(brightnessOf(x, b));
        kt[x] = std::uint8_t(contrastOf(x, k));
    }
    const int w = img.width();
    forRowBands(img.height(), qint64(w) * img.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::uint8_t *p = img.scanLine(y);
            for (int x = 0; x < w; ++x, p += 3) {
                const int bl = bt[p[0]], gr = bt[p[1]], rd = bt[p[2]];
                const int g = (bl + gr + rd) / 3;
                p[0] = kt[clamp255(g + c * (bl - g) / 255)];
                p[1] = kt[clamp255(g + c * (gr - g) / 255)];
                p[2] = kt[clamp255(g + c * (rd - g) / 255)];
            }
        }
    });
}

void TzelPaintFX::LightTable(QImage &img, int passes)
{
    // v passes through one table are one pass through the table composed
    // v times.
    std::uint8_t t[256];
    for (int x = 0; x < 256; ++x) {
        int v = x;
        for (int i = 0; i < passes; ++i)
            v = lightTable()[size_t(v)];
        t[x] = std::uint8_t(v);
    }
    applyTables(img, t, t, t);
}

void TzelPaintFX::Emboss(QImage &img)
{
    const int w = img.width(), h = img.height();
    if (w < 4 || h < 2)
        return;
    // Row y reads row y + 1 before that row is changed. Bands are worked in
    // parallel, so the first row of each following band is kept aside.
    const int bands = std::min(workerCount(qint64(w) * h), h - 1);
    std::vector<int> bandStart;
    for (int i = 0; i <= bands; ++i)
        bandStart.push_back((h - 1) * i / bands);
    std::vector<QByteArray> nextRow(static_cast<size_t>(bands));
    for (int i = 0; i < bands; ++i)
        nextRow[size_t(i)] = QByteArray(reinterpret_cast<const char *>(img.constScanLine(bandStart[size_t(i) + 1])), w * 3);
    auto work = [&](int band) {
        for (int y = bandStart[size_t(band)]; y < bandStart[size_t(band) + 1]; ++y) {
            std::uint8_t *p = img.scanLine(y);
            const std::uint8_t *below = y + 1 == bandStart[size_t(band) + 1]
                ? reinterpret_cast<const std::uint8_t *>(nextRow[size_t(band)].constData())
                : img.constScanLine(y + 1);
            for (int x = 0; x <= w - 4; ++x)
                for (int c = 0; c < 3; ++c)
                    p[3 * x + c] = std::uint8_t(((255 - below[3 * (x + 3) + c]) + p[3 * x + c]) >> 1);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < bands; ++i)
        threads.emplace_back(work, i);
    work(0);
    for (auto &t : threads)
        t.join();
}

void TzelPaintFX::Skew(QImage &img, int v, QRgb background)
{
    const int w = img.width(), h = img.height();
    if (w < 1 || h < 1)
        return;
    const double s = v / 100.0;
    const double factor = w / (s * h + w);
    QImage out(img.size(), kFormat);
    const std::uint8_t bg[3] = {std::uint8_t(qBlue(background)), std::uint8_t(qGreen(background)),
                                std::uint8_t(qRed(background))};
    forRowBands(h, qint64(w) * h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::uint8_t *d = out.scanLine(y);
            for (int x = 0; x < w; ++x)
                std::memcpy(d + 3 * x, bg, 3);
            const std::uint8_t *src = img.constScanLine(y);
            const int shift = rnd(s * y);
            for (int x = 0; x < w; ++x) {
                const int to = std::clamp(rnd(factor * (shift + x)), 0, w - 1);
                std::memcpy(d + 3 * to, src + 3 * x, 3);
            }
        }
    });
    img = out;
}

void TzelPaintFX::Plasma(QImage &img, int v)
{
    const int w = img.width(), h = img.height();
    const int c = std::max(v, 5);
    const double a = 10;
    int dx[256], dy[256];
    for (int i = 0; i < 256; ++i) {
        dx[i] = rnd(-c * std::sin(i / a));
        dy[i] = rnd(c * std::cos(i / a));
    }
    const QImage copy = img.copy();
    std::vector<const std::uint8_t *> rows(size_t(std::max(h, 0)));
    for (int y = 0; y < h; ++y)
        rows[size_t(y)] = copy.constScanLine(y);
    forRowBands(h, qint64(w) * h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::uint8_t *p = img.scanLine(y);
            const std::uint8_t *orig = rows[size_t(y)];
            for (int x = 0; x < w; ++x) {
                const int b = orig[3 * x];
                const int x2 = x + dx[b], y2 = y + dy[b];
                if (unsigned(x2) < unsigned(w) && unsigned(y2) < unsigned(h)) {
                    const std::uint8_t *q = rows[size_t(y2)] + 3 * x2;
                    p[3 * x] = q[0];
                    p[3 * x + 1] = q[1];
                    p[3 * x + 2] = q[2];
                }
            }
        }
    });
}

void TzelPaintFX::Solarize(QImage &img, int v)
{
    const int w = img.width();
    forRowBands(img.height(), qint64(w) * img.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::uint8_t *p = img.scanLine(y);
            for (int x = 0; x < w; ++x, p += 3)
                if ((p[0] + p[1] + p[2]) / 3 > v) {
                    p[0] = std::uint8_t(255 - p[0]);
                    p[1] = std::uint8_t(255 - p[1]);
                    p[2] = std::uint8_t(255 - p[2]);
                }
        }
    });
}

void TzelPaintFX::Posterize(QImage &img, int v)
{
    if (v <= 0)
        return;
    std::uint8_t t[256];
    for (int x = 0; x < 256; ++x)
        t[x] = std::uint8_t(std::min(255, v * rnd(double(x) / v)));
    applyTables(img, t, t, t);
}

namespace {

// out[i] = (a[i] + b[i] + c[i] + d[i]) >> 2 over n bytes; out overlaps none
// of the four, so the compiler may work many bytes at once.
void meanOfFour(std::uint8_t *__restrict out, const std::uint8_t *__restrict a, const std::uint8_t *__restrict b,
                const std::uint8_t *__restrict c, const std::uint8_t *__restrict d, int n)
{
    int i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, summed in 16 bits.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        const __m128i vc = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + i));
        const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero)),
                          _mm_add_epi16(_mm_unpacklo_epi8(vc, zero), _mm_unpacklo_epi8(vd, zero))),
            2);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero)),
                          _mm_add_epi16(_mm_unpackhi_epi8(vc, zero), _mm_unpackhi_epi8(vd, zero))),
            2);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        out[i] = std::uint8_t((unsigned(a[i]) + b[i] + c[i] + d[i]) >> 2);
}

// One row p of SplitBlur from its upper row ru and lower row rd (either
// may be p itself, whose left part is then already blurred).
void splitBlurRow(std::uint8_t *p, const std::uint8_t *ru, const std::uint8_t *rd, int w, int d)
{
    if (ru != p && rd != p && w > 2 * d + 2) {
        // The row reads only other rows: the middle columns in one sweep
        // over bytes, the edge columns by the rule below.
        auto edge = [&](int x) {
            const int l = std::clamp(x - d < 0 ? x : x - d, 0, w - 1);
            const int r = std::clamp(x + d >= w ? w - x : x + d, 0, w - 1);
            for (int c = 0; c < 3; ++c)
                p[3 * x + c] = std::uint8_t((ru[3 * l + c] + rd[3 * l + c] + ru[3 * r + c] + rd[3 * r + c]) >> 2);
        };
        for (int x = 0; x < d; ++x)
            edge(x);
        meanOfFour(p + 3 * d, ru, rd, ru + 6 * d, rd + 6 * d, 3 * (w - 2 * d));
        for (int x = w - d; x < w; ++x)
            edge(x);
        return;
    }
    for (int x = 0; x < w; ++x) {
        const int l = std::clamp(x - d < 0 ? x : x - d, 0, w - 1);
        const int r = std::clamp(x + d >= w ? w - x : x + d, 0, w - 1);
        for (int c = 0; c < 3; ++c)
            p[3 * x + c] = std::uint8_t((ru[3 * l + c] + rd[3 * l + c] + ru[3 * r + c] + rd[3 * r + c]) >> 2);
    }
}

// The upper and lower row SplitBlur reads for row y.
int upperRow(int y, int d, int h) { return std::clamp(y - d < 0 ? y : y - d, 0, h - 1); }
int lowerRow(int y, int d, int h) { return std::clamp(y + d >= h ? h - y : y + d, 0, h - 1); }

// One row of SplitBlur in the picture; rows above y are already blurred,
// rows below not.
void splitBlurRow(QImage &img, int y, int d)
{
    const int h = img.height();
    splitBlurRow(img.scanLine(y), img.constScanLine(upperRow(y, d, h)), img.constScanLine(lowerRow(y, d, h)),
                 img.width(), d);
}

} // namespace

void TzelPaintFX::SplitBlur(QImage &img, int d)
{
    const int w = img.width(), h = img.height();
    if (w < 1 || h < 1 || d < 0)
        return;
    const int workers = workerCount(qint64(w) * h);
    // A row reads the row d above (finished) and the row d below (not yet
    // started); near the bottom edge it reads a row near the top. So row y
    // may run as soon as row y - d is finished, which lets d rows run side
    // by side with the same result as one pass from the top.
    if (workers <= 1 || d < 1 || h < 4 * d + 4) {
        for (int y = 0; y < h; ++y)
            splitBlurRow(img, y, d);
        return;
    }
    std::vector<std::atomic<bool>> done(static_cast<size_t>(h));
    for (auto &f : done)
        f.store(false, std::memory_order_relaxed);
    std::atomic<int> nextRow{0};
    auto work = [&] {
        for (;;) {
            const int y = nextRow.fetch_add(1);
            if (y >= h)
                return;
            if (y >= d)
                while (!done[size_t(y - d)].load(std::memory_order_acquire))
                    std::this_thread::yield();
            if (y + d >= h)   // reads row h - y near the top: finished long ago, but be sure
                while (!done[size_t(h - y)].load(std::memory_order_acquire))
                    std::this_thread::yield();
            splitBlurRow(img, y, d);
            done[size_t(y)].store(true, std::memory_order_release);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < std::min(workers, d); ++i)
        threads.emplace_back(work);
    work();
    for (auto &t : threads)
        t.join();
}

void TzelPaintFX::Blur(QImage &img, int v)
{
    constexpr int d = 3;
    const int passes = v + 1, w = img.width(), h = img.height();
    if (passes < 2 || w < 1 || h < 4 * d + 4) {
        for (int i = 0; i < passes; ++i)
            SplitBlur(img, d);
        return;
    }
    // The passes one behind the other down the picture, d + 1 rows apart,
    // so the rows they work stay in the cache instead of every pass
    // reading the whole picture again. Row y of pass k reads row y - d of
    // pass k (done d + 1 steps ago, not yet overwritten by pass k + 1) and
    // row y + d of pass k - 1 (done the step before). The bottom rows read
    // rows h - y near the top as their own pass left them, long since
    // overwritten by later passes: those rows are kept per pass.
    const int lag = d + 1;
    const size_t rowBytes = size_t(3) * size_t(w);
    std::vector<std::uint8_t> kept(size_t(passes) * size_t(d + 1) * rowBytes);
    auto keptRow = [&](int pass, int row) { return kept.data() + (size_t(pass) * size_t(d + 1) + size_t(row)) * rowBytes; };
    for (int step = 0; step < h + (passes - 1) * lag; ++step)
        for (int k = 0; k < passes; ++k) {
            const int y = step - k * lag;
            if (y < 0 || y >= h)
                continue;
            std::uint8_t *p = img.scanLine(y);
            const int up = upperRow(y, d, h), down = lowerRow(y, d, h);
            const std::uint8_t *rd = y + d >= h ? keptRow(k, down) : img.constScanLine(down);
            splitBlurRow(p, img.constScanLine(up), rd, w, d);
            if (y >= 1 && y <= d)
                std::memcpy(keptRow(k, y), p, rowBytes);
        }
}

namespace {

// Adds r - v div 2 with r random in 0 ... v - 1, drawn per channel or once
// per pixel for all three.
void addNoise(QImage &img, int v, std::uint64_t seed, bool perChannel)
{
    const int w = img.width();
    const int half = v / 2;
    forRowBands(img.height(), qint64(w) * img.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            Random rng = rowRandom(seed, y);
            std::uint8_t *p = img.scanLine(y);
            for (int x = 0; x < w; ++x, p += 3) {
                int r = rng.below(v) - half;
                for (int c = 0; c < 3; ++c) {
                    if (perChannel && c > 0)
                        r = rng.below(v) - half;
                    p[c] = std::uint8_t(clamp255(p[c] + r));
                }
            }
        }
    });
}

} // namespace

void TzelPaintFX::ColorNoise(QImage &img, int v, std::uint64_t seed)
{
    addNoise(img, v, seed, true);
}

void TzelPaintFX::GreyNoise(QImage &img, int v, std::uint64_t seed)
{
    addNoise(img, v, seed, false);
}

void TzelPaintFX::SeamlessEdges(QImage &img, int v)
{
    const int w = img.width(), h = img.height();
    if (v <= 0 || w < 1 || h < 1)
        return;
    const int rowStep = h / v, colStep = w / v;
    std::memcpy(img.scanLine(0), img.constScanLine(h - 1), size_t(w) * 3);
    if (rowStep >= 2 && rowStep < h) {
        const std::uint8_t *row0 = img.constScanLine(0);
        const std::uint8_t *target = img.constScanLine(rowStep);
        for (int y = 1; y < rowStep; ++y) {
            std::uint8_t *p = img.scanLine(y);
            for (int i = 0; i < 3 * w; ++i)
                p[i] = std::uint8_t(clamp255(rnd(row0[i] + double(target[i] - row0[i]) / rowStep * y)));
        }
    }
    forRowBands(h, qint64(w) * h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::uint8_t *p = img.scanLine(y);
            std::memcpy(p + 3 * (w - 1), p, 3);
            if (colStep < 2)
                continue;
            const std::uint8_t *last = p + 3 * (w - 1);
            std::uint8_t target[3];
            std::memcpy(target, p + 3 * (w - colStep), 3);
            for (int hh = 1; hh < colStep; ++hh)
                for (int c = 0; c < 3; ++c)
                    p[3 * (w - 1 - hh) + c] =
                        std::uint8_t(clamp255(rnd(last[c] + hh * double(target[c] - last[c]) / colStep)));
        }
    });
}

void TzelPaintFX::Mosaic(QImage &img, int v)
{
    const int w = img.width(), h = img.height();
    if (v <= 1)
        return;
    const int blockRows = (h + v - 1) / v;
    forRowBands(blockRows, qint64(w) * h, [&](int b0, int b1) {
        for (int b = b0; b < b1; ++b) {
            const int top = b * v, bottom = std::min(h, top + v);
            const std::uint8_t *src = img.constScanLine(top);
            for (int y = top; y < bottom; ++y) {
                std::uint8_t *p = img.scanLine(y);
                for (int left = 0; left < w; left += v) {
                    const std::uint8_t b = src[3 * left], g = src[3 * left + 1], r = src[3 * left + 2];
                    std::uint8_t *q = p + 3 * left;
                    for (int x = left, end = std::min(w, left + v); x < end; ++x, q += 3) {
                        q[0] = b;
                        q[1] = g;
                        q[2] = r;
                    }
                }
            }
        }
    });
}

namespace {

// An uninitialised byte buffer the kernel may back with 2 MB pages.
class LargePageBuffer
{
public:
    explicit LargePageBuffer(size_t bytes)
    {
        constexpr size_t kLarge = size_t(2) << 20;
        const size_t rounded = (std::max<size_t>(bytes, 1) + kLarge - 1) / kLarge * kLarge;
        m_data = static_cast<std::uint8_t *>(std::aligned_alloc(kLarge, rounded));
        if (!m_data)
            throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
        madvise(m_data, rounded, MADV_HUGEPAGE);
#endif
    }
    ~LargePageBuffer() { std::free(m_data); }
    LargePageBuffer(const LargePageBuffer &) = delete;
    LargePageBuffer &operator=(const LargePageBuffer &) = delete;
    std::uint8_t *data() const { return m_data; }

private:
    std::uint8_t *m_data = nullptr;
};

// The four neighbours of a source point and their weights.
struct Tap {
    int tx, ty, tx1, ty1;
    double w00, w10, w01, w11;
};

// A truncated coordinate t wrapped into 0 ... n - 1 the way twist and
// fish-eye wrap: a negative t becomes n - (-t mod n) - 1, one above n - 1
// becomes t mod n. Points far outside (fish-eye close to its radius) are
// reduced on the real number first, so no integer overflows.
inline int wrapped(double t, int n)
{
    if (t >= 0 && t <= n - 1)
        return int(t);
    if (!std::isfinite(t))
        return 0;   // a point at infinity (a radius met within rounding)
    if (std::fabs(t) < 1e9) {
        const int i = int(t);
        return i < 0 ? n - ((-i) % n) - 1 : i % n;
    }
    return t < 0 ? n - int(std::fmod(-t, n)) - 1 : int(std::fmod(t, n));
}

// Bilinear sampling of (sx, sy): tx = trunc(sx), fx = |sx - tx|, the
// weights of tx and tx + 1 are 1 - fx and fx, swapped for a negative
// coordinate; rows likewise. A neighbour past the last column is read at
// w - tx - 1 (rows likewise).
[[gnu::always_inline]] inline Tap locate(double sx, double sy, int w, int h)
{
    const double txd = std::trunc(sx), tyd = std::trunc(sy);
    const double fx = std::fabs(sx - txd), fy = std::fabs(sy - tyd);
    double wx0 = 1 - fx, wx1 = fx, wy0 = 1 - fy, wy1 = fy;
    if (sx < 0)
        std::swap(wx0, wx1);
    if (sy < 0)
        std::swap(wy0, wy1);
    Tap t;
    t.tx = wrapped(txd, w);
    t.ty = wrapped(tyd, h);
    t.tx1 = t.tx + 1 >= w ? w - t.tx - 1 : t.tx + 1;
    t.ty1 = t.ty + 1 >= h ? h - t.ty - 1 : t.ty + 1;
    t.w00 = wx0 * wy0;
    t.w10 = wx1 * wy0;
    t.w01 = wx0 * wy1;
    t.w11 = wx1 * wy1;
    return t;
}

// Each channel := rnd(w00 * p00 + w10 * p10 + w01 * p01 + w11 * p11),
// summed in that order, limited to 0 ... 255.
[[gnu::always_inline]] inline void blend(const Tap &t, const std::uint8_t *p00, const std::uint8_t *p10, const std::uint8_t *p01,
                  const std::uint8_t *p11, std::uint8_t *out)
{
#if defined(__SSE2__)
    // Blue and green in one register, red in another: the same products
    // and sums as one channel at a time, in the same order.
    const __m128i zero = _mm_setzero_si128();
    auto lanes = [zero](const std::uint8_t *p, __m128d &bg, __m128d &r) {
        const __m128i v = _mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[0] | unsigned(p[1]) << 8 | unsigned(p[2]) << 16)), zero), zero);
        bg = _mm_cvtepi32_pd(v);
        r = _mm_cvtepi32_pd(_mm_srli_si128(v, 8));
    };
    __m128d a, ar, b, br, c, cr, d, dr;
    lanes(p00, a, ar);
    lanes(p10, b, br);
    lanes(p01, c, cr);
    lanes(p11, d, dr);
    const __m128d w00 = _mm_set1_pd(t.w00), w10 = _mm_set1_pd(t.w10), w01 = _mm_set1_pd(t.w01),
                  w11 = _mm_set1_pd(t.w11);
    const __m128d bg = _mm_add_pd(
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(w00, a), _mm_mul_pd(w10, b)), _mm_mul_pd(w01, c)), _mm_mul_pd(w11, d));
    const __m128d rr = _mm_add_pd(
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(w00, ar), _mm_mul_pd(w10, br)), _mm_mul_pd(w01, cr)), _mm_mul_pd(w11, dr));
    // Rounded to nearest, halves to even (the processor's mode), then
    // limited to 0 ... 255 by saturating packs.
    const __m128i ints = _mm_unpacklo_epi64(_mm_cvtpd_epi32(bg), _mm_cvtpd_epi32(rr));
    const unsigned px = unsigned(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(ints, zero), zero)));
    out[0] = std::uint8_t(px);
    out[1] = std::uint8_t(px >> 8);
    out[2] = std::uint8_t(px >> 16);
#else
    for (int c = 0; c < 3; ++c)
        out[c] = std::uint8_t(clamp255(rndFast(t.w00 * p00[c] + t.w10 * p10[c] + t.w01 * p01[c] + t.w11 * p11[c])));
#endif
}

// Every pixel, row by row from the top, takes the bilinear sample at its
// source point; the picture is read while it is written, so pixels already
// written (rows above, and the same row to the left) feed later ones.
//
// The same result comes from both cores: rows are handed out in order, a
// neighbour not yet reached in that order is read from a copy of the
// picture as it was, and one already reached is read from the picture once
// the row that owns it has got that far (each row publishes how many of its
// pixels are done). A row only ever waits for rows above it, which wait
// only for rows above them, so nobody waits for ever.
class InPlaceWarp
{
public:
    explicit InPlaceWarp(QImage &img)
        : m_img(img)
        , m_w(img.width())
        , m_h(img.height())
        , m_orig(size_t(3) * size_t(m_w) * size_t(m_h))
        , m_out(size_t(3) * size_t(m_w) * size_t(m_h))
        , m_cur(size_t(m_h))
        , m_org(size_t(m_h))
        , m_done(size_t(m_h))
    {
        // Both pictures in packed buffers of large pages: the source points
        // jump across the whole picture, and with small pages nearly every
        // jump would miss the address cache.
        const size_t row = size_t(3) * size_t(m_w);
        for (int y = 0; y < m_h; ++y) {
            m_org[size_t(y)] = m_orig.data() + row * size_t(y);
            m_cur[size_t(y)] = m_out.data() + row * size_t(y);
            std::memcpy(m_orig.data() + row * size_t(y), img.constScanLine(y), row);
            m_done[size_t(y)].store(0, std::memory_order_relaxed);
        }
    }

    ~InPlaceWarp()
    {
        const size_t row = size_t(3) * size_t(m_w);
        for (int y = 0; y < m_h; ++y)
            std::memcpy(m_img.scanLine(y), m_cur[size_t(y)], row);
    }

    // The threads that will work the rows: beyond four they mostly wait for
    // the rows above them.
    int workers() const { return std::min({workerCount(qint64(m_w) * m_h), m_h, 4}); }

    // rowSource(y, sx, sy) fills the source points of row y.
    template<typename RowSource>
    void run(RowSource rowSource)
    {
        std::atomic<int> next{0};
        auto work = [&] {
            std::vector<double> sx(static_cast<size_t>(m_w)), sy(static_cast<size_t>(m_w));
            // The taps of the pixels a little ahead, so their memory can be
            // asked for while the current one is worked.
            constexpr int kAhead = 16, kRing = 32;
            Tap ring[kRing];
            for (;;) {
                const int y = next.fetch_add(1);
                if (y >= m_h)
                    return;
                rowSource(y, sx.data(), sy.data());
                auto prepare = [&](int x) __attribute__((always_inline)) {
                    const Tap &t = ring[x & (kRing - 1)] = locate(sx[size_t(x)], sy[size_t(x)], m_w, m_h);
                    const std::uint8_t *const *r0 = t.ty < y || (t.ty == y && t.tx < x) ? m_cur.data() : m_org.data();
                    const std::uint8_t *const *r1 = t.ty1 < y || (t.ty1 == y && t.tx < x) ? m_cur.data() : m_org.data();
                    __builtin_prefetch(r0[size_t(t.ty)] + 3 * t.tx);
                    __builtin_prefetch(r0[size_t(t.ty)] + 3 * t.tx1 + 2);
                    __builtin_prefetch(r1[size_t(t.ty1)] + 3 * t.tx);
                    __builtin_prefetch(r1[size_t(t.ty1)] + 3 * t.tx1 + 2);
                };
                for (int x = 0; x < std::min(kAhead, m_w); ++x)
                    prepare(x);
                std::uint8_t *p = m_cur[size_t(y)];
                for (int x = 0; x < m_w; ++x) {
                    if (x + kAhead < m_w)
                        prepare(x + kAhead);
                    const Tap &t = ring[x & (kRing - 1)];
                    const std::uint8_t *p00, *p10, *p01, *p11;
                    neighbours(t.tx, t.tx1, t.ty, x, y, p00, p10);
                    neighbours(t.tx, t.tx1, t.ty1, x, y, p01, p11);
                    blend(t, p00, p10, p01, p11, p + 3 * x);
                    if ((x & 63) == 63) {
                        m_done[size_t(y)].store(x + 1, std::memory_order_release);
                        m_done[size_t(y)].notify_all();
                    }
                }
                m_done[size_t(y)].store(m_w, std::memory_order_release);
                m_done[size_t(y)].notify_all();
            }
        };
        const int n = workers();
        std::vector<std::thread> threads;
        for (int i = 1; i < n; ++i)
            threads.emplace_back(work);
        work();
        for (auto &t : threads)
            t.join();
    }

private:
    // The pixels (c0, row) and (c1, row) as the sequential pass would read
    // them while it writes pixel (x, y): rows below and the rest of this
    // row from the picture as it was, rows above (once their row has got
    // that far) and the start of this row from the result.
    [[gnu::always_inline]] void neighbours(int c0, int c1, int row, int x, int y, const std::uint8_t *&a,
                                           const std::uint8_t *&b) const
    {
        if (row > y) {
            a = m_org[size_t(row)] + 3 * c0;
            b = m_org[size_t(row)] + 3 * c1;
            return;
        }
        if (row == y) {
            a = (c0 >= x ? m_org[size_t(row)] : m_cur[size_t(row)]) + 3 * c0;
            b = (c1 >= x ? m_org[size_t(row)] : m_cur[size_t(row)]) + 3 * c1;
            return;
        }
        const int need = std::max(c0, c1);
        if (m_done[size_t(row)].load(std::memory_order_acquire) <= need) [[unlikely]]
            waitFor(row, need);
        a = m_cur[size_t(row)] + 3 * c0;
        b = m_cur[size_t(row)] + 3 * c1;
    }

    // Until row has finished column col.
    [[gnu::noinline]] void waitFor(int row, int col) const
    {
        const std::atomic<int> &done = m_done[size_t(row)];
        for (int spins = 0;; ++spins) {
            const int now = done.load(std::memory_order_acquire);
            if (now > col)
                return;
            if (spins < 256) {   // the row above is usually a few pixels from there (some microseconds)
                spinPause();
                continue;
            }
            done.wait(now, std::memory_order_acquire);   // sleeps until the row moves on
        }
    }

    QImage &m_img;
    const int m_w, m_h;
    LargePageBuffer m_orig, m_out;
    std::vector<std::uint8_t *> m_cur;
    std::vector<const std::uint8_t *> m_org;
    std::vector<std::atomic<int>> m_done;
};

} // namespace

namespace {

// r[x] = sqrt(dx * dx + dy * dy) with dx = x - cx, for x0 <= x < x1.
void distancesOfRow(double *r, int x0, int x1, double cx, double dy)
{
    const double dy2 = dy * dy;
    int x = x0;
#if defined(__SSE2__)
    const __m128d c = _mm_set1_pd(cx), d2 = _mm_set1_pd(dy2), two = _mm_set1_pd(2);
    __m128d xs = _mm_set_pd(x0 + 1, x0);
    for (; x + 2 <= x1; x += 2) {
        const __m128d dx = _mm_sub_pd(xs, c);
        _mm_storeu_pd(r + x, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), d2)));
        xs = _mm_add_pd(xs, two);
    }
#endif
    for (; x < x1; ++x) {
        const double dx = x - cx;
        r[x] = std::sqrt(dx * dx + dy2);
    }
}

// Scratch rows of one thread.
struct RowScratch {
    std::vector<double> r, a, b, c;
    std::vector<std::uint8_t> set;
    void resize(int w)
    {
        for (auto *v : {&r, &a, &b, &c})
            v->resize(size_t(w));
        set.resize(size_t(w));
    }
};

} // namespace

void TzelPaintFX::Twist(QImage &img, int v)
{
    const int w = img.width(), h = img.height();
    if (w < 1 || h < 1 || v == 0)
        return;
    const double cx = w / 2.0, cy = h / 2.0;
    // The source point r(cos phi, sin phi) with phi = theta - r / v + pi/2
    // is the offset (dx, dy) turned by alpha = pi/2 - r / v, which needs no
    // arc tangent: cos alpha = sin(r / v), sin alpha = cos(r / v).
    // Columns x and w - x lie at the same distance from the centre, and so
    // do rows y and h - y: each turn is worked out once for all four. Rows
    // above the centre keep their turns (from the middle column on) for
    // their mirror row below, which waits until they are there.
    const int firstKept = int(std::ceil(cx));   // the first column right of the centre (or on it)
    const int keptColumns = w - firstKept;
    auto mirrorAbove = [&](int y) {
        const int m = h - y;
        return m >= 0 && m < y && (m - cy) == -(y - cy) ? m : -1;
    };
    const int keptRows = (h + 1) / 2;
    std::vector<std::atomic<bool>> kept(static_cast<size_t>(keptRows));
    for (auto &k : kept)
        k.store(false, std::memory_order_relaxed);
    LargePageBuffer turns(size_t(2) * sizeof(double) * size_t(keptColumns) * size_t(keptRows));
    auto cosOfKept = [&](int y) { return reinterpret_cast<double *>(turns.data()) + size_t(2) * size_t(keptColumns) * size_t(y); };
    InPlaceWarp(img).run([&](int y, double *sx, double *sy) {
        thread_local RowScratch scratch;
        scratch.resize(w);
        double *r = scratch.r.data(), *cosA = scratch.a.data(), *sinA = scratch.b.data();
        const double dy = y - cy;
        distancesOfRow(r, 0, w, cx, dy);
        const int from = mirrorAbove(y);
        if (from >= 0) {
            std::atomic<bool> &ready = kept[size_t(from)];
            while (!ready.load(std::memory_order_acquire))
                ready.wait(false, std::memory_order_acquire);
            std::memcpy(cosA + firstKept, cosOfKept(from), sizeof(double) * size_t(keptColumns));
            std::memcpy(sinA + firstKept, cosOfKept(from) + keptColumns, sizeof(double) * size_t(keptColumns));
        } else {
            for (int x = firstKept; x < w; ++x)
                if (r[x] != 0) {
                    ::sincos(r[x] / v, &cosA[x], &sinA[x]);   // one call for both
                }
        }
        // Left of the centre each column takes the turn of its mirror
        // (x - cx = -(w - x - cx) exactly), except column 0, whose mirror
        // would be column w.
        for (int x = 1; x < firstKept; ++x) {
            cosA[x] = cosA[w - x];
            sinA[x] = sinA[w - x];
        }
        if (firstKept > 0 && r[0] != 0) {
            ::sincos(r[0] / v, &cosA[0], &sinA[0]);
        }
        int x = 0;
#if defined(__SSE2__)
        const __m128d c = _mm_set1_pd(cx), vcy = _mm_set1_pd(cy), vdy = _mm_set1_pd(dy), two = _mm_set1_pd(2);
        __m128d xs = _mm_set_pd(1, 0);
        for (; x + 2 <= w; x += 2) {
            const __m128d dx = _mm_sub_pd(xs, c);
            const __m128d ca = _mm_loadu_pd(cosA + x), sa = _mm_loadu_pd(sinA + x);
            _mm_storeu_pd(sx + x, _mm_add_pd(_mm_sub_pd(_mm_mul_pd(dx, ca), _mm_mul_pd(vdy, sa)), c));
            _mm_storeu_pd(sy + x, _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, sa), _mm_mul_pd(vdy, ca)), vcy));
            xs = _mm_add_pd(xs, two);
        }
#endif
        for (; x < w; ++x) {
            const double dx = x - cx;
            sx[x] = dx * cosA[x] - dy * sinA[x] + cx;
            sy[x] = dx * sinA[x] + dy * cosA[x] + cy;
        }
        if (dy == 0)
            for (int x = 0; x < w; ++x)
                if (r[x] == 0) {
                    sx[x] = cx;
                    sy[x] = cy;
                }
        if (y < keptRows && h - y < h && mirrorAbove(h - y) == y) {
            // The mirror row below will ask for these turns.
            std::memcpy(cosOfKept(y), cosA + firstKept, sizeof(double) * size_t(keptColumns));
            std::memcpy(cosOfKept(y) + keptColumns, sinA + firstKept, sizeof(double) * size_t(keptColumns));
            kept[size_t(y)].store(true, std::memory_order_release);
            kept[size_t(y)].notify_all();
        }
    });
}

void TzelPaintFX::FishEye(QImage &img, int v)
{
    const int w = img.width(), h = img.height();
    if (w < 1 || h < 1)
        return;
    const double cx = w / 2.0, cy = h / 2.0;
    const double R = v / 100.0 * w;
    // k and s are kept from the pixel before (in reading order) when a
    // condition fails, starting at 0; s depends on the distance alone.
    auto sOf = [R](double r, bool &set) {
        set = false;
        if (r == R || R == 0)
            return 0.0;
        const double k = 1 / (1 - r / R) - 1;
        set = k != 0;
        return k * R / 2;
    };
    // The s the pass carries into row y: that of the last pixel before it
    // where s was set (the centre sets nothing).
    auto sBefore = [&](int y) {
        for (int yy = y - 1; yy >= 0; --yy)
            for (int x = w - 1; x >= 0; --x) {
                const double dx = x - cx, dy = yy - cy;
                const double r = std::sqrt(dx * dx + dy * dy);
                bool set = false;
                const double s = r == 0 ? 0.0 : sOf(r, set);
                if (set)
                    return s;
            }
        return 0.0;
    };
    const int firstKept = int(std::ceil(cx));
    InPlaceWarp(img).run([&](int y, double *sx, double *sy) {
        thread_local RowScratch scratch;
        scratch.resize(w);
        double *r = scratch.r.data(), *sAt = scratch.a.data(), *ax = scratch.b.data(), *ay = scratch.c.data();
        std::uint8_t *set = scratch.set.data();
        const double dy = y - cy;
        distancesOfRow(r, 0, w, cx, dy);
        // Right of the centre: s where it is set, and the offsets
        // dx * s / r and dy * s / r. Left of it a column has the distance of
        // its mirror, so the same s, and offsets of opposite sign across.
        for (int x = firstKept; x < w; ++x) {
            bool isSet = false;
            const double s = r[x] == 0 ? 0.0 : sOf(r[x], isSet);
            set[x] = isSet;
            sAt[x] = s;
            const double dx = x - cx;
            ax[x] = dx * s / r[x];
            ay[x] = dy * s / r[x];
        }
        double s = 0;
        bool known = false;   // s set in this row, or carried in
        for (int x = 0; x < w; ++x) {
            const double dx = x - cx;
            if (r[x] == 0) {
                sx[x] = cx;
                sy[x] = cy;
                continue;
            }
            const int m = x >= firstKept ? x : w - x;
            if (m < w && set[m]) {
                s = sAt[m];
                known = true;
                sx[x] = (m == x ? ax[m] : -ax[m]) + cx;
                sy[x] = ay[m] + cy;
                continue;
            }
            bool isSet = false;
            const double sNew = m < w ? 0.0 : sOf(r[x], isSet);
            if (isSet) {
                s = sNew;
                known = true;
            } else if (!known) {
                s = sBefore(y);
                known = true;
            }
            sx[x] = dx * s / r[x] + cx;
            sy[x] = dy * s / r[x] + cy;
        }
    });
}

void TzelPaintFX::ChannelKey(QImage &img, Channel channel, int v, bool keepOthers)
{
    std::uint8_t key[256], keep[256], zero[256];
    for (int x = 0; x < 256; ++x) {
        key[x] = (1 < x && x < v) ? 255 : 0;
        keep[x] = std::uint8_t(x);
        zero[x] = 0;
    }
    const std::uint8_t *other = keepOthers ? keep : zero;
    switch (channel) {
    case Channel::Red: applyTables(img, other, other, key); break;
    case Channel::Green: applyTables(img, other, key, other); break;
    case Channel::Blue: applyTables(img, key, other, other); break;
    }
}

void TzelPaintFX::Tiles(QImage &img, int v, bool overlapping)
{
    const int w = img.width(), h = img.height();
    const int t = std::min({w / 2, h / 2, v});
    if (t < 1)
        return;
    // The whole picture into a t x t tile by plain pixel replication.
    QImage tile(t, t, kFormat);
    for (int y = 0; y < t; ++y) {
        const std::uint8_t *src = img.constScanLine(int(qint64(y) * h / t));
        std::uint8_t *d = tile.scanLine(y);
        for (int x = 0; x < t; ++x)
            std::memcpy(d + 3 * x, src + 3 * int(qint64(x) * w / t), 3);
    }
    const int step = overlapping ? std::max(1, rnd(2.0 * t / 3)) : t;
    forRowBands(h, qint64(w) * h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            // The last tile drawn over a row is the one that starts at the
            // largest multiple of step not above it (and not more than t
            // above it): later tiles overwrite earlier ones.
            const int ty = y - (y / step) * step;
            if (ty >= t)
                continue;   // a gap between tiles (cannot happen: step <= t)
            const std::uint8_t *src = tile.constScanLine(ty);
            std::uint8_t *d = img.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const int tx = x - (x / step) * step;
                std::memcpy(d + 3 * x, src + 3 * tx, 3);
            }
        }
    });
}

void TzelPaintFX::ColorBalance(QImage &img, int redPercent, int greenPercent, int bluePercent)
{
    std::uint8_t tr[256], tg[256], tb[256];
    for (int x = 0; x < 256; ++x) {
        tr[x] = std::uint8_t(clamp255(rnd(x * redPercent / 100.0)));
        tg[x] = std::uint8_t(clamp255(rnd(x * greenPercent / 100.0)));
        tb[x] = std::uint8_t(clamp255(rnd(x * bluePercent / 100.0)));
    }
    applyTables(img, tb, tg, tr);
}

void TzelPaintFX::Grey(QImage &img)
{
    const int w = img.width();
    forRowBands(img.height(), qint64(w) * img.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::uint8_t *p = img.scanLine(y);
            for (int x = 0; x < w; ++x, p += 3) {
                const std::uint8_t g = std::uint8_t((p[2] * 299 + p[1] * 587 + p[0] * 114 + 500) / 1000);
                p[0] = p[1] = p[2] = g;
            }
        }
    });
}

namespace {

// Widths of three boxes whose repeated mean approximates a Gaussian of
// sigma (each odd).
std::array<int, 3> boxesForGauss(double sigma)
{
    const int n = 3;
    const double wIdeal = std::sqrt(12 * sigma * sigma / n + 1);
    int wl = int(std::floor(wIdeal));
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const double mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0 * wl - 4);
    const int m = int(std::lround(mIdeal));
    std::array<int, 3> sizes{};
    for (int i = 0; i < n; ++i)
        sizes[size_t(i)] = i < m ? wl : wu;
    return sizes;
}

// sum / size rounded, as a multiplication: exact for the sums a box of at
// most 2^15 bytes can reach.
struct Divider {
    explicit Divider(int size) : mul((std::uint64_t(1) << 40) / std::uint64_t(size) + 1), half(size / 2) {}
    std::uint8_t operator()(std::uint32_t sum) const { return std::uint8_t(((sum + half) * mul) >> 40); }
    std::uint64_t mul;
    std::uint32_t half;
};

// Mean over a box of 2r + 1 pixels along one row, edges repeated.
void boxLine(const std::uint8_t *s, std::uint8_t *d, int w, int r, const Divider &div)
{
    std::uint32_t s0 = 0, s1 = 0, s2 = 0;
    for (int i = -r; i <= r; ++i) {
        const std::uint8_t *q = s + 3 * std::clamp(i, 0, w - 1);
        s0 += q[0];
        s1 += q[1];
        s2 += q[2];
    }
    for (int x = 0; x < w; ++x) {
        d[3 * x] = div(s0);
        d[3 * x + 1] = div(s1);
        d[3 * x + 2] = div(s2);
        const std::uint8_t *add = s + 3 * std::min(x + r + 1, w - 1);
        const std::uint8_t *sub = s + 3 * std::max(x - r, 0);
        s0 += add[0] - sub[0];
        s1 += add[1] - sub[1];
        s2 += add[2] - sub[2];
    }
}

// The same down each column, worked row by row over bands of columns so
// memory is read in order.
void boxColumns(const QImage &in, QImage &out, int r)
{
    const int w = in.width(), h = in.height();
    const Divider div(2 * r + 1);
    forRowBands(w, qint64(w) * h, [&](int x0, int x1) {
        const int n = 3 * (x1 - x0);
        std::vector<std::uint32_t> sum(size_t(n), 0);
        std::uint32_t *__restrict sums = sum.data();
        const int off = 3 * x0;
        for (int i = -r; i <= r; ++i) {
            const std::uint8_t *s = in.constScanLine(std::clamp(i, 0, h - 1)) + off;
            for (int j = 0; j < n; ++j)
                sums[j] += s[j];
        }
        for (int y = 0; y < h; ++y) {
            std::uint8_t *__restrict d = out.scanLine(y) + off;
            const std::uint8_t *__restrict add = in.constScanLine(std::min(y + r + 1, h - 1)) + off;
            const std::uint8_t *__restrict sub = in.constScanLine(std::max(y - r, 0)) + off;
            for (int j = 0; j < n; ++j) {
                d[j] = div(sums[j]);
                sums[j] += std::uint32_t(add[j]) - sub[j];
            }
        }
    });
}

} // namespace

void TzelPaintFX::GaussianBlur(QImage &img, int radius)
{
    if (radius <= 0 || img.isNull())
        return;
    std::vector<int> radii;
    for (int box : boxesForGauss(radius / 3.0))
        if ((box - 1) / 2 > 0)
            radii.push_back((box - 1) / 2);
    if (radii.empty())
        return;
    const int w = img.width(), h = img.height();
    // Across: each row goes through all its boxes while it is in the cache.
    forRowBands(h, qint64(w) * h, [&](int y0, int y1) {
        std::vector<std::uint8_t> a(size_t(3) * size_t(w)), b(a.size());
        for (int y = y0; y < y1; ++y) {
            std::memcpy(a.data(), img.constScanLine(y), a.size());
            for (int r : radii) {
                boxLine(a.data(), b.data(), w, r, Divider(2 * r + 1));
                std::swap(a, b);
            }
            std::memcpy(img.scanLine(y), a.data(), a.size());
        }
    });
    // Down: the boxes one after another between the picture and one
    // scratch picture in large pages.
    const qsizetype stride = (3 * qsizetype(w) + 3) & ~qsizetype(3);
    LargePageBuffer buffer(size_t(stride) * size_t(h));
    QImage other(buffer.data(), w, h, stride, kFormat);
    QImage *from = &img, *to = &other;
    for (int r : radii) {
        boxColumns(*from, *to, r);
        std::swap(from, to);
    }
    if (from != &img)
        for (int y = 0; y < h; ++y)
            std::memcpy(img.scanLine(y), other.constScanLine(y), size_t(3) * size_t(w));
}

void TzelPaintFX::Sharpen(QImage &img, int strength)
{
    const int w = img.width(), h = img.height();
    if (strength <= 0 || w < 1 || h < 1)
        return;
    // Unsharp masking against the picture's 3 x 3 mean (three across, rounded,
    // then three down, rounded; edges repeated), worked row by row: each row
    // keeps the means across of its neighbours taken before they changed,
    // so no blurred copy of the whole picture is made.
    // Full strength adds twice the difference to the blurred picture.
    const int amount = std::min(strength, 1000) * 512 / 1000;   // in 1/256
    const size_t rowBytes = size_t(3) * size_t(w);
    auto across = [w](const std::uint8_t *src, std::uint32_t *out) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t *l = src + 3 * std::max(x - 1, 0), *m = src + 3 * x, *r = src + 3 * std::min(x + 1, w - 1);
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = (std::uint32_t(l[c]) + m[c] + r[c] + 1) / 3;
        }
    };
    // Rows a band reads but another band changes: its neighbours above and
    // below, kept as they were before any band starts.
    const int bands = std::clamp(workerCount(qint64(w) * h), 1, h);
    std::vector<int> start;
    for (int i = 0; i <= bands; ++i)
        start.push_back(h * i / bands);
    std::vector<std::vector<std::uint32_t>> above(static_cast<size_t>(bands)), below(static_cast<size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        above[size_t(b)].resize(rowBytes);
        below[size_t(b)].resize(rowBytes);
        across(img.constScanLine(std::max(start[size_t(b)] - 1, 0)), above[size_t(b)].data());
        across(img.constScanLine(std::min(start[size_t(b) + 1], h - 1)), below[size_t(b)].data());
    }
    auto work = [&](int b) {
        const int y0 = start[size_t(b)], y1 = start[size_t(b) + 1];
        std::vector<std::uint32_t> ring[3];
        for (auto &r : ring)
            r.resize(rowBytes);
        // ring[(y + 2) % 3] = row y - 1, ring[y % 3] = row y, ring[(y + 1) % 3] = row y + 1
        ring[size_t((y0 + 2) % 3)] = above[size_t(b)];
        across(img.constScanLine(y0), ring[size_t(y0 % 3)].data());
        for (int y = y0; y < y1; ++y) {
            std::uint32_t *next = ring[size_t((y + 1) % 3)].data();
            if (y + 1 < y1)
                across(img.constScanLine(y + 1), next);
            else if (y + 1 < h)
                std::copy(below[size_t(b)].begin(), below[size_t(b)].end(), next);
            else
                std::copy(ring[size_t(y % 3)].begin(), ring[size_t(y % 3)].end(), next);   // the edge repeats
            const std::uint32_t *up = ring[size_t((y + 2) % 3)].data(), *mid = ring[size_t(y % 3)].data();
            std::uint8_t *p = img.scanLine(y);
            for (size_t i = 0; i < rowBytes; ++i) {
                const int soft = int((up[i] + mid[i] + next[i] + 1) / 3);
                p[i] = std::uint8_t(clamp255(p[i] + (p[i] - soft) * amount / 256));
            }
        }
    };
    std::vector<std::thread> threads;
    for (int b = 1; b < bands; ++b)
        threads.emplace_back(work, b);
    work(0);
    for (auto &t : threads)
        t.join();
}
