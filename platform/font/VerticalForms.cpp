/*
 * Reads the single substitutions for vertical writing out of raw GSUB bytes. Reader bounds every
 * big-endian read. FeatureLookups gathers the lookup indices of the 'vrt2' feature records, or
 * 'vert' when 'vrt2' has none. The single-substitution subtables of each lookup, direct or behind
 * extensions, fill one map per lookup through ReadCoverage. The maps are then chained in lookup
 * order into a list sorted by glyph, which VerticalForm searches by binary search. One entry
 * budget, shared across the whole table, bounds the work.
 */
#include "platform/font/VerticalForms.h"

#include <algorithm>
#include <map>

namespace platform {
namespace {

// Big-endian reads that report running off the table instead of reading past it.
class Reader
{
  public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool U16(std::size_t at, std::uint16_t& out) const
    {
        // Written as size - at < 2 rather than at + 2 > size, so a huge offset cannot wrap around.
        // With size 10, at may be at most 8.
        if (at > m_size || m_size - at < 2) return false;
        out = static_cast<std::uint16_t>((m_data[at] << 8) | m_data[at + 1]);
        return true;
    }
    bool U32(std::size_t at, std::uint32_t& out) const
    {
        std::uint16_t hi = 0, lo = 0;
        if (!U16(at, hi) || !U16(at + 2, lo)) return false;
        out = (static_cast<std::uint32_t>(hi) << 16) | lo;
        return true;
    }
    bool Tag(std::size_t at, const char (&tag)[5]) const
    {
        // Only the tag's first four characters are compared; the fifth array element is its
        // terminator.
        if (at > m_size || m_size - at < 4) return false;
        return m_data[at] == static_cast<std::uint8_t>(tag[0]) &&
               m_data[at + 1] == static_cast<std::uint8_t>(tag[1]) &&
               m_data[at + 2] == static_cast<std::uint8_t>(tag[2]) &&
               m_data[at + 3] == static_cast<std::uint8_t>(tag[3]);
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// Upper bound on the coverage entries read from one table, so that a damaged
// table with huge ranges cannot make the reader spin.
constexpr std::size_t kMaxEntries = 1u << 20;

// Calls visit(glyph, coverageIndex) for every glyph of a coverage table.
template <typename Visit> bool ReadCoverage(const Reader& r, std::size_t at, std::size_t& budget, Visit visit)
{
    // Format 1 lists glyphs, and a glyph's coverage index is its position in the list. Format 2
    // lists ranges, and each glyph gets startIndex plus its distance from start. Other formats
    // visit nothing.
    std::uint16_t format = 0, count = 0;
    if (!r.U16(at, format) || !r.U16(at + 2, count)) return false;
    if (format == 1) {
        for (std::uint16_t i = 0; i < count; ++i) {
            std::uint16_t glyph = 0;
            // The budget is shared by all coverage tables read in one ReadVerticalForms call, and
            // each glyph visited costs one entry.
            if (budget == 0 || !r.U16(at + 4 + 2u * i, glyph)) return false;
            --budget;
            visit(glyph, i);
        }
        return true;
    }
    if (format == 2) {
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::size_t rec = at + 4 + 6u * i;
            std::uint16_t start = 0, end = 0, startIndex = 0;
            if (!r.U16(rec, start) || !r.U16(rec + 2, end) || !r.U16(rec + 4, startIndex)) return false;
            // g is 32-bit, so a range ending at 0xFFFF still terminates; a start above end visits
            // nothing.
            for (std::uint32_t g = start; g <= end; ++g) {
                if (budget == 0) return false;
                --budget;
                visit(static_cast<std::uint16_t>(g), startIndex + (g - start));
            }
        }
        return true;
    }
    return false;
}

// One single-substitution subtable into `map` (glyph -> glyph).
void ReadSingleSubst(const Reader& r, std::size_t at, std::size_t& budget,
                     std::map<std::uint16_t, std::uint16_t>& map)
{
    std::uint16_t format = 0, coverage = 0;
    // The coverage offset, like every offset in the subtable, counts from the subtable's start.
    if (!r.U16(at, format) || !r.U16(at + 2, coverage)) return;
    if (format == 1) {
        std::uint16_t delta = 0;
        if (!r.U16(at + 4, delta)) return;
        // ReadCoverage's result is ignored, so glyphs visited before a failed read stay in the
        // map.
        ReadCoverage(r, at + coverage, budget, [&](std::uint16_t glyph, std::uint32_t) {
            // The delta is added modulo 65536, so delta 0xFFFE maps glyph 100 to 98. emplace keeps
            // the first mapping, so an earlier subtable of the same lookup wins for a glyph.
            map.emplace(glyph, static_cast<std::uint16_t>(glyph + delta));
        });
    } else if (format == 2) {
        std::uint16_t count = 0;
        if (!r.U16(at + 4, count)) return;
        ReadCoverage(r, at + coverage, budget, [&](std::uint16_t glyph, std::uint32_t index) {
            std::uint16_t out = 0;
            // Substitute k sits at offset 6 + 2k. A coverage index beyond the count, or an array
            // that runs off the table, leaves that glyph out.
            if (index < count && r.U16(at + 6 + 2u * index, out)) map.emplace(glyph, out);
        });
    }
}

// The lookups of the first feature named `tag` (all its records, in lookup order).
std::vector<std::uint16_t> FeatureLookups(const Reader& r, std::size_t featureList, const char (&tag)[5])
{
    std::vector<std::uint16_t> lookups;
    std::uint16_t featureCount = 0;
    if (!r.U16(featureList, featureCount)) return lookups;
    for (std::uint16_t i = 0; i < featureCount; ++i) {
        // A feature record is 6 bytes: a 4-byte tag and a 2-byte offset from the feature list. A
        // feature table holds its lookup count at +2 and its indices from +4.
        const std::size_t record = featureList + 2 + 6u * i;
        std::uint16_t offset = 0;
        // The offset is read before the tag is compared, so the loop stops at the first record
        // that runs past the table.
        if (!r.U16(record + 4, offset)) break;
        if (!r.Tag(record, tag)) continue;
        std::uint16_t count = 0;
        const std::size_t feature = featureList + offset;
        if (!r.U16(feature + 2, count)) continue;
        for (std::uint16_t k = 0; k < count; ++k) {
            std::uint16_t index = 0;
            if (!r.U16(feature + 4 + 2u * k, index)) break;
            lookups.push_back(index);
        }
    }
    // Indices from every matching record are merged, sorted and made unique, so each lookup runs
    // once, in ascending index order.
    std::sort(lookups.begin(), lookups.end());
    lookups.erase(std::unique(lookups.begin(), lookups.end()), lookups.end());
    return lookups;
}

} // namespace

std::vector<GlyphSubstitution> ReadVerticalForms(const std::uint8_t* data, std::size_t size)
{
    std::vector<GlyphSubstitution> result;
    if (data == nullptr) return result;
    const Reader r(data, size);
    std::uint16_t major = 0, featureList = 0, lookupList = 0;
    // In a version 1 GSUB header, the feature list offset is at byte 6 and the lookup list offset
    // at byte 8, both from the table's start. The script list is not read, so matching features of
    // every script and language are used.
    if (!r.U16(0, major) || major != 1 || !r.U16(6, featureList) || !r.U16(8, lookupList)) return result;

    std::vector<std::uint16_t> lookups = FeatureLookups(r, featureList, "vrt2");
    if (lookups.empty()) lookups = FeatureLookups(r, featureList, "vert");
    std::uint16_t lookupCount = 0;
    if (lookups.empty() || !r.U16(lookupList, lookupCount)) return result;

    std::size_t budget = kMaxEntries;
    std::vector<std::map<std::uint16_t, std::uint16_t>> maps;
    for (std::uint16_t index : lookups) {
        std::uint16_t offset = 0;
        // A lookup holds its type at +0, its subtable count at +4 and its subtable offsets from
        // +6. Indices beyond the lookup list are skipped.
        if (index >= lookupCount || !r.U16(lookupList + 2 + 2u * index, offset)) continue;
        const std::size_t lookup = lookupList + offset;
        std::uint16_t type = 0, subCount = 0;
        if (!r.U16(lookup, type) || !r.U16(lookup + 4, subCount)) continue;
        std::map<std::uint16_t, std::uint16_t> map;
        for (std::uint16_t s = 0; s < subCount; ++s) {
            std::uint16_t subOffset = 0;
            if (!r.U16(lookup + 6 + 2u * s, subOffset)) break;
            std::size_t sub = lookup + subOffset;
            if (type == 7) {
                // An extension subtable points (32-bit) at the real one.
                std::uint16_t extFormat = 0, extType = 0;
                std::uint32_t extOffset = 0;
                // Only extension format 1 wrapping a single substitution is followed. Its 32-bit
                // offset counts from the extension subtable, and any other extension subtable is
                // skipped on its own.
                if (!r.U16(sub, extFormat) || extFormat != 1 || !r.U16(sub + 2, extType) || extType != 1 ||
                    !r.U32(sub + 4, extOffset) || extOffset > size)
                    continue;
                sub += extOffset;
            } else if (type != 1) {
                // A lookup of any other type contributes nothing, so the rest of its subtables are
                // not read.
                break;
            }
            ReadSingleSubst(r, sub, budget, map);
        }
        if (!map.empty()) maps.push_back(std::move(map));
    }

    // Apply the lookups in order to every glyph any of them covers.
    std::map<std::uint16_t, std::uint16_t> combined;
    // The keys are all glyphs that any lookup covers, each starting mapped to itself.
    for (const auto& map : maps)
        for (const auto& entry : map)
            combined.emplace(entry.first, entry.first);
    // Each lookup is applied to the current form, so lookups chain: if one maps 10 to 20 and a
    // later one maps 20 to 30, glyph 10 ends at 30. Only changed glyphs are kept, and std::map
    // order leaves the result sorted by glyph.
    for (auto& [glyph, form] : combined) {
        for (const auto& map : maps) {
            auto it = map.find(form);
            if (it != map.end()) form = it->second;
        }
        if (form != glyph) result.emplace_back(glyph, form);
    }
    return result;
}

std::uint16_t VerticalForm(const std::vector<GlyphSubstitution>& forms, std::uint16_t glyph)
{
    // Pairs compare by first element, then second, so (glyph, 0) lands on the entry for glyph if
    // there is one; first glyphs are unique in the list.
    auto it = std::lower_bound(forms.begin(), forms.end(), GlyphSubstitution(glyph, 0));
    if (it != forms.end() && it->first == glyph) return it->second;
    return glyph;
}

} // namespace platform
