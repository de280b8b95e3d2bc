#include "frontend/TurnedPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PILLOWICK_AVX2_ROWS 1
#include <immintrin.h>
#else
#define PILLOWICK_AVX2_ROWS 0
#endif

namespace frontend {

namespace {

constexpr int kFractionBits = 16;
constexpr float kOne = 1 << kFractionBits;

#if !defined(__SSE2__)
// Two pixels mixed, `weight` of 256 going to the second: two channels at a time, eight bits apart.
inline std::uint32_t mix(std::uint32_t first, std::uint32_t second, std::uint32_t weight)
{
    std::uint32_t keep = 256 - weight;
    std::uint32_t redBlue = (((first & 0xFF00FFu) * keep + (second & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
    std::uint32_t alphaGreen = (((first >> 8) & 0xFF00FFu) * keep + ((second >> 8) & 0xFF00FFu) * weight) & 0xFF00FF00u;
    return redBlue | alphaGreen;
}
#endif

// 255 / alpha in 16-bit fixed point, to take premultiplied colour back to straight.
const std::array<std::uint32_t, 256>& straighteners()
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> values{};
        for (std::uint32_t alpha = 1; alpha < 256; ++alpha)
            values[alpha] = (255u * 65536u + alpha / 2) / alpha;
        return values;
    }();
    return table;
}

// The picture at a sampling point between four texels: `texel` is the upper left one, `pitch` pixels
// a row; the weights are the fractions (of 256) toward the right and the lower ones.
inline std::uint32_t bilinear(const std::uint32_t* texel, int pitch, std::uint32_t weightU, std::uint32_t weightV)
{
#if defined(__SSE2__)
    // Eight 16-bit lanes: the channels of the left and right texel; seven-bit weights keep the
    // differences times the weight inside 16 bits.
    const __m128i zero = _mm_setzero_si128();
    __m128i upper = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel)), zero);
    __m128i lower = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel + pitch)), zero);
    __m128i down = _mm_set1_epi16(static_cast<short>(weightV >> 1));
    __m128i column = _mm_add_epi16(upper, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(lower, upper), down), 7));
    __m128i right = _mm_srli_si128(column, 8);
    __m128i across = _mm_set1_epi16(static_cast<short>(weightU >> 1));
    __m128i mixed = _mm_add_epi16(column, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, column), across), 7));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed)));
#else
    std::uint32_t upper = mix(texel[0], texel[1], weightU);
    std::uint32_t lower = mix(texel[pitch], texel[pitch + 1], weightU);
    return mix(upper, lower, weightV);
#endif
}

inline std::uint32_t straight(std::uint32_t pixel, const std::array<std::uint32_t, 256>& table)
{
    std::uint32_t alpha = pixel >> 24;
    if (alpha == 255 || alpha == 0)
        return alpha == 0 ? 0 : pixel;
    std::uint32_t factor = table[alpha];
    auto channel = [factor](std::uint32_t value) { return std::min<std::uint32_t>(255, (value * factor + 32768) >> 16); };
    return (alpha << 24) | (channel((pixel >> 16) & 0xFF) << 16) | (channel((pixel >> 8) & 0xFF) << 8) |
           channel(pixel & 0xFF);
}

#if PILLOWICK_AVX2_ROWS
// Eight pixels at a time where the processor has AVX2 (asked at run time: the build targets plain
// x86-64), with just the arithmetic of bilinear(): each register mixes the left and the right texels
// of two pixels in each of its halves.
__attribute__((target("avx2"))) inline __m256i lerpAvx2(__m256i from, __m256i toward, __m256i weight)
{
    return _mm256_add_epi16(from, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(toward, from), weight), 7));
}

// Four pixels' seven-bit weights (32-bit lanes, pixels 0-3 | 4-7) spread over the 16-bit lanes of
// their channels: pixels 0, 1 | 4, 5 in `low`, 2, 3 | 6, 7 in `high`.
__attribute__((target("avx2"))) inline void spreadAvx2(__m256i weights, __m256i& low, __m256i& high)
{
    __m256i packed = _mm256_packs_epi32(weights, weights);
    __m256i pairs = _mm256_unpacklo_epi16(packed, packed);
    low = _mm256_unpacklo_epi32(pairs, pairs);
    high = _mm256_unpackhi_epi32(pairs, pairs);
}

// Gathered texel pairs of four pixels as the channels of their left texels and of their right ones.
__attribute__((target("avx2"))) inline void splitAvx2(__m256i pairs, __m256i& left, __m256i& right)
{
    __m256i sorted = _mm256_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0));
    left = _mm256_unpacklo_epi8(sorted, _mm256_setzero_si256());
    right = _mm256_unpackhi_epi8(sorted, _mm256_setzero_si256());
}

// The texel pairs at four offsets, two in each half.
__attribute__((target("avx2"))) inline __m256i pairsAvx2(const std::uint32_t* at, int a, int b, int c, int d)
{
    auto two = [at](int first, int second) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + first)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + second)));
    };
    return _mm256_inserti128_si256(_mm256_castsi128_si256(two(a, b)), two(c, d), 1);
}

// Pixels a, b | c, d mixed from the texels at their offsets.
__attribute__((target("avx2"))) inline __m256i mixFourAvx2(const std::uint32_t* padded, int pitch, int a, int b, int c,
                                                          int d, __m256i across, __m256i down)
{
    __m256i upperLeft, upperRight, lowerLeft, lowerRight;
    splitAvx2(pairsAvx2(padded, a, b, c, d), upperLeft, upperRight);
    splitAvx2(pairsAvx2(padded + pitch, a, b, c, d), lowerLeft, lowerRight);
    return lerpAvx2(lerpAvx2(upperLeft, lowerLeft, down), lerpAvx2(upperRight, lowerRight, down), across);
}

// Samples `count` pixels of a row from 16-bit fixed point (u, v) on, each inside the padded picture;
// answers how many it did (whole eights), put straight.
__attribute__((target("avx2"))) int mixRowAvx2(const std::uint32_t* padded, int pitch, std::int32_t fu,
                                                std::int32_t fv, std::int32_t du, std::int32_t dv, int count,
                                                std::uint32_t* row, const std::array<std::uint32_t, 256>& table)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i us = _mm256_add_epi32(_mm256_set1_epi32(fu), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du)));
    __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(fv), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv)));
    const __m256i usStep = _mm256_set1_epi32(8 * du);
    const __m256i vsStep = _mm256_set1_epi32(8 * dv);
    const __m256i pitches = _mm256_set1_epi32(pitch);
    const __m256i weightMask = _mm256_set1_epi32(0x7F);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256i offsets = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vs, kFractionBits), pitches),
                                           _mm256_srai_epi32(us, kFractionBits));
        alignas(32) int at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), offsets);
        __m256i acrossLow, acrossHigh, downLow, downHigh;
        spreadAvx2(_mm256_and_si256(_mm256_srli_epi32(us, 9), weightMask), acrossLow, acrossHigh);
        spreadAvx2(_mm256_and_si256(_mm256_srli_epi32(vs, 9), weightMask), downLow, downHigh);
        __m256i mixed = _mm256_packus_epi16(
            mixFourAvx2(padded, pitch, at[0], at[1], at[4], at[5], acrossLow, downLow),
            mixFourAvx2(padded, pitch, at[2], at[3], at[6], at[7], acrossHigh, downHigh));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), mixed);
        // Opaque pixels are straight already; the others (edges) are put straight one by one.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(mixed, opaque), opaque)) != -1) {
            for (int k = x; k < x + 8; ++k)
                row[k] = straight(row[k], table);
        }
        us = _mm256_add_epi32(us, usStep);
        vs = _mm256_add_epi32(vs, vsStep);
    }
    return x;
}
#endif

// A straight pixel faded by `opacity` of 255.
inline std::uint32_t faded(std::uint32_t pixel, std::uint32_t opacity)
{
    if (opacity == 255)
        return pixel;
    std::uint32_t alpha = ((pixel >> 24) * opacity + 127) / 255;
    return alpha == 0 ? 0 : (pixel & 0xFFFFFFu) | alpha << 24;
}

// The part [first, last) of a row where a coordinate that starts at `start` and moves `step` a pixel
// stays inside [0, limit).
void narrow(float start, float step, float limit, float& first, float& last)
{
    if (step == 0) {
        if (start < 0 || start >= limit) {
            first = 1;
            last = 0;
        }
        return;
    }
    float enter = (0 - start) / step;
    float leave = (limit - start) / step;
    if (enter > leave)
        std::swap(enter, leave);
    first = std::max(first, enter);
    last = std::min(last, leave);
}

} // namespace

void TurnedPicture::setPixels(std::vector<std::uint32_t> pixels, int width, int height)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    padded_.assign(static_cast<std::size_t>(width_ + 2) * static_cast<std::size_t>(height_ + 2), 0);
    for (int y = 0; y < height_; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_,
                    padded_.begin() + static_cast<std::ptrdiff_t>(y + 1) * (width_ + 2) + 1);
    shownColumns_.assign(static_cast<std::size_t>(height_), {0, 0});
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = padded_.data() + static_cast<std::ptrdiff_t>(y + 1) * (width_ + 2) + 1;
        int first = 0;
        while (first < width_ && (row[first] >> 24) == 0)
            ++first;
        int last = width_;
        while (last > first && (row[last - 1] >> 24) == 0)
            --last;
        shownColumns_[static_cast<std::size_t>(y)] = {first, last};
    }
    ++pixelsVersion_;
}

float TurnedPicture::shownRadius(const PicturePose& pose) const
{
    // The farthest corner of a shown pixel from the pivot.
    float reach = 0;
    for (int y = 0; y < height_; ++y) {
        auto [first, last] = shownColumns_[static_cast<std::size_t>(y)];
        if (first == last)
            continue;
        float dy = std::max(std::abs(static_cast<float>(y) - pose.pivot.y), std::abs(static_cast<float>(y + 1) - pose.pivot.y));
        float dx = std::max(std::abs(static_cast<float>(first) - pose.pivot.x), std::abs(static_cast<float>(last) - pose.pivot.x));
        reach = std::max(reach, std::hypot(dx, dy));
    }
    // Bilinear sampling reaches further out: the texels an output pixel mixes come within 0.71 of a
    // texel of where it samples.
    float scale = std::max(std::abs(pose.scaleX), std::abs(pose.scaleY));
    return reach * scale + std::max(1.5f, scale);
}

SDL_Rect TurnedPicture::shownBox(const PicturePose& pose, float radius, SDL_Rect bounds) const
{
    SDL_Rect box = coveredBox(width_, height_, pose, bounds);
    if (box.w <= 0 || box.h <= 0)
        return box;
    int left = std::max(box.x, static_cast<int>(std::floor(pose.at.x - radius)));
    int top = std::max(box.y, static_cast<int>(std::floor(pose.at.y - radius)));
    int right = std::min(box.x + box.w, static_cast<int>(std::ceil(pose.at.x + radius)));
    int bottom = std::min(box.y + box.h, static_cast<int>(std::ceil(pose.at.y + radius)));
    if (right <= left || bottom <= top)
        return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

std::size_t TurnedPicture::bytes() const
{
    return padded_.size() * 4 + static_cast<std::size_t>(textureWidth_) * static_cast<std::size_t>(textureHeight_) * 4;
}

SDL_Rect TurnedPicture::coveredBox(int width, int height, const PicturePose& pose, SDL_Rect bounds)
{
    double radians = pose.angle * 3.14159265358979323846 / 180.0;
    double cosine = std::cos(radians);
    double sine = std::sin(radians);
    double left = 1e30, top = 1e30, right = -1e30, bottom = -1e30;
    for (double x : {0.0, static_cast<double>(width)}) {
        for (double y : {0.0, static_cast<double>(height)}) {
            double scaledX = (x - pose.pivot.x) * pose.scaleX;
            double scaledY = (y - pose.pivot.y) * pose.scaleY;
            double turnedX = pose.at.x + scaledX * cosine - scaledY * sine;
            double turnedY = pose.at.y + scaledX * sine + scaledY * cosine;
            left = std::min(left, turnedX);
            right = std::max(right, turnedX);
            top = std::min(top, turnedY);
            bottom = std::max(bottom, turnedY);
        }
    }
    // A pixel whose centre is within half a pixel of the edge still takes some of the picture.
    int boxLeft = std::max(bounds.x, static_cast<int>(std::floor(left - 0.5)));
    int boxTop = std::max(bounds.y, static_cast<int>(std::floor(top - 0.5)));
    int boxRight = std::min(bounds.x + bounds.w, static_cast<int>(std::ceil(right + 0.5)));
    int boxBottom = std::min(bounds.y + bounds.h, static_cast<int>(std::ceil(bottom + 0.5)));
    if (boxRight <= boxLeft || boxBottom <= boxTop)
        return {0, 0, 0, 0};
    return {boxLeft, boxTop, boxRight - boxLeft, boxBottom - boxTop};
}

void TurnedPicture::resample(const std::uint32_t* padded, int width, int height, const PicturePose& pose, SDL_Rect box,
                             std::uint32_t* out, int outPitch, float shownRadius)
{
    const auto& table = straighteners();
    double radians = pose.angle * 3.14159265358979323846 / 180.0;
    auto cosine = static_cast<float>(std::cos(radians));
    auto sine = static_cast<float>(std::sin(radians));
    float inverseX = pose.scaleX != 0 ? 1 / pose.scaleX : 0;
    float inverseY = pose.scaleY != 0 ? 1 / pose.scaleY : 0;
    // Padded picture coordinates of an output pixel's centre: one step right, and one step down.
    float stepXu = cosine * inverseX;
    float stepXv = -sine * inverseY;
    int pitch = width + 2;
    std::uint32_t opacity = pose.opacity;
    // Moved by whole pixels only, each output pixel is one texel: copied, not sampled.
    // (Within a thousandth of a pixel: the offsets come through float sums.)
    auto whole = [](float value) { return std::abs(value - std::round(value)) < 1e-3f; };
    bool wholePixels = pose.angle == 0 && pose.scaleX == 1 && pose.scaleY == 1 && whole(pose.pivot.x - pose.at.x) &&
                       whole(pose.pivot.y - pose.at.y);
    // Sampling at s reads texels floor(s) and floor(s) + 1 of the padded picture: both exist below this.
    auto limitU = static_cast<float>(width + 1);
    auto limitV = static_cast<float>(height + 1);
    // The sample at 16-bit fixed point (u, v), inside the padded picture.
    auto sample = [&](std::int32_t fu, std::int32_t fv) -> std::uint32_t {
        const std::uint32_t* texel = padded + static_cast<std::ptrdiff_t>(fv >> kFractionBits) * pitch + (fu >> kFractionBits);
        auto weightU = static_cast<std::uint32_t>(fu >> 8) & 0xFFu;
        auto weightV = static_cast<std::uint32_t>(fv >> 8) & 0xFFu;
        // Inside a flat area (clear around a wheel, one colour inside a sector) there is nothing to mix.
        std::uint32_t first = texel[0];
        if (first == texel[1] && first == texel[pitch] && first == texel[pitch + 1])
            return first == 0 ? 0 : faded(straight(first, table), opacity);
        return faded(straight(bilinear(texel, pitch, weightU, weightV), table), opacity);
    };
    // Rounding at the ends of the range may step a hair outside it.
    auto inside = [&](std::int32_t fu, std::int32_t fv) {
        return fu >= 0 && fv >= 0 && (fu >> kFractionBits) <= width && (fv >> kFractionBits) <= height;
    };
    for (int y = 0; y < box.h; ++y) {
        std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * outPitch;
        float dx = static_cast<float>(box.x) + 0.5f - pose.at.x;
        float dy = static_cast<float>(box.y + y) + 0.5f - pose.at.y;
        // The texel centre i sits at picture coordinate i + 0.5 and padded coordinate i + 1.
        float u = pose.pivot.x + (dx * cosine + dy * sine) * inverseX + 0.5f;
        float v = pose.pivot.y + (-dx * sine + dy * cosine) * inverseY + 0.5f;
        float first = 0;
        auto last = static_cast<float>(box.w);
        narrow(u, stepXu, limitU, first, last);
        narrow(v, stepXv, limitV, first, last);
        int begin = std::clamp(static_cast<int>(std::ceil(first)), 0, box.w);
        int end = std::clamp(static_cast<int>(std::ceil(last)), begin, box.w);
        auto fu = static_cast<std::int32_t>((u + stepXu * static_cast<float>(begin)) * kOne);
        auto fv = static_cast<std::int32_t>((v + stepXv * static_cast<float>(begin)) * kOne);
        auto du = static_cast<std::int32_t>(stepXu * kOne);
        auto dv = static_cast<std::int32_t>(stepXv * kOne);
        if (wholePixels) {
            std::fill(row, row + begin, 0u);
            std::fill(row + end, row + box.w, 0u);
            // u and v are whole here: the texel under each output pixel's centre.
            auto texelX = static_cast<int>(std::lround(u)) + begin;
            auto texelY = static_cast<int>(std::lround(v));
            const std::uint32_t* source = padded + static_cast<std::ptrdiff_t>(texelY) * pitch;
            for (int x = begin; x < end; ++x) {
                int column = texelX + (x - begin);
                row[x] = column >= 0 && column < pitch && texelY >= 0 && texelY < height + 2
                             ? faded(straight(source[column], table), opacity)
                             : 0;
            }
            continue;
        }
        // Outside the circle that holds every shown pixel, all is clear: those pixels are not sampled.
        // The samples start where the row's range starts, so each pixel's is the same either way.
        int from = begin;
        int to = end;
        float chordHalf = shownRadius * shownRadius - dy * dy;
        if (chordHalf < 0) {
            to = from;
        } else if (std::isfinite(shownRadius)) {
            float half = std::sqrt(chordHalf);
            from = std::max(from, static_cast<int>(std::floor(-dx - half)));
            to = std::min(to, static_cast<int>(std::ceil(-dx + half)) + 1);
            to = std::max(to, from);
        }
        fu += du * (from - begin);
        fv += dv * (from - begin);
        // Where the samples stay inside: one stretch, as u and v move in a straight line.
        while (from < to && !inside(fu, fv)) {
            fu += du;
            fv += dv;
            ++from;
        }
        while (to > from && !inside(fu + du * (to - 1 - from), fv + dv * (to - 1 - from)))
            --to;
        std::fill(row, row + from, 0u);
        std::fill(row + to, row + box.w, 0u);
        int x = from;
#if PILLOWICK_AVX2_ROWS
        static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
        if (avx2 && opacity == 255) {
            int done = mixRowAvx2(padded, pitch, fu, fv, du, dv, to - x, row + x, table);
            x += done;
            fu += du * done;
            fv += dv * done;
        }
#endif
        for (; x < to; ++x, fu += du, fv += dv)
            row[x] = sample(fu, fv);
    }
}

TurnedPicture::Drawn TurnedPicture::draw(SDL_Renderer* renderer, const PicturePose& pose, SDL_Rect bounds)
{
    if (empty())
        return {};
    // A picture that holds still is drawn as it was, without working out its box again.
    if (texture_ && drawnVersion_ == pixelsVersion_ && drawnPose_ == pose && SDL_RectEquals(&drawnBounds_, &bounds))
        return {texture_.get(), drawnBox_, generation_};
    float radius = shownRadius(pose);
    SDL_Rect box = shownBox(pose, radius, bounds);
    if (box.w <= 0 || box.h <= 0)
        return {};
    if (!texture_ || textureWidth_ < box.w || textureHeight_ < box.h || textureWidth_ > 2 * box.w ||
        textureHeight_ > 2 * box.h) {
        texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, box.w, box.h));
        textureWidth_ = box.w;
        textureHeight_ = box.h;
        if (!texture_)
            return {};
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    }
    void* pixels = nullptr;
    int pitchBytes = 0;
    SDL_Rect area{0, 0, box.w, box.h};
    if (SDL_LockTexture(texture_.get(), &area, &pixels, &pitchBytes) != 0)
        return {};
    resample(padded_.data(), width_, height_, pose, box, static_cast<std::uint32_t*>(pixels), pitchBytes / 4, radius);
    SDL_UnlockTexture(texture_.get());
    drawnVersion_ = pixelsVersion_;
    drawnPose_ = pose;
    drawnBox_ = box;
    drawnBounds_ = bounds;
    ++generation_;
    return {texture_.get(), box, generation_};
}

} // namespace frontend
