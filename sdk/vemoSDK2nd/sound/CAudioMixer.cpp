#include "sound/CAudioMixer.h"

#include "log/CErrorLog.h"
#include "platform/MulDiv.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using platform::MixerCard;
using platform::MixerControlInfo;
using platform::MixerLineInfo;

namespace {

// The balance range: 0 keeps both channels at full volume, and each end silences one channel.
constexpr int kBalanceLow = -0x7FFF;
constexpr int kBalanceHigh = 0x8000;

// Maps a mixer result code to its log message; any unknown code falls to the last, generic
// message.
const char* ErrorText(UINT code)
{
    switch (code) {
    case platform::kMixerOk:
        return "CAudioMixer::あれ？NOERRORが返ってますよ";
    case platform::kMixerBadDeviceId:
        return "CAudioMixer::デバイス識別子が不正または有効範囲外でした";
    case platform::kMixerAllocated:
        return "CAudioMixer::指定したリソースは、最大許容数のクライアントにすでに割り当てられていました";
    case platform::kMixerInvalidHandle:
        return "CAudioMixer::指定したデバイスハンドルが不正です";
    case platform::kMixerNoDriver:
        return "CAudioMixer::デバイスドライバが存在しませんでした";
    case platform::kMixerNoMemory:
        return "CAudioMixer::必要なメモリを割り当てることができませんでした";
    case platform::kMixerInvalidFlag:
        return "CAudioMixer::フラグの指定が不正です";
    case platform::kMixerInvalidParam:
        return "CAudioMixer::アドレスが不正です";
    case platform::kMixerInvalidControl:
        return "CAudioMixer::コントロールの参照が不正です";
    default:
        return "CAudioMixer::原因不明のエラーが起こりました";
    }
}

} // namespace

CAudioMixer::CAudioMixer()
{
    // The result is kept only as a flag; a failed open leaves m_lpMixer empty, and the volume
    // calls then fail in CheckLine.
    m_bOpened = Open() == 0;
}

CAudioMixer::~CAudioMixer()
{
    Close();
    m_values.Free();
}

void CAudioMixer::ReportError(UINT code, const char* text)
{
    Err.Out("%s", ErrorText(code));
    Err.Out("%s", text ? text : "");
}

int CAudioMixer::Open()
{
    // Open first closes any device already open, which restores its volumes, and then fails with
    // code 1 if that close fails. The further codes are 2 for no devices, 3 for an open failure
    // and 4 for a line enumeration failure.
    if (Close() != 0) return 1;
    if (MixerCard::DeviceCount() == 0) {
        Err.Out("ミキサデバイス数が 0か、エラーが発生しました");
        return 2;
    }
    std::unique_ptr<MixerCard> mixer;
    const UINT code = MixerCard::Open(m_uDevice, &mixer);
    if (code != platform::kMixerOk) {
        ReportError(code, "ミキサデバイスをオープンできませんでした\n");
        return 3;
    }
    m_lpMixer = std::move(mixer);
    if (EnumLines() != 0) return 4;
    // Saved values are taken only for lines whose volume control can be read now; the other lines
    // keep their earlier saved values.
    for (int line = 0; line < 4; ++line) {
        if (CheckLine(line) != 0) continue;
        m_dwSaved0[line] = m_values[0];
        m_dwSaved1[line] = m_values[1];
    }
    return 0;
}

int CAudioMixer::EnumLines()
{
    for (bool& present : m_bLinePresent)
        present = false;
    UINT code = m_lpMixer->GetDestinationCount(&m_dwDestinations);
    if (code != platform::kMixerOk) {
        ReportError(code, "ミキサデバイス情報を得られませんでした\n");
        return 1;
    }
    for (DWORD d = 0; d < m_dwDestinations; ++d) {
        MixerLineInfo destination;
        code = m_lpMixer->GetDestination(d, &destination);
        if (code != platform::kMixerOk) {
            ReportError(code, "ミキサデバイスのディスティネ―ション情報を得られませんでした\n");
            return 1;
        }
        if (destination.componentType != platform::kMixerLineSpeakers ||
            GetMixerLineControl(destination) != 0)
            continue;
        m_lines[0] = destination;
        m_bLinePresent[0] = true;
        for (DWORD s = 0; s < destination.connections; ++s) {
            MixerLineInfo source;
            code = m_lpMixer->GetSource(d, s, &source);
            if (code != platform::kMixerOk) {
                ReportError(code, "ミキサデバイスのソース情報を得られませんでした\n");
                return 1;
            }
            int line = -1;
            switch (source.componentType) {
            case platform::kMixerLineWaveOut:
                line = 1;
                break;
            case platform::kMixerLineSynthesizer:
                line = 2;
                break;
            case platform::kMixerLineCompactDisc:
                line = 3;
                break;
            default:
                break;
            }
            // For each kind, the first source that has a volume control fills the line; further
            // sources of the same kind are ignored.
            if (line < 0 || m_bLinePresent[line] || GetMixerLineControl(source) != 0) continue;
            m_lines[line] = source;
            m_bLinePresent[line] = true;
        }
    }
    return 0;
}

int CAudioMixer::GetMixerLineControl(const MixerLineInfo& line)
{
    std::vector<MixerControlInfo> controls;
    const UINT code = m_lpMixer->GetControls(line.lineId, &controls);
    if (code != platform::kMixerOk) {
        ReportError(code, "オーディオラインのコントロール情報を得られませんでした\n");
        Err.Out("CAudioMixer::GetMixerLineControl ml.dwLineID  = %d", static_cast<int>(line.lineId));
        Err.Out("CAudioMixer::GetMixerLineControl ml.cControls = %d", static_cast<int>(line.controls));
        switch (line.componentType) {
        case platform::kMixerLineSynthesizer:
            Err.Out("CAudioMixer::MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER");
            break;
        case platform::kMixerLineCompactDisc:
            Err.Out("CAudioMixer::MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC");
            break;
        case platform::kMixerLineWaveOut:
            Err.Out("CAudioMixer::MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT");
            break;
        default:
            break;
        }
        return 1;
    }
    // The first volume control on a channel count above zero, with readable values, becomes
    // m_control, and its values are left in m_values.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const MixerControlInfo& control = controls[i];
        if (control.controlType != platform::kMixerControlVolume) continue;
        if (line.channels == 0) {
            Err.Out("%dのIDのオーディオ コンポーネントはチャンネル数が0でした", static_cast<int>(i));
            continue;
        }
        // The buffer holds at least two values, so the code that always writes m_values[1] also
        // has room on a mono line.
        m_dwValueCount = std::max<DWORD>(line.channels, 2);
        m_values.Resize(static_cast<int>(m_dwValueCount));
        if (m_values.get() == nullptr) {
            m_dwValueCount = 0;
            ReportError(platform::kMixerNoMemory,
                        "ミキサコントロール状態情報構造体の取得ができませんでした\n");
            continue;
        }
        const UINT got = m_lpMixer->GetValues(control.controlId, line.channels, m_values.get());
        if (got != platform::kMixerOk) {
            ReportError(got, "ミキサコントロール状態情報構造体の取得ができませんでした\n");
            continue;
        }
        m_control = control;
        return 0;
    }
    Err.Out("MixerControl構造体に関連付けられるオーディオラインコントロールがありませんでした");
    return 1;
}

int CAudioMixer::CheckLine(int line)
{
    if (!m_lpMixer) {
        Err.Out("ミキサデバイスのハンドルがありませんでした");
        return 1;
    }
    if (!IsLine(line) || !m_bLinePresent[line]) {
        Err.Out("%dのIDのオーディオ コンポーネントは、このサウンドボードにはサポートされていませんでした",
                line);
        return 1;
    }
    return GetMixerLineControl(m_lines[line]);
}

int CAudioMixer::ApplyVolume(int line, bool mono)
{
    // With mono set only the first value is sent; otherwise one value per channel of the line, and
    // never more than the buffer holds.
    const DWORD channels = mono ? 1 : m_lines[line].channels;
    if (m_values.get() == nullptr || channels > m_dwValueCount) return 1;
    return m_lpMixer->SetValues(m_control.controlId, channels, m_values.get()) == platform::kMixerOk ? 0 : 1;
}

int CAudioMixer::SetVolume(int line, unsigned volume, int balance)
{
    // Volume is capped at 0xFFFF and balance is held to -0x7FFF..0x8000 before use.
    volume = std::min(volume, 0xFFFFu);
    balance = std::clamp(balance, kBalanceLow, kBalanceHigh);
    if (CheckLine(line) != 0) return -1;
    if (m_lines[line].channels == 1) {
        m_values[0] = volume;
    } else if (balance >= 0) {
        m_values[0] = volume;
        m_values[1] = (static_cast<unsigned>(kBalanceHigh - balance) * volume) >> 15;
    } else {
        m_values[1] = volume;
        m_values[0] = static_cast<unsigned>(balance + 0x7FFF) * volume / 0x7FFF;
    }
    // The result of ApplyVolume is not passed on; once the line checks out, SetVolume returns 0.
    ApplyVolume(line, false);
    return 0;
}

int CAudioMixer::SetVolumeRatio(int line, double ratio, int balance)
{
    const unsigned c0 = IsLine(line) ? m_dwSaved0[line] : 0;
    const unsigned c1 = IsLine(line) ? m_dwSaved1[line] : 0;
    // The saved left/right pair is turned back into a base volume and a balance offset, so that
    // scaling by ratio keeps the line's original balance. For example, saved 0x8000 and 0x4000
    // give offset 0x8000 - 0x4000 = 0x4000 with base 0x8000. Ratio 0.5 then sets volume 0x4000
    // with channel 1 at half of it.
    if (c0 == 0 && c1 == 0) return SetVolume(line, 0, balance);
    int offset;
    unsigned base;
    if (c0 >= c1) {
        offset = 0x8000 - MulDiv(0x8000, static_cast<int>(c1), static_cast<int>(c0));
        base = c0;
    } else {
        offset = MulDiv(0x7FFF, static_cast<int>(c0), static_cast<int>(c1)) - 0x7FFF;
        base = c1;
    }
    // Truncated toward zero; a ratio below 0 gives silence, one far above 1 the top.
    double scaled = static_cast<double>(base) * ratio;
    if (!(scaled > 0)) scaled = 0;
    if (scaled > 0xFFFFFFFFu) scaled = 0xFFFFFFFFu;
    // The sum is done in 64 bits and clamped to the balance range, so a large caller balance plus
    // the offset cannot overflow int.
    const std::int64_t sum = static_cast<std::int64_t>(balance) + offset;
    const int shifted = static_cast<int>(std::clamp<std::int64_t>(sum, kBalanceLow, kBalanceHigh));
    return SetVolume(line, static_cast<unsigned>(scaled), shifted);
}

// This returns the values saved at open, not the current ones; a line outside 0..3 gives 0 and 0.
// The result is always 0.
int CAudioMixer::GetOriginalVolume(int line, unsigned& channel0, unsigned& channel1)
{
    channel0 = IsLine(line) ? m_dwSaved0[line] : 0;
    channel1 = IsLine(line) ? m_dwSaved1[line] : 0;
    return 0;
}

int CAudioMixer::RestoreVolume(int line)
{
    if (!m_lpMixer) return 1;
    // Code 2 means the line is absent or its control could not be read.
    if (CheckLine(line) != 0) return 2;
    m_values[0] = m_dwSaved0[line];
    m_values[1] = m_dwSaved1[line];
    return ApplyVolume(line, false);
}

int CAudioMixer::Close()
{
    if (m_lpMixer) {
        // Every line is restored before closing, so the mixer is left at the volumes it had when
        // opened.
        for (int line = 0; line < 4; ++line)
            RestoreVolume(line);
        const UINT code = m_lpMixer->Close();
        // Even when the device fails to close, the handle and buffer are dropped, so a later Open
        // starts clean.
        if (code != platform::kMixerOk) {
            ReportError(code, "ミキサデバイスを閉じられませんでした\n");
            m_lpMixer.reset();
            m_values.Free();
            m_dwValueCount = 0;
            return 1;
        }
    }
    m_lpMixer.reset();
    m_values.Free();
    m_dwValueCount = 0;
    return 0;
}
