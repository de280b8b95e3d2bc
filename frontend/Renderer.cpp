#include "frontend/Renderer.h"

#include "frontend/TextLayout.h"

#include "engine/Element.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawnAsOne.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

constexpr engine::Color kClearColor{0, 0, 0, 1};
constexpr engine::Color kInputBoxColor{1, 1, 1, 1};
constexpr engine::Color kPlaceholderColor{0.55f, 0.55f, 0.58f, 1};
constexpr float kInputPadding = 16;
constexpr float kParticleFadeShare = 0.35f; // particles fade out over the last part of their life
// A layer is worth keeping once it saves drawing at least this many copies.
constexpr std::size_t kMinLayerCopies = 2;
// A translucent sprite drawn over at least this share of the screen is blended by our own code.
constexpr float kOwnBlendShare = 0.2f;
// A changed part larger than this share of the screen is drawn as a whole frame.
constexpr float kPartialShare = 0.6f;

Uint8 channel(float value)
{
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Text is rendered at scales rounded to quarter steps, so a pulsing label reuses a few textures.
float quantisedScale(float scale)
{
    return std::max(0.25f, std::round(std::abs(scale) * 4.0f) / 4.0f);
}

// Shape textures come in sizes rounded to about 3 %, for the same reason.
int quantisedPixels(int pixels)
{
    int step = std::max(1, pixels / 32);
    return std::max(1, (pixels + step / 2) / step * step);
}

bool coversScreen(const SDL_FRect& box)
{
    return box.x <= 0 && box.y <= 0 && box.x + box.w >= Renderer::kLogicalWidth && box.y + box.h >= Renderer::kLogicalHeight;
}

bool overlaps(const SDL_FRect& a, const SDL_FRect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The whole logical pixels around a box, with a margin for filtering and rounding, inside the screen.
SDL_FRect paddedOnScreen(float left, float top, float right, float bottom)
{
    left = std::max(0.0f, std::floor(left) - 2);
    top = std::max(0.0f, std::floor(top) - 2);
    right = std::min(static_cast<float>(Renderer::kLogicalWidth), std::ceil(right) + 2);
    bottom = std::min(static_cast<float>(Renderer::kLogicalHeight), std::ceil(bottom) + 2);
    if (right <= left || bottom <= top)
        return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

} // namespace

Renderer::Renderer(SDL_Renderer* renderer, engine::SpriteLibrary& sprites, engine::Log* log)
    : renderer_(renderer)
    , warnings_(log)
    , fonts_(log)
    , texts_(renderer, fonts_)
    , textures_(renderer, sprites)
    , sprites_(sprites)
{
}

std::size_t Renderer::imageBytes() const
{
    std::size_t layer = layer_ ? static_cast<std::size_t>(layerWidth_) * static_cast<std::size_t>(layerHeight_) * 4 : 0;
    for (const auto& [root, group] : groups_)
        layer += group.picture.bytes();
    return textures_.bytes() + layer;
}

engine::Vec2 Renderer::toScreen(engine::Vec2 world)
{
    return {kLogicalWidth * 0.5f + world.x, kLogicalHeight * 0.5f - world.y};
}

int Renderer::drawnPixels(float logical) const
{
    // SDL's software renderer cuts a copy's size to whole output pixels this way: a texture of this
    // size is copied without scaling.
    return static_cast<int>(logical * pixelScale_);
}

int Renderer::texturePixels(float logical) const
{
    return quantisedPixels(static_cast<int>(std::lround(logical * pixelScale_)));
}

bool Renderer::Copy::operator==(const Copy& other) const
{
    bool samePlace = snapped && other.snapped
                         ? SDL_RectEquals(&pixels, &other.pixels) == SDL_TRUE
                         : destination.x == other.destination.x && destination.y == other.destination.y &&
                               destination.w == other.destination.w && destination.h == other.destination.h &&
                               centre.x == other.centre.x && centre.y == other.centre.y;
    return texture == other.texture && generation == other.generation && hasSource == other.hasSource &&
           (!hasSource || SDL_RectEquals(&source, &other.source)) && samePlace && angle == other.angle &&
           std::equal(std::begin(rgba), std::end(rgba), std::begin(other.rgba)) && flip == other.flip;
}

bool Renderer::draw(const engine::Runtime& runtime)
{
    textures_.trim();
    frame_.clear();
    ++drawCount_;
    particlePicturesUsed_ = 0;
    collectTree(runtime.scene().root());
    collectTree(runtime.persistentScene().root());
    std::erase_if(groups_, [this](const auto& entry) { return entry.second.seenInDraw != drawCount_; });
    std::erase_if(particleSources_, [this](const auto& entry) { return entry.second.seenInDraw != drawCount_; });
    if (particlePictures_.size() > particlePicturesUsed_ + kSparePictures)
        particlePictures_.resize(particlePicturesUsed_ + kSparePictures);
    if (frame_ == lastDrawn_ && !lastDrawn_.empty())
        return false;
    submitFrame();
    std::swap(frame_, lastDrawn_);
    return true;
}

void Renderer::collectTree(const engine::Element& root)
{
    for (const engine::Element* child : root.children()) {
        if (child->activeSelf())
            drawElement(*child);
    }
}

void Renderer::submit(const Copy& copy)
{
    if (copy.blend && blendOwn(copy))
        return;
    if (!copy.texture && copy.rgba[3] < 255) {
        fillTranslucent(copy);
        return;
    }
    if (!copy.texture) {
        SDL_SetRenderDrawColor(renderer_, copy.rgba[0], copy.rgba[1], copy.rgba[2], copy.rgba[3]);
        SDL_SetRenderDrawBlendMode(renderer_, copy.rgba[3] == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderFillRectF(renderer_, &copy.destination);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_SetTextureColorMod(copy.texture, copy.rgba[0], copy.rgba[1], copy.rgba[2]);
    SDL_SetTextureAlphaMod(copy.texture, copy.rgba[3]);
    // An opaque texture drawn unfaded and upright covers what is below it: no need to blend. (Turned,
    // its corners outside the picture are transparent and must blend.)
    bool covers = copy.opaque && copy.rgba[3] == 255 && copy.angle == 0;
    SDL_SetTextureBlendMode(copy.texture, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect* source = copy.hasSource ? &copy.source : nullptr;
    if (copy.angle == 0 && copy.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, copy.texture, source, &copy.destination);
    else
        SDL_RenderCopyExF(renderer_, copy.texture, source, &copy.destination, copy.angle, &copy.centre, copy.flip);
}

bool Renderer::blendOwn(const Copy& copy)
{
    // SDL blends such a copy through its generic blitter, a pixel at a time; ours gives the same
    // bytes. It draws here only what SDL would: upright, unscaled, untinted, onto the target itself
    // (not a layer or a group's picture being painted), within the clip rectangle as SDL takes it
    // to output pixels, with the drawing area at the target's corner.
    SDL_Surface* target = softwareTarget_;
    if (!target || copy.scaled || !copy.snapped || copy.hasSource || copy.flip != SDL_FLIP_NONE ||
        copy.rgba[0] != 255 || copy.rgba[1] != 255 || copy.rgba[2] != 255 || copy.rgba[3] != 255 ||
        SDL_GetRenderTarget(renderer_) || !OverlayBlend::blendsOnto(*target))
        return false;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_Rect screen = outputScreen();
    if (viewport.x != 0 || viewport.y != 0 || target->w - screen.w > 1 || target->h - screen.h > 1)
        return false;
    SDL_Rect at = outputPixels(copy.destination);
    if (at.w != copy.blend->width() || at.h != copy.blend->height())
        return false;
    SDL_Rect clip{0, 0, target->w, target->h};
    if (clipped_) {
        // SDL scales the clip rectangle in double precision, its corner and its size each truncated.
        SDL_FPoint scale = outputScale();
        auto scaled = [](int logical, float by) { return static_cast<int>(static_cast<double>(logical) * by); };
        SDL_Rect pixels{scaled(clip_.x, scale.x), scaled(clip_.y, scale.y), scaled(clip_.w, scale.x),
                        scaled(clip_.h, scale.y)};
        if (!SDL_IntersectRect(&pixels, &clip, &clip))
            return true;
    }
    // What SDL was asked to draw before lands first.
    SDL_RenderFlush(renderer_);
    copy.blend->blendOnto(*target, {at.x, at.y}, clip);
    return true;
}

SDL_Texture* Renderer::fillTile(const Uint8 rgba[4])
{
    std::uint32_t colour = static_cast<std::uint32_t>(rgba[0]) << 16 | static_cast<std::uint32_t>(rgba[1]) << 8 | rgba[2];
    for (FillTile& tile : fillTiles_) {
        if (tile.texture && tile.colour == colour)
            return tile.texture.get();
    }
    FillTile& tile = fillTiles_[nextFillTile_];
    nextFillTile_ = (nextFillTile_ + 1) % fillTiles_.size();
    tile.colour = colour;
    tile.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kFillTilePixels,
                                         kFillTilePixels));
    if (!tile.texture)
        return nullptr;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kFillTilePixels) * kFillTilePixels, 0xFF000000u | colour);
    SDL_UpdateTexture(tile.texture.get(), nullptr, pixels.data(), kFillTilePixels * 4);
    SDL_SetTextureBlendMode(tile.texture.get(), SDL_BLENDMODE_BLEND);
    return tile.texture.get();
}

void Renderer::fillTranslucent(const Copy& copy)
{
    // SDL blends a fill pixel by pixel through its general path, and a tinted texture too; an
    // untinted opaque texture faded as a whole takes its fast path, about three times faster. So a
    // translucent fill is laid down as tiles of its own colour, each copied without scaling.
    SDL_Texture* tile = fillTile(copy.rgba);
    SDL_FPoint scale = outputScale();
    if (!tile || scale.x <= 0 || scale.y <= 0) {
        SDL_SetRenderDrawColor(renderer_, copy.rgba[0], copy.rgba[1], copy.rgba[2], copy.rgba[3]);
        SDL_RenderFillRectF(renderer_, &copy.destination);
        return;
    }
    SDL_SetTextureAlphaMod(tile, copy.rgba[3]);
    SDL_Rect pixels = outputPixels(copy.destination);
    int left = pixels.x;
    int top = pixels.y;
    int right = left + pixels.w;
    int bottom = top + pixels.h;
    for (int y = top; y < bottom; y += kFillTilePixels) {
        int height = std::min(kFillTilePixels, bottom - y);
        for (int x = left; x < right; x += kFillTilePixels) {
            int width = std::min(kFillTilePixels, right - x);
            SDL_Rect source{0, 0, width, height};
            SDL_FRect destination = onWholePixels({x, y, width, height});
            SDL_RenderCopyF(renderer_, tile, &source, &destination);
        }
    }
}

void Renderer::buildLayer(std::size_t count)
{
    float scaleX = 1;
    float scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    int width = static_cast<int>(std::lround(kLogicalWidth * scaleX));
    int height = static_cast<int>(std::lround(kLogicalHeight * scaleY));
    if (!layer_ || width != layerWidth_ || height != layerHeight_) {
        layer_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
        layerWidth_ = width;
        layerHeight_ = height;
        layerCopies_.clear();
        if (!layer_)
            return;
    }
    if (SDL_SetRenderTarget(renderer_, layer_.get()) != 0) {
        layer_.reset();
        return;
    }
    SDL_RenderSetScale(renderer_, scaleX, scaleY);
    SDL_SetRenderDrawColor(renderer_, channel(kClearColor.r), channel(kClearColor.g), channel(kClearColor.b), 255);
    SDL_RenderClear(renderer_);
    for (std::size_t i = 0; i < count; ++i)
        submit(frame_[i]);
    SDL_SetRenderTarget(renderer_, nullptr);
    layerCopies_.assign(frame_.begin(), frame_.begin() + static_cast<std::ptrdiff_t>(count));
}

std::size_t Renderer::lastFullCover() const
{
    for (std::size_t i = frame_.size(); i-- > 0;) {
        const Copy& copy = frame_[i];
        if ((copy.opaque || !copy.texture) && copy.rgba[3] == 255 && copy.angle == 0 && !copy.hasSource &&
            coversScreen(copy.destination))
            return i;
    }
    return 0;
}

SDL_FRect Renderer::changedArea() const
{
    std::size_t oldSize = lastDrawn_.size();
    std::size_t newSize = frame_.size();
    auto first = static_cast<std::size_t>(
        std::mismatch(frame_.begin(), frame_.end(), lastDrawn_.begin(), lastDrawn_.end()).first - frame_.begin());
    std::size_t same = 0; // copies alike at the end of both frames
    while (same < std::min(oldSize, newSize) - first && frame_[newSize - 1 - same] == lastDrawn_[oldSize - 1 - same])
        ++same;
    float left = kLogicalWidth, top = kLogicalHeight, right = 0, bottom = 0;
    auto include = [&](const SDL_FRect& bounds) {
        left = std::min(left, bounds.x);
        top = std::min(top, bounds.y);
        right = std::max(right, bounds.x + bounds.w);
        bottom = std::max(bottom, bounds.y + bounds.h);
    };
    for (std::size_t i = first; i + same < oldSize; ++i)
        include(lastDrawn_[i].bounds);
    for (std::size_t i = first; i + same < newSize; ++i)
        include(frame_[i].bounds);
    return paddedOnScreen(left, top, right, bottom);
}

SDL_FRect Renderer::holdingScaledCopies(SDL_FRect area, std::size_t from) const
{
    bool grown = true;
    while (grown && area.w > 0) {
        grown = false;
        for (std::size_t i = from; i < frame_.size(); ++i) {
            const Copy& copy = frame_[i];
            if (!copy.scaled || !overlaps(copy.bounds, area))
                continue;
            SDL_FRect whole = paddedOnScreen(copy.bounds.x, copy.bounds.y, copy.bounds.x + copy.bounds.w,
                                             copy.bounds.y + copy.bounds.h);
            float right = std::max(area.x + area.w, whole.x + whole.w);
            float bottom = std::max(area.y + area.h, whole.y + whole.h);
            if (whole.x >= area.x && whole.y >= area.y && right == area.x + area.w && bottom == area.y + area.h)
                continue;
            area.x = std::min(area.x, whole.x);
            area.y = std::min(area.y, whole.y);
            area.w = right - area.x;
            area.h = bottom - area.y;
            grown = true;
        }
    }
    return area;
}

void Renderer::submitFrame()
{
    // Whatever lies below the last copy that covers the whole screen is not seen.
    std::size_t start = lastFullCover();
    auto sameAsLayer = [this] {
        return layer_ && !layerCopies_.empty() && layerCopies_.size() <= frame_.size() &&
               std::equal(layerCopies_.begin(), layerCopies_.end(), frame_.begin());
    };
    bool useLayer = sameAsLayer();
    // The copies that held still since the last frame become the layer. A layer that still holds is
    // made again when more copies above it have stood still for a while (the heap of a claw machine
    // settled after the layer was made below it): each frame then draws fewer of them again.
    auto still = static_cast<std::size_t>(
        std::mismatch(frame_.begin(), frame_.end(), lastDrawn_.begin(), lastDrawn_.end()).first - frame_.begin());
    bool grown = useLayer && still >= layerCopies_.size() + kMinLayerCopies;
    framesGrown_ = grown ? framesGrown_ + 1 : 0;
    ++framesOfLayer_;
    if (!useLayer && layerGrew_) {
        // A grown layer that soon had to be made again (a slow pulse in what it took in) waits
        // longer before it grows again, so it is not made twice every so often.
        growAfter_ = framesOfLayer_ < 4 * growAfter_ ? std::min(2 * growAfter_, kMaxLayerGrowFrames) : kLayerGrowFrames;
        layerGrew_ = false;
    }
    bool grow = useLayer && framesGrown_ >= growAfter_;
    if ((!useLayer || grow) && still >= start + kMinLayerCopies && still < frame_.size()) {
        framesGrown_ = 0;
        framesOfLayer_ = 0;
        layerGrew_ = grow;
        buildLayer(still);
        useLayer = sameAsLayer();
    }
    bool drawsLayer = useLayer && layerCopies_.size() > start;
    // Where the target still shows the last frame, only the part that changed is drawn again. SDL
    // crops a scaled texture to the clip rectangle in whole source pixels, which shifts what it shows,
    // so the part grows until each scaled copy it touches lies wholly inside (the layer is unscaled).
    const SDL_FRect whole{0, 0, static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight)};
    SDL_FRect area = keepsFrame_ && !lastDrawn_.empty()
                         ? holdingScaledCopies(changedArea(), drawsLayer ? layerCopies_.size() : start)
                         : whole;
    bool partial = area.w * area.h < kPartialShare * whole.w * whole.h;
    if (partial) {
        SDL_Rect clip{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w),
                      static_cast<int>(area.h)};
        SDL_RenderSetClipRect(renderer_, &clip);
        clip_ = clip;
    }
    clipped_ = partial;
    if (drawsLayer) {
        SDL_SetTextureBlendMode(layer_.get(), SDL_BLENDMODE_NONE);
        SDL_RenderCopyF(renderer_, layer_.get(), nullptr, &whole);
        start = layerCopies_.size();
    } else if (start == 0 || frame_.empty()) {
        SDL_SetRenderDrawColor(renderer_, channel(kClearColor.r), channel(kClearColor.g), channel(kClearColor.b),
                               channel(kClearColor.a));
        if (partial) {
            // A clear ignores the clip rectangle; a fill that does not blend keeps to it.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer_, &area);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else
            SDL_RenderClear(renderer_);
    }
    for (std::size_t i = start; i < frame_.size(); ++i) {
        if (!partial || overlaps(frame_[i].bounds, area))
            submit(frame_[i]);
    }
    if (partial)
        SDL_RenderSetClipRect(renderer_, nullptr);
    clipped_ = false;
}

Renderer::GroupPose Renderer::inGroup(const engine::Element& element) const
{
    if (&element == groupRoot_ || !element.parent())
        return {};
    // As Element::toWorld composes, stopping at the group's root: the same numbers every frame however
    // the root itself turns, so an unchanged group compares equal.
    GroupPose parent = inGroup(*element.parent());
    return {parent.position + engine::rotated(element.localPosition() * parent.scale, parent.rotation),
            parent.rotation + element.localRotation(), parent.scale * element.localScale()};
}

Renderer::Placement Renderer::place(const engine::Element& element) const
{
    Placement placement;
    if (groupRoot_) {
        GroupPose pose = inGroup(element);
        placement.centre = {pose.position.x * groupScale_.x, -pose.position.y * groupScale_.y};
        placement.scale = pose.scale * groupScale_;
        placement.rotation = pose.rotation;
    } else {
        placement.centre = toScreen(element.worldPosition());
        placement.scale = element.worldScale();
        placement.rotation = element.worldRotation();
    }
    placement.localSize = element.size();
    placement.size = {std::abs(element.size().x * placement.scale.x), std::abs(element.size().y * placement.scale.y)};
    return placement;
}

void Renderer::drawElement(const engine::Element& element)
{
    if (!groupRoot_) {
        const engine::Component* marker = element.firstOfKind(engine::ComponentKind::DrawnAsOne);
        if (marker && marker->enabled()) {
            drawGroup(element);
            return;
        }
    }
    drawContents(element, place(element));
}

void Renderer::drawContents(const engine::Element& element, const Placement& placement)
{
    // Collecting calls no game code, so the components are walked in place, told apart by kind. The
    // first button decides the dimming.
    const engine::Button* button = nullptr;
    bool hasImage = false;
    for (const auto& component : element.ownedComponents()) {
        engine::ComponentKind kind = component->kind();
        if (kind == engine::ComponentKind::Button && !button)
            button = static_cast<const engine::Button*>(component.get());
        hasImage = hasImage || kind == engine::ComponentKind::Image;
    }
    bool dimmed = button && !button->interactable;
    for (const auto& component : element.ownedComponents()) {
        if (!component->enabled())
            continue;
        switch (component->kind()) {
        case engine::ComponentKind::Image:
            drawImage(placement, static_cast<const engine::Image&>(*component), dimmed);
            break;
        case engine::ComponentKind::Text:
            drawText(placement, static_cast<const engine::Text&>(*component));
            break;
        case engine::ComponentKind::InputField:
            drawInputField(placement, static_cast<const engine::InputField&>(*component), !hasImage);
            break;
        case engine::ComponentKind::ParticleEffect:
            drawParticles(placement, static_cast<const engine::ParticleEffect&>(*component));
            break;
        case engine::ComponentKind::Button:
        case engine::ComponentKind::DrawnAsOne:
        case engine::ComponentKind::Other:
            break;
        }
    }
    for (const engine::Element* child : element.children()) {
        if (child->activeSelf())
            drawElement(*child);
    }
}

void Renderer::drawGroup(const engine::Element& root)
{
    std::size_t mark = frame_.size();
    groupRoot_ = &root;
    groupScale_ = root.parent() ? root.parent()->worldScale() : engine::Vec2{1, 1};
    // The root's own image is painted unfaded: its fade is the picture's, so a blinking glow keeps one
    // picture and is faded as a whole each frame.
    const auto* rootImage = root.get<engine::Image>();
    const engine::Image* fade = rootImage && rootImage->enabled() ? rootImage : nullptr;
    groupFade_ = fade;
    drawContents(root, place(root));
    groupRoot_ = nullptr;
    groupFade_ = nullptr;
    Group& group = groups_[&root];
    group.seenInDraw = drawCount_;
    SDL_FPoint scale = outputScale();
    engine::Vec2 screenAt = toScreen(root.worldPosition());
    SDL_FPoint at{screenAt.x * scale.x, screenAt.y * scale.y};
    // An upright group that stands still is painted on the screen's own pixel grid, so its picture is
    // copied texel for texel, unblurred; a turned or moving one is resampled whatever its offset (not
    // painted again each frame).
    bool upright = root.worldRotation() == 0 && root.localScale().x == 1 && root.localScale().y == 1;
    bool still = at.x == group.lastAt.x && at.y == group.lastAt.y;
    group.lastAt = at;
    SDL_FPoint offset{at.x - std::floor(at.x), at.y - std::floor(at.y)};
    bool offGrid = upright && still && (offset.x != group.offset.x || offset.y != group.offset.y);
    auto begin = frame_.begin() + static_cast<std::ptrdiff_t>(mark);
    if (offGrid || group.pixelScale != pixelScale_ ||
        !std::equal(begin, frame_.end(), group.copies.begin(), group.copies.end())) {
        group.copies.assign(begin, frame_.end());
        group.pixelScale = pixelScale_;
        if (upright && still)
            group.offset = offset;
        paintGroup(group);
    }
    frame_.resize(mark);
    if (group.picture.empty())
        return;
    PicturePose pose;
    pose.pivot = {group.offset.x - group.origin.x, group.offset.y - group.origin.y};
    pose.at = at;
    pose.scaleX = root.localScale().x;
    pose.scaleY = root.localScale().y;
    pose.angle = -static_cast<double>(root.worldRotation());
    pose.opacity = fade ? channel(fade->color.a) : 255;
    if (pose.opacity == 0)
        return;
    TurnedPicture::Drawn drawn = group.picture.draw(renderer_, pose, outputScreen());
    if (drawn.texture)
        copyOnPixels(drawn.texture, drawn.box, drawn.generation, {1, 1, 1, 1});
}

SDL_FPoint Renderer::outputScale() const
{
    SDL_FPoint scale{1, 1};
    SDL_RenderGetScale(renderer_, &scale.x, &scale.y);
    return scale;
}

SDL_Rect Renderer::outputScreen() const
{
    SDL_FPoint scale = outputScale();
    return {0, 0, static_cast<int>(std::lround(kLogicalWidth * scale.x)),
            static_cast<int>(std::lround(kLogicalHeight * scale.y))};
}

SDL_Rect Renderer::outputPixels(const SDL_FRect& rect) const
{
    SDL_FPoint scale = outputScale();
    return {static_cast<int>(rect.x * scale.x), static_cast<int>(rect.y * scale.y), static_cast<int>(rect.w * scale.x),
            static_cast<int>(rect.h * scale.y)};
}

SDL_FRect Renderer::onWholePixels(SDL_Rect box) const
{
    // A hair inside each whole output pixel, so SDL's truncation lands on it.
    constexpr float kInside = 0.01f;
    SDL_FPoint scale = outputScale();
    return {(static_cast<float>(box.x) + kInside) / scale.x, (static_cast<float>(box.y) + kInside) / scale.y,
            (static_cast<float>(box.w) + kInside) / scale.x, (static_cast<float>(box.h) + kInside) / scale.y};
}

void Renderer::copyOnPixels(SDL_Texture* texture, SDL_Rect box, std::uint64_t generation, engine::Color color)
{
    // A picture made pixel for pixel, placed on whole output pixels, is copied without scaling.
    SDL_Rect source{0, 0, box.w, box.h};
    copy({texture, box.w, box.h, generation, false}, &source, onWholePixels(box), {0, 0}, 0, color);
}

const Renderer::ParticleSource* Renderer::particleSource(const std::string& name)
{
    std::uint64_t version = sprites_.version(name);
    auto found = particleSources_.find(name);
    if (found != particleSources_.end() && found->second.version == version) {
        found->second.seenInDraw = drawCount_;
        return &found->second;
    }
    const engine::Bitmap* bitmap = sprites_.get(name);
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0)
        return nullptr;
    ParticleSource& source = particleSources_[name];
    source.version = version;
    source.seenInDraw = drawCount_;
    source.width = bitmap->width;
    source.height = bitmap->height;
    // Premultiplied ARGB with a clear border, as TurnedPicture samples it; the bitmap is RGBA bytes.
    source.padded.assign(static_cast<std::size_t>(source.width + 2) * static_cast<std::size_t>(source.height + 2), 0);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            std::uint32_t pixel = bitmap->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(source.width) +
                                                 static_cast<std::size_t>(x)];
            std::uint32_t alpha = pixel >> 24;
            auto premultiplied = [alpha](std::uint32_t channel) { return (channel * alpha + 127) / 255; };
            std::uint32_t red = premultiplied(pixel & 0xFF);
            std::uint32_t green = premultiplied((pixel >> 8) & 0xFF);
            std::uint32_t blue = premultiplied((pixel >> 16) & 0xFF);
            source.padded[static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(source.width + 2) +
                          static_cast<std::size_t>(x + 1)] = alpha << 24 | red << 16 | green << 8 | blue;
        }
    }
    return &source;
}

void Renderer::drawTurnedParticle(const ParticleSource& source, engine::Vec2 centre, float size, float rotation,
                                  engine::Color color)
{
    SDL_FPoint scale = outputScale();
    PicturePose pose;
    pose.pivot = {static_cast<float>(source.width) * 0.5f, static_cast<float>(source.height) * 0.5f};
    pose.at = {centre.x * scale.x, centre.y * scale.y};
    pose.scaleX = size * scale.x / static_cast<float>(source.width);
    pose.scaleY = size * scale.y / static_cast<float>(source.height);
    pose.angle = -static_cast<double>(rotation);
    // An untinted particle is faded in the resampling, so SDL copies it on its fast path.
    bool untinted = color.r >= 1 && color.g >= 1 && color.b >= 1;
    if (untinted) {
        pose.opacity = channel(color.a);
        color.a = 1;
    }
    SDL_Rect box = TurnedPicture::coveredBox(source.width, source.height, pose, outputScreen());
    if (box.w <= 0 || box.h <= 0 || pose.opacity == 0)
        return;
    if (particlePicturesUsed_ == particlePictures_.size())
        particlePictures_.emplace_back();
    PooledPicture& slot = particlePictures_[particlePicturesUsed_++];
    if (!slot.texture || slot.width < box.w || slot.height < box.h) {
        // Rounded up, so a slot keeps its texture while its particle grows a little.
        slot.width = std::max(slot.width, (box.w + 15) / 16 * 16);
        slot.height = std::max(slot.height, (box.h + 15) / 16 * 16);
        slot.texture.reset(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, slot.width, slot.height));
        if (!slot.texture)
            return;
        SDL_SetTextureBlendMode(slot.texture.get(), SDL_BLENDMODE_BLEND);
    }
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Rect area{0, 0, box.w, box.h};
    if (SDL_LockTexture(slot.texture.get(), &area, &pixels, &pitch) != 0)
        return;
    TurnedPicture::resample(source.padded.data(), source.width, source.height, pose, box,
                            static_cast<std::uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(slot.texture.get());
    copyOnPixels(slot.texture.get(), box, ++particleGeneration_, color);
}

void Renderer::paintGroup(Group& group)
{
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    for (const Copy& copy : group.copies) {
        left = std::min(left, copy.bounds.x);
        top = std::min(top, copy.bounds.y);
        right = std::max(right, copy.bounds.x + copy.bounds.w);
        bottom = std::max(bottom, copy.bounds.y + copy.bounds.h);
    }
    if (group.copies.empty() || right <= left || bottom <= top) {
        group.picture.setPixels({}, 0, 0);
        return;
    }
    // Whole output pixels around the copies, with one to spare for filtering.
    int pixelLeft = static_cast<int>(std::floor(left * pixelScale_)) - 1;
    int pixelTop = static_cast<int>(std::floor(top * pixelScale_)) - 1;
    // One more for the offset within a pixel the picture is painted at.
    int width = static_cast<int>(std::ceil(right * pixelScale_)) + 2 - pixelLeft;
    int height = static_cast<int>(std::ceil(bottom * pixelScale_)) + 2 - pixelTop;
    group.origin = {static_cast<float>(pixelLeft), static_cast<float>(pixelTop)};
    TextureHandle target(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!target || SDL_SetRenderTarget(renderer_, target.get()) != 0) {
        group.picture.setPixels({}, 0, 0);
        return;
    }
    SDL_RenderSetScale(renderer_, pixelScale_, pixelScale_);
    // Drawn onto transparent black, SDL's blending leaves the colours premultiplied by coverage.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    float shiftX = (static_cast<float>(pixelLeft) - group.offset.x) / pixelScale_;
    float shiftY = (static_cast<float>(pixelTop) - group.offset.y) / pixelScale_;
    for (Copy copy : group.copies) {
        copy.destination.x -= shiftX;
        copy.destination.y -= shiftY;
        submit(copy);
    }
    bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!read)
        pixels.clear();
    group.picture.setPixels(std::move(pixels), read ? width : 0, read ? height : 0);
}

void Renderer::copy(const TextureView& texture, const SDL_Rect* source, SDL_FRect destination,
                    SDL_FPoint rotationCentre, float rotation, engine::Color color, SDL_RendererFlip flip)
{
    if (!texture || destination.w <= 0 || destination.h <= 0 || color.a <= 0)
        return;
    Copy& copy = frame_.emplace_back();
    // An upright plain rectangle is a fill: no texture stretched, and exact inside a clip rectangle.
    bool fill = texture.texture == textures_.white().texture && rotation == 0 && flip == SDL_FLIP_NONE;
    copy.texture = fill ? nullptr : texture.texture;
    copy.generation = texture.generation;
    copy.opaque = texture.opaque;
    copy.hasSource = source != nullptr;
    if (source)
        copy.source = *source;
    copy.destination = destination;
    copy.centre = rotationCentre;
    // SDL turns clockwise on screen; the scene's angles turn counter-clockwise with y up.
    copy.angle = -static_cast<double>(rotation);
    if (copy.angle == 0)
        copy.angle = 0; // no negative zero: an upright copy compares equal however it was reached
    copy.rgba[0] = channel(color.r);
    copy.rgba[1] = channel(color.g);
    copy.rgba[2] = channel(color.b);
    copy.rgba[3] = channel(color.a);
    copy.flip = flip;
    copy.blend = texture.blend;
    int sourceWidth = source ? source->w : texture.width;
    int sourceHeight = source ? source->h : texture.height;
    copy.scaled = !fill && (drawnPixels(destination.w) != sourceWidth || drawnPixels(destination.h) != sourceHeight);
    copy.bounds = destination;
    if (wholePixels_ && !groupRoot_ && copy.angle == 0) {
        // The whole output pixels SDL's software renderer draws an upright copy on: a copy that moves
        // or grows by less than a pixel looks the same, and a slow pulse is drawn only when it shows.
        copy.snapped = true;
        copy.pixels = {static_cast<int>(destination.x * pixelScale_), static_cast<int>(destination.y * pixelScale_),
                       drawnPixels(destination.w), drawnPixels(destination.h)};
    }
    if (copy.angle != 0) {
        // The corners turned about the rotation centre, and the box around them.
        double radians = copy.angle * 3.14159265358979323846 / 180.0;
        auto cosine = static_cast<float>(std::cos(radians));
        auto sine = static_cast<float>(std::sin(radians));
        float pivotX = destination.x + rotationCentre.x;
        float pivotY = destination.y + rotationCentre.y;
        float left = pivotX, top = pivotY, right = pivotX, bottom = pivotY;
        for (float x : {destination.x, destination.x + destination.w}) {
            for (float y : {destination.y, destination.y + destination.h}) {
                float turnedX = pivotX + (x - pivotX) * cosine - (y - pivotY) * sine;
                float turnedY = pivotY + (x - pivotX) * sine + (y - pivotY) * cosine;
                left = std::min(left, turnedX);
                right = std::max(right, turnedX);
                top = std::min(top, turnedY);
                bottom = std::max(bottom, turnedY);
            }
        }
        copy.bounds = {left, top, right - left, bottom - top};
    }
}

void Renderer::drawImage(const Placement& placement, const engine::Image& image, bool dimmed)
{
    float fill = std::clamp(image.fill, 0.0f, 1.0f);
    if (fill <= 0 || placement.size.x <= 0 || placement.size.y <= 0)
        return;
    engine::Color color = image.color;
    if (&image == groupFade_)
        color.a = 1;
    if (dimmed) {
        color.r *= kDimmedShade;
        color.g *= kDimmedShade;
        color.b *= kDimmedShade;
    }
    bool radial = image.fillMethod == engine::Image::FillMethod::Radial && fill < 1;
    engine::Vec2 size = placement.size;

    TextureView texture;
    bool uniform = false; // a plain white texture: cropping it needs no source rectangle
    if (!image.sprite.empty()) {
        auto [spriteWidth, spriteHeight] = textures_.spriteSize(image.sprite);
        if (image.preserveAspect && spriteWidth > 0 && spriteHeight > 0) {
            float aspect = static_cast<float>(spriteWidth) / static_cast<float>(spriteHeight);
            if (size.x / size.y > aspect)
                size.x = size.y * aspect;
            else
                size.y = size.x / aspect;
        }
        // A large translucent sprite (the look over the whole screen, a pane of glass over a game) is
        // blended again over every part drawn anew below it: on a software target our code blends it,
        // from pixels its texture keeps.
        bool ownBlend = softwareTarget_ && !groupRoot_ && fill >= 1 && placement.rotation == 0 &&
                        placement.scale.x > 0 && placement.scale.y > 0 &&
                        size.x * size.y >= kOwnBlendShare * kLogicalWidth * kLogicalHeight;
        texture = radial ? textures_.radialSprite(image.sprite, fill, drawnPixels(size.x), drawnPixels(size.y))
                         : textures_.sprite(image.sprite, drawnPixels(size.x), drawnPixels(size.y), ownBlend);
        if (!texture)
            warnings_.warn("Sprite \"" + image.sprite + "\" is not defined; drawing a plain rectangle. Define it in the "
                     "sprite library before the scene loads.");
    }
    if (!texture) {
        engine::Image::Shape shape = image.sprite.empty() ? image.shape : engine::Image::Shape::Rectangle;
        int width = texturePixels(size.x);
        int height = texturePixels(size.y);
        float radiusScale = std::min(std::abs(placement.scale.x), std::abs(placement.scale.y));
        int radius = static_cast<int>(std::lround(image.cornerRadius * radiusScale * pixelScale_));
        radius = std::min(radius, std::min(width, height) / 2);
        if (radial)
            texture = textures_.radialShape(shape, width, height, radius, fill);
        else {
            texture = textures_.shape(shape, width, height, radius);
            uniform = shape == engine::Image::Shape::Rectangle;
        }
    }
    if (!texture)
        return;

    SDL_RendererFlip flip = SDL_FLIP_NONE;
    if (placement.scale.x < 0)
        flip = static_cast<SDL_RendererFlip>(flip | SDL_FLIP_HORIZONTAL);
    if (placement.scale.y < 0)
        flip = static_cast<SDL_RendererFlip>(flip | SDL_FLIP_VERTICAL);

    SDL_FRect destination{placement.centre.x - size.x * 0.5f, placement.centre.y - size.y * 0.5f, size.x, size.y};
    SDL_FPoint centre{size.x * 0.5f, size.y * 0.5f};
    if (radial || fill >= 1) {
        copy(texture, nullptr, destination, centre, placement.rotation, color, flip);
        return;
    }
    SDL_Rect source{0, 0, texture.width, texture.height};
    if (image.fillMethod == engine::Image::FillMethod::Vertical) {
        // Vertical fills grow from the bottom.
        float hidden = size.y * (1 - fill);
        destination.y += hidden;
        destination.h -= hidden;
        centre.y -= hidden;
        int shown = std::max(1, static_cast<int>(std::lround(static_cast<float>(texture.height) * fill)));
        source = {0, texture.height - shown, texture.width, shown};
    } else {
        destination.w = size.x * fill;
        source.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(texture.width) * fill)));
    }
    copy(texture, uniform ? nullptr : &source, destination, centre, placement.rotation, color, flip);
}

float Renderer::drawLabel(const Placement& placement, const std::string& text, float fontSize, engine::Color color,
                          bool bold, int align, float padding, bool singleLine)
{
    if (text.empty() || fontSize <= 0 || color.a <= 0)
        return 0;
    float scale = quantisedScale(placement.scale.y);
    int pixelSize = static_cast<int>(std::lround(fontSize * scale * pixelScale_));
    if (pixelSize < 2)
        return 0;
    float texturePerLocal = static_cast<float>(pixelSize) / fontSize;
    float available = std::max(placement.localSize.x - 2 * padding, 1.0f);
    TextStyle style;
    style.pixelSize = pixelSize;
    style.weight = bold ? FontWeight::Bold : FontWeight::Regular;
    style.align = static_cast<engine::Text::Align>(align);
    // Arabic reads from the right: a label that starts at the left edge starts at the right one for it.
    if (style.align == engine::Text::Align::Left && TextLayout::isDisplayOrderArabic(text))
        style.align = engine::Text::Align::Right;
    style.wrapWidth = singleLine ? 0 : static_cast<int>(available * texturePerLocal);
    RenderedText rendered = texts_.get(text, style);
    if (!rendered.texture) {
        if (!fonts_.ready())
            warnings_.warn("No font could be loaded; texts are not drawn. Install fonts-dejavu-core.");
        return 0;
    }
    // Local units of the label; a word (or a single line) wider than the rectangle shrinks to fit it.
    float width = static_cast<float>(rendered.width) / texturePerLocal;
    float height = static_cast<float>(rendered.height) / texturePerLocal;
    if (width > available) {
        height *= available / width;
        width = available;
    }
    float offset = 0;
    if (style.align == engine::Text::Align::Left)
        offset = -placement.localSize.x * 0.5f + padding + width * 0.5f;
    else if (style.align == engine::Text::Align::Right)
        offset = placement.localSize.x * 0.5f - padding - width * 0.5f;
    engine::Vec2 shift = engine::rotated({offset * placement.scale.x, 0}, placement.rotation);
    engine::Vec2 centre{placement.centre.x + shift.x, placement.centre.y - shift.y};
    float w = width * std::abs(placement.scale.x);
    float h = height * std::abs(placement.scale.y);
    TextureView view{rendered.texture, rendered.width, rendered.height, rendered.generation, false};
    copy(view, nullptr, {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, {w * 0.5f, h * 0.5f}, placement.rotation,
         color);
    return width;
}

void Renderer::drawText(const Placement& placement, const engine::Text& text)
{
    drawLabel(placement, text.text, text.fontSize, text.color, text.bold, static_cast<int>(text.align), 0, text.singleLine);
}

void Renderer::drawInputField(const Placement& placement, const engine::InputField& field, bool ownBox)
{
    if (ownBox && placement.size.x > 0 && placement.size.y > 0) {
        int width = texturePixels(placement.size.x);
        int height = texturePixels(placement.size.y);
        int radius = std::min(static_cast<int>(std::lround(16 * pixelScale_)), std::min(width, height) / 2);
        TextureView box = textures_.shape(engine::Image::Shape::RoundedRectangle, width, height, radius);
        const engine::Vec2& size = placement.size;
        copy(box, nullptr, {placement.centre.x - size.x * 0.5f, placement.centre.y - size.y * 0.5f, size.x, size.y},
             {size.x * 0.5f, size.y * 0.5f}, placement.rotation, kInputBoxColor);
    }
    bool showPlaceholder = field.text.empty();
    const std::string& shown = showPlaceholder ? field.placeholder : field.text;
    engine::Color color = showPlaceholder ? kPlaceholderColor : field.textColor;
    float width = drawLabel(placement, shown, field.fontSize, color, false, static_cast<int>(engine::Text::Align::Left),
                            kInputPadding);
    if (focused_ != &field)
        return;
    // The caret sits after the typed text (at the start while the placeholder shows).
    float caretX = -placement.localSize.x * 0.5f + kInputPadding + (showPlaceholder ? 0 : width) + 2;
    engine::Vec2 shift = engine::rotated({caretX * placement.scale.x, 0}, placement.rotation);
    float h = field.fontSize * 1.1f * std::abs(placement.scale.y);
    float w = std::max(2.0f, 3.0f * std::abs(placement.scale.x));
    engine::Vec2 centre{placement.centre.x + shift.x, placement.centre.y - shift.y};
    copy(textures_.white(), nullptr, {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, {w * 0.5f, h * 0.5f},
         placement.rotation, field.textColor);
}

void Renderer::drawParticles(const Placement& placement, const engine::ParticleEffect& effect)
{
    if (effect.particles().empty())
        return;
    TextureView texture;
    if (!effect.texture.empty()) {
        texture = textures_.sprite(effect.texture);
        if (!texture)
            warnings_.warn("Particle texture \"" + effect.texture + "\" is not defined; drawing squares.");
    }
    // A particle that turns or is drawn at another size than its texture is resampled by our code:
    // SDL turns and scales each one through temporary surfaces, some 50 microseconds apiece.
    const ParticleSource* source = texture ? particleSource(effect.texture) : nullptr;
    if (!texture)
        texture = textures_.white();
    engine::Vec2 scale = placement.scale;
    float sizeScale = std::max(std::abs(scale.x), std::abs(scale.y));
    float rotation = placement.rotation;
    for (const engine::Particle& particle : effect.particles()) {
        float remaining = particle.life > 0 ? (particle.life - particle.age) / particle.life : 0;
        if (remaining <= 0)
            continue;
        engine::Color color = effect.color;
        color.a *= std::clamp(remaining / kParticleFadeShare, 0.0f, 1.0f);
        // The screen is y down; the element's space is y up.
        engine::Vec2 offset = engine::rotated(particle.position * scale, rotation);
        engine::Vec2 centre{placement.centre.x + offset.x, placement.centre.y - offset.y};
        float size = particle.size * sizeScale;
        float turned = rotation + particle.rotation;
        if (source && (turned != 0 || drawnPixels(size) != texture.width) && size * pixelScale_ >= 1) {
            drawTurnedParticle(*source, centre, size, turned, color);
            continue;
        }
        copy(texture, nullptr, {centre.x - size * 0.5f, centre.y - size * 0.5f, size, size}, {size * 0.5f, size * 0.5f},
             rotation + particle.rotation, color);
    }
}

} // namespace frontend
