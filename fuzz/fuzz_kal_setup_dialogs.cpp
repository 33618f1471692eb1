// The state-space set-up dialogs answered by the input, in a work directory that holds
// nothing, a whole set, or one matrix file, beside two files of the user's. Invariants:
// no crash or sanitizer report; the data set and the shared sample are untouched; no
// file is made but the set-up files and the work files, and the user's files stay as
// they were; a creation that stops (at the overwrite question, a closed dialog, the end
// of the answers) leaves either the set-up files that were there before, unchanged, or
// none, never a mixed set; a completed one leaves all eight, and they read back: the
// dimensions as answered, every row a row of numbers, and no fault but a listed
// position outside its matrix (the dialogs write positions as typed).
//
// Input: a selector byte (what the work directory holds), then the answers, a line each.
#include <cstdint>

#include "core/abandon.hpp"
#include "kal_fuzz_support.hpp"
#include "statespace/setup_dialogs.hpp"
#include "statespace/setup_files.hpp"

using namespace velta;

namespace {

// A local-level model as the dialogs write it, and one matrix file of another model.
const fuzz::Listing LOCAL_LEVEL = {
    {"SET.KAL", "       190101      194001\r\n            1           1           0\r\nY1\r\n            0\r\n"},
    {"Z.KAL", "     1.00000000000000     \r\n   0  PARAMETERS TO BE MAXIMIZED            \r\n"
              "   0    ELEMENTS TO BE SET AS VARIABLES     \r\n"},
    {"D.KAL", " \r\n   0   PARAMETERS TO BE MAXIMIZED           \r\n"},
    {"T.KAL", "     1.00000000000000     \r\n   0   PARAMETERS TO BE MAXIMIZED           \r\n"},
    {"R.KAL", " \r\n   0   PARAMETERS TO BE MAXIMIZED           \r\n"},
    {"Q.KAL", "   0.500000000000000     \r\n   1   PARAMETERS TO BE MAXIMIZED           \r\n"
              "            1           1\r\n"},
    {"W.KAL", "     2.00000000000000     \r\n   1   PARAMETERS TO BE MAXIMIZED           \r\n"
              "            1           1\r\n"},
    {"X.KAL", "   0   PARAMETERS TO BE MAXIMIZED           \r\n   0    ELEMENTS TO BE SET AS VARIABLES     \r\n"},
};
const fuzz::Listing Z_ALONE = {{"Z.KAL", " 0.5, 0.0\n 0.0 1.5\n   1  PARAMETERS TO BE MAXIMIZED\n 2 2\n"
                                         "   1    ELEMENTS TO BE SET AS VARIABLES\n   1   1ZV\n"}};
const fuzz::Listing USER_FILES = {{"KEEP.KAL", "a file of the user's"}, {"notes.txt", "kept"}};

// What a completed creation wrote reads back as the model answered.
void check_read_back(const std::filesystem::path& dir, const KalDialogMemory& d) {
    const auto set_records = read_all_records(dir / "SET.KAL");
    VELTA_FUZZ_CHECK(set_records.has_value());
    const SetKalReading set = parse_set_kal(*set_records);
    VELTA_FUZZ_CHECK(set.outcome == SetKalReading::Outcome::ok);
    VELTA_FUZZ_CHECK(set.set.N == d.N && set.set.M == d.M && set.set.NX == d.NX);
    VELTA_FUZZ_CHECK(static_cast<int>(set.set.observed.size()) == d.N);
    VELTA_FUZZ_CHECK(set.set.flag_read && set.set.flag == 0);
    for (KalFile f : CREATION_ORDER) {
        const auto records = read_all_records(dir / kal_file_name(f));
        VELTA_FUZZ_CHECK(records.has_value());
        const KalMatrixReading m = parse_kal_matrix(f, *records, d.N, d.M, d.NX);
        if (m.fault && m.fault->reason.find(" IS OUTSIDE THE ") == std::string::npos) {
            std::fprintf(stderr, "%s record %d: %s\n", m.fault->file.c_str(), m.fault->record,
                         m.fault->reason.c_str());
            VELTA_FUZZ_CHECK(false);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    fuzz::KalRun run(std::string(fuzz::bytes(data + 1, size - 1)), 40, false,
                     [](int v, int t) { return 10.0 * v + ((t * 7 + v * 3) % 11) - 5; });
    Session& s = run.s;
    const fuzz::Listing* held[] = {nullptr, &LOCAL_LEVEL, &Z_ALONE, &LOCAL_LEVEL};
    if (const fuzz::Listing* files = held[data[0] & 3])
        for (const auto& [name, text] : *files) fuzz::write_file(run.path() / name, text);
    for (const auto& [name, text] : USER_FILES) fuzz::write_file(run.path() / name, text);
    const fuzz::Listing setup_before = fuzz::setup_files_of(fuzz::listing_of(run.path()));
    static fuzz::DataSnapshot before;
    before.take(s);

    int flag = -1;
    bool left = false;  // the answers ended, or a dialog was left
    try {
        CREATE_KAL_FILES(s, kalman_state(s).KAL_HCOV, flag);
    } catch (const InputEnded&) {
        left = true;
    } catch (const CommandLeft&) {
        left = true;
    }

    before.check_same(s);
    std::set<std::string> user_names;
    for (const auto& [name, text] : USER_FILES) user_names.insert(name);
    const fuzz::Listing now = fuzz::listing_of(run.path(), user_names);
    for (const auto& [name, text] : USER_FILES) VELTA_FUZZ_CHECK(now.count(name) && now.at(name) == text);
    fuzz::check_only_known_files(now, user_names);
    const fuzz::Listing setup_now = fuzz::setup_files_of(now);
    if (!left && flag == 1) {
        VELTA_FUZZ_CHECK(setup_now.size() == fuzz::KAL_SETUP_FILES.size());
        check_read_back(run.path(), kalman_state(s).dialog);
    } else {
        VELTA_FUZZ_CHECK(setup_now == setup_before || setup_now.empty());
    }
    return 0;
}
