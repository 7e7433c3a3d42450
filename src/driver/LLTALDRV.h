#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The card maker's driver library, loaded at run time when it is installed.
// The program must run without it, so it is never linked at build time.

// An entry point of the driver library whose signature the program does not
// need: it is bound but never called.
using TDriverProc = void (*)();

// GetNumCards: the number of cards the driver finds; 0 or less means none.
using TGetNumCards = std::int32_t (*)();

// The entry points in binding order.
enum TDriverEntryPoint : std::uint8_t {
    epGetNumCards,
    epQueryCardInfo,
    epQueryBARBase,
    epWaitForIRQ,
    epCOSWaitForIRQ,
    epWDGHandleIRQ,
    epAbortRequest,
    epCloseCard,
    epWDGInit,
    epWDGSetTimeout,
    epWDGSetResetDuration,
    epWDGPet,
    epWDGReadTemp,
    epWDGReadStatus,
    epWDGStart,
    epWDGStop,
    epEmergencyReboot,
    epInPortB,
    epOutPortB,
    epInPort,
    epOutPort,
    epInPortL,
    epOutPortL,
    epInPortDWord,
    epOutPortDWord,
    epRelInPortB,
    epRelOutPortB,
    epRelInPort,
    epRelOutPort,
    epRelInPortL,
    epRelOutPortL,
    epRelInPortDWord,
    epRelOutPortDWord,
};

inline constexpr std::size_t DriverEntryPointCount = epRelOutPortDWord + 1;

// Export names, matched exactly (case included), indexed by TDriverEntryPoint.
inline constexpr std::array<const char*, DriverEntryPointCount> DriverEntryPointNames = {
    "GetNumCards",
    "QueryCardInfo",
    "QueryBARBase",
    "WaitForIRQ",
    "COSWaitForIRQ",
    "WDGHandleIRQ",
    "AbortRequest",
    "CloseCard",
    "WDGInit",
    "WDGSetTimeout",
    "WDGSetResetDuration",
    "WDGPet",
    "WDGReadTemp",
    "WDGReadStatus",
    "WDGStart",
    "WDGStop",
    "EmergencyReboot",
    "InPortB",
    "OutPortB",
    "InPort",
    "OutPort",
    "InPortL",
    "OutPortL",
    "InPortDWord",
    "OutPortDWord",
    "RelInPortB",
    "RelOutPortB",
    "RelInPort",
    "RelOutPort",
    "RelInPortL",
    "RelOutPortL",
    "RelInPortDWord",
    "RelOutPortDWord",
};

// The library's file name. It is a plain name without a slash on purpose:
// dlopen then applies only the system's library search (LD_LIBRARY_PATH, the
// loader cache, the default directories) and never the current directory or a
// path of our choosing. Keep it that way.
inline constexpr char DriverLibraryFileName[] = "libtaldrv.so.1";

// One binding of the driver library: a reference per entry point and whether
// all of them could be bound. The program uses one instance, TalDriverBinding().
class TTalDriverBinding {
public:
    // Loads the library and looks up every entry point, unless a previous call
    // already bound all of them. A load that fails changes nothing; a missing
    // entry point leaves its reference empty and DriverAvailable() false, and
    // the next call loads and looks up everything again. The library is never
    // unloaded. Nothing is reported. fileName must be a plain file name
    // (see DriverLibraryFileName).
    void Bind(const char* fileName);

    // True once a call found all entry points; it stays true.
    bool DriverAvailable() const { return m_driverAvailable; }

    // The reference of an entry point; empty until bound.
    TDriverProc EntryPoint(TDriverEntryPoint entry) const { return m_entryPoints[entry]; }
    TGetNumCards GetNumCards() const;

    // The result of GetNumCards when it is bound, else 0.
    std::int32_t CardCount() const;

    // How often the library was loaded and how many names were looked up.
    int LoadCount() const { return m_loadCount; }
    int LookupCount() const { return m_lookupCount; }

private:
    void LookUpEntryPoints(void* library);
    bool AllEntryPointsBound() const;

    std::array<TDriverProc, DriverEntryPointCount> m_entryPoints{};
    bool m_driverAvailable = false;
    int m_loadCount = 0;
    int m_lookupCount = 0;
};

// The program-wide binding, of DriverLibraryFileName.
TTalDriverBinding& TalDriverBinding();

// Binds the program-wide instance; see TTalDriverBinding::Bind.
void BindDriverLibrary();
bool DriverAvailable();

// The card count of the program-wide instance: GetNumCards' result when it is
// bound, else 0. Call BindDriverLibrary() first.
std::int32_t CardCount();
