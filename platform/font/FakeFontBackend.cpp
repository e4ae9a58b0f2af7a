/*
 * Provides a font backend whose faces draw solid rectangles. Metrics and advances come from a
 * Settings copy taken when each face is opened. FakeFontBackend::Open creates a FakeSizedFace for
 * each request, and its constructor derives the cell metrics from the requested height. Render
 * then sizes one rectangle per character from those metrics, the advance rules and the inset.
 */
#include "platform/font/FakeFontBackend.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

class FakeSizedFace : public SizedFace
{
  public:
    // Example: height 20 gives em 20, cell 20, ascent 16, descent 4 and leading 0. Height -20 with
    // cellPercent 120 gives cell 24 and leading 4.
    FakeSizedFace(const FakeFontBackend::Settings& settings, const FaceRequest& request)
        : m_settings(settings), m_request(request)
    {
        m_em = std::abs(request.height);
        const int cell = request.height > 0 ? request.height : m_em * settings.cellPercent / 100;
        m_metrics.nHeight = cell;
        m_metrics.nAscent = cell * settings.ascentPercent / 100;
        m_metrics.nDescent = cell - m_metrics.nAscent;
        m_metrics.nInternalLeading = cell - m_em;
        m_metrics.nUnderlineTop = m_metrics.nAscent;
        m_metrics.nUnderlineThickness = settings.underlineThickness;
        m_metrics.nStrikeOutTop = m_metrics.nAscent / 2;
        m_metrics.nStrikeOutThickness = 1;
    }

    FontMetrics Metrics() const override { return m_metrics; }
    std::string FamilyName() const override { return "Fake"; }

    bool Render(const GlyphQuery& query, GlyphImage& out) override
    {
        // Codes up to 0xFF are single-byte characters; anything larger is a lead + 256 * trail
        // pair. A zero setting falls back to half the em or the full em.
        int advance = query.code <= 0xFF ? (m_settings.narrowAdvance ? m_settings.narrowAdvance : m_em / 2)
                                         : (m_settings.wideAdvance ? m_settings.wideAdvance : m_em);
        if (auto it = m_settings.advances.find(query.code); it != m_settings.advances.end())
            advance = it->second;
        const int extra = m_request.bold ? m_settings.boldExtra : 0;
        out.advance = advance + extra;
        out.left = m_settings.inset.left;
        out.top = m_settings.inset.top;
        // Example with em 20, the default inset and bold: 'A' gets advance 10 + 1 = 11 and ink 10
        // - 1 - 1 + 1 = 9 wide. The ink is 20 - 2 = 18 rows tall.
        out.width = std::max(0, advance - m_settings.inset.left - m_settings.inset.right + extra);
        out.height = std::max(0, m_metrics.nHeight - m_settings.inset.top - m_settings.inset.bottom);
        // The second code is the full-width space in the lead + 256 * trail form. Spaces keep
        // their advance but get no bitmap.
        const bool space = query.code == 0x20 || query.code == (0x81 | (0x40 << 8));
        if (space || out.width == 0 || out.height == 0) {
            out.width = out.height = 0;
            out.coverage.clear();
            return true;
        }
        // Every ink pixel gets the same coverage, so antialiased output is a uniform blend.
        const int coverage = m_request.antialiased ? std::clamp(m_settings.antialiasCoverage, 0, 255) : 255;
        out.coverage.assign(static_cast<std::size_t>(out.width) * out.height,
                            static_cast<std::uint8_t>(coverage));
        return true;
    }

  private:
    FakeFontBackend::Settings m_settings;
    FaceRequest m_request;
    FontMetrics m_metrics;
    int m_em = 0;
};

} // namespace

std::unique_ptr<SizedFace> FakeFontBackend::Open(const FaceRequest& request)
{
    return std::make_unique<FakeSizedFace>(m_settings, request);
}

} // namespace platform
