#include "tests/support/HeadlessRuntime.h"

namespace test_support {

HeadlessRuntime::HeadlessRuntime(HeadlessOptions options)
    : device(std::move(options.deviceId))
    , sceneDirectory_(std::move(options.sceneDirectory))
{
    // Expected warnings stay out of the test output; tests read them from the log.
    log.setEchoToStderr(false);
    if (options.engineComponents == EngineComponents::Registered)
        engine::registerEngineComponents(registry);
    runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeServices{log, options.http ? *options.http : http,
        prefs, device, registry, sprites, audio, options.audioOutput, sceneDirectory_, 1});
}

HeadlessRuntime::~HeadlessRuntime() = default;

} // namespace test_support
