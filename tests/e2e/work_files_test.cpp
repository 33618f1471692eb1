// Scripted sessions with a work file's name held by a FIFO in the work directory: the
// writer never waits on it (each run is ended after a minute, so a fault fails the test
// instead of hanging it); a message names the file and says why, the command is left,
// and the FIFO stays as it was. Two work files of one command that are one file by a
// link are refused the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/hostile_files.hpp"
#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

const std::string NOT_REGULAR = "IT IS NOT A REGULAR FILE (A FIFO, DEVICE OR DIRECTORY)";

// The message from `heading` to the reason, its lines joined: a long name is shown in
// pieces of a line.
std::string message_joined(const std::string& out, const std::string& heading) {
    const std::size_t from = out.find(heading), to = out.find(NOT_REGULAR, from);
    if (from == std::string::npos || to == std::string::npos) return "";
    std::string text = out.substr(from, to + NOT_REGULAR.size() - from);
    for (std::size_t at; (at = text.find("\n  ")) != std::string::npos;) text.erase(at, 3);
    return text;
}

TEST(WorkFiles, ANameHeldByAFifoIsRefusedWithAMessageNeverWaitedOn) {
    const std::string denmark = start_with_denmark();
    struct Case {
        const char* file;
        std::string script;  // the session after which the program must be back at the menu
        const char* heading;  // the message's first line
    } cases[] = {
        {"DUMP1", denmark + "24\nLRM\n197401\n198703\n\n", "THE GRAPH FILE CANNOT BE WRITTEN"},
        {"temp.tmp", denmark + "27\nLRM\n197401\n198703\n", "CANNOT OPEN THE RESULTS FILE"},
        {"JOHANSEN.TMP", denmark + "30\n4\n6\n", "THE WORK FILE CANNOT BE OPENED"},
        {"JOHANSEN.MAT",
         denmark + "30\n4\n2\nADD\nLRM LRY\n\n\nEND\n\n\n\nEND\n\n\n\n197401\n198703\n2\n1\n",
         "THE MATRIX FILE CANNOT BE OPENED"},
        {"TEMPREG.1", denmark + "40\n", "CANNOT OPEN THE WORK FILE"},
        // The covariance file is a by-product: the estimate's report goes on after the message.
        {"COVAR.TIM",
         start_with_nile() + "34\n1\n100\n1\n2\nNILE\nEND\n\n\n\nEND\n\n\n\n2\n8\n2\n2\n2\n2\n",
         "THE FILE COVAR.TIM CANNOT BE WRITTEN"},
    };
    for (const Case& c : cases) {
        const fs::path dir = fresh_dir("e2e-workfifo");
        const fs::path work = dir / "cache" / "velta";
        fs::create_directories(work);
        const fs::path fifo = make_fifo(work, c.file);
        auto r = run_velta_within(dir, c.script + "quit\n", 60);
        ASSERT_EQ(r.status, 0) << c.file << r.err << r.out;
        EXPECT_EQ(message_joined(r.out, c.heading), c.heading + fifo.string() + NOT_REGULAR) << c.file << r.out;
        EXPECT_TRUE(fs::is_fifo(fifo)) << c.file;
    }
}

TEST(WorkFiles, AStartUpWorkFileHeldByAFifoEndsTheRunSayingSo) {
    for (const char* file : {"OUT.TMP", "OUT1.TMP", "VELTA.GRF"}) {
        const fs::path dir = fresh_dir("e2e-workfifo");
        const fs::path work = dir / "cache" / "velta";
        fs::create_directories(work);
        const fs::path fifo = make_fifo(work, file);
        auto r = run_velta_within(dir, "\n4\n197401\nquit\n", 60);
        EXPECT_EQ(r.status, 4) << file << r.err;
        EXPECT_NE(r.err.find("cannot open the work file " + fifo.string() + ": it is not a regular file"),
                  std::string::npos)
            << file << r.err;
        EXPECT_TRUE(fs::is_fifo(fifo)) << file;
    }
}

// The state-space smoother's two work files made one file by a link, either way: their
// records would overwrite each other and change the smoothed results without a word.
// The second to open is refused as a file the command holds open, and the command is
// left before it estimates anything; the links stay as they were.
TEST(WorkFiles, TwoWorkFilesOfOneCommandThatAreOneFileAreRefused) {
    const fs::path example = fs::path(VELTA_SOURCE_DIR) / "docs/examples/local-level";
    struct Case {
        const char* what;
        const char* link;  // made a link
        const char* to;
        bool hard;
    } cases[] = {
        {"TEMPREG.2 a symbolic link to TEMPREG.1", "TEMPREG.2", "TEMPREG.1", false},
        {"TEMPREG.1 a symbolic link to TEMPREG.2", "TEMPREG.1", "TEMPREG.2", false},
        {"one file under both names", "TEMPREG.2", "TEMPREG.1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = fresh_dir("e2e-tempreg");
        fs::copy(example, dir, fs::copy_options::recursive);
        if (c.hard) {
            std::ofstream(dir / c.to) << "";
            fs::create_hard_link(dir / c.to, dir / c.link);
        } else {
            fs::create_symlink(c.to, dir / c.link);
        }
        auto r = run_velta_within(dir, "local-level.out\n100\n1\n20\n3\nnile.dat\n40\nquit\n", 60);
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_NE(r.out.find("CANNOT OPEN THE WORK FILE\n  ./TEMPREG.2\n  IT IS A WORK FILE THE PROGRAM HOLDS OPEN\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("LOG LIKELIHOOD"), std::string::npos);
        EXPECT_EQ(r.out.find("--- dialog \"DO YOU HAVE THE NECESSARY FILES SET UP IN"), std::string::npos);
        if (c.hard) {
            EXPECT_EQ(fs::hard_link_count(dir / c.link), 2u);
        } else {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / c.link)));
        }
    }
}

}  // namespace
}  // namespace velta
