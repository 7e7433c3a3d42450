#pragma once

#include <string>
#include <vector>

// One call of the helper, read from its arguments and checked before
// anything on the system is looked at:
//   now DEVICE BAUD | keep DEVICE BAUD | forget DEVICE
// DEVICE is a plain name directly under /dev, BAUD one of the two baud bases
// the card's clock gives. Anything else is refused.
class TRequest {
public:
    enum class TVerb { Now, Keep, Forget };

    // Throws a refusal (THelperError) for every argument list but the three forms.
    static TRequest Parse(const std::vector<std::string>& arguments);

    TVerb Verb() const { return m_verb; }
    const std::string& Device() const { return m_device; }
    // The baud base; 0 for forget, which takes none.
    int BaudBase() const { return m_baudBase; }

    static const char* Usage();

private:
    static std::string CheckedDevice(const std::string& device);
    static int CheckedBaudBase(const std::string& baud);

    TVerb m_verb = TVerb::Now;
    std::string m_device;
    int m_baudBase = 0;
};
