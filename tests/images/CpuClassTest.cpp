#include "dib/CDIB32.h"
#include "dib/CDIB32P5.h"
#include "dib/CDIB32P6.h"
#include "dib/CDIB32PMMX.h"
#include "dib/CpuClass.h"

#include <gtest/gtest.h>

namespace {

TEST(CpuClass, FromTheProcessorsAnswers)
{
    struct Case
    {
        bool idToggles;
        DWORD edx;
        int expected;
    };
    const Case cases[] = {
        {false, 0xFFFFFFFF, 1},                        // no CPUID: the feature bits are never looked at
        {true, 0x00000000, 2},                         // CPUID without MMX
        {true, 0x00008000, 2},                         // conditional moves alone do not count
        {true, 0x00800000, 3},                         // MMX without conditional moves
        {true, 0x00808000, 4},                         // MMX and conditional moves
        {true, 0xFFFFFFFF, 4},  {true, 0xFF7FFFFF, 2}, // everything but MMX
    };
    for (const Case& c : cases)
        EXPECT_EQ(CpuClassOf(c.idToggles, c.edx), c.expected) << std::hex << c.edx;
}

TEST(CpuClass, ThisProcessorHasTheVectorClass)
{
    // x86-64 always has CPUID, MMX and conditional moves.
    SetCpuClassForTest(0);
    EXPECT_EQ(GetCpuClass(), 4);
}

class ForcedCpuClass : public ::testing::TestWithParam<int>
{
  protected:
    void TearDown() override { SetCpuClassForTest(0); }
};

TEST_P(ForcedCpuClass, ChoosesTheImplementation)
{
    const int cls = GetParam();
    SetCpuClassForTest(cls);
    CDIB32 dib;
    CDIB32Base* impl = dib.GetDIB32BasePtr();
    ASSERT_NE(impl, nullptr);
    const bool p6 = dynamic_cast<CDIB32P6*>(impl) != nullptr;
    const bool mmx = dynamic_cast<CDIB32PMMX*>(impl) != nullptr;
    const bool p5 = dynamic_cast<CDIB32P5*>(impl) != nullptr;
    EXPECT_TRUE(p5); // every variant derives from the integer one
    EXPECT_EQ(mmx, cls >= 3);
    EXPECT_EQ(p6, cls == 4);
    EXPECT_EQ(dib.GetPlaneKind(), 2);
}

INSTANTIATE_TEST_SUITE_P(Classes, ForcedCpuClass, ::testing::Values(1, 2, 3, 4));

} // namespace
