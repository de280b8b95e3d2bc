// Sprites and clips are generated on first use, once, and sprites tell renderers when to upload again.

#include "engine/AudioLibrary.h"
#include "engine/gfx/Painter.h"
#include "engine/gfx/SpriteLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(SpriteLibrary, GeneratesOnFirstUseOnceAndVersionsEveryChange)
{
    engine::SpriteLibrary sprites;
    int calls = 0;
    sprites.define("coin", [&] {
        ++calls;
        return engine::Painter::canvas(4, 3, {1, 1, 0, 1});
    });
    EXPECT_TRUE(sprites.has("coin"));
    EXPECT_EQ(calls, 0) << "defining paints nothing yet";
    std::uint64_t defined = sprites.version("coin");

    const engine::Bitmap* coin = sprites.get("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->width, 4);
    EXPECT_EQ(sprites.get("coin"), coin);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sprites.version("coin"), defined) << "generating is not a change";

    sprites.replace("coin", engine::Painter::canvas(8, 8));
    EXPECT_GT(sprites.version("coin"), defined);
    EXPECT_EQ(sprites.get("coin")->width, 8);
    EXPECT_EQ(calls, 1);

    std::uint64_t replaced = sprites.version("coin");
    sprites.define("coin", [] { return engine::Painter::canvas(2, 2); });
    EXPECT_GT(sprites.version("coin"), replaced) << "a new definition is new art";
    EXPECT_EQ(sprites.get("coin")->width, 2);

    EXPECT_FALSE(sprites.has("missing"));
    EXPECT_EQ(sprites.get("missing"), nullptr);
    EXPECT_EQ(sprites.version("missing"), 0u);
    sprites.replace("scratch/cover", engine::Painter::canvas(3, 3));
    EXPECT_TRUE(sprites.has("scratch/cover")) << "replace also creates";
}

TEST(AudioLibrary, GeneratesOnceAndNamesTheClip)
{
    engine::AudioLibrary audio;
    int calls = 0;
    audio.define("sfx/click", [&] {
        ++calls;
        return std::vector<std::int16_t>(4410, 7);
    });
    const engine::AudioClip* clip = audio.get("sfx/click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "sfx/click");
    EXPECT_DOUBLE_EQ(clip->duration(), 0.1);
    EXPECT_EQ(audio.get("sfx/click"), clip);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(audio.get("missing"), nullptr);
    EXPECT_FALSE(audio.has("missing"));
}

} // namespace
