#pragma once
// A picture held in memory that is drawn turned and scaled: each frame's pose is resampled by our own
// code into a texture covering just the screen box the picture touches, which is then copied upright
// and unscaled. SDL's software renderer turns a texture by building a fresh turned surface and blending
// it in a second pass (about 4.5 ms for 600 x 600 pixels); this does it in one bilinear pass over the
// pixels that are inside, and not at all while the pose holds still.
// Pixels are premultiplied ARGB (0xAARRGGBB), as a texture rendered onto transparent black holds them;
// the output texture holds straight alpha, as SDL blends.

#include "frontend/SdlHandles.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace frontend {

// Where a picture is drawn, in output pixels: the picture's point `pivot` (in its own pixels) lands on
// the screen point `at`, the picture scaled by `scaleX`, `scaleY` (a negative one mirrors) and then
// turned `angle` degrees clockwise about that point; `opacity` fades it as a whole (255: not at all).
struct PicturePose {
    SDL_FPoint pivot{};
    SDL_FPoint at{};
    float scaleX = 1;
    float scaleY = 1;
    double angle = 0;
    Uint8 opacity = 255;
    [[nodiscard]] bool operator==(const PicturePose& other) const
    {
        return pivot.x == other.pivot.x && pivot.y == other.pivot.y && at.x == other.at.x && at.y == other.at.y &&
               scaleX == other.scaleX && scaleY == other.scaleY && angle == other.angle && opacity == other.opacity;
    }
};

class TurnedPicture {
public:
    // Takes the pixels (premultiplied ARGB rows of `width`); the picture is remade whenever they change.
    void setPixels(std::vector<std::uint32_t> pixels, int width, int height);
    [[nodiscard]] bool empty() const { return width_ == 0 || height_ == 0; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    // The texture showing the picture in `pose`, clipped to the output rectangle `bounds`, and the
    // output box it covers (`box`, empty when nothing shows). Made again only when the pixels or the
    // pose changed; `generation` changes with every remake.
    struct Drawn {
        SDL_Texture* texture = nullptr;
        SDL_Rect box{};
        std::uint64_t generation = 0;
    };
    Drawn draw(SDL_Renderer* renderer, const PicturePose& pose, SDL_Rect bounds);

    // Bytes held: the picture and its drawn texture.
    [[nodiscard]] std::size_t bytes() const;

    // The resampling itself, for any 32-bit target rows: writes the `box` part of the picture in `pose`
    // into `out` (box.w x box.h, `outPitch` pixels a row), straight alpha. `padded` is the picture with a
    // one-pixel transparent border, (width + 2) x (height + 2). Output pixels farther than `shownRadius`
    // from `pose.at` are known to be clear and are not sampled.
    static void resample(const std::uint32_t* padded, int width, int height, const PicturePose& pose, SDL_Rect box,
                         std::uint32_t* out, int outPitch,
                         float shownRadius = std::numeric_limits<float>::infinity());
    // The output box the picture covers in `pose` (whole pixels), clipped to `bounds`.
    [[nodiscard]] static SDL_Rect coveredBox(int width, int height, const PicturePose& pose, SDL_Rect bounds);

private:
    // The radius, in output pixels around `pose.at`, of the circle that holds every output pixel not
    // clear in `pose` (a round wheel turned keeps a round box, not the growing box of its turned square).
    [[nodiscard]] float shownRadius(const PicturePose& pose) const;
    // The box the shown pixels cover in `pose`: within the turned rectangle and within that circle.
    [[nodiscard]] SDL_Rect shownBox(const PicturePose& pose, float radius, SDL_Rect bounds) const;

    std::vector<std::uint32_t> padded_; // (width + 2) x (height + 2), transparent border
    // Per row, the first and one past the last column that is not clear (first == last: none).
    std::vector<std::pair<int, int>> shownColumns_;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t pixelsVersion_ = 0;
    // What the texture shows.
    TextureHandle texture_;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    std::uint64_t drawnVersion_ = 0;
    PicturePose drawnPose_{};
    SDL_Rect drawnBox_{};
    SDL_Rect drawnBounds_{}; // the output rectangle the drawn box was clipped to
    std::uint64_t generation_ = 0;
};

} // namespace frontend
