#include "shell/work_dir.hpp"

#include "core/paths.hpp"
#include "core/records.hpp"

namespace velta {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<std::string> first_text_item(std::string_view content) {
    std::size_t i = 0;
    while (i < content.size() && is_space(content[i])) ++i;
    if (i == content.size() || content[i] == ',') return std::nullopt;

    std::string item;
    const char q = content[i];
    if (q == '\'' || q == '"') {
        // A quoted item ends at its closing quote or, unclosed, at the end of its line.
        for (++i; i < content.size() && content[i] != '\n' && content[i] != '\r'; ++i) {
            if (content[i] == q) {
                if (i + 1 < content.size() && content[i + 1] == q) ++i;
                else break;
            }
            item += content[i];
        }
        return item;
    }
    for (; i < content.size() && !is_space(content[i]) && content[i] != ','; ++i) item += content[i];
    return item;
}

std::optional<std::string> read_default_dir(const std::filesystem::path& path) {
    RecordFile f;
    if (!f.open(path, RecordFile::Mode::read)) return std::nullopt;
    // The item is on the first record that is not blank; an item may not span records.
    f.limit_record_length(DEFAULT_DIR_MAX_RECORD);
    std::size_t read = 0;
    while (auto r = f.read_record()) {
        read += r->size() + 1;
        if (read > DEFAULT_DIR_MAX_BYTES) return std::nullopt;
        if (r->find_first_not_of(" \t\r") == std::string::npos) continue;
        auto item = first_text_item(*r);
        if (!item) return std::nullopt;
        return map_file_name(*item);
    }
    return std::nullopt;
}

}  // namespace velta
