// Scripted sessions of the files a user names for writing, where the name reaches
// something that must not be written: the graph printed to an existing file (kept
// unless the user says to replace it), to a FIFO, a directory or a device (refused at
// once, never waited on), and every writer aimed at the report file or a work file the
// run holds open, by its own name or another path to it (refused, nothing written).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/hostile_files.hpp"
#include "platform/files.hpp"
#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

// Data/Graph of LRM over the whole sample, then "print graph": the print dialog asks.
const std::string GRAPH_AND_PRINT = "24\nLRM\n\n\n!button 999\n";
// After a print dialog that was cancelled or printed: Data/Graph ends, the run ends.
const std::string END_GRAPH = "\nquit\n";
const char* REFUSED_NOT_REGULAR = "IT IS NOT A REGULAR FILE (A FIFO, DEVICE OR DIRECTORY)";
const char* REFUSED_OUTPUT = "IT IS THE OUTPUT FILE, WHICH HOLDS THE REPORTS OF THIS RUN";
const char* REFUSED_WORK = "IT IS A WORK FILE THE PROGRAM HOLDS OPEN";

// The run's directory with a copy of denmark.dat, a FIFO, a directory, a file of the
// user's, links to the report file "velta.out" (made first, so that the run's report
// is the file they reach) and a link to the fields work file.
fs::path targets_dir(const std::string& tag) {
    const fs::path dir = fresh_dir(tag);
    fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "docs/examples/denmark.dat", dir / "denmark.dat");
    make_fifo(dir, "p.pdf");
    fs::create_directory(dir / "d.pdf");
    std::ofstream(dir / "precious.pdf") << "a file of the user's\n";
    std::ofstream(dir / "velta.out") << "";
    fs::create_symlink("velta.out", dir / "link.out");
    fs::create_hard_link(dir / "velta.out", dir / "hard.out");
    fs::create_symlink(dir / "cache/velta/OUT1.TMP", dir / "fields.pdf");
    return dir;
}

// The graph printed to a file: an existing file is replaced only after the writers'
// question, whose default keeps it byte for byte and asks the name again; anything but
// a regular file, and the files the run holds open, are refused at once with a message
// and the name is asked again; nothing waits on the FIFO (the run ends under a timer).
TEST(PrintToFile, TheFileIsAskedAboutOrRefusedAsByEveryWriter) {
    struct Case {
        const char* what;
        std::string answers;     // to the print dialog and what it asks, from its first name
        const char* says;        // in the transcript
        const char* printed_to;  // the file that holds the picture, or nullptr
        int names_asked;
    } cases[] = {
        {"an existing file, kept", "precious.pdf\n\n!cancel\n", "THE FILE EXISTS:\n  precious.pdf\n", nullptr, 2},
        {"an existing file, replaced", "precious.pdf\nYES\n", "THE FILE EXISTS:\n  precious.pdf\n", "precious.pdf", 1},
        {"the data file read, kept", "denmark.dat\n\n!cancel\n", "THE FILE EXISTS:\n  denmark.dat\n", nullptr, 2},
        {"a FIFO", "p.pdf\n!cancel\n", REFUSED_NOT_REGULAR, nullptr, 2},
        {"a directory", "d.pdf\n!cancel\n", REFUSED_NOT_REGULAR, nullptr, 2},
        {"a device", "/dev/null\n!cancel\n", REFUSED_NOT_REGULAR, nullptr, 2},
        {"the report file", "velta.out\n!cancel\n", REFUSED_OUTPUT, nullptr, 2},
        {"the report file by a link", "link.out\n!cancel\n", REFUSED_OUTPUT, nullptr, 2},
        {"the report file by another name", "hard.out\n!cancel\n", REFUSED_OUTPUT, nullptr, 2},
        {"a work file by a link", "fields.pdf\n!cancel\n", REFUSED_WORK, nullptr, 2},
        {"refused, then a new file", "p.pdf\nnew.pdf\n", REFUSED_NOT_REGULAR, "new.pdf", 2},
    };
    for (const Case& c : cases) {
        const fs::path dir = targets_dir("e2e-print");
        const std::string denmark = slurp(dir / "denmark.dat");
        const std::string precious = slurp(dir / "precious.pdf");
        auto r = run_velta_within(dir, start_reading("4", "197401", "denmark.dat") + GRAPH_AND_PRINT + c.answers + END_GRAPH, 30);
        ASSERT_EQ(r.status, 0) << c.what << "\n" << r.err << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_EQ(count_of(r.out, "--- print \"print last graph\": file to print to"), c.names_asked) << c.what;
        if (c.printed_to) {
            EXPECT_NE(r.out.find(std::string("--- printed to ") + c.printed_to + "\n"), std::string::npos) << c.what;
            EXPECT_EQ(slurp(dir / c.printed_to).rfind("%PDF-", 0), 0u) << c.what;
        } else {
            EXPECT_EQ(r.out.find("--- printed to"), std::string::npos) << c.what;
        }
        const bool replaced = c.printed_to && std::string(c.printed_to) == "precious.pdf";
        if (!replaced) {
            EXPECT_EQ(slurp(dir / "precious.pdf"), precious) << c.what;
        }
        EXPECT_EQ(slurp(dir / "denmark.dat"), denmark) << c.what;
        EXPECT_TRUE(fs::is_fifo(dir / "p.pdf")) << c.what;
        EXPECT_TRUE(fs::is_directory(dir / "d.pdf")) << c.what;
        EXPECT_TRUE(fs::is_symlink(dir / "link.out")) << c.what;
        EXPECT_EQ(fs::hard_link_count(dir / "velta.out"), 2u) << c.what;
    }
}

// Every writer aimed at the report file, by its own name or another path to it, or at a
// work file the run holds open, is refused with a message that names the file, and
// writes nothing: the report file ends byte for byte as in the same session with the
// writer's chooser cancelled, and reads as a report, not as data.
TEST(WritersRefuseHeldFiles, NothingIsWrittenIntoTheReportOrAWorkFile) {
    const std::string read = start_reading("4", "197401", "denmark.dat");
    const std::string matrix_a = "\n4\n197401\n35\n1\n2\nA\n1\n1\n5\n\n";  // the calculator: A = (5), typed
    struct Case {
        const char* what;
        std::string before;    // the session up to the name
        std::string target;    // the name typed
        std::string after;     // once refused: leaving the writer
        const char* title;     // of the refusal
        const char* says;
    } cases[] = {
        {"by observation", read + "26\n1\n\n\n", "velta.out", "!cancel\n", "DATA BY OBSERVATION", REFUSED_OUTPUT},
        {"by variable, another path", read + "26\n2\n\n\n", "./velta.out", "!cancel\n", "DATA BY VARIABLE", REFUSED_OUTPUT},
        {"sequential, a link", read + "26\n3\n\n\n", "link.out", "!cancel\n", "WRITE DATA", REFUSED_OUTPUT},
        {"sequential, a hard link", read + "26\n3\n\n\n", "hard.out", "!cancel\n", "WRITE DATA", REFUSED_OUTPUT},
        {"sequential, a work file", read + "26\n3\n\n\n", "fields.pdf", "!cancel\n", "WRITE DATA", REFUSED_WORK},
        // The QVF file of LRM is named by the variable: "LRM     .QVF", here a link.
        {"a QVF file", read + "26\n4\n", "LRM", "\n5\n", "WRITE DATA", REFUSED_OUTPUT},
        {"a matrix file", matrix_a + "1\n1\n2\n", "velta.out", "!cancel\n4\n", "MATRIX", REFUSED_OUTPUT},
        {"a new output file, a work file", read + "30\n5\n", "fields.pdf", "!cancel\n6\n", "new output file", REFUSED_WORK},
    };
    for (const Case& c : cases) {
        std::string reports[2];
        for (bool aimed : {false, true}) {
            const fs::path dir = targets_dir("e2e-held");
            fs::create_symlink("velta.out", dir / "LRM     .QVF");
            const std::string name = aimed ? c.target + "\n" + c.after : (c.target == "LRM" ? "\n5\n" : c.after);
            auto r = run_velta(dir, c.before + name + "quit\n");
            ASSERT_EQ(r.status, 0) << c.what << "\n" << r.err << r.out;
            reports[aimed] = slurp(dir / "velta.out");
            EXPECT_EQ(fs::hard_link_count(dir / "velta.out"), 2u) << c.what;
            if (!aimed) continue;
            EXPECT_NE(r.out.find("--- window \"" + std::string(c.title) + "\" ---\n  THE FILE CANNOT BE OPENED FOR WRITING:\n"),
                      std::string::npos)
                << c.what << "\n" << r.out;
            EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what;
            EXPECT_EQ(r.out.find("New data file will be written to"), std::string::npos) << c.what;
        }
        EXPECT_EQ(reports[true], reports[false]) << c.what;
    }
}

// A QVF file that never opens (a directory or a FIFO of its name) is said to be so, as
// the other writers say it, not reported as written short: it is as it was.
TEST(WritersRefuseHeldFiles, AQvfFileThatDoesNotOpenSaysWhy) {
    for (const bool fifo : {false, true}) {
        const fs::path dir = targets_dir("e2e-qvf");
        if (fifo) make_fifo(dir, "LRM     .QVF");
        else fs::create_directory(dir / "LRM     .QVF");
        auto r = run_velta_within(dir, start_reading("4", "197401", "denmark.dat") + "26\n4\nLRM\n\n5\nquit\n", 30);
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_NE(r.out.find("--- window \"WRITE DATA\" ---\n   THE FILE CANNOT BE OPENED FOR WRITING:\n  LRM     .QVF\n  " +
                             std::string(REFUSED_NOT_REGULAR)),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("INCOMPLETE OR EMPTY"), std::string::npos);
        EXPECT_TRUE(fifo ? fs::is_fifo(dir / "LRM     .QVF") : fs::is_directory(dir / "LRM     .QVF"));
    }
}

// The output file named as a set-up file of the work directory: "OVER WRITE THEM" is
// refused and deletes none of the set-up files, so the report keeps its name and file.
TEST(WritersRefuseHeldFiles, SetUpFilesNeverReplaceTheReportFile) {
    const fs::path dir = fresh_dir("e2e-setkal");
    fs::create_directories(dir / "cache/velta");
    std::ofstream(dir / "cache/velta/SET.KAL") << "";
    const auto inode = [&] { return identity_of(dir / "cache/velta/SET.KAL"); };
    const auto before = inode();
    auto r = run_velta(dir, "cache/velta/SET.KAL\n100\n1\n20\n3\n" + test_path("fixtures/tvp/nile.dat") +
                                "\n40\n2\n1\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("THE SET-UP FILE SET.KAL CANNOT BE REPLACED:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string(REFUSED_OUTPUT) + "\n  NO SET-UP FILE IS DELETED\n"), std::string::npos);
    EXPECT_EQ(inode(), before);
}

}  // namespace
}  // namespace velta
