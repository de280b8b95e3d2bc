/*
 * Checks the SHA-256 digest against known values, then the desktop device whose id is built on it.
 * The device tests share a fixture that gives each test its own temporary directory and options
 * whose launcher only notes the argument lists, so no program is started. Links, shares, clipboard
 * and quit are judged by what the device passes to those callbacks and by what it keeps in its
 * record.
 */
#include "platform/DesktopDevice.h"
#include "platform/Sha256.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::DesktopDevice;

TEST(Sha256, KnownVectors)
{
    EXPECT_EQ(platform::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(platform::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(platform::sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
        "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 55, 56 and 64 bytes: the lengths where the padding spills into another block.
    EXPECT_EQ(platform::sha256Hex(std::string(55, 'a')), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    // Padding adds one marker byte and an 8-byte length: 55 + 1 + 8 fills one 64-byte block
    // exactly, while 56 already needs a second.
    EXPECT_EQ(platform::sha256Hex(std::string(56, 'a')), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(platform::sha256Hex(std::string(64, 'a')), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
    // 1000000 / 64 is exactly 15625 blocks, so the state is carried through many blocks and the
    // padding gets one of its own.
    EXPECT_EQ(platform::sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

class DesktopDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "pillowick-device-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only once the directory exists, because TearDown deletes whatever this names.
        directory = pattern;
    }
    void TearDown() override { fs::remove_all(directory); }

    DesktopDevice::Options options()
    {
        DesktopDevice::Options options;
        options.version = "2.3";
        // The callback holds the fixture's address, so a device must not outlive its test; each
        // one here is a local of the test body.
        options.launcher = [this](std::vector<std::string> const& arguments) { launched.push_back(arguments); };
        return options;
    }

    fs::path directory;
    std::vector<std::vector<std::string>> launched;
};

TEST_F(DesktopDeviceTest, IdIsTheHashedMachineIdAndStable)
{
    std::ofstream(directory / "machine-id") << "abc\n";
    auto settings = options();
    // The absent file is passed over and the next one read. Its line end is not hashed: the id is
    // the first 16 digits of the digest of "abc", as in KnownVectors.
    settings.machineIdFiles = { directory / "absent", directory / "machine-id" };
    DesktopDevice const device(settings);
    EXPECT_EQ(device.uniqueId(), "ba7816bf8f01cfea");
    EXPECT_EQ(DesktopDevice(settings).uniqueId(), device.uniqueId());
}

TEST_F(DesktopDeviceTest, RealMachineIdGivesSixteenHexDigits)
{
    // machineIdFiles keeps its default here, so the id differs between machines and only its form
    // and stability can be checked.
    auto settings = options();
    std::string const id = DesktopDevice(settings).uniqueId();
    ASSERT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(DesktopDevice(settings).uniqueId(), id);
}

TEST_F(DesktopDeviceTest, OverrideIsUsedAsIs)
{
    auto settings = options();
    settings.deviceIdOverride = "test-device-7";
    EXPECT_EQ(DesktopDevice(settings).uniqueId(), "test-device-7");
}

TEST_F(DesktopDeviceTest, OpensOnlyWebAndStoreLinksWithoutAShell)
{
    auto settings = options();
    settings.storeHost = "store.example.org";
    DesktopDevice device(settings);
    device.openUrl("market://details?id=com.example.pillowick");
    device.openUrl("https://example.com/survey?a=1&b=2");
    device.openUrl("javascript:alert(1)");
    device.openUrl("file:///etc/passwd");
    // Starts like a web link, but the line break in it is enough to have it refused.
    device.openUrl("https://example.com/x\n--help");

    ASSERT_EQ(launched.size(), 2u);
    // The market link becomes a web address on storeHost, with its query kept.
    EXPECT_EQ(launched[0], (std::vector<std::string> { "xdg-open", "https://store.example.org/store/apps/details?id=com.example.pillowick" }));
    // The address is one argument of its own, so the & in it has no shell meaning.
    EXPECT_EQ(launched[1], (std::vector<std::string> { "xdg-open", "https://example.com/survey?a=1&b=2" }));
    EXPECT_EQ(device.record().openedUrls().size(), 5u); // every request is recorded, opened or not
    EXPECT_EQ(device.record().openedUrls()[0], "market://details?id=com.example.pillowick");
}

TEST_F(DesktopDeviceTest, RecordsSharesClipboardVersionAndQuit)
{
    std::vector<std::string> systemClipboard;
    auto withClipboard = options();
    // The text is copied, since a string_view need not stay valid after the call.
    withClipboard.clipboardWriter = [&](std::string_view text) { systemClipboard.emplace_back(text); };
    DesktopDevice device(std::move(withClipboard));
    device.share({ "subject \n", "title", "text", "Share Via" });
    // Subject and text are joined with nothing between them; the line break comes from the subject
    // itself.
    EXPECT_EQ(device.clipboard(), "subject \ntext") << "with no share sheet the invitation is copied";
    device.setClipboard("ID: 42");
    EXPECT_EQ(systemClipboard, (std::vector<std::string>{ "subject \ntext", "ID: 42" }));
    EXPECT_EQ(device.clipboard(), "ID: 42");
    EXPECT_EQ(device.version(), "2.3");
    EXPECT_FALSE(device.quitRequested());
    device.quit();
    EXPECT_TRUE(device.quitRequested());
    ASSERT_EQ(device.record().shares().size(), 1u);
    EXPECT_EQ(device.record().shares()[0].text, "text");
}

} // namespace
