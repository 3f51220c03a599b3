// The list shows labels and every action works on folder names, so a label must
// lead back to the folder it was made from. The first twelve bytes make a backup
// folder name; the rest is read as a label typed by anyone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "mirvane/backup_store.h"
#include "property.h"

namespace {

// Fixed, so that a finding does not depend on the machine's locale.
const MonthNames kEnglish{
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}};

constexpr std::size_t kNameLength = 12;

// YYMMDDhhmmss: digits stay, other bytes become digits, a month outside 01-12 is
// folded into it; the other digits are left as they come, as the folder scan
// takes any twelve digits.
std::string FolderName(const std::uint8_t* data, std::size_t size) {
    std::string name;
    for (std::size_t i = 0; i < kNameLength; ++i) {
        std::uint8_t byte = i < size ? data[i] : '0';
        name += static_cast<char>(byte >= '0' && byte <= '9' ? byte : '0' + byte % 10);
    }
    int month = (name[2] - '0') * 10 + (name[3] - '0');
    if (month < 1 || month > 12) month = 1 + month % 12;
    name[2] = static_cast<char>('0' + month / 10);
    name[3] = static_cast<char>('0' + month % 10);
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = FolderName(data, size);
    const std::string label = BackupLabel(name, kEnglish);
    Require(!label.empty(), "a folder name with a month has a label");
    Require(LabelToFolderName(label, kEnglish) == name, "a label converts back to its folder");

    if (size > kNameLength) {
        std::string typed(reinterpret_cast<const char*>(data) + kNameLength, size - kNameLength);
        Require(LabelToFolderName(typed, kEnglish).size() <= kNameLength,
                "no label converts to more than a folder name's digits");
    }
    return 0;
}
