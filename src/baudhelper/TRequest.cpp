#include "TRequest.h"

#include "THelperError.h"

namespace {

constexpr const char DevFolder[] = "/dev/";

bool IsLowerHex(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

const char* TRequest::Usage() {
    return "usage: now DEVICE 115200|460800 SLOT, keep DEVICE 115200|460800 SLOT or forget SLOT";
}

TRequest TRequest::Parse(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        throw THelperError::Refused(std::string("no request; ") + Usage());
    TRequest request;
    const std::string& verb = arguments[0];
    std::size_t expected = 4;
    if (verb == "now")
        request.m_verb = TVerb::Now;
    else if (verb == "keep")
        request.m_verb = TVerb::Keep;
    else if (verb == "forget") {
        request.m_verb = TVerb::Forget;
        expected = 2;
    } else
        throw THelperError::Refused("unknown request \"" + verb + "\"; " + Usage());
    if (arguments.size() != expected)
        throw THelperError::Refused("\"" + verb + "\" takes " + std::to_string(expected - 1) + " argument" +
                                    (expected == 2 ? "" : "s") + ", not " +
                                    std::to_string(arguments.size() - 1) + "; " + Usage());
    if (request.m_verb == TVerb::Forget) {
        request.m_slot = CheckedSlot(arguments[1]);
        return request;
    }
    request.m_device = CheckedDevice(arguments[1]);
    request.m_baudBase = CheckedBaudBase(arguments[2]);
    request.m_slot = CheckedSlot(arguments[3]);
    return request;
}

std::string TRequest::CheckedDevice(const std::string& device) {
    const std::string name = device.substr(0, sizeof DevFolder - 1) == DevFolder
                                 ? device.substr(sizeof DevFolder - 1)
                                 : std::string();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        throw THelperError::Refused("\"" + device + "\" is not a device file directly under /dev");
    return device;
}

int TRequest::CheckedBaudBase(const std::string& baud) {
    // Exact strings, so that "0460800" or "460800x" cannot slip through a
    // lenient number reader.
    if (baud == "115200")
        return 115200;
    if (baud == "460800")
        return 460800;
    throw THelperError::Refused("\"" + baud + "\" is not a baud base of the card; use 115200 or 460800");
}

std::string TRequest::CheckedSlot(const std::string& slot) {
    // The slot goes into a udev rule between quotes, so it must be the
    // kernel's plain PCI address and nothing else: "dddd:bb:dd.f", a domain of four to eight hexadecimal
    // digits, a bus of two, a device of two below 0x20 and a function from 0 to 7, in lower case as the
    // kernel writes them.
    const std::size_t bus = slot.find(':');
    const std::size_t device = bus == std::string::npos ? bus : slot.find(':', bus + 1);
    const bool plain = device != std::string::npos && bus >= 4 && bus <= 8 &&
                       IsLowerHex(slot.substr(0, bus)) && device == bus + 3 &&
                       IsLowerHex(slot.substr(bus + 1, 2)) && slot.size() == device + 5 &&
                       IsLowerHex(slot.substr(device + 1, 2)) && slot[device + 1] <= '1' &&
                       slot[device + 3] == '.' && slot[device + 4] >= '0' && slot[device + 4] <= '7';
    if (!plain)
        throw THelperError::Refused("\"" + slot + "\" is not a PCI slot such as 0000:03:00.0");
    return slot;
}
