// Sprites and clips are generated on first use, once, and sprites tell renderers when to upload again.

#include "engine/AudioLibrary.h"
#include "engine/gfx/Painter.h"
#include "engine/gfx/PaintingScale.h"
#include "engine/gfx/SpriteLibrary.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(SpriteLibrary, GeneratesOnFirstUseOnceAndVersionsEveryChange)
{
    engine::SpriteLibrary sprites;
    int calls = 0;
    // The painter counts its own runs, which tells a kept bitmap from one painted again.
    sprites.define("coin", [&] {
        ++calls;
        return engine::Painter::canvas(4, 3, {1, 1, 0, 1});
    });
    EXPECT_TRUE(sprites.has("coin"));
    EXPECT_EQ(calls, 0) << "defining paints nothing yet";
    // Read before the first get, so that the check after painting can show that the version did
    // not move.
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
    // The replaced pixels are handed out as they are, without running the painter again.
    EXPECT_EQ(calls, 1);

    std::uint64_t replaced = sprites.version("coin");
    sprites.define("coin", [] { return engine::Painter::canvas(2, 2); });
    EXPECT_GT(sprites.version("coin"), replaced) << "a new definition is new art";
    // The new definition also discards the pixels set by replace: the width is 2, not 8.
    EXPECT_EQ(sprites.get("coin")->width, 2);

    EXPECT_FALSE(sprites.has("missing"));
    EXPECT_EQ(sprites.get("missing"), nullptr);
    // An unknown name has version 0 and a null bitmap, so asking for one is not an error.
    EXPECT_EQ(sprites.version("missing"), 0u);
    sprites.replace("scratch/cover", engine::Painter::canvas(3, 3));
    EXPECT_TRUE(sprites.has("scratch/cover")) << "replace also creates";
}

TEST(SpriteLibrary, KeepsAtMostItsBoundDroppingWhatWasNotAskedForThisFrameAndPaintsItAgainTheSame)
{
    engine::SpriteLibrary sprites;
    std::map<std::string, int> calls;
    for (const char* name : {"a", "b", "c"}) {
        // The name is captured by value because the painter runs after the loop has moved on. Only
        // "a" has red in it, so its pixels cannot be mistaken for those of the others.
        sprites.define(name, [&calls, name] {
            ++calls[name];
            return engine::Painter::canvas(16, 16, {name[0] == 'a' ? 1.0f : 0.0f, 0.5f, 0, 1}); // 1 KiB
        });
    }
    sprites.replace("cover", engine::Painter::canvas(16, 16)); // painted at run time: nothing to paint it again
    // Room for three bitmaps of 16 x 16 x 4 = 1024 bytes, while four are about to be held, the
    // cover included.
    sprites.setKeptBytes(2048 + 1024);

    const engine::Bitmap* a = sprites.get("a");
    // A copy, because the bitmap behind the pointer may be gone after later frames.
    std::vector<std::uint32_t> firstA = a->pixels;
    std::uint64_t versionA = sprites.version("a");
    const engine::Bitmap* b = sprites.get("b");
    const engine::Bitmap* c = sprites.get("c");
    EXPECT_EQ(sprites.bytes(), 4096u) << "what this frame asked for stays, over the bound";
    EXPECT_EQ(a->pixels, firstA) << "and its pointers stay good";
    EXPECT_EQ(b->width, 16);
    EXPECT_EQ(c->width, 16);

    // Each newFrame ends the protection of what was asked for before it. With "d" there would be
    // five bitmaps, 5120 bytes, so two of the older ones must go to come back to 3072.
    sprites.newFrame();
    (void)sprites.get("b");
    sprites.newFrame();
    sprites.define("d", [] { return engine::Painter::canvas(16, 16); });
    (void)sprites.get("d");
    EXPECT_LE(sprites.bytes(), 3072u);
    EXPECT_EQ(calls["a"], 1);
    (void)sprites.get("a");
    EXPECT_EQ(calls["a"], 2) << "a, asked for longest ago, was dropped and is painted again";
    EXPECT_EQ(sprites.get("a")->pixels, firstA);
    EXPECT_EQ(sprites.version("a"), versionA) << "painted again is not a change";
    EXPECT_EQ(sprites.get("cover")->width, 16) << "replaced pixels are never dropped";

    engine::SpriteLibrary unbounded;
    unbounded.define("a", [] { return engine::Painter::canvas(64, 64); });
    (void)unbounded.get("a");
    unbounded.newFrame();
    unbounded.define("b", [] { return engine::Painter::canvas(64, 64); });
    (void)unbounded.get("b");
    EXPECT_EQ(unbounded.bytes(), 2u * 64 * 64 * 4) << "without a bound everything stays";
}

// A sprite painted through the painter comes at the size asked for, painted at it (its own size is
// learnt from a small painting, not a full one); each size is kept and counted, and dropped and
// painted again like any bitmap. What cannot be painted at a size comes at its own.
TEST(SpriteLibrary, PaintsASpriteAtTheSizeAskedForAndKeepsEachSize)
{
    engine::SpriteLibrary sprites;
    std::vector<engine::Vec2> scales;
    // Each run of the painter notes the scale it was called at, so the list gives both the number
    // of paintings and their sizes.
    sprites.define("badge", [&scales] {
        scales.push_back(engine::PaintingScale::current());
        engine::Bitmap art = engine::Painter::canvas(40, 20);
        engine::Painter(art).fillRoundedRect({2, 2, 36, 16}, 6, engine::Color{1, 0.5f, 0, 1});
        return art;
    });
    EXPECT_EQ(sprites.size("badge"), (std::pair{40, 20}));
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_LT(scales[0].x, 0.1f) << "its size is learnt from a small painting";
    EXPECT_EQ(sprites.bytes(), 0u) << "which is not kept";

    const engine::Bitmap* half = sprites.get("badge", 20, 10);
    ASSERT_EQ(half->width, 20);
    EXPECT_EQ(half->height, 10);
    // The scale is the asked size over the own size: 20 / 40 and 10 / 20.
    EXPECT_EQ(scales.back(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprites.get("badge", 20, 10), half) << "kept";
    const engine::Bitmap* own = sprites.get("badge");
    EXPECT_EQ(own->width, 40);
    EXPECT_EQ(sprites.get("badge", 40, 20), own) << "its own size is the same painting";
    EXPECT_EQ(sprites.get("badge", 70, 35)->width, 70) << "larger too";
    // One small painting to learn the size, then 20 x 10, 40 x 20 and 70 x 35. The repeated
    // requests added none.
    EXPECT_EQ(scales.size(), 4u);
    EXPECT_EQ(sprites.bytes(), (20u * 10 + 40 * 20 + 70 * 35) * 4) << "every size held is counted";
    // Copied now, as the half-size bitmap is about to be dropped and its pointer must not be used
    // after that.
    std::vector<std::uint32_t> halfPixels = half->pixels;

    // Room for the 40 x 20 painting alone. It is asked for between the two newFrame calls, so at
    // the second one it is the size used in the frame just ended.
    sprites.setKeptBytes(40 * 20 * 4);
    sprites.newFrame();
    (void)sprites.get("badge");
    sprites.newFrame();
    EXPECT_EQ(sprites.bytes(), 40u * 20 * 4) << "the sizes not asked for last frame went";
    EXPECT_EQ(sprites.get("badge", 20, 10)->pixels, halfPixels) << "painted again the same";

    sprites.define("pixels", [] {
        engine::Bitmap art = engine::Painter::canvas(6, 4, {0, 0, 1, 1});
        // Writing to the pixels directly goes round the painter and its scale, which is why this
        // sprite is defined as OwnOnly.
        art.pixels[0] = 0;
        return art;
    }, engine::SpriteLibrary::Sizes::OwnOnly);
    EXPECT_EQ(sprites.get("pixels", 3, 2)->width, 6) << "art that sets its pixels comes at its own size";
    sprites.define("gradient", [] { return engine::Painter::canvas(8, 4, {0, 1, 0, 1}); },
        engine::SpriteLibrary::Sizes::UpToOwn);
    EXPECT_EQ(sprites.get("gradient", 4, 2)->width, 4) << "smooth art is painted smaller";
    // The caller gets the 8-pixel bitmap for a 16-pixel request, so it must read the width from
    // the result and not assume the one it asked for.
    EXPECT_EQ(sprites.get("gradient", 16, 8)->width, 8) << "and stretched larger";
    sprites.replace("cover", engine::Painter::canvas(8, 8));
    EXPECT_EQ(sprites.get("cover", 4, 4)->width, 8) << "so do pixels set at run time";
    EXPECT_EQ(sprites.size("cover"), (std::pair{8, 8}));
    EXPECT_EQ(sprites.get("missing", 4, 4), nullptr);
    EXPECT_EQ(sprites.size("missing"), (std::pair{0, 0}));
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
    // The generator returns bare samples; the library adds the name from the key.
    EXPECT_EQ(clip->name, "sfx/click");
    // 4410 samples at 44100 a second.
    EXPECT_DOUBLE_EQ(clip->duration(), 0.1);
    EXPECT_EQ(audio.get("sfx/click"), clip);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(audio.get("missing"), nullptr);
    EXPECT_FALSE(audio.has("missing"));
}

TEST(AudioLibrary, KeepsAtMostItsBoundButNeverAClipBeingPlayed)
{
    engine::AudioLibrary audio;
    std::map<std::string, int> calls;
    for (const char* name : {"music/a", "music/b", "music/c"}) {
        audio.define(name, [&calls, name] {
            ++calls[name];
            // Index 6 is the letter after "music/", so each clip is filled with its own letter's
            // code and can be recognised by its samples.
            return std::vector<std::int16_t>(1000, static_cast<std::int16_t>(name[6])); // 2000 bytes
        });
    }
    std::string playing = "music/a";
    // The callback reads the variable by reference, so assigning to it later changes which clip
    // counts as being played.
    audio.setPlaying([&playing](const engine::AudioClip& clip) { return clip.name == playing; });
    // Room for two of the three clips.
    audio.setKeptBytes(4000);

    (void)audio.get("music/a");
    (void)audio.get("music/b");
    (void)audio.get("music/c"); // over the bound: b goes (a is playing, c was just asked for)
    EXPECT_EQ(audio.bytes(), 4000u);
    EXPECT_EQ(audio.get("music/a")->samples.size(), 1000u);
    EXPECT_EQ(calls["music/a"], 1);
    // Dropping a clip does not synthesise it again; that waits until it is next asked for.
    EXPECT_EQ(calls["music/b"], 1);

    playing = "music/c";
    // "a" was asked for more recently than "c", yet "a" is the one to go: being played outweighs
    // the order of use.
    const engine::AudioClip* b = audio.get("music/b"); // synthesised again; a, no longer playing, goes
    EXPECT_EQ(calls["music/b"], 2);
    EXPECT_EQ(b->samples, std::vector<std::int16_t>(1000, 'b')) << "the same samples again";
    EXPECT_EQ(audio.bytes(), 4000u);
    EXPECT_EQ(audio.get("music/c")->samples.size(), 1000u);
    EXPECT_EQ(calls["music/c"], 1) << "the clip being played kept its samples";

    audio.setKeptBytes(0);
    audio.define("sfx/d", [] { return std::vector<std::int16_t>(10, 1); });
    EXPECT_EQ(audio.get("sfx/d")->samples.size(), 10u) << "the clip asked for is never dropped, whatever the bound";
}

TEST(AudioLibrary, CompressedClipsAreHeldCompressedUnderABoundOfTheirOwn)
{
    engine::AudioLibrary audio;
    std::map<std::string, int> calls;
    // A square wave with a period of 100 samples, the first 50 at the level and the other 50 at
    // its negative.
    auto tone = [](std::int16_t level) {
        std::vector<std::int16_t> samples(44100);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(i % 100 < 50 ? level : -level);
        return samples;
    };
    for (const char* name : {"music/a", "music/b"}) {
        audio.define(name, [&calls, &tone, name] {
            ++calls[name];
            // The letter's code sets the loudness: 'a' gives 9700 and 'b' 9800, both within 16
            // bits and different enough to tell the tracks apart.
            return tone(static_cast<std::int16_t>(name[6] * 100));
        }, engine::ClipStorage::Compressed);
    }
    audio.define("sfx/c", [&calls] {
        ++calls["sfx/c"];
        return std::vector<std::int16_t>(1000, 3);
    });
    // Zero for raw clips from the start, so any effect of this bound on the compressed ones would
    // show in the counts below.
    audio.setKeptBytes(0);

    const engine::AudioClip* a = audio.get("music/a");
    ASSERT_NE(a->compressed, nullptr);
    // A compressed clip leaves its raw samples empty, so code that reads samples must look at
    // compressed first. The duration still comes out right, from the track.
    EXPECT_TRUE(a->samples.empty());
    EXPECT_DOUBLE_EQ(a->duration(), 1.0);
    EXPECT_EQ(audio.compressedBytes(), a->compressed->bytes());
    // 29400 bytes, a third of the 88200 the raw samples would take.
    EXPECT_LT(audio.compressedBytes(), 44100u * 2 / 3) << "well under the raw size";
    const std::size_t trackBytes = audio.compressedBytes();
    (void)audio.get("sfx/c");
    EXPECT_EQ(audio.bytes(), 2000u) << "raw clips are counted apart";
    // Kept in decoded form because ADPCM loses detail: a later decode can be compared with this
    // one, but not with the tone itself.
    std::vector<std::int16_t> first = audio.get("music/a")->compressed->decode();
    EXPECT_EQ(calls["music/a"], 1) << "the bound of raw clips leaves compressed ones alone";

    // Both tracks have the same number of samples and take the same space, so this bound holds
    // exactly one of them.
    audio.setKeptCompressedBytes(trackBytes);
    (void)audio.get("music/b"); // over the bound: a, asked for longest ago and not playing, goes
    EXPECT_EQ(audio.compressedBytes(), trackBytes);
    EXPECT_EQ(audio.get("music/a")->compressed->decode(), first) << "synthesised again, the same";
    EXPECT_EQ(calls["music/a"], 2);
}

} // namespace
