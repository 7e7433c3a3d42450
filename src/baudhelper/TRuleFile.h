#pragma once

#include "TFileDescriptor.h"
#include "TLockFile.h"

#include <optional>
#include <string>
#include <vector>

class TCardFunction;

// The program's one udev rule file: a header line that marks it as the
// program's own, then one rule per card that sets the baud base of the
// card's serial ports whenever they appear. A file at the path that does not
// start with the header belongs to someone else and is never touched.
//
// Root runs the rules at every boot, so the file is read and written only
// while it and every folder above it are root's alone (TRootOnlyPath), and
// one helper at a time: from Load() to the end of the object the helper
// holds the lock file's lock, so that two helpers changing rules of two
// cards keep both.
class TRuleFile {
public:
    // folder and name make the file's path; lockFolder and lockName the
    // lock file's.
    TRuleFile(std::string folder, std::string name, std::string lockFolder, std::string lockName);

    // Takes the lock, then reads the file when there is one. Throws a
    // refusal (THelperError) when it is not the program's own or when it or
    // a folder above it may be changed by others than root, a failure when
    // it cannot be read.
    void Load();

    // Whether a change was made. helper is the absolute path of the program
    // that the card's rule runs.
    bool SetCard(const TCardFunction& card, int baudBase, const std::string& helper);
    bool RemoveSlot(const std::string& slot);

    // Writes the file whole or not at all; with no rule left, removes it.
    // Only after Load().
    void Save() const;

    static const char* Header();
    // The rule that runs helper with baudBase for each serial port of the
    // PCI function at slot with the IDs vendor and device ("0x5a17") when
    // the port appears. udev matches the parent keys of one rule (KERNELS,
    // ATTRS) on one and the same parent device.
    static std::string RuleFor(const std::string& slot, const std::string& vendor, const std::string& device,
                               int baudBase, const std::string& helper);
    std::string Path() const { return m_folder + "/" + m_name; }

private:
    static std::string SlotOf(const std::string& rule);
    void Read();
    void WriteWhole(const std::string& text) const;
    void Remove() const;
    void SyncFolder() const;

    std::string m_folder;
    std::string m_name;
    std::string m_lockFolder;
    std::string m_lockName;
    std::optional<TLockFile> m_lock;
    TFileDescriptor m_folderFd;
    std::vector<std::string> m_rules;
};
