#pragma once
// A runtime on fake platform services, with an empty scene to build elements in.

#include "tests/support/HeadlessRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>

class RuntimeFixture : public ::testing::Test, protected test_support::HeadlessRuntime {
protected:
    RuntimeFixture() : HeadlessRuntime({.sceneDirectory = std::filesystem::temp_directory_path()}) { }
};
