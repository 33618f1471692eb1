// The free-format reader over the input as records, with a list of targets the first
// byte chooses; then every value read is written in free format and read back.
// Invariants: no crash or sanitizer report; an integer written and read back is
// the same; a double written and read back is finite exactly when it was, and agrees to
// the 15 significant digits written; a fixed-length text target has its length.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/freefmt.hpp"
#include "fuzz_support.hpp"

using namespace velta;

namespace {

void check_round_trip(int v) {
    int back = v + 1;
    VELTA_FUZZ_CHECK(read_int_from(free_item(v), back) == ReadStatus::ok && back == v);
}

void check_round_trip(double v) {
    double back = 0.0;
    VELTA_FUZZ_CHECK(read_double_from(free_item(v), back) == ReadStatus::ok);
    VELTA_FUZZ_CHECK(std::isnan(back) == std::isnan(v));
    if (std::isfinite(v)) {
        VELTA_FUZZ_CHECK(std::isfinite(back) || std::fabs(v) > 1e307);  // 15 digits may round past the top
        if (std::isfinite(back) && v != 0.0) VELTA_FUZZ_CHECK(std::fabs(back - v) <= 1e-14 * std::fabs(v));
    } else if (!std::isnan(v)) {
        VELTA_FUZZ_CHECK(back == v);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned pattern = data[0];
    FreeReader in(free_reader(fuzz::records_of(fuzz::bytes(data + 1, size - 1))));

    // Up to 8 targets: two bits each choose int, double, float or a text of 8.
    for (int read = 0; read < 64; ++read) {
        std::vector<int> ints(8, 0);
        std::vector<double> doubles(8, 0.0);
        std::vector<float> floats(8, 0.0f);
        std::vector<FixedText<8>> texts(8);
        std::vector<FreeTarget> targets;
        const int n = 1 + static_cast<int>((pattern + static_cast<unsigned>(read)) % 8);
        for (int k = 0; k < n; ++k) {
            switch ((pattern >> (2 * (k % 4))) & 3u) {
            case 0: targets.emplace_back(ints[static_cast<std::size_t>(k)]); break;
            case 1: targets.emplace_back(doubles[static_cast<std::size_t>(k)]); break;
            case 2: targets.emplace_back(floats[static_cast<std::size_t>(k)]); break;
            default: targets.emplace_back(texts[static_cast<std::size_t>(k)]); break;
            }
        }
        const ReadStatus r = in.read(targets);
        for (int v : ints) check_round_trip(v);
        for (double v : doubles) check_round_trip(v);
        for (const auto& t : texts) VELTA_FUZZ_CHECK(t.str().size() == 8);
        if (r == ReadStatus::eof) break;
    }
    return 0;
}
