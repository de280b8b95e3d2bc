// The generated art and sound: every sprite and clip that the game scenes and the shell's scene data
// name exists, paints something and sounds without clipping.

#include "GameHarness.h"

#include "app/GameHooks.h"
#include "core/GameTable.h"
#include "engine/AudioLibrary.h"
#include "engine/gfx/SpriteLibrary.h"
#include "frontend/TextureStore.h"
#include "shell/sound/ClipNames.h"
#include "shell/sound/MusicLoops.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

const std::set<std::string> kSpriteKeys{"sprite", "texture", "icon", "coinIcon", "rewardIcon", "slotIcon", "confetiIcon",
                                        "backgroundSprite", "rewardIconGold", "rewardIconDiamond",
                                        "rewardTextureGold", "rewardTextureDiamond"};

// Reference fields share some names ("rewardIcon": "./Icon", "rewardIcon": "Overlay/RewardPopup/Card/Icon"):
// element paths start with '.' or with the name of one of the scene's top-level elements.
bool isElementPath(const std::string& text, const std::set<std::string>& roots)
{
    return text.front() == '.' || roots.contains(text.substr(0, text.find('/')));
}

void collect(const json& value, const std::set<std::string>& roots, std::set<std::string>& sprites,
             std::set<std::string>& clips)
{
    if (value.is_object()) {
        for (auto& [key, item] : value.items()) {
            if (item.is_string() && !item.get<std::string>().empty() && !isElementPath(item.get<std::string>(), roots)) {
                if (kSpriteKeys.contains(key))
                    sprites.insert(item.get<std::string>());
                else if (key == "clip")
                    clips.insert(item.get<std::string>());
            }
            collect(item, roots, sprites, clips);
        }
    } else if (value.is_array()) {
        for (const json& item : value)
            collect(item, roots, sprites, clips);
    }
}

// The names of a scene file's top-level elements, those of the files it includes at the top level too.
std::set<std::string> topLevelNames(const std::filesystem::path& scenes, const json& scene)
{
    std::set<std::string> names;
    const json& elements = scene.is_array() ? scene : scene.value("elements", json::array());
    for (const json& element : elements) {
        if (element.contains("include")) {
            std::ifstream in(scenes / (element["include"].get<std::string>() + ".json"));
            names.merge(topLevelNames(scenes, json::parse(in, nullptr, true, true)));
        } else if (element.contains("name")) {
            names.insert(element["name"].get<std::string>());
        }
    }
    return names;
}

// Every sprite and clip the game scenes and the shell's scene data name.
struct SceneNames {
    std::set<std::string> sprites;
    std::set<std::string> clips;
};

SceneNames sceneNames()
{
    SceneNames names;
    auto scenes = std::filesystem::path(PILLOWICK_SOURCE_DIR) / "scenes";
    std::vector<std::string> files{"shell/Players.json", "shell/GameBar.json"};
    for (const std::string& game : games_test::gameSceneNames())
        files.push_back(game + ".json");
    for (const std::string& file : files) {
        std::ifstream in(scenes / file);
        EXPECT_TRUE(in) << file;
        json scene = json::parse(in);
        collect(scene, topLevelNames(scenes, scene), names.sprites, names.clips);
    }
    return names;
}

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override { app::registerGameAssets(sprites, audio); }
    engine::SpriteLibrary sprites;
    engine::AudioLibrary audio;
};

TEST_F(AssetsTest, EverySpriteAndClipTheScenesNameIsGenerated)
{
    auto [spriteNames, clipNames] = sceneNames();
    EXPECT_GT(spriteNames.size(), 30u);
    for (const std::string& name : spriteNames) {
        const engine::Bitmap* bitmap = sprites.get(name);
        ASSERT_NE(bitmap, nullptr) << name << " is named by the scene data but not generated";
        ASSERT_GT(bitmap->width, 0) << name;
        std::size_t visible = 0;
        for (std::uint32_t pixel : bitmap->pixels)
            visible += (pixel >> 24) > 24 ? 1 : 0;
        EXPECT_GT(visible, bitmap->pixels.size() / 50) << name << " paints almost nothing";
    }
    // A bitmap the library dropped is painted again: it has to come out the same.
    std::map<std::string, std::vector<std::uint32_t>> painted;
    for (const std::string& name : spriteNames)
        painted[name] = sprites.get(name)->pixels;
    sprites.setKeptBytes(0);
    for (const std::string& name : spriteNames) {
        sprites.newFrame();
        sprites.define("probe", [] { return engine::Bitmap{1, 1, {0xFFFFFFFFu}}; });
        (void)sprites.get("probe"); // painting it drops every bitmap asked for before
        EXPECT_EQ(sprites.get(name)->pixels, painted[name]) << name << " paints differently a second time";
    }
    // The shared players' seventeen sounds and seven tracks, and the games' own clips.
    EXPECT_GE(clipNames.size(), 17u + 7u);
    for (const std::string& name : clipNames)
        EXPECT_TRUE(audio.has(name)) << name;
}

// Painted at the size the default window draws it (0.625 pixels a unit), a sprite looks as its
// own-size painting averaged down to that size. Art that set its pixels without the painter, or a
// shape that did not scale, would differ by far more (a slot window cut at its own size: a mean of
// 75 and whole blocks at 255). Painted small, edges that layers share come out up to half a pixel
// more opaque: a few edge pixels of the small tiles differ by up to 65.
TEST_F(AssetsTest, EverySpritePaintedSmallLooksAsItsOwnSizeAveragedDown)
{
    constexpr float kWindowScale = 450.0f / 720.0f;
    constexpr int kBlock = 8;
    for (const std::string& name : sceneNames().sprites) {
        engine::Bitmap own = *sprites.get(name);
        int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(own.width) * kWindowScale)));
        int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(own.height) * kWindowScale)));
        const engine::Bitmap* painted = sprites.get(name, width, height);
        ASSERT_EQ(painted->width, width) << name;
        ASSERT_EQ(painted->height, height) << name;
        engine::Bitmap averaged = frontend::TextureStore::downscaled(own, width, height);
        // The largest premultiplied channel difference of each pixel, in 255ths, summed by block.
        int blocksAcross = (width + kBlock - 1) / kBlock;
        std::vector<double> blockSums(static_cast<std::size_t>(blocksAcross * ((height + kBlock - 1) / kBlock)), 0);
        std::vector<int> blockCounts(blockSums.size(), 0);
        double total = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
                std::uint32_t a = averaged.pixels[at];
                std::uint32_t b = painted->pixels[at];
                int largest = std::abs(static_cast<int>(a >> 24) - static_cast<int>(b >> 24));
                for (int shift : {0, 8, 16}) {
                    int ca = static_cast<int>((a >> shift) & 0xFF) * static_cast<int>(a >> 24) / 255;
                    int cb = static_cast<int>((b >> shift) & 0xFF) * static_cast<int>(b >> 24) / 255;
                    largest = std::max(largest, std::abs(ca - cb));
                }
                std::size_t block = static_cast<std::size_t>((y / kBlock) * blocksAcross + x / kBlock);
                blockSums[block] += largest;
                ++blockCounts[block];
                total += largest;
            }
        }
        double worstBlock = 0;
        for (std::size_t block = 0; block < blockSums.size(); ++block)
            worstBlock = std::max(worstBlock, blockSums[block] / blockCounts[block]);
        EXPECT_LE(total / static_cast<double>(width * height), 7.0) << name << ": mean difference";
        EXPECT_LE(worstBlock, 24.0) << name << ": mean difference of the worst " << kBlock << " x " << kBlock << " block";
    }
}

TEST_F(AssetsTest, ClipsSoundBelowFullScaleAndLoopsLastLongEnoughToRepeat)
{
    using namespace shell::clips;
    for (std::string_view name : {kButton, kWin, kSpinButton, kCoinSpill, kSwipe, kWheelSpin, kScratch, kClawMove,
                                  kWoodHit, kElectric, kGem, kHeart, kMoney, kStars, kSkull, kCoinWin, kExplosion}) {
        const engine::AudioClip* clip = audio.get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->duration(), 0.05) << name;
        EXPECT_LT(clip->duration(), 6.0) << name;
        int peak = 0;
        for (std::int16_t sample : clip->samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        EXPECT_GT(peak, 8000) << name << " is too quiet";
        EXPECT_LT(peak, 32767) << name << " clips";
    }
    // The loops are held compressed; decoded, each is as long as a loop needs, joins end to start
    // without a jump and keeps close to what was synthesised.
    std::map<std::string, std::vector<std::int16_t>, std::less<>> decoded;
    for (const core::GameInfo& game : core::kGames) {
        std::string_view name = musicOf(game.id);
        const engine::AudioClip* loop = audio.get(name);
        ASSERT_NE(loop, nullptr);
        ASSERT_NE(loop->compressed, nullptr) << name;
        EXPECT_TRUE(loop->samples.empty()) << name << " keeps no raw samples";
        EXPECT_GT(loop->duration(), 10.0) << name;
        std::vector<std::int16_t> samples = loop->compressed->decode();
        int seam = std::abs(static_cast<int>(samples.back()) - static_cast<int>(samples.front()));
        EXPECT_LT(seam, 6000) << name;
        std::vector<std::int16_t> synthesised = shell::sounds::musicLoopPcm(game.id);
        ASSERT_EQ(synthesised.size(), samples.size()) << name;
        double signal = 0;
        double error = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            signal += double(synthesised[i]) * synthesised[i];
            error += (double(synthesised[i]) - samples[i]) * (double(synthesised[i]) - samples[i]);
        }
        EXPECT_GE(10 * std::log10(signal / error), 28.0) << name << ": signal to coding noise, dB";
        decoded[std::string(name)] = std::move(samples);
    }
    // A track the library dropped is synthesised again when its game comes back: the same samples.
    audio.setKeptCompressedBytes(0);
    for (const core::GameInfo& game : core::kGames) {
        audio.define("probe", [] { return std::vector<std::int16_t>(1, 0); }, engine::ClipStorage::Compressed);
        (void)audio.get("probe"); // compressing it drops every other track
        std::string_view name = musicOf(game.id);
        EXPECT_EQ(audio.get(name)->compressed->decode(), decoded.find(name)->second)
            << name << " sounds different the second time";
    }
}

} // namespace
