#pragma once

#include <string>
#include <vector>

// One call of the helper, read from its arguments and checked before
// anything on the system is looked at:
//   now DEVICE BAUD SLOT | keep DEVICE BAUD SLOT | forget SLOT
// DEVICE is a plain name directly under /dev, BAUD one of the two baud bases
// the card's clock gives, SLOT the PCI address of the function that the
// program's user took for the card. Anything else is refused.
class TRequest {
public:
    enum class TVerb { Now, Keep, Forget };

    // Throws a refusal (THelperError) for every argument list but the three forms.
    static TRequest Parse(const std::vector<std::string>& arguments);

    TVerb Verb() const { return m_verb; }
    // The device file; empty for forget, which takes none.
    const std::string& Device() const { return m_device; }
    // The baud base; 0 for forget, which takes none.
    int BaudBase() const { return m_baudBase; }
    // The card's PCI address as the kernel writes it ("0000:03:00.0").
    const std::string& Slot() const { return m_slot; }

    static const char* Usage();

private:
    static std::string CheckedDevice(const std::string& device);
    static int CheckedBaudBase(const std::string& baud);
    static std::string CheckedSlot(const std::string& slot);

    TVerb m_verb = TVerb::Now;
    std::string m_device;
    int m_baudBase = 0;
    std::string m_slot;
};
