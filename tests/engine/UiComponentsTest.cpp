// The behaviour of the runtime's own components over game time: audio sources, particle effects,
// animators, and how fields come out for the driver.

#include "TestRuntime.h"

#include "engine/AudioOutput.h"
#include "engine/FieldsToJson.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Turns calls into text so that a test can compare their order. Voice ids count up from 1, so
// "stop 2" refers to the second play that reached the output. Volume changes are not recorded.
class RecordingOutput final : public AudioOutput {
public:
    std::vector<std::string> events;
    VoiceId play(const AudioClip& clip, bool loop, float) override
    {
        events.push_back("play " + clip.name + (loop ? " loop" : ""));
        return ++last_;
    }
    void stop(VoiceId voice) override { events.push_back("stop " + std::to_string(voice)); }
    void setVolume(VoiceId, float) override { }

private:
    VoiceId last_ = 0;
};

TEST(AudioSourceTest, PlaysForTheClipsDurationInGameTimeAndLoopsForEver)
{
    // Declared before the runtime, which is given its address, so that it is destroyed after it.
    RecordingOutput output;
    TestRuntime test({.audioOutput = &output});
    test.audio.define("click", [] { return std::vector<std::int16_t>(AudioClip::kSampleRate / 10); }); // 0.1 s
    Element& speaker = test.root().createChild("Speaker");
    auto& source = speaker.add<AudioSource>();
    source.clip = "click";

    source.play();
    test.frames(5); // 0.083 s
    EXPECT_TRUE(source.isPlaying());
    test.frames(2); // 0.117 s
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.play();
    // Ten seconds, a hundred times the clip's length.
    test.frames(600);
    EXPECT_TRUE(source.isPlaying());
    source.playOneShot("click");
    source.playOneShot("missing");
    // No frame has run since the one-shot began, so the loop and the one-shot are both still
    // sounding and both get stopped.
    source.stop();
    EXPECT_FALSE(source.isPlaying());

    // The missing clip is listed as played here but never reaches the output. "stop 1" comes from
    // the first clip running out, the other two stops from stop().
    EXPECT_EQ(source.playedClips(), (std::vector<std::string>{"click", "click", "click", "missing"}));
    EXPECT_EQ(output.events,
        (std::vector<std::string>{"play click", "stop 1", "play click loop", "play click", "stop 2", "stop 3"}));
    EXPECT_TRUE(test.log.contains("no audio clip named 'missing'"));
}

// The second runtime plays no effect. If its next random number equals that of the first, the
// burst took nothing from the game's random sequence.
TEST(ParticleEffectTest, ABurstLivesItsLifetimeAndLeavesTheGameRandomAlone)
{
    TestRuntime test;
    TestRuntime control;
    auto& effect = test.root().createChild("Confetti").add<ParticleEffect>();
    effect.burstCount = 12;
    effect.lifetime = 0.5f;

    effect.play();
    // The particles exist as soon as play() returns, before a frame has run.
    ASSERT_EQ(effect.particles().size(), 12u);
    test.frames(3);
    EXPECT_TRUE(effect.isPlaying());
    test.frames(28); // 0.517 s
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_EQ(effect.playCount(), 1);

    EXPECT_EQ(test.runtime().random().intInclusive(0, 1 << 30), control.runtime().random().intInclusive(0, 1 << 30));
}

TEST(AnimatorTest, ConditionsPickStatesAndLeavingAStateRestoresTheRestPose)
{
    TestRuntime test;
    Element& key = test.root().createChild("Key");
    // This rotation and the position below are the rest pose, which states add to and which comes
    // back when they are left.
    key.setLocalRotation(30);
    key.setLocalPosition({10, 10});
    auto& image = key.add<Image>();
    auto& animator = key.add<Animator>();
    AnimatorState idle;
    idle.name = "Idle";
    AnimatorState used;
    used.name = "Used";
    // Used is picked while KeyUsed is true. Idle and the open state have no condition; Idle is the
    // one that runs by default, and the test enters the other by name.
    used.when = {{"KeyUsed", true}};
    used.rotation = 10;
    used.period = 1;
    AnimatorState open;
    open.name = "Loot Box Open";
    open.period = 0; // a constant offset and fade
    open.offset = {0, 40};
    open.alpha = -0.5f;
    animator.states = {idle, used, open};
    // Declares the parameter. Setting a bool that is not listed here is logged, as the end of the
    // test checks.
    animator.boolNames = {"KeyUsed"};

    test.frames(2);
    EXPECT_EQ(animator.currentState(), "Idle");

    animator.setBool("KeyUsed", true);
    // 15 frames are 0.25 s of a 1 s period, so the full 10 degrees are added to the resting 30.
    test.frames(15); // a quarter period in: the wobble is at its peak
    EXPECT_EQ(animator.currentState(), "Used");
    EXPECT_NEAR(key.localRotation(), 40, 0.5);

    animator.setBool("KeyUsed", false);
    test.frames(1);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_FLOAT_EQ(key.localRotation(), 30);

    animator.play("Loot Box Open");
    test.frames(1);
    // The offset is added to the rest position, 10 + 40 = 50, and the alpha of -0.5 likewise
    // brings the image from 1 to 0.5.
    EXPECT_EQ(key.localPosition(), (Vec2{10, 50}));
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
    EXPECT_FLOAT_EQ(key.localRotation(), 30) << "a channel the state does not move is left alone";

    animator.setBool("Unknown", true);
    EXPECT_TRUE(test.log.contains("no bool parameter 'Unknown'"));
}

// The checks after each play() run without a frame in between, so sprite and child visibility must
// change within the call itself.
TEST(AnimatorTest, AStateSwapsTheSpriteAndShowsChildrenUntilItIsLeft)
{
    TestRuntime test;
    Element& box = test.root().createChild("Box");
    auto& image = box.add<Image>();
    image.sprite = "chest/closed";
    Element& glow = box.createChild("Glow");
    glow.setActive(false);
    auto& animator = box.add<Animator>();
    AnimatorState idle;
    idle.name = "Idle";
    AnimatorState open;
    open.name = "Open";
    open.sprite = "chest/open";
    open.show = {"Glow", "Missing"};
    animator.states = {idle, open};
    // Lets the animator settle in Idle while the box has its closed sprite and the glow is hidden,
    // the look it must return to.
    test.frames(1);

    animator.play("Open");
    EXPECT_EQ(image.sprite, "chest/open");
    EXPECT_TRUE(glow.activeSelf());
    EXPECT_TRUE(test.log.contains("shows a child 'Missing' it does not have"));

    animator.play("Idle");
    EXPECT_EQ(image.sprite, "chest/closed");
    EXPECT_FALSE(glow.activeSelf());
}

// One reference is set by the test and the other stays empty, to show how each is written.
class Pointing final : public Component {
    PILLOWICK_COMPONENT(Pointing)
public:
    Ref<Element> target;
    Ref<Image> missing;
    void fields(FieldVisitor& v) override
    {
        v.field("target", target);
        v.field("missing", missing);
    }
};

TEST(FieldsToJsonTest, WritesFieldsInSceneDataShapesAndReferencesAsPaths)
{
    TestRuntime test;
    Element& canvas = test.root().createChild("Canvas");
    Element& popup = canvas.createChild("Popup");
    auto& image = popup.add<Image>();
    image.fill = 0.1f;
    image.color = {1, 0.5f, 0, 1};
    auto& button = popup.add<Button>();
    button.onClick = {{"Manager", "claimRewardGeneral", ""}};

    nlohmann::json imageFields = FieldsToJson::of(image);
    // Compared as text to show that the float is written in its short form, without the extra
    // digits that widening 0.1f to a double would bring.
    EXPECT_EQ(imageFields["fill"].dump(), "0.1");
    EXPECT_EQ(imageFields["color"].dump(), "[1.0,0.5,0.0,1.0]");
    EXPECT_EQ(imageFields["sprite"], "");
    EXPECT_EQ(imageFields["raycastTarget"], true);

    nlohmann::json all = FieldsToJson::of(button);
    EXPECT_EQ(all["onClick"][0]["operation"], "claimRewardGeneral");
    // PlainOnly leaves out the list of click handlers, which the default selection includes.
    EXPECT_FALSE(FieldsToJson::of(button, FieldsToJson::Selection::PlainOnly).contains("onClick"));

    auto& pointing = canvas.add<Pointing>();
    pointing.target = &popup;
    nlohmann::json refs = FieldsToJson::of(pointing);
    // The path starts below the scene's root, the same form that references take in scene data.
    EXPECT_EQ(refs["target"], "Canvas/Popup");
    // An empty reference becomes null, unlike an empty string field such as sprite above, which
    // stays "".
    EXPECT_TRUE(refs["missing"].is_null());
}

} // namespace
} // namespace engine::testing
