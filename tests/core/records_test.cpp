// Record files as readers open them: regular files only, never waiting on a FIFO, and
// no record read past the length bound.
#include <gtest/gtest.h>

#include "core/records.hpp"
#include "../support/hostile_files.hpp"
#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::fresh_dir;

TEST(RecordFile, OpensOnlyRegularFilesForReading) {
    const fs::path d = fresh_dir("records");
    std::ofstream(d / "plain") << "x\n";
    fs::create_directories(d / "dir");
    const fs::path fifo = testing::make_fifo(d, "fifo");
    using E = RecordFile::OpenError;
    struct Case {
        fs::path path;
        bool opens;
        E error;
    } cases[] = {
        {d / "plain", true, E::none},
        {d / "absent", false, E::not_found},
        {d / "no" / "such", false, E::not_found},
        {d / "dir", false, E::not_regular},
        {fifo, false, E::not_regular},
        {"/dev/zero", false, E::not_regular},
    };
    for (const auto& c : cases) {
        RecordFile f;
        bool opened = false;
        EXPECT_TRUE(testing::returns_without_waiting(fifo, [&] { opened = f.open(c.path, RecordFile::Mode::read); }))
            << c.path;
        EXPECT_EQ(opened, c.opens) << c.path;
        EXPECT_EQ(f.open_error(), c.error) << c.path;
    }
}

TEST(RecordFile, ARecordPastTheBoundEndsTheReading) {
    const fs::path d = fresh_dir("records");
    const fs::path p = testing::overlong_record_file(d, "long", "first\r\n");
    RecordFile f;
    ASSERT_TRUE(f.open(p, RecordFile::Mode::read));
    EXPECT_EQ(f.read_record(), "first");
    EXPECT_EQ(f.read_record(), std::nullopt);
    EXPECT_TRUE(f.too_long());
    EXPECT_EQ(f.read_record(), std::nullopt);  // nothing more is read
    EXPECT_EQ(f.records_read(), 1);
    EXPECT_EQ(read_all_records(p), std::nullopt);

    // A record of exactly the bound, with its CR LF, still reads.
    std::ofstream(d / "edge", std::ios::binary) << std::string(MAX_RECORD_LENGTH, 'y') << "\r\nz";
    RecordFile g;
    ASSERT_TRUE(g.open(d / "edge", RecordFile::Mode::read));
    EXPECT_EQ(g.read_record()->size(), MAX_RECORD_LENGTH);
    EXPECT_EQ(g.read_record(), "z");
    EXPECT_FALSE(g.too_long());
}

}  // namespace
}  // namespace velta
