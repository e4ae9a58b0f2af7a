/*
 * Checks how the user's configuration folder is found from XDG_CONFIG_HOME and HOME, and how kit
 * paths (backslash-separated, made from system paths by SystemToKitPath) are created as nested
 * folders and tested for existence. Each case sets its environment through a scoped helper that
 * restores the previous values when the case ends. The filesystem test works in a build folder
 * that it deletes before and after.
 */
#include "platform/ConfigFolder.h"
#include "platform/FileStatus.h"
#include "platform/FileSystem.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope, restoring it afterwards.
class ScopedEnv
{
  public:
    // The old value is copied into a string before setenv, because the pointer from getenv need
    // not stay valid once the environment changes; a null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An unset variable is unset again, and one that was set, even to an empty string, gets its
    // old text back.
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

  private:
    std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(ConfigFolder, XdgConfigHomeWinsUnlessItIsRelative)
{
    struct SCase
    {
        const char* xdg;
        const char* home;
        const char* folder; // nullptr: none
    };
    // An absolute XDG value wins with its trailing slash dropped; a relative or empty one falls
    // back to HOME/.config; with no usable HOME there is no folder.
    const SCase cases[] = {
        {"/cfg/here/", "/home/me", "/cfg/here"},
        {"relative/cfg", "/home/me", "/home/me/.config"},
        {"", "/home/me", "/home/me/.config"},
        {nullptr, "/home/me", "/home/me/.config"},
        {nullptr, nullptr, nullptr},
        {"relative", "also-relative", nullptr},
    };
    for (const SCase& c : cases) {
        // Declared inside the loop so each case's variables are undone before the next case sets
        // them.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        std::string folder;
        const bool found = platform::UserConfigFolder(&folder);
        ASSERT_EQ(found, c.folder != nullptr) << (c.xdg ? c.xdg : "(unset)");
        if (found) {
            EXPECT_EQ(folder, platform::SystemToKitPath(c.folder));
        }
    }
}

TEST(ConfigFolder, FoldersAreMadeOnTheWayAndPathsThatExistAreTold)
{
    const fs::path root = BuildPath("platform-config");
    fs::remove_all(root);
    const std::string kitRoot = platform::SystemToKitPath(root.string());
    EXPECT_FALSE(platform::PathExists(kitRoot));
    ASSERT_TRUE(platform::CreateFolders(kitRoot + "\\a\\b\\c"));
    EXPECT_TRUE(fs::is_directory(root / "a/b/c"));
    EXPECT_TRUE(platform::CreateFolders(kitRoot + "\\a\\b")); // already there
    EXPECT_TRUE(platform::PathExists(kitRoot + "\\A\\B"));    // the kit's names ignore case

    std::ofstream(root / "file") << "x";
    // A regular file already holding the name makes creation fail, both for that name and for
    // anything below it.
    EXPECT_FALSE(platform::CreateFolders(kitRoot + "\\file")); // a file holds the name
    EXPECT_FALSE(platform::CreateFolders(kitRoot + "\\file\\below"));
    EXPECT_FALSE(platform::PathExists(kitRoot + "\\file\\below"));
    fs::create_symlink(root / "nowhere", root / "dangling");
    // A dangling symlink still counts as an existing path.
    EXPECT_TRUE(platform::PathExists(kitRoot + "\\dangling")); // there, though it cannot be opened
    EXPECT_FALSE(platform::PathExists(kitRoot + "\\missing"));
    fs::remove_all(root);
}
