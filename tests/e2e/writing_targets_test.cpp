// Scripted sessions of the files a user names for writing, where the name reaches
// something that must not be written: the graph printed to an existing file (kept
// unless the user says to replace it), to a FIFO, a directory or a device (refused at
// once, never waited on) or where no file can be made (refused saying why), and every
// writer aimed at the report file, a work file the run holds open, or one the program
// replaces without asking, by its own name or another path to it (refused, nothing
// written).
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
const char* REFUSED_REPLACED = "IT IS A WORK FILE THE PROGRAM REPLACES WITHOUT ASKING";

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
        {"a directory that does not exist, then a new file", "nowhere/g.pdf\nnew.pdf\n",
         "THE FILE CANNOT BE OPENED FOR WRITING:\n  nowhere/g.pdf\n  A DIRECTORY OF ITS PATH DOES NOT EXIST\n", "new.pdf",
         2},
        {"a name too long", std::string(300, 'g') + ".pdf\n!cancel\n", "THE SYSTEM REFUSES THE NAME AS TOO LONG", nullptr, 2},
        {"the graph file", "cache/velta/DUMP1\n!cancel\n", REFUSED_REPLACED, nullptr, 2},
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

// The run's directory as its own work directory (a "default.dir" holding "."), as in
// the local-level example, with a copy of denmark.dat.
fs::path own_work_dir(const std::string& tag) {
    const fs::path dir = fresh_dir(tag);
    fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "docs/examples/denmark.dat", dir / "denmark.dat");
    std::ofstream(dir / "default.dir") << ".\n";
    return dir;
}

// A data file named as one of the work files that the program replaces without asking
// (the next report, graph or model would replace it) is refused, whatever name reaches
// it, before it exists too, with a message that names it; the chooser comes back and
// the file is as it was (or still absent).
TEST(WritersRefuseWorkFiles, ADataFileNamedAsAWorkFileIsRefusedByEveryName) {
    enum class Reach { name_absent, name, link, hard_link, link_before_it_exists };
    const struct {
        Reach reach;
        const char* what;
    } reaches[] = {
        {Reach::name_absent, "by its name, before it exists"},
        {Reach::name, "by its name"},
        {Reach::link, "by a symbolic link"},
        {Reach::hard_link, "by a hard link"},
        {Reach::link_before_it_exists, "by a symbolic link, before it exists"},
    };
    const std::string old = "a work file of an earlier run\n";
    for (const char* work : {"temp.tmp", "DUMP1", "COVAR.TIM", "JOHANSEN.TMP", "TEMPREG.1", "TEMPREG.2"}) {
        for (const auto& r : reaches) {
            SCOPED_TRACE(std::string(work) + ", " + r.what);
            const fs::path dir = own_work_dir("e2e-replaced");
            const bool exists = r.reach != Reach::name_absent && r.reach != Reach::link_before_it_exists;
            if (exists) std::ofstream(dir / work) << old;
            std::string target = work;
            if (r.reach == Reach::link || r.reach == Reach::link_before_it_exists) fs::create_symlink(work, dir / "mine.dat");
            if (r.reach == Reach::hard_link) fs::create_hard_link(dir / work, dir / "mine.dat");
            if (r.reach != Reach::name && r.reach != Reach::name_absent) target = "mine.dat";

            auto run = run_velta(dir, start_reading("4", "197401", "denmark.dat") + "26\n3\n\n\n" + target + "\n!cancel\nquit\n");
            ASSERT_EQ(run.status, 0) << run.err << run.out;
            EXPECT_NE(run.out.find("--- window \"WRITE DATA\" ---\n  THE FILE CANNOT BE OPENED FOR WRITING:\n  " + target +
                                   "\n  " + REFUSED_REPLACED + "\n"),
                      std::string::npos)
                << run.out;
            EXPECT_EQ(count_of(run.out, "--- save file \"choose data file name\""), 2);
            EXPECT_EQ(run.out.find("data will be written to"), std::string::npos);
            if (exists) {
                EXPECT_EQ(slurp(dir / work), old);
            } else {
                EXPECT_FALSE(fs::exists(dir / work));
            }
            if (target != work) {
                EXPECT_EQ(fs::is_symlink(fs::symlink_status(dir / "mine.dat")), r.reach != Reach::hard_link);
            }
        }
    }
}

// The other writers of a file the user names refuse a work file the program replaces
// without asking in the same way: the matrix save, a new output file, a QVF file whose
// name is a link to one; the print file is in PrintToFile above. At start-up the output
// file, named before the work directory is known, ends the run when it is one.
TEST(WritersRefuseWorkFiles, EveryWriterRefusesThem) {
    const std::string read = start_reading("4", "197401", "denmark.dat");
    const std::string matrix_a = "\n4\n197401\n35\n1\n2\nA\n1\n1\n5\n\n";  // the calculator: A = (5), typed
    struct Case {
        const char* what;
        std::string script;
        const char* title;  // of the refusal
        const char* work;   // the work file, still absent after the run
    } cases[] = {
        {"the matrix save", matrix_a + "1\n1\n2\nCOVAR.TIM\n!cancel\n4\n", "MATRIX", "COVAR.TIM"},
        {"a new output file", read + "30\n5\ntemp.tmp\n!cancel\n6\n", "new output file", "temp.tmp"},
        {"a QVF file, a link", read + "26\n4\nLRM\n\n5\n", "WRITE DATA", "JOHANSEN.TMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = own_work_dir("e2e-replaced-by");
        fs::create_symlink("JOHANSEN.TMP", dir / "LRM     .QVF");
        auto r = run_velta(dir, c.script + "quit\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_NE(r.out.find("--- window \"" + std::string(c.title) + "\" ---\n  THE FILE CANNOT BE OPENED FOR WRITING:\n"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(REFUSED_REPLACED), std::string::npos);
        EXPECT_FALSE(fs::exists(dir / c.work));
    }
    for (const char* output : {"temp.tmp", "DUMP1"}) {
        const fs::path dir = own_work_dir("e2e-replaced-output");
        auto r = run_velta(dir, std::string(output) + "\n4\n197401\nquit\n");
        EXPECT_EQ(r.status, 4) << output << r.err;
        EXPECT_NE(r.err.find("the output file " + std::string(output) + " is the work file ./" + output +
                             ", which the program replaces without asking"),
                  std::string::npos)
            << output << r.err;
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
