#pragma once
// Headless drawing: SDL's software renderer on a 720 x 1280 surface in memory, no video driver
// needed. Draws the same frame as the window and writes it as a PNG.

#include "frontend/Renderer.h"
#include "frontend/Result.h"
#include "frontend/SdlHandles.h"

#include <filesystem>
#include <memory>

namespace frontend {

class OffscreenRenderer {
public:
    // `log` may be null.
    [[nodiscard]] static Opened<OffscreenRenderer> create(engine::SpriteLibrary& sprites, engine::Log* log);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the runtime's current frame into the surface.
    void draw(const engine::Runtime& runtime);
    // Writes the last drawn frame.
    [[nodiscard]] Status writePng(const std::filesystem::path& path) const;
    // Draws, then writes: what the driver's screenshot command does.
    [[nodiscard]] Status screenshot(const engine::Runtime& runtime, const std::filesystem::path& path);

    // A pixel of the last drawn frame (straight alpha, 0..1); transparent outside the surface.
    [[nodiscard]] engine::Color pixel(int x, int y) const;
    [[nodiscard]] Renderer& renderer() { return *renderer_; }
    [[nodiscard]] SDL_Renderer* sdlRenderer() const { return sdlRenderer_.get(); }

private:
    OffscreenRenderer() = default;
    SurfaceHandle surface_;
    RendererHandle sdlRenderer_;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace frontend
