/*
 * Compares a written zip with the entries it should hold. The directory must have the same count,
 * and each record, in order, the expected name, CRC-32, size and time. Each entry's data is then
 * read through ReadZipEntry with its bytes dropped, so the local header and the inflated size and
 * CRC-32 are checked too.
 */
#include "zip_check.h"

#include "zip_reader.h"

namespace kitpack {

std::string ZipCheck(std::istream& zip, const std::vector<ZipEntry>& expected) {
    std::vector<ZipRecord> records;
    if (std::string wrong = ReadZipDirectory(zip, records); !wrong.empty()) return wrong;
    if (records.size() != expected.size()) {
        return std::to_string(records.size()) + " entries instead of " +
               std::to_string(expected.size());
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ZipRecord& record = records[i];
        const ZipEntry& entry = expected[i];
        if (record.name != entry.name)
            return "the entry for " + entry.name + " is missing or misnamed";
        if (record.crc != entry.crc || record.size != entry.size || record.time != entry.time)
            return "the directory's entry for " + entry.name + " does not match the file";
        if (std::string wrong = ReadZipEntry(zip, record, [](std::string_view) {}); !wrong.empty())
            return wrong;
    }
    return {};
}

}  // namespace kitpack
