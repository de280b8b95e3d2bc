#pragma once
// A translucent picture that lies over much of the screen (a look laid over every scene, a pane of
// glass over a game), blended by our own code into the surface SDL's software renderer draws on. SDL
// blends such a copy a pixel at a time through its generic blitter, and the picture is blended again
// over every part of the screen drawn anew, each frame; here it is kept as the runs of its pixels that
// are not clear and blended eight pixels at a time (AVX2, asked at run time) or four (SSE2), with a
// portable form, to the same bytes as SDL's blend.
//
// SDL's blend of a straight-alpha pixel of alpha a (1 to 254) onto a 32-bit target pixel takes each
// colour channel to d + ((s - d) * a >> 8), the shift rounding down, which is (s * a + d * (256 - a)) >> 8,
// and the target's top byte (its alpha, or the unused byte of an xRGB target) to a + (d * (255 - a) >> 8);
// a clear pixel leaves the target as it is and an opaque one replaces it.

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace frontend {

class OverlayBlend {
public:
    // From the picture's pixels as its texture holds them: 0xAABBGGRR (bytes red, green, blue,
    // alpha), straight alpha, `width` a row.
    OverlayBlend(const std::vector<std::uint32_t>& pixels, int width, int height);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // The bytes the runs and their pixels take.
    [[nodiscard]] std::size_t bytes() const;

    // Whether SDL blends a texture of ours onto this surface the way blendOnto does: 32 bits a pixel
    // with red, green and blue where 0x00RRGGBB has them, pixels reachable without a lock.
    [[nodiscard]] static bool blendsOnto(const SDL_Surface& surface);
    // Blends the picture with its top-left corner on pixel `at` of `surface`, only inside `clip`
    // (surface pixels).
    void blendOnto(SDL_Surface& surface, SDL_Point at, SDL_Rect clip) const;

    // Blends `count` picture pixels (0xAARRGGBB, the target's order) onto as many target pixels.
    static void blendRun(const std::uint32_t* picture, std::uint32_t* target, int count);

private:
    struct Run {
        int x = 0;
        int length = 0;
        std::size_t first = 0; // its first pixel in pixels_
    };
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_; // every run's pixels, row after row, 0xAARRGGBB
    std::vector<Run> runs_;
    std::vector<std::size_t> rowRuns_; // row y has runs [rowRuns_[y], rowRuns_[y + 1])
};

} // namespace frontend
