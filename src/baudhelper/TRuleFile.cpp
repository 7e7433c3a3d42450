#include "TRuleFile.h"

#include "TFileDescriptor.h"
#include "THelperError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

namespace {

constexpr const char SlotStart[] = "KERNELS==\"";

std::string ReadAll(int fd, const std::string& path) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw THelperError::Failed(path, errno);
        if (count == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

void WriteAll(int fd, const std::string& text, const std::string& path) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw THelperError::Failed(path, errno);
        written += static_cast<std::size_t>(count);
    }
}

} // namespace

TRuleFile::TRuleFile(std::string folder, std::string name)
    : m_folder(std::move(folder)), m_name(std::move(name)) {}

const char* TRuleFile::Header() {
    return "# Written by pci-card-settings: the baud base of the card's serial ports. Do not edit.";
}

void TRuleFile::Load() {
    const std::string path = Path();
    struct stat status = {};
    if (lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return;
        throw THelperError::Failed(path, errno);
    }
    const std::string foreign = path + " is not this program's rule file; it was left as it is";
    if (!S_ISREG(status.st_mode))
        throw THelperError::Refused(foreign);
    const TFileDescriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.Get() < 0)
        throw THelperError::Failed(path, errno);
    std::istringstream lines(ReadAll(file.Get(), path));
    std::string line;
    if (!std::getline(lines, line) || line != Header())
        throw THelperError::Refused(foreign);
    while (std::getline(lines, line))
        if (!line.empty())
            m_rules.push_back(line);
}

std::string TRuleFile::RuleFor(const std::string& slot, int baudBase, const std::string& helper) {
    return "ACTION==\"add\", SUBSYSTEM==\"tty\", " + std::string(SlotStart) + slot + "\", RUN+=\"" + helper +
           " now /dev/%k " + std::to_string(baudBase) + "\"";
}

std::string TRuleFile::SlotOf(const std::string& rule) {
    const std::size_t start = rule.find(SlotStart);
    if (start == std::string::npos)
        return {};
    const std::size_t first = start + sizeof SlotStart - 1;
    const std::size_t end = rule.find('"', first);
    return end == std::string::npos ? std::string() : rule.substr(first, end - first);
}

bool TRuleFile::SetSlot(const std::string& slot, int baudBase, const std::string& helper) {
    const std::string rule = RuleFor(slot, baudBase, helper);
    const auto same = [&](const std::string& line) { return SlotOf(line) == slot; };
    const auto found = std::find_if(m_rules.begin(), m_rules.end(), same);
    if (found == m_rules.end()) {
        m_rules.push_back(rule);
        return true;
    }
    if (*found == rule)
        return false;
    *found = rule;
    return true;
}

bool TRuleFile::RemoveSlot(const std::string& slot) {
    const auto removed =
        std::erase_if(m_rules, [&](const std::string& line) { return SlotOf(line) == slot; });
    return removed > 0;
}

void TRuleFile::Save() const {
    if (m_rules.empty()) {
        Remove();
        return;
    }
    std::string text = std::string(Header()) + "\n";
    for (const std::string& rule : m_rules)
        text += rule + "\n";
    WriteWhole(text);
}

void TRuleFile::WriteWhole(const std::string& text) const {
    // udev reads only names ending in ".rules": the temporary file is never
    // read as a rule, even when a crash leaves it behind.
    std::string temporary = m_folder + "/." + m_name + ".XXXXXX";
    TFileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0)
        throw THelperError::Failed(m_folder, errno);
    try {
        WriteAll(file.Get(), text, temporary);
        if (fchmod(file.Get(), 0644) != 0 || fsync(file.Get()) != 0 || file.Close() != 0)
            throw THelperError::Failed(temporary, errno);
        if (rename(temporary.c_str(), Path().c_str()) != 0)
            throw THelperError::Failed(Path(), errno);
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
    SyncFolder();
}

void TRuleFile::Remove() const {
    if (unlink(Path().c_str()) != 0) {
        if (errno == ENOENT)
            return;
        throw THelperError::Failed(Path(), errno);
    }
    SyncFolder();
}

void TRuleFile::SyncFolder() const {
    const TFileDescriptor folder(open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0 || fsync(folder.Get()) != 0)
        throw THelperError::Failed(m_folder, errno);
}
