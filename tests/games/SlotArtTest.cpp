// The slot machine's art agrees with its scene geometry: the cabinet frames the three reel windows.

#include "engine/AudioLibrary.h"
#include "engine/gfx/SpriteLibrary.h"
#include "games/slots/SlotArt.h"
#include "games/slots/SlotAssets.h"

#include <gtest/gtest.h>

namespace {

TEST(SlotArt, CabinetFramesAllThreeReelWindows)
{
    // The cabinet is centred on the reel windows' row; each window is a hole, the frame around and
    // between them is solid, out to both ends of the cabinet.
    engine::SpriteLibrary sprites;
    engine::AudioLibrary audio;
    SlotMachine::registerAssets(sprites, audio);
    const engine::Bitmap* cabinet = sprites.get("slots/cabinet");
    ASSERT_NE(cabinet, nullptr);
    ASSERT_EQ(cabinet->width, 620);
    ASSERT_EQ(cabinet->height, 330);
    auto alphaAt = [&](float sceneX, float sceneY) {
        int x = static_cast<int>(sceneX + 310);
        int y = static_cast<int>(SlotMachine::art::kReelWindowY + 165 - sceneY);
        return cabinet->pixels[static_cast<std::size_t>(y * cabinet->width + x)] >> 24;
    };
    const float row = SlotMachine::art::kReelWindowY;
    for (float windowX : SlotMachine::art::kReelWindowX)
        EXPECT_EQ(alphaAt(windowX, row), 0u) << "window at " << windowX;
    for (float frameX : {-290.0f, -90.0f, 90.0f, 290.0f})
        EXPECT_EQ(alphaAt(frameX, row), 255u) << "frame at " << frameX;
    EXPECT_EQ(alphaAt(0, row + 140), 255u) << "frame above the windows";
    EXPECT_EQ(alphaAt(0, row - 135), 255u) << "frame below the windows";
}

} // namespace
