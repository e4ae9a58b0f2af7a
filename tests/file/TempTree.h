#pragma once

// A scratch directory tree below the build folder for one test, removed
// afterwards. Names are given in UTF-8 (as they are on disk); Kit() gives the
// kit's Shift-JIS path of a place in the tree.
#include "platform/files/FileSystem.h"
#include "platform/Types.h"
#include "support/TestPaths.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempTree
{
  public:
    explicit TempTree(const std::string& name) : m_root(BuildPath("file-tests/" + name))
    {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    ~TempTree() { std::filesystem::remove_all(m_root); }

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path Path(const std::u8string& relative) const
    {
        return m_root / std::filesystem::path(relative);
    }

    void Put(const std::u8string& relative, const std::string& bytes) const
    {
        const std::filesystem::path p = Path(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void Put(const std::u8string& relative, const std::vector<BYTE>& bytes) const
    {
        Put(relative, std::string(bytes.begin(), bytes.end()));
    }
    std::string Get(const std::u8string& relative) const
    {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::u8string& relative) const { return std::filesystem::exists(Path(relative)); }

    // The kit's path of the tree's root, ending with a backslash.
    std::string Kit() const { return platform::SystemToKitPath(m_root.string()) + "\\"; }

  private:
    std::filesystem::path m_root;
};
