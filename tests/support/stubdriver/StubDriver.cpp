// A stand-in for the card's driver library. It exports every entry point the
// program binds; built with TALDRV_STUB_WITHOUT_WDGPET it lacks WDGPet.
// GetNumCards reports the count in TALDRV_STUB_CARDS (0 when unset or not a
// whole 32-bit number), read on every call so that a test can change it.

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

// The program never calls these, so they only have to exist.
#define STUB_ENTRY_POINT(name)                                                                               \
    STUB_EXPORT void name() {}

namespace {

std::int32_t CardsFromEnvironment() {
    const char* text = std::getenv("TALDRV_STUB_CARDS");
    if (!text)
        return 0;
    const char* end = text + std::strlen(text);
    std::int32_t cards = 0;
    const auto [parsedEnd, error] = std::from_chars(text, end, cards);
    return error == std::errc{} && parsedEnd == end ? cards : 0;
}

} // namespace

STUB_EXPORT std::int32_t GetNumCards() {
    return CardsFromEnvironment();
}

STUB_ENTRY_POINT(QueryCardInfo)
STUB_ENTRY_POINT(QueryBARBase)
STUB_ENTRY_POINT(WaitForIRQ)
STUB_ENTRY_POINT(COSWaitForIRQ)
STUB_ENTRY_POINT(WDGHandleIRQ)
STUB_ENTRY_POINT(AbortRequest)
STUB_ENTRY_POINT(CloseCard)
STUB_ENTRY_POINT(WDGInit)
STUB_ENTRY_POINT(WDGSetTimeout)
STUB_ENTRY_POINT(WDGSetResetDuration)
#ifndef TALDRV_STUB_WITHOUT_WDGPET
STUB_ENTRY_POINT(WDGPet)
#endif
STUB_ENTRY_POINT(WDGReadTemp)
STUB_ENTRY_POINT(WDGReadStatus)
STUB_ENTRY_POINT(WDGStart)
STUB_ENTRY_POINT(WDGStop)
STUB_ENTRY_POINT(EmergencyReboot)
STUB_ENTRY_POINT(InPortB)
STUB_ENTRY_POINT(OutPortB)
STUB_ENTRY_POINT(InPort)
STUB_ENTRY_POINT(OutPort)
STUB_ENTRY_POINT(InPortL)
STUB_ENTRY_POINT(OutPortL)
STUB_ENTRY_POINT(InPortDWord)
STUB_ENTRY_POINT(OutPortDWord)
STUB_ENTRY_POINT(RelInPortB)
STUB_ENTRY_POINT(RelOutPortB)
STUB_ENTRY_POINT(RelInPort)
STUB_ENTRY_POINT(RelOutPort)
STUB_ENTRY_POINT(RelInPortL)
STUB_ENTRY_POINT(RelOutPortL)
STUB_ENTRY_POINT(RelInPortDWord)
STUB_ENTRY_POINT(RelOutPortDWord)
