/*
 * Reads the records of a graph file into a GraphFile and the Session's GRAPH_Y, in a fixed order.
 * The order is the kind, the title record, the point and series counts, one name record per
 * series, the first and last dates, and then every value, series by series. Records keeps one
 * position, shared by free-format reads and whole-record takes. The first problem stops the read
 * and is returned as a message; an empty string means the whole file read.
 */
#include "shell/graph_file.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/freefmt.hpp"
#include "core/text.hpp"

namespace velta {
namespace {

// Walks the records in order; a free-format read and a read of raw columns share it.
class Records {
public:
    explicit Records(const std::vector<std::string>& r)
        : records_(r), reader_([this]() -> std::optional<std::string> { return next(); }) {}

    std::optional<std::string> next() {
        if (at_ >= records_.size()) return std::nullopt;
        return records_[at_++];
    }
    // One free-format read; "" when it gives a value, else what went wrong.
    template <class T>
    std::string read(T& v) {
        switch (reader_.read({v})) {
        case ReadStatus::ok: return {};
        case ReadStatus::eof: return ended();
        case ReadStatus::error: break;
        }
        // at_ counts the records taken so far, which is the 1-based number of the record being
        // read.
        return "RECORD " + std::to_string(at_) + " OF THE GRAPH FILE CANNOT BE READ";
    }
    static std::string ended() { return "THE GRAPH FILE ENDS BEFORE ITS LAST VALUE"; }

private:
    const std::vector<std::string>& records_;
    std::size_t at_ = 0;
    FreeReader reader_;
};

}  // namespace

std::string read_graph_file(Session& s, const std::vector<std::string>& records, GraphFile& g) {
    // The result is reset, so nothing from an earlier read remains and title_read is false until a
    // title record is taken.
    g = GraphFile{};
    Records in(records);
    std::string problem;

    if (!(problem = in.read(g.kind)).empty()) return problem;
    if (g.kind < std::numeric_limits<std::int16_t>::min() || g.kind > std::numeric_limits<std::int16_t>::max())
        return "THE GRAPH KIND IN THE GRAPH FILE IS OUT OF RANGE";

    auto title = in.next();
    if (!title) return Records::ended();
    g.title = pad(*title, 40);
    // Set before the later checks, so a caller can use the title even when the rest of the file
    // fails.
    g.title_read = true;

    if (!(problem = in.read(g.n)).empty()) return problem;
    if (!(problem = in.read(g.nser)).empty()) return problem;
    if (g.n < 1) return "THE GRAPH FILE HAS FEWER THAN 1 POINT";
    if (g.nser < 1 || g.nser > GRAPH_MAX_SERIES) return "THE GRAPH FILE MUST HOLD 1 TO 3 SERIES";
    // The product is taken in long long so that large counts cannot overflow an int.
    if (static_cast<long long>(g.n) * g.nser > GRAPH_MAX)
        return "THE GRAPH FILE HOLDS MORE THAN " + std::to_string(GRAPH_MAX) + " VALUES";

    for (int k = 0; k < g.nser; ++k) {
        auto name = in.next();
        if (!name) return Records::ended();
        g.names[static_cast<std::size_t>(k)] = std::string_view(*name).substr(0, 8);
    }
    if (!(problem = in.read(g.first_date)).empty()) return problem;
    if (!(problem = in.read(g.last_date)).empty()) return problem;

    for (int k = 1; k <= g.nser; ++k) {
        for (int i = 1; i <= g.n; ++i) {
            // A null item leaves the value unset, which counts as missing.
            double v = MISSING_VALUE;
            if (!(problem = in.read(v)).empty()) return problem;
            if (!std::isfinite(v) || is_missing(v))
                return "SERIES " + std::to_string(k) + " (" + g.names[static_cast<std::size_t>(k - 1)].trimmed() +
                       ") HAS MISSING OR INVALID VALUES";
            // Series k occupies GRAPH_Y(n*(k-1)+1 .. n*k). For example, with n=10, value 3 of
            // series 2 goes to GRAPH_Y(13).
            s.GRAPH_Y(g.n * (k - 1) + i) = v;
        }
    }
    return {};
}

}  // namespace velta
