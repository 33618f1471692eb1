// The data file writers: each layout against the bytes gfortran writes with the same
// formats (tests/reference/data_write_golden.f90), the name log, the QVF files and the
// names they refuse, Cancel and failing files, and write-then-read round trips through
// the three readers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../fixtures/data/data_fixture.hpp"
#include "shell/data_main.hpp"
#include "shell/data_read.hpp"
#include "shell/data_write.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::DataFixture;
using testing::slurp;

const fs::path REFERENCE = fs::path(VELTA_SOURCE_DIR) / "tests/reference";
const double M = MISSING_VALUE;

// The expected bytes, with LF line ends as gfortran wrote them.
std::string expected(const std::string& name) {
    std::string e = slurp(REFERENCE / name);
    EXPECT_FALSE(e.empty()) << name;
    return e;
}

// A file as VELTA wrote it, after checking that every record ends in CR LF; with LF ends.
std::string written(const fs::path& p) {
    std::string w = slurp(p);
    for (std::size_t i = w.find('\n'); i != std::string::npos; i = w.find('\n', i + 1))
        EXPECT_TRUE(i > 0 && w[i - 1] == '\r') << p << " at byte " << i;
    std::erase(w, '\r');
    return w;
}

// The current directory changed for one test: QVF files are made there.
struct InDirectory {
    explicit InDirectory(const fs::path& dir) : old(fs::current_path()) { fs::current_path(dir); }
    ~InDirectory() { fs::current_path(old); }
    fs::path old;
};

// The data set of data_write_golden.f90: quarterly from 1965 Q3, GDP and CONSUMPT
// over six observations.
struct Golden : DataFixture {
    Golden() {
        calendar(4, 1965, 3);
        s.NVAR = 2;
        s.VAR_NAMES(1) = "GDP";
        s.VAR_NAMES(2) = "CONSUMPT";
        const double gdp[] = {1.25, 0.0, -3.5e-7, 1.5e12, M, 100.0};
        const double cons[] = {123456.789, -0.25, 0.0, 2.0 / 3.0, -1.0e-20, 7.0};
        for (int t = 1; t <= 6; ++t) {
            s.DATA_X(1, t) = gdp[t - 1];
            s.DATA_X(2, t) = cons[t - 1];
        }
        s.NOBS = 6;
        s.NS = 3;
        s.NF = 4;
    }
    fs::path path(const std::string& name) const { return dir / name; }
    // Runs WRITE_DATA on `answers`.
    void write(const std::string& answers) {
        answer(answers);
        WRITE_DATA(s);
    }
};

// ---- the layouts against gfortran ---------------------------------------------------

TEST(WriteData, EachLayoutGivesTheBytesOfItsFormats) {
    struct Case {
        const char* line;   // the menu line
        const char* dates;  // the two date answers
        const char* reference;
        const char* log;    // what the output file receives
    };
    const Case cases[] = {
        {"1", "0\n\n", "data_write_by_obs.txt", " DATA BY OBSERVATION \r\n GDP      CONSUMPT\r\n"},
        {"2", "0\n\n", "data_write_by_var.txt", " DATA BY VARIABLE \r\n GDP      CONSUMPT\r\n"},
        {"3", "0\n\n", "data_write_seq.txt", ""},
        // the window typed as YYPP codes: the header carries them as 19YYPP
        {"3", "6504\n6603\n", "data_write_seq_window.txt", ""},
        {"3", "196503\n196604\n", "data_write_seq.txt", ""},
    };
    for (const Case& c : cases) {
        Golden f;
        const std::string file = f.path("out.dat").string();
        f.write(std::string(c.line) + "\n" + c.dates + file + "\n");
        EXPECT_EQ(written(file), expected(c.reference)) << c.reference << " " << c.dates;
        EXPECT_EQ(f.output(), c.log) << c.reference;
        // the sample is the whole data afterwards, whatever window was written
        EXPECT_EQ(f.s.NS, 1);
        EXPECT_EQ(f.s.NF, 6);
        EXPECT_EQ(f.s.FILE_NAME.trimmed(), file.substr(0, 80));
    }
}

TEST(WriteData, TheMessageSaysHowAndWhereBeforeWriting) {
    Golden f;
    InDirectory here(f.dir);
    f.write("1\n0\n\nout.obs\n");
    EXPECT_EQ(f.shown("choose data file name"), 1);
    EXPECT_TRUE(f.says("--- window \"DATA BY OBSERVATION\" ---\n   DATA WILL BE WRITTEN BY OBS.\n"
                       "   New data file will be written to out.obs\n"));
    f.write("2\n0\n\nout.var\n");
    EXPECT_TRUE(f.says("\"DATA BY VARIABLE\" ---\n   DATA WILL BE WRITTEN BY VARIABLE\n"));
    f.write("3\n0\n\nout.seq\n");
    EXPECT_TRUE(f.says("\"WRITE DATA\" ---\n   Data will be written in sequential format\n"
                       "   data will be written to out.seq\n"));
    // The chooser offers the name chosen last.
    EXPECT_TRUE(f.says("proposed: out.var\n"));
}

TEST(WriteData, NamesAreLoggedEightToARecord) {
    DataFixture f;
    f.s.NVAR = 10;
    for (int v = 1; v <= 10; ++v) f.s.VAR_NAMES(v) = "V" + std::to_string(v);
    f.answer("2\n0\n\n" + (f.dir / "ten.var").string() + "\n");
    WRITE_DATA(f.s);
    EXPECT_EQ(f.output(),
              " DATA BY VARIABLE \r\n V1       V2       V3       V4       V5       V6       V7       V8      \r\n"
              " DATA BY VARIABLE \r\n V9       V10     \r\n");
    // one observation of each variable: a missing value on a record of its own
    EXPECT_EQ(written(f.dir / "ten.var"), [] {
        std::string e;
        for (int v = 1; v <= 10; ++v) e += "   0.8999999984E+31\n";
        return e;
    }());
}

TEST(WriteData, AWindowOutsideTheDataIsRefusedBeforeAnyFileIsChosen) {
    // 196501 is observation -1; 246504 lies past observation 2000; the last pair runs backwards.
    for (const char* dates : {"196501\n196604\n", "196503\n246504\n", "196604\n196503\n"}) {
        Golden f;
        f.write(std::string("2\n") + dates);
        EXPECT_EQ(f.shown("choose data file name"), 0) << dates;
        EXPECT_EQ(f.shown("WRITE DATA"), 2) << dates;  // the menu, then the refusal
        EXPECT_EQ(f.output(), "");
    }
}

// ---- files that cannot be written, and Cancel --------------------------------------------

TEST(WriteData, CancelInTheChooserWritesNothing) {
    Golden f;
    InDirectory here(f.dir);
    f.file("newdat.dat", "kept\n");
    f.write("3\n0\n\n!cancel\n");
    EXPECT_EQ(slurp(f.dir / "newdat.dat"), "kept\n");
    EXPECT_EQ(f.output(), "");
    EXPECT_EQ(f.shown("WRITE DATA"), 1);  // the menu only: no "will be written" message
}

TEST(WriteData, AFileThatDoesNotOpenIsSaidAndTheChooserComesBack) {
    Golden f;
    const std::string good = f.path("good.var").string();
    // a directory, then a file in a directory that does not exist, then a good name
    f.write("2\n0\n\n" + f.dir.string() + "\n" + (f.dir / "no/such.var").string() + "\n" + good + "\n");
    EXPECT_EQ(f.shown("choose data file name"), 3);
    EXPECT_EQ(f.shown("DATA BY VARIABLE"), 5);  // three announcements, two refusals
    EXPECT_TRUE(f.says("THE FILE CANNOT BE OPENED FOR WRITING"));
    EXPECT_EQ(written(good), expected("data_write_by_var.txt"));
}

TEST(WriteData, AFailedWriteIsReportedAndNotLogged) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fail writes on";
    Golden f;
    f.write("1\n0\n\n/dev/full\n");
    EXPECT_TRUE(f.says("THE FILE COULD NOT BE WRITTEN WHOLE"));
    EXPECT_EQ(f.output(), "");  // the names are logged only for a file written whole
}

// ---- QVF files ------------------------------------------------------------------------------

TEST(WriteData, QvfFilesAreNamedByTheVariableWithItsBlanks) {
    Golden f;
    InDirectory here(f.dir);
    f.s.NS = 2;
    f.s.NF = 5;
    // Each name in turn; the field starts empty each time, and an empty answer (here
    // blanked by !clear) finishes; the menu comes back and its return line ends the command.
    f.write("4\nGDP\nCONSUMPT\nNOSUCH\n!clear\n5\n");
    EXPECT_EQ(written(f.dir / "GDP     .QVF"), expected("data_write_gdp.qvf"));
    EXPECT_EQ(written(f.dir / "CONSUMPT.QVF"), expected("data_write_consumpt.qvf"));
    EXPECT_TRUE(f.says("--- window \"oops\" ---\n  VARIABLE NAME NOT RECOGNISED\n"));
    EXPECT_FALSE(f.says("[CONSUMPT]"));  // the name typed last is not offered again
    EXPECT_EQ(f.shown("WRITE DATA"), 2 + 4);  // the menu twice, the name question four times
    EXPECT_EQ(f.s.NS, 2);
    EXPECT_EQ(f.s.NF, 5);
    EXPECT_EQ(f.output(), "");
}

TEST(WriteData, QvfNamesThatWouldLeaveTheDirectoryAreRefused) {
    EXPECT_EQ(qvf_file_name("GDP"), "GDP     .QVF");
    EXPECT_EQ(qvf_file_name(".."), "..      .QVF");  // a plain file name here
    EXPECT_EQ(qvf_file_name(""), "");
    EXPECT_EQ(qvf_file_name("../etc"), "");
    EXPECT_EQ(qvf_file_name("/tmp/x"), "");
    EXPECT_EQ(qvf_file_name(std::string_view("A\0B", 3)), "");

    Golden f;
    InDirectory here(f.dir);
    f.s.VAR_NAMES(1) = "../GDP";
    f.write("4\n../GDP\n!clear\n!cancel\n");
    EXPECT_TRUE(f.says("CANNOT NAME A FILE HERE"));
    EXPECT_FALSE(fs::exists(f.dir.parent_path() / "GDP  .QVF"));
    for (const auto& e : fs::directory_iterator(f.dir)) EXPECT_NE(e.path().extension(), ".QVF") << e.path();
}

// ---- round trips ------------------------------------------------------------------------

// Values read back equal those written to the 10 significant digits of G19.10; a
// missing value stays missing.
void expect_same_series(const Session& a, int col_a, const Session& b, int col_b, int from, int to) {
    for (int t = from; t <= to; ++t) {
        const double x = a.DATA_X(col_a, t), y = b.DATA_X(col_b, t);
        if (is_missing(x)) {
            EXPECT_TRUE(is_missing(y)) << "column " << col_b << " obs " << t;
        } else {
            EXPECT_NEAR(y, x, 5e-10 * std::fabs(x)) << "column " << col_b << " obs " << t;
        }
    }
}

// Five variables over 37 quarters, values of every order of magnitude and sign.
struct Five : Golden {
    Five() {
        s.NVAR = 5;
        for (int v = 1; v <= 5; ++v) {
            s.VAR_NAMES(v) = "S" + std::to_string(v);
            for (int t = 1; t <= 37; ++t) s.DATA_X(v, t) = std::sin(7.0 * t + v) * std::pow(10.0, 4 * v - 10);
        }
        s.DATA_X(3, 11) = M;
        s.NOBS = 37;
    }
};

TEST(WriteData, WhatIsWrittenReadsBackInEachReadableLayout) {
    struct Case {
        const char* write_line;
        void (*read)(Session&);
        bool asks_count_and_names;
    };
    const Case cases[] = {
        {"1", read_by_observation, true},
        {"2", read_by_variable, true},
        {"3", read_sequential, false},
    };
    for (const Case& c : cases) {
        Five f;
        const std::string file = f.path("round.dat").string();
        // the window 196504..197303: observations 2 to 33
        f.write(std::string(c.write_line) + "\n196504\n197303\n" + file + "\n");
        f.answer(c.asks_count_and_names ? "5\n196504\n197303\n" + file + "\nS1\nS2\nS3\nS4\nS5\n" : file + "\n");
        c.read(f.s);
        ASSERT_EQ(f.s.NVAR, 10) << c.write_line;
        for (int v = 1; v <= 5; ++v) {
            EXPECT_EQ(f.s.VAR_NAMES(5 + v), f.s.VAR_NAMES(v));
            expect_same_series(f.s, v, f.s, 5 + v, 2, 33);
            EXPECT_EQ(f.s.DATA_X(5 + v, 1), M);  // outside the window
            EXPECT_EQ(f.s.DATA_X(5 + v, 34), M);
        }
        EXPECT_EQ(f.s.NS, 2);
        EXPECT_EQ(f.s.NF, 33);
    }
}

TEST(WriteData, TheGoldenSetReadsBackSequentially) {
    Golden f;
    const std::string file = f.path("golden.dat").string();
    f.write("3\n0\n\n" + file + "\n");
    Golden g;  // a fresh session holding the same calendar and nothing read yet
    g.s.NVAR = 0;
    g.answer(file + "\n");
    read_sequential(g.s);
    ASSERT_EQ(g.s.NVAR, 2);
    EXPECT_EQ(g.s.VAR_NAMES(1), "GDP");
    EXPECT_EQ(g.s.VAR_NAMES(2), "CONSUMPT");
    expect_same_series(f.s, 1, g.s, 1, 1, 6);
    expect_same_series(f.s, 2, g.s, 2, 1, 6);
    EXPECT_EQ(g.s.DATA_X(1, 2), 0.0);
    EXPECT_EQ(g.s.DATA_X(2, 3), 0.0);
}

}  // namespace
}  // namespace velta
