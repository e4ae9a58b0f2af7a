#include "SoundTestSupport.h"
#include "platform/audio/MixerCard.h"
#include "sound/CAudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace soundtest;
using platform::MixerLine;

namespace {

// The card as the test leaves it: the default layout, no faults, every line at
// full volume.
class MixerTest : public SoundTest
{
  protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        SoundTest::TearDown();
    }
    static void Reset()
    {
        platform::SetMixerCardLayout(nullptr);
        platform::SetMixerCardFaults({});
        for (int line = 0; line < platform::kMixerLineCount; ++line)
            platform::SharedMixer().SetLineVolume(static_cast<MixerLine>(line), 0xFFFF, 0xFFFF);
    }
    static void SetLine(int line, WORD left, WORD right)
    {
        platform::SharedMixer().SetLineVolume(static_cast<MixerLine>(line), left, right);
    }
    static std::pair<int, int> Line(int line)
    {
        WORD l = 0, r = 0;
        platform::SharedMixer().GetLineVolume(static_cast<MixerLine>(line), &l, &r);
        return {l, r};
    }
};

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

// The line keeps the balance it had at open and its louder channel follows
// the ratio. Expected values: the worked examples, and the same formulas
// worked by hand for the mirrored and the silent line.
TEST_F(MixerTest, SetVolumeRatioScalesTheSavedVolumesAndKeepsTheirBalance)
{
    const struct
    {
        WORD c0, c1;
        double ratio;
        int left, right;
    } cases[] = {
        {40000, 20000, 1.0, 40000, 20000},
        {40000, 20000, 0.5, 20000, 10000},
        // offset = MulDiv(0x7FFF, 20000, 40000) - 0x7FFF = -16383;
        // channel 0 = (0x7FFF - 16383) * 20000 / 0x7FFF = 10000 (truncated).
        {20000, 40000, 0.5, 10000, 20000},
        {0, 0, 0.7, 0, 0},
        {0, 0, 1.0, 0, 0},
        {30000, 30000, 0.0, 0, 0},
        {30000, 30000, 0.25, 7500, 7500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c0 << "," << c.c1 << " x " << c.ratio);
        for (int line = 0; line < 4; ++line) {
            SetLine(line, c.c0, c.c1);
            CAudioMixer mixer;
            ASSERT_TRUE(mixer.IsOpened());
            unsigned s0 = 0, s1 = 0;
            EXPECT_EQ(mixer.GetOriginalVolume(line, s0, s1), 0);
            EXPECT_EQ(s0, c.c0);
            EXPECT_EQ(s1, c.c1);
            EXPECT_EQ(mixer.SetVolumeRatio(line, c.ratio, 0), 0);
            EXPECT_EQ(Line(line), std::make_pair(c.left, c.right)) << "line " << line;
        }
    }
}

// Volume and balance arithmetic of SetVolume, on a stereo line and on a mono
// one (which gets the volume alone, whatever the balance).
TEST_F(MixerTest, SetVolumeClampsVolumeAndBalance)
{
    const struct
    {
        bool mono;
        unsigned volume;
        int balance;
        int left, right;
    } cases[] = {
        {false, 70000, 0, 65535, 65535},
        {false, 40000, -40000, 0, 40000},      // balance clamps to -0x7FFF: channel 0 silent
        {false, 40000, 40000, 40000, 0},       // clamps to 0x8000: channel 1 silent
        {false, 40000, 0x4000, 40000, 20000},  // (0x8000 - 0x4000) * 40000 >> 15
        {false, 40000, -0x4000, 19999, 40000}, // (0x7FFF - 0x4000) * 40000 / 0x7FFF = 19999.08
        {true, 30000, -20000, 30000, 30000},
        {true, 70000, 0x8000, 65535, 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mono ? "mono " : "stereo ") << c.volume << " " << c.balance);
        platform::MixerCardLayout layout = platform::DefaultMixerCardLayout();
        layout.destinations[0].sources[0].channels = c.mono ? 1 : 2;
        platform::SetMixerCardLayout(&layout);
        CAudioMixer mixer;
        EXPECT_EQ(mixer.SetVolume(1, c.volume, c.balance), 0);
        EXPECT_EQ(Line(1), std::make_pair(c.left, c.right));
    }
}

// Destroying mixers puts back the volumes read at open; several mixers may
// be open at once.
TEST_F(MixerTest, CloseRestoresTheSavedVolumes)
{
    SetLine(0, 50000, 50000);
    SetLine(1, 40000, 20000);
    SetLine(3, 1234, 4321);
    {
        CAudioMixer first;
        CAudioMixer second;
        ASSERT_TRUE(first.IsOpened());
        ASSERT_TRUE(second.IsOpened());
        first.SetVolume(0, 100, 0);
        first.SetVolumeRatio(1, 0.1, 0);
        second.SetVolume(3, 65535, -100);
        EXPECT_EQ(Line(0), std::make_pair(100, 100));
        EXPECT_EQ(first.RestoreVolume(0), 0);
        EXPECT_EQ(Line(0), std::make_pair(50000, 50000));
        first.SetVolume(0, 7, 0);
    }
    EXPECT_EQ(Line(0), std::make_pair(50000, 50000));
    EXPECT_EQ(Line(1), std::make_pair(40000, 20000));
    EXPECT_EQ(Line(3), std::make_pair(1234, 4321));
}

// A card without a line, or with a line without a volume control: the line
// stays absent; operations on it log the line-not-supported text and fail.
TEST_F(MixerTest, MissingLinesAreLoggedAndLeftAlone)
{
    const struct
    {
        const char* what;
        int line;
        void (*change)(platform::MixerCardLayout&);
        const char* logged;
    } cases[] = {
        {"no CD source", 3, [](platform::MixerCardLayout& l) { l.destinations[0].sources.pop_back(); },
         nullptr},
        {"synthesizer without a volume control", 2,
         [](platform::MixerCardLayout& l) {
             l.destinations[0].sources[1].controls = {platform::kMixerControlMute};
         },
         "MixerControl構造体に関連付けられるオーディオラインコントロールがありませんでした"},
        {"wave output without channels", 1,
         [](platform::MixerCardLayout& l) { l.destinations[0].sources[0].channels = 0; },
         "0のIDのオーディオ コンポーネントはチャンネル数が0でした"},
        {"no speakers", 0,
         [](platform::MixerCardLayout& l) {
             l.destinations[0].componentType = platform::kMixerLineAuxiliary;
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::MixerCardLayout layout = platform::DefaultMixerCardLayout();
        c.change(layout);
        platform::SetMixerCardLayout(&layout);
        SetLine(c.line, 1000, 2000);
        LogCapture log(std::string("mixer-missing-") + std::to_string(c.line));
        {
            CAudioMixer mixer;
            EXPECT_TRUE(mixer.IsOpened());
            if (c.logged) {
                EXPECT_TRUE(Contains(log.Lines(), c.logged));
            }
            const std::string unsupported =
                std::to_string(c.line) +
                "のIDのオーディオ コンポーネントは、このサウンドボードにはサポートされていませんでした";
            EXPECT_EQ(mixer.SetVolume(c.line, 500, 0), -1);
            EXPECT_EQ(log.Last(), unsupported);
            EXPECT_EQ(mixer.RestoreVolume(c.line), 2);
            EXPECT_EQ(Line(c.line), std::make_pair(1000, 2000));
            // The other lines work.
            const int other = (c.line + 1) % 4;
            if (c.line != 0) {
                EXPECT_EQ(mixer.SetVolume(other, 500, 0), 0);
                EXPECT_EQ(Line(other), std::make_pair(500, 500));
            }
        }
        Reset();
    }
}

// Without a mixer device the mixer logs the device count once and stays
// closed; later operations log the missing handle and change nothing.
TEST_F(MixerTest, NoMixerDevice)
{
    platform::SetOutputMode(platform::OutputMode::Missing);
    LogCapture log("mixer-none");
    {
        CAudioMixer mixer;
        EXPECT_FALSE(mixer.IsOpened());
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"ミキサデバイス数が 0か、エラーが発生しました"});
        EXPECT_EQ(mixer.SetVolume(1, 100, 0), -1);
        EXPECT_EQ(mixer.SetVolumeRatio(1, 0.5, 0), -1);
        EXPECT_EQ(log.Last(), "ミキサデバイスのハンドルがありませんでした");
        EXPECT_EQ(mixer.RestoreVolume(1), 1);
    }
    EXPECT_EQ(Line(1), std::make_pair(0xFFFF, 0xFFFF));
    EXPECT_EQ(log.Lines().size(), 3u);
}

// The texts of the card's result codes.
TEST_F(MixerTest, ReportErrorTexts)
{
    const struct
    {
        UINT code;
        const char* text;
    } cases[] = {
        {0, "CAudioMixer::あれ？NOERRORが返ってますよ"},
        {2, "CAudioMixer::デバイス識別子が不正または有効範囲外でした"},
        {4, "CAudioMixer::指定したリソースは、最大許容数のクライアントにすでに割り当てられていました"},
        {5, "CAudioMixer::指定したデバイスハンドルが不正です"},
        {6, "CAudioMixer::デバイスドライバが存在しませんでした"},
        {7, "CAudioMixer::必要なメモリを割り当てることができませんでした"},
        {10, "CAudioMixer::フラグの指定が不正です"},
        {11, "CAudioMixer::アドレスが不正です"},
        {1025, "CAudioMixer::コントロールの参照が不正です"},
        {1, "CAudioMixer::原因不明のエラーが起こりました"},
        {3, "CAudioMixer::原因不明のエラーが起こりました"},
        {8, "CAudioMixer::原因不明のエラーが起こりました"},
        {12, "CAudioMixer::原因不明のエラーが起こりました"},
        {1024, "CAudioMixer::原因不明のエラーが起こりました"},
        {1026, "CAudioMixer::原因不明のエラーが起こりました"},
    };
    CAudioMixer mixer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        LogCapture log("mixer-report");
        mixer.ReportError(c.code, "caller");
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{c.text, "caller"}));
    }
}

// Failures of the card while opening and closing: the code's text, then the
// step's own text, and the open result.
TEST_F(MixerTest, CardFailuresAreReported)
{
    using Faults = platform::MixerCardFaults;
    const struct
    {
        platform::MixerCardFault Faults::*kind;
        UINT code;
        const char* codeText;
        const char* stepText;
        bool opened;
    } cases[] = {
        {&Faults::open, 4,
         "CAudioMixer::指定したリソースは、最大許容数のクライアントにすでに割り当てられていました",
         "ミキサデバイスをオープンできませんでした", false},
        {&Faults::caps, 6, "CAudioMixer::デバイスドライバが存在しませんでした",
         "ミキサデバイス情報を得られませんでした", false},
        {&Faults::destination, 11, "CAudioMixer::アドレスが不正です",
         "ミキサデバイスのディスティネ―ション情報を得られませんでした", false},
        {&Faults::source, 7, "CAudioMixer::必要なメモリを割り当てることができませんでした",
         "ミキサデバイスのソース情報を得られませんでした", false},
        {&Faults::controls, 5, "CAudioMixer::指定したデバイスハンドルが不正です",
         "オーディオラインのコントロール情報を得られませんでした", true},
        {&Faults::getValues, 1025, "CAudioMixer::コントロールの参照が不正です",
         "ミキサコントロール状態情報構造体の取得ができませんでした", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepText);
        Faults faults;
        (faults.*c.kind).count = 1;
        (faults.*c.kind).code = c.code;
        platform::SetMixerCardFaults(faults);
        LogCapture log("mixer-fault");
        {
            CAudioMixer mixer;
            EXPECT_EQ(mixer.IsOpened(), c.opened);
            const auto lines = log.Lines();
            const auto at = std::find(lines.begin(), lines.end(), c.codeText);
            ASSERT_NE(at, lines.end());
            ASSERT_NE(at + 1, lines.end());
            EXPECT_EQ(*(at + 1), c.stepText);
        }
        platform::SetMixerCardFaults({});
    }
    // A line whose controls cannot be listed is named in the log.
    {
        Faults faults;
        faults.controls = {1, 5};
        platform::SetMixerCardFaults(faults);
        LogCapture log("mixer-fault-controls");
        CAudioMixer mixer;
        const auto lines = log.Lines();
        EXPECT_TRUE(Contains(lines, "CAudioMixer::GetMixerLineControl ml.cControls = 2"));
        platform::SetMixerCardFaults({});
    }
    // Closing fails: logged, and the handle is gone all the same.
    {
        CAudioMixer mixer;
        Faults faults;
        faults.close = {1, 6};
        platform::SetMixerCardFaults(faults);
        LogCapture log("mixer-fault-close");
        EXPECT_EQ(mixer.Close(), 1);
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CAudioMixer::デバイスドライバが存在しませんでした",
                                                         "ミキサデバイスを閉じられませんでした", ""}));
        EXPECT_EQ(mixer.SetVolume(1, 5, 0), -1);
    }
}
