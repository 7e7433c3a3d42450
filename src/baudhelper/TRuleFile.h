#pragma once

#include <string>
#include <vector>

// The program's one udev rule file: a header line that marks it as the
// program's own, then one rule per PCI slot that sets the baud base of the
// slot's serial ports whenever they appear. A file at the path that does
// not start with the header belongs to someone else and is never touched.
class TRuleFile {
public:
    // folder and name make the file's path.
    TRuleFile(std::string folder, std::string name);

    // Reads the file when there is one. Throws a refusal (THelperError) when
    // it is not the program's own, a failure when it cannot be read.
    void Load();

    // Whether a change was made. helper is the absolute path of the program
    // that the slot's rule runs.
    bool SetSlot(const std::string& slot, int baudBase, const std::string& helper);
    bool RemoveSlot(const std::string& slot);

    // Writes the file whole or not at all; with no rule left, removes it.
    void Save() const;

    static const char* Header();
    std::string Path() const { return m_folder + "/" + m_name; }

private:
    static std::string RuleFor(const std::string& slot, int baudBase, const std::string& helper);
    static std::string SlotOf(const std::string& rule);
    void WriteWhole(const std::string& text) const;
    void Remove() const;
    void SyncFolder() const;

    std::string m_folder;
    std::string m_name;
    std::vector<std::string> m_rules;
};
