// Record files as readers and writers open them: regular files only, never waiting on a FIFO, and
// no record read past the length bound; records cut from blocks read ahead, whatever
// their length and wherever a block ends; reads and writes mixed on one file; and work
// files made anew rather than truncated.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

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

// Why a file cannot be written is known before anything is opened or made, and is what
// opening it for writing would say: a missing directory, a name too long, not a regular
// file; a new file in a directory, an existing regular file, or one a dangling link
// would make, can be written.
TEST(RecordFile, WhyAFileCannotBeWrittenIsKnownBeforeOpening) {
    const fs::path d = fresh_dir("refusal");
    fs::create_directories(d / "dir");
    std::ofstream(d / "plain") << "x\n";
    fs::create_symlink("dir/made", d / "dangling");
    fs::create_symlink("nowhere/made", d / "dangling_nowhere");
    const fs::path fifo = testing::make_fifo(d, "fifo");
    using E = RecordFile::OpenError;
    struct Case {
        fs::path path;
        E why;
    } cases[] = {
        {d / "new", E::none},
        {d / "plain", E::none},
        {d / "dangling", E::none},
        {d / "nowhere" / "new", E::not_found},
        {d / "plain" / "new", E::not_found},  // a file where a directory should be
        {d / "dangling_nowhere", E::not_found},
        {d / std::string(300, 'n'), E::name_too_long},
        {d / std::string(300, 'n') / "new", E::name_too_long},
        {d / "dir", E::not_regular},
        {fifo, E::not_regular},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(write_refusal(c.path), c.why) << c.path;
        if (c.why == E::none || c.why == E::not_regular) continue;
        RecordFile f;
        EXPECT_FALSE(f.open(c.path, RecordFile::Mode::write)) << c.path;
        EXPECT_EQ(f.open_error(), c.why) << c.path;
    }
    EXPECT_FALSE(fs::exists(d / "new"));
    EXPECT_FALSE(fs::exists(d / "dir/made"));
    EXPECT_EQ(testing::slurp(d / "plain"), "x\n");
}

// No open for writing waits on a FIFO: a FIFO or a directory is never opened. A work
// file (open_work, open_anew) is a regular file or a new one: anything else of its name
// is refused and left as it was; a file the user names may be a device.
TEST(RecordFile, OpeningForWritingNeverWaitsAndWorkFilesAreRegular) {
    const fs::path d = fresh_dir("records");
    fs::create_directories(d / "dir");
    const fs::path fifo = testing::make_fifo(d, "fifo");
    using E = RecordFile::OpenError;
    using M = RecordFile::Mode;
    enum How { any, work, anew };
    struct Case {
        fs::path path;
        std::vector<How> hows;
        bool opens;          // by open_work and open_anew
        bool opens_any;      // by open
    } cases[] = {
        {d / "plain", {any, work, anew}, true, true},
        {d / "absent", {any, work, anew}, true, true},
        {d / "dir", {any, work, anew}, false, false},
        {fifo, {any, work, anew}, false, false},
        {"/dev/null", {any, work}, false, true},  // never anew: nothing may remove it
    };
    for (const auto& c : cases)
        for (How how : c.hows)
            for (M mode : {M::write, M::update, M::create_new}) {
                if (how == anew && mode == M::create_new) continue;
                const std::string what = c.path.string() + " how " + std::to_string(how) + " mode " +
                                         std::to_string(static_cast<int>(mode));
                fs::remove(d / "absent");
                std::ofstream(d / "plain") << "old\n";
                RecordFile f;
                bool opened = false;
                EXPECT_TRUE(testing::returns_without_waiting(fifo, [&] {
                    opened = how == any ? f.open(c.path, mode) : how == work ? f.open_work(c.path, mode)
                                                                             : f.open_anew(c.path, mode);
                })) << what;
                // create_new takes no name that exists.
                const bool exists = c.path != d / "absent";
                const bool expect = (how == any ? c.opens_any : c.opens) && !(mode == M::create_new && exists);
                EXPECT_EQ(opened, expect) << what;
                if (!opened && !(mode == M::create_new && exists)) {
                    EXPECT_EQ(f.open_error(), E::not_regular) << what;
                }
            }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(d / "dir"));
}

// A file the run holds open is never opened for writing, whichever name reaches it (its
// own, a symbolic link, a hard link, a path through another directory): every way of
// opening refuses it as what it is held as, before anything is cut or removed, so it
// keeps its contents byte for byte, and a work file made anew never takes its name.
TEST(RecordFile, AHeldFileIsRefusedByEveryNameAndKeptWhole) {
    const fs::path d = fresh_dir("records-held");
    fs::create_directories(d / "sub");
    RecordFile report;
    ASSERT_TRUE(report.open(d / "velta.out", RecordFile::Mode::write));
    ASSERT_TRUE(report.write_record(" THE REPORT SO FAR"));
    ASSERT_TRUE(report.flush());
    fs::create_symlink(d / "velta.out", d / "link.out");
    fs::create_hard_link(d / "velta.out", d / "hard.out");
    const std::string before = testing::slurp(d / "velta.out");
    using E = RecordFile::OpenError;
    using M = RecordFile::Mode;
    for (E as : {E::held_output, E::held_work}) {
        const std::vector<HeldFile> held{{*report.identity(), as}};
        for (const fs::path& name : {d / "velta.out", d / "link.out", d / "hard.out", d / "sub" / ".." / "velta.out"})
            for (M mode : {M::write, M::update}) {
                const std::string what = name.string() + " mode " + std::to_string(static_cast<int>(mode));
                RecordFile f;
                EXPECT_FALSE(f.open(name, mode, held)) << what;
                EXPECT_EQ(f.open_error(), as) << what;
                EXPECT_FALSE(f.open_work(name, mode, held)) << what;
                EXPECT_EQ(f.open_error(), as) << what;
                EXPECT_FALSE(f.open_anew(name, mode, held)) << what;
                EXPECT_EQ(f.open_error(), as) << what;
                OpenError error = OpenError::none;
                EXPECT_FALSE(write_whole_file(name, "PDF", {.held = held}, error)) << what;
                EXPECT_EQ(error, as) << what;
                EXPECT_TRUE(fs::exists(fs::symlink_status(name))) << what << ": the name stays";
            }
    }
    EXPECT_EQ(testing::slurp(d / "velta.out"), before);
    EXPECT_TRUE(fs::is_symlink(d / "link.out"));
    EXPECT_TRUE(report.write_record(" AND ON"));  // the report goes on where it was
    ASSERT_TRUE(report.close());
    EXPECT_EQ(testing::slurp(d / "hard.out"), before + " AND ON\r\n");
    // Another file is opened as before.
    RecordFile other;
    EXPECT_TRUE(other.open(d / "other.dat", RecordFile::Mode::write, std::vector<HeldFile>{{*identity_of(d / "velta.out")}}));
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

TEST(RecordFile, RecordsOfAnyLengthAcrossBlockEnds) {
    // Lengths around the block size put line ends, and the CR of a CR LF, on either side
    // of a block's end; a last record without a line end still counts.
    const fs::path d = fresh_dir("records");
    std::vector<std::string> records;
    std::string text;
    for (std::size_t n : {0, 1, 65534, 65535, 65536, 65537, 3, 131072, 0, 200000, 7}) {
        records.push_back(std::string(n, static_cast<char>('a' + records.size())));
        text += records.back() + (records.size() % 2 ? "\r\n" : "\n");
    }
    records.push_back("last");
    text += "last";
    std::ofstream(d / "blocks", std::ios::binary) << text;
    EXPECT_EQ(read_all_records(d / "blocks"), records);

    // An empty file holds no record; a lone line end holds one empty record.
    std::ofstream(d / "empty", std::ios::binary) << "";
    std::ofstream(d / "one", std::ios::binary) << "\r\n";
    EXPECT_EQ(read_all_records(d / "empty"), std::vector<std::string>{});
    EXPECT_EQ(read_all_records(d / "one"), std::vector<std::string>{""});
}

TEST(RecordFile, WritingAfterReadingGoesOnWhereTheRecordsReadEnd) {
    const fs::path p = fresh_dir("records") / "update";
    RecordFile f;
    ASSERT_TRUE(f.open(p, RecordFile::Mode::update));
    for (const char* r : {"one", "two", "three"}) f.write_record(r);
    f.rewind();
    EXPECT_EQ(f.read_record(), "one");
    f.write_record("TWO");  // over the second record, not after what was read ahead
    EXPECT_EQ(f.read_record(), "three");
    EXPECT_EQ(f.read_record(), std::nullopt);
    f.write_record("four");
    f.rewind();
    std::vector<std::string> all;
    while (auto r = f.read_record()) all.push_back(*r);
    EXPECT_EQ(all, (std::vector<std::string>{"one", "TWO", "three", "four"}));
    EXPECT_TRUE(f.close());
}

TEST(RecordFile, AWorkFileOpenedAnewIsANewFileNotTheOldOneCut) {
    // A second link to the old file keeps its contents: the old file was not truncated.
    const fs::path d = fresh_dir("records");
    for (RecordFile::Mode mode : {RecordFile::Mode::write, RecordFile::Mode::update}) {
        fs::remove(d / "old");
        std::ofstream(d / "work", std::ios::binary) << "old report\r\n";
        fs::create_hard_link(d / "work", d / "old");
        RecordFile f;
        ASSERT_TRUE(f.open_anew(d / "work", mode));
        EXPECT_EQ(testing::slurp(d / "work"), "");
        f.write_record("new");
        EXPECT_TRUE(f.close());
        EXPECT_EQ(testing::slurp(d / "work"), "new\r\n");
        EXPECT_EQ(testing::slurp(d / "old"), "old report\r\n");
    }
    RecordFile absent;
    EXPECT_TRUE(absent.open_anew(d / "absent", RecordFile::Mode::write));
    RecordFile in_no_directory;
    EXPECT_FALSE(in_no_directory.open_anew(d / "no" / "such", RecordFile::Mode::write));
}

// A file moved into a new object or over an open one reads on from where it stood, the
// block read ahead included; the object moved from holds nothing open.
TEST(RecordFile, AMovedFileReadsOnWhereItStood) {
    const fs::path d = fresh_dir("records");
    std::ofstream(d / "three", std::ios::binary) << "one\r\ntwo\r\nthree\r\n";
    std::ofstream(d / "other", std::ios::binary) << "other\r\n";
    RecordFile f;
    ASSERT_TRUE(f.open(d / "three", RecordFile::Mode::read));
    EXPECT_EQ(f.read_record(), "one");

    RecordFile g(std::move(f));
    EXPECT_FALSE(f.is_open());  // NOLINT(bugprone-use-after-move): the state moved from
    ASSERT_TRUE(g.is_open());
    EXPECT_EQ(g.path(), d / "three");
    EXPECT_EQ(g.records_read(), 1);
    EXPECT_EQ(g.read_record(), "two");

    RecordFile h;
    ASSERT_TRUE(h.open(d / "other", RecordFile::Mode::read));
    h = std::move(g);
    EXPECT_FALSE(g.is_open());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(h.path(), d / "three");
    EXPECT_EQ(h.read_record(), "three");
    EXPECT_EQ(h.read_record(), std::nullopt);
    EXPECT_TRUE(h.close());
}

}  // namespace
}  // namespace velta
