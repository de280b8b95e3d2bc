/*
 * Draws the game into a memory surface through SDL's software renderer, for saving as a PNG or
 * reading single pixels. create() builds the chain of surface, SDL renderer and Renderer, each
 * using the one before, and the destructor takes it down from the other end. writePng() and
 * pixel() read whatever the last draw() left in the surface.
 */
#include "frontend/OffscreenRenderer.h"

#include <png.h>

namespace frontend {

Opened<OffscreenRenderer> OffscreenRenderer::create(engine::SpriteLibrary& sprites, engine::Log* log)
{
    std::unique_ptr<OffscreenRenderer> offscreen(new OffscreenRenderer());
    // The surface has the logical size, so coordinates given to pixel() are logical ones.
    offscreen->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, Renderer::kLogicalWidth, Renderer::kLogicalHeight, 32,
                                                             SDL_PIXELFORMAT_ARGB8888));
    if (!offscreen->surface_)
        return Opened<OffscreenRenderer>::failure(std::string("Cannot create the offscreen surface: ") + SDL_GetError());
    offscreen->sdlRenderer_.reset(SDL_CreateSoftwareRenderer(offscreen->surface_.get()));
    if (!offscreen->sdlRenderer_)
        return Opened<OffscreenRenderer>::failure(std::string("Cannot create the software renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(offscreen->sdlRenderer_.get(), SDL_BLENDMODE_BLEND);
    offscreen->renderer_ = std::make_unique<Renderer>(offscreen->sdlRenderer_.get(), sprites, log);
    offscreen->renderer_->setKeepsFrame(true);
    offscreen->renderer_->setWholePixels(true);
    offscreen->renderer_->setSoftwareTarget(offscreen->surface_.get());
    return Opened<OffscreenRenderer>::success(std::move(offscreen));
}

OffscreenRenderer::~OffscreenRenderer()
{
    // Textures belong to the SDL renderer: release them before it goes.
    renderer_.reset();
    // The surface the SDL renderer draws into is still alive here, as members are destroyed after
    // this body.
    sdlRenderer_.reset();
}

void OffscreenRenderer::draw(const engine::Runtime& runtime)
{
    renderer_->draw(runtime);
    // SDL may queue drawing commands; flushing puts them into the surface before anyone reads its
    // pixels.
    SDL_RenderFlush(sdlRenderer_.get());
}

Status OffscreenRenderer::writePng(const std::filesystem::path& path) const
{
    std::error_code error;
    if (path.has_parent_path() && !std::filesystem::exists(path.parent_path(), error))
        return Status::failure("Cannot write " + path.string() + ": the folder " + path.parent_path().string() +
                               " does not exist");
    // libpng itself, not SDL_image: the game then does not load SDL_image's dozen image codec
    // libraries at every start, for a picture only the driver asks for.
    SDL_Surface* surface = surface_.get();
    // libpng requires the structure to be zeroed before its version and size are set.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface->w);
    image.height = static_cast<png_uint_32>(surface->h);
    // ARGB8888 pixels are 32-bit words: B, G, R, A in memory on a little-endian machine.
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    // The pitch is in bytes, which equals libpng's stride unit for 8-bit channels. On failure
    // libpng leaves the reason in image.message.
    if (png_image_write_to_file(&image, path.c_str(), 0, surface->pixels, surface->pitch, nullptr) == 0)
        return Status::failure("Cannot write " + path.string() + ": " + image.message);
    return Status::success();
}

Status OffscreenRenderer::screenshot(const engine::Runtime& runtime, const std::filesystem::path& path)
{
    draw(runtime);
    return writePng(path);
}

engine::Color OffscreenRenderer::pixel(int x, int y) const
{
    SDL_Surface* surface = surface_.get();
    // Outside the surface the answer is transparent black, and no memory is read.
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return {0, 0, 0, 0};
    // Rows are `pitch` bytes apart, which may be more than four bytes per pixel times the width,
    // so the row is found in bytes before x counts in pixels.
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

} // namespace frontend
