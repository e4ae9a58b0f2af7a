// Reading vertical-writing substitutions from hand-built GSUB tables, intact
// and damaged.
#include "platform/font/VerticalForms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using platform::GlyphSubstitution;

namespace {

// Builds big-endian tables with offsets patched in afterwards.
struct Bytes
{
    std::vector<std::uint8_t> v;
    std::size_t U16(unsigned x)
    {
        v.push_back(static_cast<std::uint8_t>(x >> 8));
        v.push_back(static_cast<std::uint8_t>(x));
        return v.size() - 2;
    }
    void U32(std::uint32_t x)
    {
        U16(x >> 16);
        U16(x & 0xFFFF);
    }
    void Tag(const char* t) { v.insert(v.end(), t, t + 4); }
    void Patch16(std::size_t at, std::size_t value)
    {
        v[at] = static_cast<std::uint8_t>(value >> 8);
        v[at + 1] = static_cast<std::uint8_t>(value);
    }
    void Patch32(std::size_t at, std::size_t value)
    {
        Patch16(at, value >> 16);
        Patch16(at + 2, value & 0xFFFF);
    }
};

// A table with 'liga' -> lookup 0 and 'vert' -> lookups 1 and 2, optionally
// 'vrt2' -> lookup 0.
//   lookup 0: single substitution, delta +100, coverage {5}
//   lookup 1: single substitution by array, coverage {10, 20, 30} -> {11, 21, 31}
//   lookup 2: an extension holding a delta +1000 substitution with range
//             coverage 11..11 and 40..42
std::vector<std::uint8_t> Table(bool withVrt2)
{
    Bytes b;
    b.U16(1);
    b.U16(0);
    b.U16(0); // script list (not read)
    const std::size_t featureListAt = b.U16(0);
    const std::size_t lookupListAt = b.U16(0);

    const std::size_t featureList = b.v.size();
    b.Patch16(featureListAt, featureList);
    const unsigned features = withVrt2 ? 3 : 2;
    b.U16(features);
    b.Tag("liga");
    const std::size_t liga = b.U16(0);
    b.Tag("vert");
    const std::size_t vert = b.U16(0);
    std::size_t vrt2 = 0;
    if (withVrt2) {
        b.Tag("vrt2");
        vrt2 = b.U16(0);
    }
    b.Patch16(liga, b.v.size() - featureList);
    b.U16(0);
    b.U16(1);
    b.U16(0);
    b.Patch16(vert, b.v.size() - featureList);
    b.U16(0);
    b.U16(2);
    b.U16(2); // listed out of order: lookups apply in list order
    b.U16(1);
    if (withVrt2) {
        b.Patch16(vrt2, b.v.size() - featureList);
        b.U16(0);
        b.U16(1);
        b.U16(0);
    }

    const std::size_t lookupList = b.v.size();
    b.Patch16(lookupListAt, lookupList);
    b.U16(3);
    const std::size_t l0 = b.U16(0), l1 = b.U16(0), l2 = b.U16(0);

    // lookup 0
    std::size_t lookup = b.v.size();
    b.Patch16(l0, lookup - lookupList);
    b.U16(1);
    b.U16(0);
    b.U16(1);
    std::size_t sub = b.U16(0);
    std::size_t table = b.v.size();
    b.Patch16(sub, table - lookup);
    b.U16(1);
    std::size_t coverage = b.U16(0);
    b.U16(100);
    b.Patch16(coverage, b.v.size() - table);
    b.U16(1);
    b.U16(1);
    b.U16(5);

    // lookup 1
    lookup = b.v.size();
    b.Patch16(l1, lookup - lookupList);
    b.U16(1);
    b.U16(0);
    b.U16(1);
    sub = b.U16(0);
    table = b.v.size();
    b.Patch16(sub, table - lookup);
    b.U16(2);
    coverage = b.U16(0);
    b.U16(3);
    b.U16(11);
    b.U16(21);
    b.U16(31);
    b.Patch16(coverage, b.v.size() - table);
    b.U16(1);
    b.U16(3);
    b.U16(10);
    b.U16(20);
    b.U16(30);

    // lookup 2: extension
    lookup = b.v.size();
    b.Patch16(l2, lookup - lookupList);
    b.U16(7);
    b.U16(0);
    b.U16(1);
    sub = b.U16(0);
    const std::size_t ext = b.v.size();
    b.Patch16(sub, ext - lookup);
    b.U16(1);
    b.U16(1);
    const std::size_t extOffset = b.v.size();
    b.U32(0);
    table = b.v.size();
    b.Patch32(extOffset, table - ext);
    b.U16(1);
    coverage = b.U16(0);
    b.U16(1000);
    b.Patch16(coverage, b.v.size() - table);
    b.U16(2);
    b.U16(2);
    b.U16(11);
    b.U16(11);
    b.U16(0);
    b.U16(40);
    b.U16(42);
    b.U16(1);
    return b.v;
}

} // namespace

TEST(VerticalForms, VertLookupsApplyInListOrder)
{
    const auto table = Table(false);
    const std::vector<GlyphSubstitution> want = {{10, 1011}, {11, 1011}, {20, 21},  {30, 31},
                                                 {40, 1040}, {41, 1041}, {42, 1042}};
    const auto forms = platform::ReadVerticalForms(table.data(), table.size());
    EXPECT_EQ(forms, want);
    EXPECT_EQ(platform::VerticalForm(forms, 20), 21);
    EXPECT_EQ(platform::VerticalForm(forms, 21), 21);
    EXPECT_EQ(platform::VerticalForm(forms, 5), 5);
}

TEST(VerticalForms, Vrt2IsPreferredToVert)
{
    const auto table = Table(true);
    const std::vector<GlyphSubstitution> want = {{5, 105}};
    EXPECT_EQ(platform::ReadVerticalForms(table.data(), table.size()), want);
}

TEST(VerticalForms, DamagedTablesGiveWhatCanBeRead)
{
    const auto table = Table(false);
    const auto full = platform::ReadVerticalForms(table.data(), table.size());
    // Every truncation, read from a buffer of exactly that size.
    for (std::size_t n = 0; n < table.size(); ++n) {
        std::vector<std::uint8_t> cut(table.begin(), table.begin() + n);
        const auto forms = platform::ReadVerticalForms(cut.empty() ? nullptr : cut.data(), cut.size());
        EXPECT_LE(forms.size(), full.size()) << n;
    }
    // Every single byte replaced by a few values.
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::uint8_t value : {0x00, 0x01, 0x7F, 0xFF}) {
            auto bad = table;
            bad[i] = value;
            (void)platform::ReadVerticalForms(bad.data(), bad.size());
        }
    EXPECT_TRUE(platform::ReadVerticalForms(nullptr, 100).empty());
}

// Coverage ranges spanning every glyph, many times over, end in bounded time.
TEST(VerticalForms, HugeCoverageIsBounded)
{
    Bytes b;
    for (unsigned x : {1u, 0u, 0u, 10u, 24u})
        b.U16(x); // header: feature list at 10, lookup list at 24
    b.U16(1);     // 10: one feature, 'vert', at 10 + 8
    b.Tag("vert");
    b.U16(8);
    for (unsigned x : {0u, 1u, 0u})
        b.U16(x); // 18: lookup 0
    for (unsigned x : {1u, 4u})
        b.U16(x); // 24: one lookup, at 24 + 4
    for (unsigned x : {1u, 0u, 1u, 8u})
        b.U16(x); // 28: single substitution, subtable at 28 + 8
    for (unsigned x : {2u, 8u, 0u, 0u})
        b.U16(x); // 36: by array, coverage at 36 + 8, no substitutes
    b.U16(2);     // 44: ranges
    b.U16(200);
    for (int i = 0; i < 200; ++i) {
        b.U16(0);
        b.U16(0xFFFF);
        b.U16(0);
    }
    EXPECT_TRUE(platform::ReadVerticalForms(b.v.data(), b.v.size()).empty());
}
