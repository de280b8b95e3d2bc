/*
 * Cuts a picture into runs once, in the constructor, then blends those runs onto a surface as
 * often as asked. blendOnto limits the picture's rectangle to the clip and the surface, trims each
 * run to the columns left and hands its stored pixels to blendRun. blendRun goes through them in
 * eights, then fours, then singles, each stage starting at the index where the one before stopped.
 * The vector stages must give the same bytes as the scalar `blended`, so a change to the
 * arithmetic belongs in all three.
 */
#include "frontend/OverlayBlend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Defined as 0 or 1 in both branches because later code tests its value with #if; the 1 case needs
// GCC or Clang for the target attribute and the processor query.
#define PILLOWICK_AVX2_BLEND 1
#include <immintrin.h>
#else
#define PILLOWICK_AVX2_BLEND 0
#endif

namespace frontend {

namespace {

// A clear stretch at least this long ends a run; a shorter one is blended through (it changes nothing).
constexpr int kSplittingGap = 16;

// 0xAABBGGRR to 0xAARRGGBB.
inline std::uint32_t swappedRedBlue(std::uint32_t pixel)
{
    // Alpha and green stay in place while the outer two colours trade places: 0x80112233 becomes
    // 0x80332211.
    return (pixel & 0xFF00FF00u) | ((pixel & 0xFFu) << 16) | ((pixel >> 16) & 0xFFu);
}

inline std::uint32_t blended(std::uint32_t picture, std::uint32_t target)
{
    std::uint32_t alpha = picture >> 24;
    // Needed for the target's alpha: the sums below would turn a top byte of 255 into 255 * 255 >>
    // 8 = 254.
    if (alpha == 0)
        return target;
    // With alpha 255 the weights would be 255 and 1, so white over black would come out as 254
    // instead of 255.
    if (alpha == 255)
        return picture;
    std::uint32_t keep = 256 - alpha;
    // Red and blue side by side, sixteen bits apart: each sum stays below 65536.
    std::uint32_t redBlue = (((picture & 0xFF00FFu) * alpha + (target & 0xFF00FFu) * keep) >> 8) & 0xFF00FFu;
    // At alpha 128, a channel of 200 over 100 gives (200 * 128 + 100 * 128) >> 8 = 150.
    std::uint32_t green = (((picture & 0xFF00u) * alpha + (target & 0xFF00u) * keep) >> 8) & 0xFF00u;
    // The target's share uses 255 - alpha, not `keep`, so the total cannot pass 255: alpha 128
    // over 255 gives 128 + 126 = 254.
    std::uint32_t top = alpha + (((target >> 24) * (255 - alpha)) >> 8);
    return top << 24 | redBlue | green;
}

#if defined(__SSE2__)
// Two pixels in 16-bit lanes (blue, green, red, alpha each), blended as `blended` does for an alpha
// strictly between clear and opaque; every product and sum stays inside 16 bits unsigned.
inline __m128i blendedPair(__m128i picture, __m128i target)
{
    // _mm_set_epi16 takes the highest lane first, so the set lanes are 3 and 7, the alpha of each
    // pixel.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(256);
    const __m128i alphaLaneOne = _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0);
    // Copies each pixel's alpha lane over all four of its lanes, so one multiplication weighs
    // every channel.
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(picture, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    // The picture's colours weigh alpha, its alpha 256 (so it comes out whole); the target's colours
    // weigh 256 - alpha, its alpha 255 - alpha.
    __m128i pictureWeight = _mm_or_si128(_mm_andnot_si128(alphaLanes, alpha), _mm_and_si128(alphaLanes, full));
    __m128i targetWeight = _mm_sub_epi16(_mm_sub_epi16(full, alpha), alphaLaneOne);
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(picture, pictureWeight), _mm_mullo_epi16(target, targetWeight));
    // A logical shift, since sums may exceed 32767 and an arithmetic one would treat them as
    // negative.
    return _mm_srli_epi16(sum, 8);
}

// Picks bits by mask; SSE2 has no blend instruction of its own for this.
inline __m128i chosen(__m128i mask, __m128i ifSet, __m128i otherwise)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}
#endif

#if PILLOWICK_AVX2_BLEND
// Eight pixels at a time where the processor has AVX2 (asked at run time: the build targets plain
// x86-64), with blendedPair's arithmetic; unpacking and packing keep to each half of the register,
// so the pixels come back in their order.
__attribute__((target("avx2"))) inline __m256i blendedQuadAvx2(__m256i picture, __m256i target)
{
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i alphaLaneOne = _mm256_set_epi16(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0);
    __m256i alpha =
        _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(picture, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m256i pictureWeight = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, alpha), _mm256_and_si256(alphaLanes, full));
    __m256i targetWeight = _mm256_sub_epi16(_mm256_sub_epi16(full, alpha), alphaLaneOne);
    __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(picture, pictureWeight), _mm256_mullo_epi16(target, targetWeight));
    return _mm256_srli_epi16(sum, 8);
}

// Blends the run's first pixels in eights; returns how many (a multiple of eight).
__attribute__((target("avx2"))) int blendRunAvx2(const std::uint32_t* picture, std::uint32_t* target, int count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i shown = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picture + i));
        __m256i alpha = _mm256_and_si256(shown, alphaMask);
        __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        // All eight are clear, so the target is neither read nor written.
        if (_mm256_movemask_epi8(clear) == -1)
            continue;
        __m256i opaque = _mm256_cmpeq_epi32(alpha, alphaMask);
        auto* at = reinterpret_cast<__m256i*>(target + i);
        if (_mm256_movemask_epi8(opaque) == -1) {
            _mm256_storeu_si256(at, shown);
            continue;
        }
        __m256i under = _mm256_loadu_si256(at);
        __m256i low = blendedQuadAvx2(_mm256_unpacklo_epi8(shown, zero), _mm256_unpacklo_epi8(under, zero));
        __m256i high = blendedQuadAvx2(_mm256_unpackhi_epi8(shown, zero), _mm256_unpackhi_epi8(under, zero));
        // The arithmetic is off by one for clear and opaque pixels, so those lanes are replaced by
        // the untouched target and the picture's own pixel. The comparison masks fill whole 32-bit
        // lanes, so a pixel is swapped as a unit.
        __m256i mixed = _mm256_blendv_epi8(_mm256_blendv_epi8(_mm256_packus_epi16(low, high), under, clear), shown, opaque);
        _mm256_storeu_si256(at, mixed);
    }
    return i;
}
#endif

} // namespace

OverlayBlend::OverlayBlend(const std::vector<std::uint32_t>& pixels, int width, int height)
    : width_(std::max(0, width))
    , height_(std::max(0, height))
{
    // Too few pixels for the stated size make an empty picture, which blendOnto then skips because
    // its rectangle is empty.
    if (pixels.size() < static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
        width_ = height_ = 0;
    rowRuns_.reserve(static_cast<std::size_t>(height_) + 1);
    for (int y = 0; y < height_; ++y) {
        rowRuns_.push_back(runs_.size());
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        int x = 0;
        while (x < width_) {
            while (x < width_ && (row[x] >> 24) == 0)
                ++x;
            if (x == width_)
                break;
            int end = x;
            int clearSince = x; // the run's shown part ends there
            // `end` runs on past the last shown pixel until 16 clear ones have gone by or the row
            // ends. With pixels 0 to 4 shown and 5 to 24 clear, it stops at 21 with clearSince at
            // 5: the run is 5 long, and the search resumes at 21.
            while (end < width_ && end - clearSince < kSplittingGap) {
                if ((row[end] >> 24) != 0)
                    clearSince = end + 1;
                ++end;
            }
            Run& run = runs_.emplace_back();
            run.x = x;
            run.length = clearSince - x;
            run.first = pixels_.size();
            // Stops at clearSince, so a clear tail is not stored, though short clear gaps inside
            // the run are.
            for (int i = x; i < clearSince; ++i)
                pixels_.push_back(swappedRedBlue(row[i]));
            x = end;
        }
    }
    // One closing entry, so the last row also finds its end at rowRuns_[y + 1].
    rowRuns_.push_back(runs_.size());
    pixels_.shrink_to_fit();
    runs_.shrink_to_fit();
}

std::size_t OverlayBlend::bytes() const
{
    return pixels_.size() * sizeof(std::uint32_t) + runs_.size() * sizeof(Run) + rowRuns_.size() * sizeof(std::size_t);
}

// blendOnto does not check the format itself and writes 32-bit pixels straight into the surface,
// so this has to hold before it is called.
bool OverlayBlend::blendsOnto(const SDL_Surface& surface)
{
    const SDL_PixelFormat* format = surface.format;
    return format && surface.pixels && !SDL_MUSTLOCK(&surface) && format->BytesPerPixel == 4 &&
           format->Rmask == 0xFF0000u && format->Gmask == 0xFF00u && format->Bmask == 0xFFu &&
           (format->Amask == 0 || format->Amask == 0xFF000000u);
}

void OverlayBlend::blendOnto(SDL_Surface& surface, SDL_Point at, SDL_Rect clip) const
{
    SDL_Rect picture{at.x, at.y, width_, height_};
    SDL_Rect whole{0, 0, surface.w, surface.h};
    SDL_Rect area{};
    if (!SDL_IntersectRect(&picture, &clip, &area) || !SDL_IntersectRect(&area, &whole, &area))
        return;
    // The area's columns in the picture's own.
    int left = area.x - at.x;
    int right = left + area.w;
    for (int y = area.y; y < area.y + area.h; ++y) {
        // The pitch counts bytes, so the row is found before the cast to 32-bit pixels. Adding
        // at.x lets the picture's own columns index the target.
        auto* targetRow = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface.pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * surface.pitch) + at.x;
        auto row = static_cast<std::size_t>(y - at.y);
        for (std::size_t i = rowRuns_[row]; i < rowRuns_[row + 1]; ++i) {
            const Run& run = runs_[i];
            // For a picture at x 100 and a clip starting at 130, left is 30: a run at column 10 of
            // length 50 skips its first 20 stored pixels and blends at most 30.
            int from = std::max(run.x, left);
            int to = std::min(run.x + run.length, right);
            if (from < to)
                blendRun(pixels_.data() + run.first + static_cast<std::size_t>(from - run.x), targetRow + from, to - from);
        }
    }
}

void OverlayBlend::blendRun(const std::uint32_t* picture, std::uint32_t* target, int count)
{
    int i = 0;
#if PILLOWICK_AVX2_BLEND
    // Static, so the processor is asked only on the first call.
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    if (avx2)
        i = blendRunAvx2(picture, target, count);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Takes over where the eights ended: a run of 29 pixels with AVX2 goes as 24, then 4 here,
    // then 1 in the last loop.
    for (; i + 4 <= count; i += 4) {
        __m128i shown = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + i));
        __m128i alpha = _mm_and_si128(shown, alphaMask);
        __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        if (_mm_movemask_epi8(clear) == 0xFFFF)
            continue;
        __m128i opaque = _mm_cmpeq_epi32(alpha, alphaMask);
        auto* at = reinterpret_cast<__m128i*>(target + i);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(at, shown);
            continue;
        }
        __m128i under = _mm_loadu_si128(at);
        __m128i low = blendedPair(_mm_unpacklo_epi8(shown, zero), _mm_unpacklo_epi8(under, zero));
        __m128i high = blendedPair(_mm_unpackhi_epi8(shown, zero), _mm_unpackhi_epi8(under, zero));
        // Opaque wins first, then clear, and only the remaining pixels take the blended value.
        __m128i mixed = chosen(opaque, shown, chosen(clear, under, _mm_packus_epi16(low, high)));
        _mm_storeu_si128(at, mixed);
    }
#endif
    // Handles the last few pixels, or the whole run in a build without SSE2.
    for (; i < count; ++i)
        target[i] = blended(picture[i], target[i]);
}

} // namespace frontend
