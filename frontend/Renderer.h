#pragma once
// Draws a runtime's scene tree, then its persistent elements, onto an SDL renderer whose drawing
// area is the 720 x 1280 logical screen. Elements active in the hierarchy are drawn in tree order
// (parents below children, earlier siblings below later ones), each element's components in their
// order: images, texts, input fields and particle effects; other components draw nothing.
// A button that is not interactable dims its element's image.
// A frame is first put together as a list of texture copies and only then drawn: a frame whose list
// is the same as the last drawn one is not drawn again (the target still shows it), and the leading
// run of copies that stayed the same (backgrounds, boards) is kept as one layer texture and drawn as a
// single copy. On a target that keeps its pixels, only the box around the copies that changed is
// drawn again. An element marked DrawnAsOne is painted with everything below it into one picture,
// kept while nothing inside changes, and drawn each frame as a single copy turned, scaled and faded
// (by the fade of its root's own image) by our own resampling (see TurnedPicture).

#include "engine/Math.h"
#include "frontend/FontLibrary.h"
#include "frontend/OnceWarnings.h"
#include "frontend/TextCache.h"
#include "frontend/TextureStore.h"
#include "frontend/TurnedPicture.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Element;
class Image;
class InputField;
class Log;
class ParticleEffect;
class Runtime;
class SpriteLibrary;
class Text;
}

namespace frontend {

class Renderer {
public:
    static constexpr int kLogicalWidth = 720;
    static constexpr int kLogicalHeight = 1280;
    static constexpr float kDimmedShade = 0.6f;

    // `log` may be null.
    Renderer(SDL_Renderer* renderer, engine::SpriteLibrary& sprites, engine::Log* log);

    // Output pixels per logical pixel: texts and shapes are rendered that sharp.
    void setPixelScale(float scale) { pixelScale_ = scale > 0 ? scale : 1; }
    // The input field that has the keyboard shows a caret.
    void setFocusedInput(const engine::InputField* field) { focused_ = field; }

    // Draws the frame when it differs from the last one drawn; true when it did (the caller presents
    // it then). The target must still hold the last frame when this answers false.
    bool draw(const engine::Runtime& runtime);
    // The next draw draws, changed or not (the target lost its pixels, or its size changed).
    void invalidate() { lastDrawn_.clear(); }
    // Whether the target keeps its pixels from one frame to the next (a software target does; a GPU
    // back buffer need not): then only the part of a frame that changed is drawn again.
    void setKeepsFrame(bool keeps) { keepsFrame_ = keeps; }
    // Whether the target draws an upright copy on the whole output pixels its rectangle truncates to
    // (SDL's software renderer does): then copies that land on the same pixels count as unchanged.
    void setWholePixels(bool whole) { wholePixels_ = whole; }
    // The surface SDL's software renderer draws into, when it is one (null otherwise): a large
    // translucent sprite (over the whole screen, or a fifth of it) is then blended into it by our own
    // code (see OverlayBlend), to the same pixels. Set again whenever the surface may have been made anew (a window resized).
    void setSoftwareTarget(SDL_Surface* surface) { softwareTarget_ = surface; }

    [[nodiscard]] FontLibrary& fonts() { return fonts_; }
    // Sprite textures beyond this many bytes are dropped when not drawn (see TextureStore::trim).
    void setMaxSpriteBytes(std::size_t bytes) { textures_.setMaxSpriteBytes(bytes); }
    // Pixel bytes held: image textures (with the layer and the pictures of groups drawn as one) and
    // text textures.
    [[nodiscard]] std::size_t imageBytes() const;
    [[nodiscard]] std::size_t textBytes() const { return texts_.bytes(); }
    // How many of the frame's leading copies the kept layer holds (0: none).
    [[nodiscard]] std::size_t layerCopyCount() const { return layer_ ? layerCopies_.size() : 0; }

    // Logical screen point (0,0 top-left, y down) of a world point (scene root at the centre, y up).
    [[nodiscard]] static engine::Vec2 toScreen(engine::Vec2 world);

private:
    // One texture copy of a frame, as SDL is asked to make it; with no texture, a filled rectangle.
    struct Copy {
        SDL_Texture* texture = nullptr;
        std::uint64_t generation = 0;
        bool opaque = false;
        bool hasSource = false;
        SDL_Rect source{};
        SDL_FRect destination{};
        SDL_FPoint centre{};
        double angle = 0; // clockwise degrees, as SDL turns
        Uint8 rgba[4]{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_FRect bounds{}; // the screen box it touches (follows from the above; not compared)
        bool scaled = false; // drawn at another size than the texture's (not compared)
        // Upright on a target that draws on whole pixels: the pixels it covers, compared instead of
        // the exact rectangle.
        bool snapped = false;
        SDL_Rect pixels{};
        const OverlayBlend* blend = nullptr; // the texture's pixels, to blend ourselves (not compared)
        [[nodiscard]] bool operator==(const Copy& other) const;
    };
    // The last copy that covers the whole screen opaquely (0 when none does).
    [[nodiscard]] std::size_t lastFullCover() const;
    // The screen box around every copy that differs between the last drawn frame and this one.
    [[nodiscard]] SDL_FRect changedArea() const;
    // `area` grown to hold whole every scaled copy from `from` on that it touches.
    [[nodiscard]] SDL_FRect holdingScaledCopies(SDL_FRect area, std::size_t from) const;
    void collectTree(const engine::Element& root);
    void submit(const Copy& copy);
    // Blends a copy of a picture kept to be blended by our code into the software target, as SDL
    // would; false when this copy or the target is not one it can do.
    bool blendOwn(const Copy& copy);
    // A fill that blends, laid down as copies of a tile of its colour.
    void fillTranslucent(const Copy& copy);
    [[nodiscard]] SDL_Texture* fillTile(const Uint8 rgba[4]);
    // Draws copies [from, end) after the layer, or everything when there is no usable layer.
    void submitFrame();
    // Remakes the layer from the first `count` copies of this frame.
    void buildLayer(std::size_t count);

    // Where an element sits on screen: its rectangle's centre and size in logical pixels, and the
    // clockwise angle SDL rotates by.
    struct Placement {
        engine::Vec2 centre;
        engine::Vec2 size;  // size times |world scale|
        engine::Vec2 scale; // world scale, with sign
        float rotation = 0; // world rotation, degrees counter-clockwise (y up)
        engine::Vec2 localSize;
    };
    // Where an element sits: on screen, or inside the group being painted as one picture.
    [[nodiscard]] Placement place(const engine::Element& element) const;
    // An element's position, rotation and scale in the local space of the group being painted.
    struct GroupPose {
        engine::Vec2 position;
        float rotation = 0;
        engine::Vec2 scale{1, 1};
    };
    [[nodiscard]] GroupPose inGroup(const engine::Element& element) const;
    void drawElement(const engine::Element& element);
    void drawContents(const engine::Element& element, const Placement& placement);
    // A group drawn as one: its copies are put together in the group's own space, painted into its
    // picture when they changed, and the picture is added to the frame as one copy in the group's pose.
    void drawGroup(const engine::Element& root);
    struct Group;
    void paintGroup(Group& group);
    void drawImage(const Placement& placement, const engine::Image& image, bool dimmed);
    void drawText(const Placement& placement, const engine::Text& text);
    void drawInputField(const Placement& placement, const engine::InputField& field, bool ownBox);
    void drawParticles(const Placement& placement, const engine::ParticleEffect& effect);
    // A particle texture's own pixels, as TurnedPicture samples them (null when not a sprite).
    struct ParticleSource {
        std::uint64_t version = 0;
        std::vector<std::uint32_t> padded;
        int width = 0;
        int height = 0;
        std::uint64_t seenInDraw = 0;
    };
    [[nodiscard]] const ParticleSource* particleSource(const std::string& name);
    void drawTurnedParticle(const ParticleSource& source, engine::Vec2 centre, float size, float rotation,
                            engine::Color color);
    // Output pixels per logical pixel, as SDL scales (the logical screen's fit in the target).
    [[nodiscard]] SDL_FPoint outputScale() const;
    // The output pixels of the whole logical screen.
    [[nodiscard]] SDL_Rect outputScreen() const;
    // The output pixels SDL's software renderer draws an upright copy of logical `rect` on: its
    // corner and its size each times the scale, truncated.
    [[nodiscard]] SDL_Rect outputPixels(const SDL_FRect& rect) const;
    // The logical rectangle SDL draws on exactly the output pixels `box`.
    [[nodiscard]] SDL_FRect onWholePixels(SDL_Rect box) const;
    // Adds a copy of `box` pixels of `texture`, drawn unscaled onto those output pixels.
    void copyOnPixels(SDL_Texture* texture, SDL_Rect box, std::uint64_t generation, engine::Color color);
    // Draws a label in the placement's rectangle; returns the drawn width in local units.
    float drawLabel(const Placement& placement, const std::string& text, float fontSize, engine::Color color, bool bold,
                    int align, float padding, bool singleLine = false);
    void copy(const TextureView& texture, const SDL_Rect* source, SDL_FRect destination, SDL_FPoint rotationCentre,
              float rotation, engine::Color color, SDL_RendererFlip flip = SDL_FLIP_NONE);
    [[nodiscard]] int texturePixels(float logical) const;
    // The output pixels a copy `logical` wide covers.
    [[nodiscard]] int drawnPixels(float logical) const;

    SDL_Renderer* renderer_;
    OnceWarnings warnings_;
    FontLibrary fonts_;
    TextCache texts_;
    TextureStore textures_;
    std::vector<Copy> frame_;     // the frame being put together (its capacity is kept)
    std::vector<Copy> lastDrawn_; // the frame the target shows
    std::vector<Copy> layerCopies_; // what the layer texture holds
    TextureHandle layer_;
    int layerWidth_ = 0;
    int layerHeight_ = 0;
    // A layer is made again over more copies once they have stood still above it for this many
    // frames, up to sixteen times as many after grown layers that soon had to be made again.
    static constexpr int kLayerGrowFrames = 30;
    static constexpr int kMaxLayerGrowFrames = 16 * kLayerGrowFrames;
    int framesGrown_ = 0; // frames in a row that more copies than the layer holds stood still
    int growAfter_ = kLayerGrowFrames; // after how many such frames the layer grows over them
    int framesOfLayer_ = 0; // frames drawn since the layer was made
    bool layerGrew_ = false; // the layer was made again over more copies, not because it changed
    float pixelScale_ = 1;
    bool keepsFrame_ = false;
    bool wholePixels_ = false;
    SDL_Surface* softwareTarget_ = nullptr;
    bool clipped_ = false; // while a frame is drawn within clip_ (logical pixels)
    SDL_Rect clip_{};
    const engine::InputField* focused_ = nullptr;

    struct Group {
        std::vector<Copy> copies; // what the picture shows, in the group's space (its root at 0, 0)
        float pixelScale = 0;
        SDL_FPoint origin{}; // the picture's top-left corner in the group's space, in output pixels
        SDL_FPoint offset{}; // where within an output pixel the group's root is painted
        SDL_FPoint lastAt{-1, -1}; // where its root stood in the last frame, in output pixels
        TurnedPicture picture;
        std::uint64_t seenInDraw = 0;
    };
    std::unordered_map<const engine::Element*, Group> groups_;
    engine::SpriteLibrary& sprites_;
    // Turned particles: their textures' pixels, and streaming textures reused frame after frame.
    std::unordered_map<std::string, ParticleSource> particleSources_;
    struct PooledPicture {
        TextureHandle texture;
        int width = 0;
        int height = 0;
    };
    static constexpr std::size_t kSparePictures = 16;
    std::vector<PooledPicture> particlePictures_;
    std::size_t particlePicturesUsed_ = 0;
    std::uint64_t particleGeneration_ = std::uint64_t{1} << 48; // apart from the textures' own counts
    // Opaque tiles of the colours of the last few translucent fills.
    static constexpr int kFillTilePixels = 128;
    struct FillTile {
        std::uint32_t colour = 0;
        TextureHandle texture;
    };
    std::array<FillTile, 4> fillTiles_;
    std::size_t nextFillTile_ = 0;
    const engine::Element* groupRoot_ = nullptr; // the group being put together, if any
    engine::Vec2 groupScale_{1, 1};             // the scale of its parents, painted into its picture
    const engine::Image* groupFade_ = nullptr;   // its root's image, whose fade fades the whole picture
    std::uint64_t drawCount_ = 0;
};

} // namespace frontend
