/*
 * Tests the shared Session state and the helpers around it: the missing-value constant, the
 * start-up data set, model names that share cells of the regression block, fixed-width texts,
 * work-file paths and Windows file names, the default work directory, and the basic behaviour of
 * record files. Each Session is built on a ConsoleKit that reads from and writes to in-memory
 * streams, so nothing touches a real terminal.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "core/paths.hpp"
#include "core/records.hpp"
#include "core/session.hpp"
#include "platform/console/console_kit.hpp"
#include "../support/run_velta.hpp"

namespace velta {
namespace {

// Members are built in the order they are declared, so the three streams exist before kit is made
// from them, and kit exists before the Session that takes it.
struct Fixture {
    std::istringstream in;
    std::ostringstream out, err;
    ConsoleKit kit{in, out, err, false};
    Session s{kit};
};

TEST(Session, MissingValueIsTheWidenedSinglePrecisionConstant) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(MISSING_VALUE), 0x465C662460000000ull);
    EXPECT_EQ(MISSING_VALUE, 8.999999984311469e30);
    EXPECT_EQ(MISSING_LIMIT, 8.00000012037973e30);
    // 8.0e30 lies just below MISSING_LIMIT, so a value this close to the limit is still not taken
    // as missing.
    EXPECT_TRUE(is_missing(MISSING_VALUE));
    EXPECT_FALSE(is_missing(8.0e30));
}

TEST(Session, StartUpDataSet) {
    Fixture f;
    Session& s = f.s;
    // The cell and NVAR are set first so the test can show that initialise_data_set resets them:
    // the cell goes back to missing and NVAR to 0.
    s.DATA_X(3, 7) = 5.0;
    s.NVAR = 4;
    s.initialise_data_set();
    EXPECT_EQ(s.DATA_X(3, 7), MISSING_VALUE);
    EXPECT_EQ(s.DATA_X(79, 2000), MISSING_VALUE);
    // Variable 80 is the constant series: every observation is 1.0 and its name is CNST, padded to
    // eight characters.
    EXPECT_EQ(s.DATA_X(80, 1), 1.0);
    EXPECT_EQ(s.DATA_X(80, 2000), 1.0);
    EXPECT_EQ(s.VAR_NAMES(80).str(), "CNST    ");
    EXPECT_TRUE(s.VAR_NAMES(1).blank());
    EXPECT_EQ(s.NVAR, 0);
    EXPECT_EQ(s.NS, 1);
    EXPECT_EQ(s.NF, 2);
    EXPECT_EQ(s.HELP_FILE.str(), "VELTA.HLP      ");
}

TEST(Session, ModelNamesShareTheRegressionBlockCells) {
    Fixture f;
    Session& s = f.s;
    // Each model name writes a cell that has another name too, so these checks break if the
    // aliases are laid out differently.
    s.PASS_MODE() = 2;
    EXPECT_EQ(s.NOBS_EST, 2);
    s.NLEAD_PAR() = 6;
    EXPECT_EQ(s.NREG, 6);
    s.KAL_N() = 1; s.KAL_M() = 2; s.KAL_Q() = 3; s.GARCH_STOCH() = 9;
    EXPECT_EQ(s.REG_VAR(1), 1);
    EXPECT_EQ(s.REG_VAR(3), 3);
    EXPECT_EQ(s.REG_VAR(80), 9);
    s.STOCH_TREND() = 1;
    EXPECT_EQ(s.KAL_COL()(80), 1);
    // Both accessors return the same REG_VAR_SAVE object, so anything written through one name is
    // seen through the other.
    EXPECT_EQ(&s.FIXED_VAR(), &s.REG_VAR_SAVE);
    EXPECT_EQ(&s.GARCH_VAR(), &s.REG_VAR_SAVE);
}

TEST(Session, FixedTextsCutPadAndCompareWhole) {
    // VarName holds eight characters: longer text is cut and shorter text is padded with blanks,
    // and == compares against the padded whole.
    VarName n = "ABCDEFGHIJ";
    EXPECT_EQ(n.str(), "ABCDEFGH");
    VarName m = "AB";
    EXPECT_EQ(m.str(), "AB      ");
    EXPECT_TRUE(m == "AB");
    EXPECT_FALSE(m == " AB");  // leading blanks count
    EXPECT_EQ(m.trimmed(), "AB");
}

TEST(Paths, WorkFilesAndWindowsNames) {
    Fixture f;
    // The trailing blanks of the fixed-width DUMP_DIR are dropped before the name is joined to it.
    f.s.DUMP_DIR = "/tmp/work dir/   ";
    EXPECT_EQ(work_file(f.s, "temp.tmp"), std::filesystem::path("/tmp/work dir/temp.tmp"));
    f.s.DUMP_DIR = "/tmp/w";  // no separator at the end: joined all the same
    EXPECT_EQ(work_file(f.s, "DUMP1"), std::filesystem::path("/tmp/w/DUMP1"));
    // A drive prefix is dropped, backslashes become slashes, and a plain name passes through
    // unchanged.
    EXPECT_EQ(map_file_name("C:NEWOUT.OUT"), "NEWOUT.OUT");
    EXPECT_EQ(map_file_name("c:\\temp\\x.dat"), "/temp/x.dat");
    EXPECT_EQ(map_file_name("velta.dat"), "velta.dat");
}

// A work file the program replaces is known by every path that reaches it, or where a
// file written at that path would be made; nothing else is taken for one.
TEST(Paths, ProgramWorkFilesAreKnownByEveryPathThatReachesThem) {
    namespace fs = std::filesystem;
    const fs::path dir = testing::fresh_dir("workfiles");
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "other");
    std::ofstream(dir / "work/DUMP1") << "graph\n";
    fs::create_directory_symlink("work", dir / "alias");
    fs::create_symlink("work/DUMP1", dir / "graph.dat");
    fs::create_hard_link(dir / "work/DUMP1", dir / "other/hard.dat");
    fs::create_symlink("chain2", dir / "chain1");
    fs::create_symlink("work/TEMPREG.1", dir / "chain2");  // nothing there yet
    fs::create_symlink("loop", dir / "loop");
    Fixture f;
    f.s.DUMP_DIR = (dir / "work").string();
    const struct {
        fs::path path;
        std::string_view work;
    } cases[] = {
        {dir / "work/DUMP1", "DUMP1"},
        {dir / "work/./temp.tmp", "temp.tmp"},             // not there yet
        {dir / "other/../work/COVAR.TIM", "COVAR.TIM"},
        {dir / "alias/JOHANSEN.TMP", "JOHANSEN.TMP"},      // through a linked directory
        {dir / "graph.dat", "DUMP1"},
        {dir / "other/hard.dat", "DUMP1"},
        {dir / "chain1", "TEMPREG.1"},                     // a chain of links to none yet
        {dir / "work/MATRIX.DAT", ""},                     // the user's to write
        {dir / "work/JOHANSEN.MAT", ""},
        {dir / "work/SET.KAL", ""},
        {dir / "work/dump1", ""},
        {dir / "other/DUMP1", ""},
        {dir / "loop", ""},
        {dir / "missing/DUMP1", ""},
    };
    // An empty result means the path is not a program work file: case differs, another directory,
    // a name outside the set, a loop, or a missing directory.
    for (const auto& c : cases) EXPECT_EQ(program_work_file(f.s, c.path), c.work) << c.path;
}

TEST(Paths, DefaultWorkDirIsPrivate) {
    auto dir = testing::fresh_dir("xdg");
    // The variable is unset straight after the call so that later tests see the process
    // environment as it was.
    setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    auto w = default_work_dir();
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(w, dir / "velta");
    auto perms = std::filesystem::status(w).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST(RecordFile, WritesCrLfAndReadsEitherEnding) {
    auto dir = testing::fresh_dir("rec");
    {
        RecordFile f;
        ASSERT_TRUE(f.open(dir / "a.txt", RecordFile::Mode::write));
        f.write_record(" one");
        f.write_record("");
        EXPECT_TRUE(f.close());
    }
    // Each record ends in CR LF, so an empty record leaves a lone CR LF.
    EXPECT_EQ(testing::slurp(dir / "a.txt"), " one\r\n\r\n");
    {
        std::ofstream o(dir / "b.txt", std::ios::binary);
        o << "x\ny\r\nlast";
    }
    auto recs = read_all_records(dir / "b.txt");
    ASSERT_TRUE(recs);
    EXPECT_EQ(*recs, (std::vector<std::string>{"x", "y", "last"}));
    // A file that does not exist gives no value at all, where an empty file gives an empty vector.
    EXPECT_FALSE(read_all_records(dir / "none.txt"));

    RecordFile u;  // the scratch-file use: written, rewound, read back, rewritten shorter
    ASSERT_TRUE(u.open(dir / "s.tmp", RecordFile::Mode::update));
    u.write_record(" 1 2");
    u.rewind();
    EXPECT_EQ(u.read_record(), " 1 2");
    EXPECT_EQ(u.read_record(), std::nullopt);

    RecordFile bad;
    EXPECT_FALSE(bad.open(dir / "no" / "such" / "x", RecordFile::Mode::write));
    // After a failed open, a write returns false and write_failed reports it.
    EXPECT_FALSE(bad.write_record("x"));
    EXPECT_TRUE(bad.write_failed());
}

TEST(RecordFile, FullDiskIsReported) {
    RecordFile f;
    // /dev/full opens normally, but its writes fail, and close reports the failure once the
    // buffered record is flushed.
    ASSERT_TRUE(f.open("/dev/full", RecordFile::Mode::write));
    f.write_record(std::string(100000, 'x'));
    EXPECT_FALSE(f.close());
}

}  // namespace
}  // namespace velta
