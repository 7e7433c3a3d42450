#include "TRequest.h"

#include "THelperError.h"

namespace {

constexpr const char DevFolder[] = "/dev/";

} // namespace

const char* TRequest::Usage() {
    return "usage: now DEVICE 115200|460800, keep DEVICE 115200|460800 or forget DEVICE";
}

TRequest TRequest::Parse(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        throw THelperError::Refused(std::string("no request; ") + Usage());
    TRequest request;
    const std::string& verb = arguments[0];
    std::size_t expected = 3;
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
    request.m_device = CheckedDevice(arguments[1]);
    if (expected == 3)
        request.m_baudBase = CheckedBaudBase(arguments[2]);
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
