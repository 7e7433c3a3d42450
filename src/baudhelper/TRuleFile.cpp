/*
 * Keeps udev rules, looked up by PCI slot, in a file that starts with a fixed header line. Load
 * must come first: it takes the lock, opens the folder through which the file is later read,
 * replaced or deleted, and fills m_rules. SetCard and RemoveSlot change only that list. Save then
 * writes the file anew from it, or deletes the file when no rule is left.
 */
#include "TRuleFile.h"

#include "config/SettingsConfig.h"

#include "TCardFunction.h"
#include "THelperError.h"
#include "TRootOnlyPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

// Shared by RuleFor, which writes it, and SlotOf, which searches for it. With another text here,
// rules already on disk would no longer be recognised by their slot.
constexpr const char SlotStart[] = "KERNELS==\"";

struct TStreamClose {
    void operator()(FILE* stream) const { fclose(stream); }
};

// The lines of the file open at fd, which the result takes over.
std::vector<std::string> ReadLines(int fd, const std::string& path) {
    const std::unique_ptr<FILE, TStreamClose> stream(fdopen(fd, "r"));
    if (!stream) {
        // When fdopen fails, the descriptor is still the caller's to close, and close may change
        // errno.
        const int error = errno;
        close(fd);
        throw THelperError::Failed(path, error);
    }
    std::vector<std::string> lines;
    char* line = nullptr;
    std::size_t capacity = 0;
    // The length includes the newline: "ab\n" counts 3 and is stored as 2 characters. A last line
    // without a newline is kept whole.
    for (ssize_t length; (length = getline(&line, &capacity, stream.get())) >= 0;)
        lines.emplace_back(line, static_cast<std::size_t>(length) - (line[length - 1] == '\n' ? 1 : 0));
    // getline returns -1 both at the end and on an error; ferror below tells them apart, and errno
    // is saved before other calls can change it.
    const int error = errno;
    std::free(line);
    if (ferror(stream.get()))
        throw THelperError::Failed(path, error);
    return lines;
}

void WriteAll(int fd, const std::string& text, const std::string& path) {
    std::size_t written = 0;
    // One write may take only part of the text, so the next continues after the bytes already
    // written.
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

TRuleFile::TRuleFile(std::string folder, std::string name, std::string lockFolder, std::string lockName)
    : m_folder(std::move(folder)), m_name(std::move(name)), m_lockFolder(std::move(lockFolder)),
      m_lockName(std::move(lockName)) {}

const char* TRuleFile::Header() {
    return SettingsConfig::UdevRulesHeader;
}

void TRuleFile::Load() {
    // The lock comes first: the checks of the folders and the file hold for
    // what is then read and written.
    m_lock.emplace(m_lockFolder, m_lockName);
    m_folderFd = TRootOnlyPath::OpenFolder(m_folder);
    Read();
}

void TRuleFile::Read() {
    const std::string path = Path();
    struct stat status = {};
    // A missing file is no error: the list stays empty, and a later Save creates the file.
    if (fstatat(m_folderFd.Get(), m_name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return;
        throw THelperError::Failed(path, errno);
    }
    const std::string foreign = path + " is not this program's rule file; it was left as it is";
    if (!S_ISREG(status.st_mode))
        throw THelperError::Refused(foreign);
    if (!TRootOnlyPath::IsRootOnly(status))
        throw THelperError::Refused(path + " may be changed by others than root; nothing was written");
    const int file = openat(m_folderFd.Get(), m_name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        throw THelperError::Failed(path, errno);
    const std::vector<std::string> lines = ReadLines(file, path);
    // The first line must equal the header exactly. An empty file is refused too, so a file of
    // other origin is not overwritten.
    if (lines.empty() || lines.front() != Header())
        throw THelperError::Refused(foreign);
    // Lines are appended to m_rules, so Load is meant for one call per object. Blank lines are
    // lost at the next Save; other lines are kept as they are.
    std::copy_if(lines.begin() + 1, lines.end(), std::back_inserter(m_rules),
                 [](const std::string& line) { return !line.empty(); });
}

std::string TRuleFile::RuleFor(const std::string& slot, const std::string& vendor, const std::string& device,
                               int baudBase, const std::string& helper) {
    // The command ends like "now /dev/%k 460800 0000:03:00.0", the form TRequest::Parse accepts;
    // udev puts the port's kernel name for %k. KERNELS and ATTRS must match on the same parent
    // device, so a card with other IDs in this slot does not trigger the rule. Nothing is escaped
    // here.
    return "ACTION==\"add\", SUBSYSTEM==\"tty\", " + std::string(SlotStart) + slot + "\", ATTRS{vendor}==\"" +
           vendor + "\", ATTRS{device}==\"" + device + "\", RUN+=\"" + helper + " now /dev/%k " +
           std::to_string(baudBase) + " " + slot + "\"";
}

std::string TRuleFile::SlotOf(const std::string& rule) {
    const std::size_t start = rule.find(SlotStart);
    if (start == std::string::npos)
        return {};
    // sizeof counts the terminating zero: 11 for these 10 characters, hence the minus one.
    const std::size_t first = start + sizeof SlotStart - 1;
    const std::size_t end = rule.find('"', first);
    // A line without a complete slot yields the empty string, so it matches no real slot and is
    // left alone.
    return end == std::string::npos ? std::string() : rule.substr(first, end - first);
}

bool TRuleFile::SetCard(const TCardFunction& card, int baudBase, const std::string& helper) {
    const std::string rule = RuleFor(card.Slot(), card.Vendor(), card.Device(), baudBase, helper);
    // Only the slot is compared, so a different card in the same slot takes over the old rule's
    // place in the list.
    const auto same = [&](const std::string& line) { return SlotOf(line) == card.Slot(); };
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
    // Drops each rule of the slot, where SetCard replaces the first one it finds.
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
    // read as a rule, even when a crash leaves it behind. The folder is
    // locked and root's alone, so one fixed name serves; one left by a crash
    // goes first.
    const std::string temporaryName = "." + m_name + ".new";
    const std::string temporary = m_folder + "/" + temporaryName;
    if (unlinkat(m_folderFd.Get(), temporaryName.c_str(), 0) != 0 && errno != ENOENT)
        throw THelperError::Failed(temporary, errno);
    // O_EXCL makes the open fail if the name exists again after the unlink above.
    TFileDescriptor file(openat(m_folderFd.Get(), temporaryName.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.Get() < 0)
        throw THelperError::Failed(temporary, errno);
    try {
        WriteAll(file.Get(), text, temporary);
        // The umask can narrow the mode given to openat; fchmod sets exactly 0644. The data must
        // reach the disk before the rename, or a crash could leave the real name on an incomplete
        // file. The calls stop at the first failure, so errno belongs to it.
        if (fchmod(file.Get(), 0644) != 0 || fsync(file.Get()) != 0 || file.Close() != 0)
            throw THelperError::Failed(temporary, errno);
        // The rename replaces the old file in one step: a reader finds the old rules or the new
        // ones, not a mixture.
        if (renameat(m_folderFd.Get(), temporaryName.c_str(), m_folderFd.Get(), m_name.c_str()) != 0)
            throw THelperError::Failed(Path(), errno);
    } catch (...) {
        // The exception already holds its message, so this unlink may change errno without harm.
        unlinkat(m_folderFd.Get(), temporaryName.c_str(), 0);
        throw;
    }
    SyncFolder();
}

void TRuleFile::Remove() const {
    if (unlinkat(m_folderFd.Get(), m_name.c_str(), 0) != 0) {
        // Already gone is the wanted result, and the folder has not changed, so there is nothing
        // to sync.
        if (errno == ENOENT)
            return;
        throw THelperError::Failed(Path(), errno);
    }
    SyncFolder();
}

// A rename or an unlink changes the folder, not the file's data, so the folder needs its own fsync
// to outlast a power cut.
void TRuleFile::SyncFolder() const {
    if (fsync(m_folderFd.Get()) != 0)
        throw THelperError::Failed(m_folder, errno);
}
