// The back key and the quit dialog, the two background looks with their hint, and the survey opener,
// on the real overlay across scene loads and launches.

#include "GameHarness.h"

#include "core/Cons.h"
#include "core/Pref.h"
#include "engine/ui/Text.h"
#include "shell/Background.h"

#include <gtest/gtest.h>
#include <string>

namespace games_test {
namespace {

// The harness outlives each launch(), so prefs, the fake device and the recorded requests carry
// over from one scene to the next within a test.
class NavigationTest : public ::testing::Test {
protected:
    void launch(const std::string& scene = "TurnWheel")
    {
        game.load(scene);
        game.frames(1);
    }
    // Asks for the whole chain of parents: an element that is switched on inside a hidden panel
    // does not count as shown.
    [[nodiscard]] bool shown(const char* path) const { return game.element(path).activeInHierarchy(); }
    // Looked up in the persistent scene, because the dialog does not belong to the loaded one. The
    // result is dereferenced unchecked, so the dialog must exist there when this is called.
    [[nodiscard]] engine::Element& quitDialog() const
    {
        return *game.runtime().persistentScene().find("ExitListener/ExitPanel");
    }

    GameHarness game{7, nullptr, GameHarness::Install::Fresh};
};

TEST_F(NavigationTest, BackTwiceShowsOneDialogNoHidesItYesReportsPlayTimeAndQuits)
{
    launch();
    // The fraction tells cutting from rounding: 95.7 seconds must be reported as 95, not 96. The
    // single frames run before the Yes tap have to fit in the remaining 0.3 seconds.
    game.seconds(95.7f);
    game.runtime().input().backKey();
    game.frames(1);
    game.runtime().input().backKey();
    game.frames(1);
    EXPECT_TRUE(quitDialog().activeInHierarchy());
    int dialogs = 0;
    // Counts by name, adding 1 for each match, since find() returns one element and would not
    // reveal a second dialog made by the second key press.
    game.runtime().persistentScene().forEachElement([&](engine::Element& e) { dialogs += e.name() == "ExitPanel"; });
    EXPECT_EQ(dialogs, 1);

    ASSERT_TRUE(game.runtime().input().tap(*quitDialog().find("Card/No")));
    game.frames(1);
    EXPECT_FALSE(quitDialog().activeInHierarchy());

    launch("SlotMachine"); // the dialog lives across scene loads
    game.runtime().input().backKey();
    game.frames(1);
    ASSERT_TRUE(quitDialog().activeInHierarchy());
    // Taken just before the tap, so that the check is for exactly one more report, whatever was
    // sent earlier.
    std::size_t reports = game.http.countTo("/putPlaytime.php");
    ASSERT_TRUE(game.runtime().input().tap(*quitDialog().find("Card/Yes")));
    // No frame runs between the tap and these checks, so both the quit request and the report must
    // come from the tap itself.
    EXPECT_TRUE(game.device.quitRequested());
    ASSERT_EQ(game.http.countTo("/putPlaytime.php"), reports + 1) << "the report starts before the game quits";
    EXPECT_EQ(game.http.lastRequestTo("/putPlaytime.php")->field("play_time"), "95");
}

TEST_F(NavigationTest, BackgroundsAndTheirHintAcrossARestart)
{
    // Past the first-run panels, which cover the whole screen.
    core::Pref::FIRST_LANG.write(game.prefs, 1);
    // The survey opener shows on two launches only, so a stored count of 2 keeps it closed. Both
    // values have to be written before launch(), which is when the panels decide whether to open.
    core::Pref::TIMES_OP_SURV.write(game.prefs, 2);
    launch();
    EXPECT_TRUE(shown("Overlay/Looks/Disco"));
    EXPECT_FALSE(shown("Overlay/Looks/Natural"));
    EXPECT_TRUE(shown("Overlay/BackgroundHint"));
    EXPECT_EQ(game.element("Overlay/BackgroundHint/tx_click_on_background_color").get<engine::Text>()->text,
              "Click in the background to change it");

    // A tap on open background, away from every control, reaches the background's tap target.
    engine::Element* corner = game.runtime().input().controlAt({20, 1000});
    ASSERT_NE(corner, nullptr);
    // Asking what lies at a point, and not tapping the element by its path, also proves that no
    // panel or control covers the open background there.
    EXPECT_EQ(corner->name(), "Backdrop");
    ASSERT_TRUE(game.runtime().input().tap(*corner));
    game.frames(1);
    EXPECT_TRUE(shown("Overlay/Looks/Natural"));
    EXPECT_FALSE(shown("Overlay/Looks/Disco"));
    EXPECT_EQ(core::Pref::PREF_BACKGROUND_TYPE.read(game.prefs), core::Cons::BACKGROUND_NATURAL);

    // A different scene brings up its own overlay, so the look can only come from the stored type.
    launch("KnifeHit");
    EXPECT_TRUE(shown("Overlay/Looks/Natural")) << "the natural look at once after a restart";
    EXPECT_TRUE(shown("Overlay/BackgroundHint")) << "the hint stays until it is tapped itself";
    // The earlier tap on the background left the hint alone. Only this tap hides it and stores the
    // mark that keeps it hidden on the launch below.
    ASSERT_TRUE(game.runtime().input().tap(game.element("Overlay/BackgroundHint")));
    game.frames(1);
    EXPECT_FALSE(shown("Overlay/BackgroundHint"));
    EXPECT_EQ(core::Pref::PREF_GUIDE_LANG.read(game.prefs), 1);
    launch();
    EXPECT_FALSE(shown("Overlay/BackgroundHint"));
}

TEST_F(NavigationTest, AStoredBackgroundOutsideTheTwoShowsDiscoAndIsReplaced)
{
    // 7 is neither of the two looks. The launch must also write the disco value back, so that the
    // bad number does not stay in the prefs.
    core::Pref::PREF_BACKGROUND_TYPE.write(game.prefs, 7);
    launch();
    EXPECT_TRUE(shown("Overlay/Looks/Disco"));
    EXPECT_EQ(core::Pref::PREF_BACKGROUND_TYPE.read(game.prefs), core::Cons::BACKGROUND_DISCO);
}

TEST_F(NavigationTest, SurveyOpenerShowsTwiceThenNeverWithItsTitleInTheStoredLanguage)
{
    launch();
    EXPECT_TRUE(shown("Overlay/SurveyOpener"));
    EXPECT_EQ(game.element("Overlay/SurveyOpener/Card/Title").get<engine::Text>()->text,
              "Take surveys and earn a lot of coins!");
    ASSERT_TRUE(game.runtime().input().tap(game.element("Overlay/SurveyOpener/Card/Close")));
    game.frames(1);
    EXPECT_FALSE(shown("Overlay/SurveyOpener"));

    // 4 is the French row. It is stored between launches, so the second showing must take its
    // title from the prefs.
    core::Pref::PREF_SETTING_LANG.write(game.prefs, 4);
    launch("SlotMachine");
    EXPECT_TRUE(shown("Overlay/SurveyOpener"));
    EXPECT_EQ(game.element("Overlay/SurveyOpener/Card/Title").get<engine::Text>()->text,
              "Répondez à des sondages et gagnez beaucoup de pièces\u00A0!");
    // Showings are counted, not launches: after these three more the count is still 2.
    for (int launchCount = 0; launchCount < 3; ++launchCount) {
        launch();
        EXPECT_FALSE(shown("Overlay/SurveyOpener"));
    }
    EXPECT_EQ(core::Pref::TIMES_OP_SURV.read(game.prefs), 2);
}

} // namespace
} // namespace games_test

namespace games_test {
namespace {

// The time before the scene change and after it adds up: 60 + 35.7 = 95.7 seconds, reported as 95.
TEST(PlaytimeTest, EachPauseAndResumeReportsTheWholeSecondsSinceTheLastReportAcrossScenes)
{
    GameHarness game;
    game.load("TurnWheel");
    game.seconds(60.0f);
    game.load("SlotMachine"); // a scene change does not reset the measurement
    game.seconds(35.7f);
    game.runtime().setPaused(true);
    ASSERT_EQ(game.http.countTo("/putPlaytime.php"), 1u);
    EXPECT_EQ(game.http.lastRequestTo("/putPlaytime.php")->field("play_time"), "95");
    // Resuming follows the pause with no time in between, so it reports 0. A second 95 would mean
    // that the measurement did not start again at the pause report.
    game.runtime().setPaused(false);
    ASSERT_EQ(game.http.countTo("/putPlaytime.php"), 2u);
    EXPECT_EQ(game.http.lastRequestTo("/putPlaytime.php")->field("play_time"), "0");
}

} // namespace
} // namespace games_test
