/*
 * Checks how TTalDriverBinding loads the driver library, looks up its entry points and counts
 * cards, using stub libraries with differing exports. Each library case states which entry points
 * stay unbound and how often the library gets loaded, and the fixture's tests compare a binding
 * with it after one or two calls of Bind. The card count reaches the stub through an environment
 * variable, set before Bind and removed when the test ends.
 */
#include "driver/LLTALDRV.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

// CTest runs this suite once per stub library: each run sees one library named
// libtaldrv.so.1 (or none) through LD_LIBRARY_PATH and runs only the tests whose
// names contain its variant: Absent, WithoutWDGPet or AllExports. Every run
// starts in the directory of the complete stub, which the binding must ignore.

namespace {

const char* const CardsVariable = "TALDRV_STUB_CARDS";
// The card count the stub reports in the library cases, as number and as text.
constexpr std::int32_t StubCards = 4;
// Must spell the same number as StubCards: the stub gets this text, and the tests expect the
// number back.
const char* const StubCardsText = "4";

using TEntryPoints = std::array<TDriverProc, DriverEntryPointCount>;

// Relies on the enumerators running from 0 to DriverEntryPointCount - 1 without gaps.
std::vector<TDriverEntryPoint> AllEntryPoints() {
    std::vector<TDriverEntryPoint> entries;
    for (std::size_t entry = 0; entry < DriverEntryPointCount; ++entry)
        entries.push_back(static_cast<TDriverEntryPoint>(entry));
    return entries;
}

TEntryPoints EntryPointsOf(const TTalDriverBinding& binding) {
    TEntryPoints entries{};
    for (TDriverEntryPoint entry : AllEntryPoints())
        entries[entry] = binding.EntryPoint(entry);
    return entries;
}

// The exported name of the symbol at a bound address, to show that each
// reference holds the entry point of its own name.
std::string SymbolName(TDriverProc proc) {
    Dl_info info{};
    // dladdr returns 0 for an address in no loaded object and leaves dli_sname null when no symbol
    // matches; both give an empty name, which fails the comparison.
    if (dladdr(reinterpret_cast<void*>(proc), &info) == 0 || !info.dli_sname)
        return {};
    return info.dli_sname;
}

class StubCardsEnvironment {
public:
    explicit StubCardsEnvironment(const char* value) {
        if (value)
            qputenv(CardsVariable, value);
        else
            qunsetenv(CardsVariable);
    }
    // Removes the variable rather than restoring an earlier value. A copy would remove it while
    // the original is still in use, so copying is deleted.
    ~StubCardsEnvironment() { qunsetenv(CardsVariable); }
    StubCardsEnvironment(const StubCardsEnvironment&) = delete;
    StubCardsEnvironment& operator=(const StubCardsEnvironment&) = delete;
};

struct TStubLibraryCase {
    const char* name;
    bool available;
    std::vector<TDriverEntryPoint> unbound;
    int loadsAfterOneCall;
    int loadsAfterTwoCalls;
    std::int32_t cards;
};

// A missing entry point makes the driver unavailable but leaves the others usable, so
// WithoutWDGPet still counts 4 cards. It also loads again on the second call, giving 2, while
// AllExports stays at 1.
const TStubLibraryCase StubLibraryCases[] = {
    {"Absent", false, AllEntryPoints(), 0, 0, 0},
    {"WithoutWDGPet", false, {epWDGPet}, 1, 2, StubCards},
    {"AllExports", true, {}, 1, 1, StubCards},
};

class StubLibraryTest : public ::testing::TestWithParam<TStubLibraryCase> {
protected:
    bool ExpectedBound(TDriverEntryPoint entry) const {
        return std::ranges::find(GetParam().unbound, entry) == GetParam().unbound.end();
    }

    // Declared before m_binding, so the variable is set before the binding exists and removed
    // after it is gone.
    StubCardsEnvironment m_cards{StubCardsText};
    TTalDriverBinding m_binding;
};

TEST_P(StubLibraryTest, BindsEveryEntryPointTheLibraryExports) {
    m_binding.Bind(DriverLibraryFileName);

    EXPECT_EQ(m_binding.DriverAvailable(), GetParam().available);
    for (TDriverEntryPoint entry : AllEntryPoints()) {
        const char* name = DriverEntryPointNames[entry];
        const TDriverProc proc = m_binding.EntryPoint(entry);
        EXPECT_EQ(proc != nullptr, ExpectedBound(entry)) << name;
        if (proc) {
            EXPECT_EQ(SymbolName(proc), name);
        }
    }
    EXPECT_EQ(m_binding.LoadCount(), GetParam().loadsAfterOneCall);
    // Each load looks up every name, even when one is missing.
    EXPECT_EQ(m_binding.LookupCount(), GetParam().loadsAfterOneCall * int(DriverEntryPointCount));
}

TEST_P(StubLibraryTest, CountsCardsThroughGetNumCardsOnlyWhenBound) {
    // The variable already says 4, but with nothing bound the count is 0.
    EXPECT_EQ(m_binding.CardCount(), 0);

    m_binding.Bind(DriverLibraryFileName);

    EXPECT_EQ(m_binding.GetNumCards() != nullptr, ExpectedBound(epGetNumCards));
    EXPECT_EQ(m_binding.CardCount(), GetParam().cards);
}

TEST_P(StubLibraryTest, SecondCallBindsAgainOnlyUntilEverythingIsBound) {
    m_binding.Bind(DriverLibraryFileName);
    const TEntryPoints first = EntryPointsOf(m_binding);

    m_binding.Bind(DriverLibraryFileName);

    EXPECT_EQ(m_binding.LoadCount(), GetParam().loadsAfterTwoCalls);
    EXPECT_EQ(m_binding.LookupCount(), GetParam().loadsAfterTwoCalls * int(DriverEntryPointCount));
    EXPECT_EQ(EntryPointsOf(m_binding), first);
    EXPECT_EQ(m_binding.DriverAvailable(), GetParam().available);
}

// The only test that touches the program-wide binding, so it starts unbound.
TEST_P(StubLibraryTest, ProgramWideBindingLoadsTheDriverLibrary) {
    // This state outlives the test, so one case may run per process: after WithoutWDGPet,
    // CardCount would already be 4 here.
    EXPECT_FALSE(DriverAvailable());
    EXPECT_EQ(CardCount(), 0);

    BindDriverLibrary();
    EXPECT_EQ(DriverAvailable(), GetParam().available);
    EXPECT_EQ(CardCount(), GetParam().cards);

    BindDriverLibrary();
    EXPECT_EQ(TalDriverBinding().LoadCount(), GetParam().loadsAfterTwoCalls);
    EXPECT_EQ(DriverAvailable(), GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(StubLibraries, StubLibraryTest, ::testing::ValuesIn(StubLibraryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AbsentFromSearchPath, IgnoresTheLibraryInTheCurrentDirectory) {
    // Without the file there the test would pass for the wrong reason.
    ASSERT_TRUE(QFile::exists(QDir::current().filePath(DriverLibraryFileName)));
    TTalDriverBinding binding;

    binding.Bind(DriverLibraryFileName);

    EXPECT_EQ(binding.LoadCount(), 0);
    EXPECT_EQ(binding.GetNumCards(), nullptr);
}

TEST(WithoutWDGPetRebinding, FailedLoadKeepsTheEarlierReferences) {
    TTalDriverBinding binding;
    binding.Bind(DriverLibraryFileName);
    const TEntryPoints partial = EntryPointsOf(binding);
    ASSERT_NE(partial[epGetNumCards], nullptr);

    // The binding has to be partial here, since a complete one does not load again. The failed
    // attempt must leave both counters as they were.
    binding.Bind("libtaldrv-missing.so.1");

    EXPECT_EQ(binding.LoadCount(), 1);
    EXPECT_EQ(binding.LookupCount(), int(DriverEntryPointCount));
    EXPECT_EQ(EntryPointsOf(binding), partial);
    EXPECT_FALSE(binding.DriverAvailable());
}

struct TCardCountCase {
    const char* name;
    const char* environment;
    std::int32_t expected;
};

class WithoutWDGPetCardCount : public ::testing::TestWithParam<TCardCountCase> {};

TEST_P(WithoutWDGPetCardCount, ReturnsTheDriversCountAsItIs) {
    const StubCardsEnvironment cards(GetParam().environment);
    TTalDriverBinding binding;
    binding.Bind(DriverLibraryFileName);

    EXPECT_EQ(binding.CardCount(), GetParam().expected);
}

// Negative counts come back unchanged, down to the lowest 32-bit value. Text that is not wholly a
// 32-bit number gives 0: "12x" is not read as 12, and 2147483648 is one above the maximum.
const TCardCountCase CardCountCases[] = {
    {"Three", "3", 3},
    {"Negative", "-2", -2},
    {"Lowest", "-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"Unset", nullptr, 0},
    {"NotANumber", "many", 0},
    {"TrailingText", "12x", 0},
    {"OutOfRange", "2147483648", 0},
};

INSTANTIATE_TEST_SUITE_P(StubCardCounts, WithoutWDGPetCardCount, ::testing::ValuesIn(CardCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
