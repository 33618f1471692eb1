// The graph-file reader over the input as the records of "DUMP1". Invariants: no crash
// or sanitizer report; a file taken as sound has 1 to 3 series of at least one point,
// no more values than GRAPH_Y holds, every one finite and not missing, and a graph kind
// that 16 bits carry; a refusal is one message line of at most 60 characters; nothing
// is stored past the values the file declares.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "fuzz_support.hpp"
#include "shell/graph_file.hpp"

using namespace velta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto records = fuzz::records_of(fuzz::bytes(data, size));
    Session& s = fuzz::quiet_session().s;  // only GRAPH_Y is used, set below
    constexpr double UNTOUCHED = -12345.0;
    std::fill_n(s.GRAPH_Y.data(), GRAPH_MAX, UNTOUCHED);

    GraphFile g;
    const std::string problem = read_graph_file(s, records, g);

    VELTA_FUZZ_CHECK(problem.size() <= PROMPT_WIDTH);
    if (problem.empty()) {
        VELTA_FUZZ_CHECK(g.nser >= 1 && g.nser <= GRAPH_MAX_SERIES);
        VELTA_FUZZ_CHECK(g.n >= 1 && static_cast<long long>(g.n) * g.nser <= GRAPH_MAX);
        VELTA_FUZZ_CHECK(g.kind >= -32768 && g.kind <= 32767);
        for (int i = 1; i <= g.n * g.nser; ++i)
            VELTA_FUZZ_CHECK(std::isfinite(s.GRAPH_Y(i)) && !is_missing(s.GRAPH_Y(i)));
        for (int i = g.n * g.nser + 1; i <= GRAPH_MAX; ++i) VELTA_FUZZ_CHECK(s.GRAPH_Y(i) == UNTOUCHED);
    } else if (g.n >= 1 && g.nser >= 1 && g.nser <= GRAPH_MAX_SERIES &&
               static_cast<long long>(g.n) * g.nser <= GRAPH_MAX) {
        for (int i = g.n * g.nser + 1; i <= GRAPH_MAX; ++i) VELTA_FUZZ_CHECK(s.GRAPH_Y(i) == UNTOUCHED);
    }
    return 0;
}
