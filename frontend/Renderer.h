#pragma once
// Draws a runtime's scene tree, then its persistent elements, onto an SDL renderer whose drawing
// area is the 720 x 1280 logical screen. Elements active in the hierarchy are drawn in tree order
// (parents below children, earlier siblings below later ones), each element's components in their
// order: images, texts, input fields and particle effects; other components draw nothing.
// A button that is not interactable dims its element's image.

#include "engine/Math.h"
#include "frontend/FontLibrary.h"
#include "frontend/OnceWarnings.h"
#include "frontend/TextCache.h"
#include "frontend/TextureStore.h"

#include <SDL2/SDL.h>

#include <string>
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

    // Clears and draws the whole frame (the caller presents it).
    void draw(const engine::Runtime& runtime);
    // Draws the elements below `root` (the root itself is the invisible scene root).
    void drawTree(const engine::Element& root);

    [[nodiscard]] FontLibrary& fonts() { return fonts_; }

    // Logical screen point (0,0 top-left, y down) of a world point (scene root at the centre, y up).
    [[nodiscard]] static engine::Vec2 toScreen(engine::Vec2 world);

private:
    // Where an element sits on screen: its rectangle's centre and size in logical pixels, and the
    // clockwise angle SDL rotates by.
    struct Placement {
        engine::Vec2 centre;
        engine::Vec2 size;  // size times |world scale|
        engine::Vec2 scale; // world scale, with sign
        float rotation = 0; // world rotation, degrees counter-clockwise (y up)
        engine::Vec2 localSize;
    };
    [[nodiscard]] static Placement place(const engine::Element& element);
    void drawElement(const engine::Element& element);
    void drawImage(const Placement& placement, const engine::Image& image, bool dimmed);
    void drawText(const Placement& placement, const engine::Text& text);
    void drawInputField(const Placement& placement, const engine::InputField& field, bool ownBox);
    void drawParticles(const engine::Element& element, const engine::ParticleEffect& effect);
    // Draws a label in the placement's rectangle; returns the drawn width in local units.
    float drawLabel(const Placement& placement, const std::string& text, float fontSize, engine::Color color, bool bold,
                    int align, float padding, bool singleLine = false);
    void copy(const TextureView& texture, const SDL_Rect* source, SDL_FRect destination, SDL_FPoint rotationCentre,
              float rotation, engine::Color color, SDL_RendererFlip flip = SDL_FLIP_NONE);
    [[nodiscard]] int texturePixels(float logical) const;

    SDL_Renderer* renderer_;
    OnceWarnings warnings_;
    FontLibrary fonts_;
    TextCache texts_;
    TextureStore textures_;
    float pixelScale_ = 1;
    const engine::InputField* focused_ = nullptr;
};

} // namespace frontend
