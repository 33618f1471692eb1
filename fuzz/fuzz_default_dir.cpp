// The "default.dir" parser: the first text item of the input, and the file read within
// its bounds. Invariants: no crash or sanitizer report; an item never holds a line end;
// an unquoted item holds no blank or comma; the item read from the file is no longer
// than a record may be and holds no backslash (they become slashes).
#include <cstdint>

#include "fuzz_support.hpp"
#include "shell/work_dir.hpp"

using namespace velta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content = fuzz::bytes(data, size);
    if (const auto item = first_text_item(content)) {
        VELTA_FUZZ_CHECK(item->size() <= content.size());
        VELTA_FUZZ_CHECK(item->find_first_of("\r\n") == std::string::npos);
        const std::size_t lead = content.find_first_not_of(" \t\r\n");
        const bool quoted = lead != std::string_view::npos && (content[lead] == '\'' || content[lead] == '"');
        if (!quoted) VELTA_FUZZ_CHECK(item->find_first_of(" \t,") == std::string::npos);
    }

    const auto& path = fuzz::scratch_file("dir");
    fuzz::write_file(path, content);
    if (const auto dir = read_default_dir(path)) {
        VELTA_FUZZ_CHECK(dir->size() <= DEFAULT_DIR_MAX_RECORD);
        VELTA_FUZZ_CHECK(dir->find_first_of("\r\n\\") == std::string::npos);
    }
    return 0;
}
