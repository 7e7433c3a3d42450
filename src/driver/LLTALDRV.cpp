#include "driver/LLTALDRV.h"

#include <algorithm>
#include <dlfcn.h>

static_assert(std::ranges::none_of(DriverEntryPointNames, [](const char* name) { return name == nullptr; }),
              "every entry point needs its export name");

void TTalDriverBinding::Bind(const char* fileName) {
    if (m_driverAvailable)
        return;
    // The handle is deliberately never closed: bound references stay valid
    // until the program ends. A repeated load of the same library only raises
    // the loader's reference count.
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    ++m_loadCount;
    LookUpEntryPoints(library);
    m_driverAvailable = AllEntryPointsBound();
}

void TTalDriverBinding::LookUpEntryPoints(void* library) {
    for (std::size_t entry = 0; entry < DriverEntryPointCount; ++entry) {
        m_entryPoints[entry] = reinterpret_cast<TDriverProc>(dlsym(library, DriverEntryPointNames[entry]));
        ++m_lookupCount;
    }
}

bool TTalDriverBinding::AllEntryPointsBound() const {
    return std::ranges::all_of(m_entryPoints, [](TDriverProc proc) { return proc != nullptr; });
}

TGetNumCards TTalDriverBinding::GetNumCards() const {
    // The stored pointer came from the library's GetNumCards, so converting it
    // back to that function's type makes the call well-defined.
    return reinterpret_cast<TGetNumCards>(m_entryPoints[epGetNumCards]);
}

std::int32_t TTalDriverBinding::CardCount() const {
    const TGetNumCards getNumCards = GetNumCards();
    return getNumCards ? getNumCards() : 0;
}

TTalDriverBinding& TalDriverBinding() {
    static TTalDriverBinding binding;
    return binding;
}

void BindDriverLibrary() {
    TalDriverBinding().Bind(DriverLibraryFileName);
}

bool DriverAvailable() {
    return TalDriverBinding().DriverAvailable();
}

std::int32_t CardCount() {
    return TalDriverBinding().CardCount();
}
