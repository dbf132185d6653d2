// The installation's identifiers are written without a sync of their own: a file that
// a power cut left empty, cut short or otherwise unreadable gets a new identifier,
// which is kept from then on; a sound one is kept as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/platform/device_info.h"
#include "sdk/attribution/desktop_attribution.h"

namespace fs = std::filesystem;

TEST(DeviceId, AnUnreadableStoredIdentifierIsMadeAgainAndKept) {
    const fs::path dir = fs::temp_directory_path() / ("device_id_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(engine::SetDataDir(dir.string()));
    const std::string sound = "0123456789abcdef0123456789abcdef";
    sdk::DesktopAttribution attribution;
    const struct {
        const char* file;
        std::function<std::string()> read;
    } ids[] = {{"attribution_device_id", [&] { return attribution.DeviceId(); }},
               {"device_id", [] { return engine::DeviceInfo::DeviceUniqueIdentifier(); }}};
    for (const auto& id : ids) {
        for (const std::string& stored : {std::string(), sound.substr(0, 31), sound + "0", std::string(32, '\0'),
                                          std::string("0123456789ABCDEF0123456789ABCDEF")}) {
            SCOPED_TRACE(std::string(id.file) + " holding \"" + stored + "\"");
            std::ofstream(dir / id.file, std::ios::binary) << stored;
            const std::string made = id.read();
            EXPECT_EQ(made.size(), 32u);
            EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos);
            EXPECT_EQ(engine::ReadFile((dir / id.file).string()), made);
            EXPECT_EQ(id.read(), made);
        }
        std::ofstream(dir / id.file, std::ios::binary) << sound;
        EXPECT_EQ(id.read(), sound) << id.file;
    }
    fs::remove_all(dir);
}
