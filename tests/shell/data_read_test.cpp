// The data file readers on hand-written files: the sequential layout with its header
// record, data by variable and data by observation, their windows, and what a read
// that fails or would pass column 79 leaves behind.
#include <gtest/gtest.h>

#include "../fixtures/data/data_fixture.hpp"
#include "shell/data_main.hpp"
#include "shell/data_read.hpp"
#include "../support/hostile_files.hpp"

namespace velta {
namespace {

using testing::DataFixture;
using V = std::vector<double>;
const double M = MISSING_VALUE;

// ---- the sequential file -----------------------------------------------------------

// GDP over six quarters in the written layout (a record of four values, then one of
// two), directly followed by the next header.
const std::string SIX_THEN_NEXT =
    "    1GDP       0 196501 196602\n"
    "    1.500000000        2.500000000        3.500000000        4.500000000    \n"
    "    5.500000000        6.500000000    \n"
    "    2CPI       0 196501 196502\n"
    "    100.0000000        101.0000000    \n";

struct Sequential : DataFixture {
    using DataFixture::DataFixture;
    // Reads `bytes` as the file chosen in the sequential reader.
    void read(const std::string& bytes) {
        answer(file("VELTA.DAT", bytes) + "\n");
        read_sequential(s);
    }
};

TEST(SequentialReader, SeriesOverAPartialRecordIsFollowedByTheNextHeader) {
    for (const char* eol : {"\n", "\r\n"}) {
        Sequential f;
        std::string bytes = SIX_THEN_NEXT;
        if (std::string(eol) == "\r\n")
            for (std::size_t p = 0; (p = bytes.find('\n', p)) != std::string::npos; p += 2) bytes.insert(p, "\r");
        f.read(bytes);
        EXPECT_EQ(f.s.NVAR, 2) << eol;
        EXPECT_EQ(f.s.VAR_NAMES(1), "GDP");
        EXPECT_EQ(f.s.VAR_NAMES(2), "CPI");
        EXPECT_EQ(f.column(1, 1, 7), (V{1.5, 2.5, 3.5, 4.5, 5.5, 6.5, M}));
        EXPECT_EQ(f.column(2, 1, 3), (V{100.0, 101.0, M}));
        // The sample is the last series' window; NOBS covers the longest.
        EXPECT_EQ(f.s.NS, 1);
        EXPECT_EQ(f.s.NF, 2);
        EXPECT_EQ(f.s.NOBS, 6);
        EXPECT_TRUE(f.says("reading variable    3"));  // the line written before the end was found
        EXPECT_FALSE(f.says("ERROR IN DATA FILE"));
        EXPECT_EQ(f.shown("close message window"), 1);
    }
}

TEST(SequentialReader, HeaderNumbersStandAnywhereInColumns14To40) {
    Sequential f;
    f.read("    1GDP      0 ,196501,  196504        \n 1 2 3 4\n"
           "    2CPI     0,196501,196501\n 9\n"
           "    3X        0        196501     196501\n 7\n");  // the last date ends in column 40
    EXPECT_EQ(f.s.NVAR, 3);
    EXPECT_EQ(f.column(1, 1, 4), (V{1, 2, 3, 4}));
    EXPECT_EQ(f.column(2, 1, 2), (V{9, M}));
    EXPECT_EQ(f.column(3, 1, 1), (V{7}));
}

TEST(SequentialReader, NamesStandAsTheyAreInColumns6To13) {
    Sequential f;
    f.read("    1 a b,c/D 0 196501 196501\n 1\n");
    EXPECT_EQ(f.s.VAR_NAMES(1), " a b,c/D");
    EXPECT_EQ(f.column(1, 1, 1), (V{1}));
}

TEST(SequentialReader, ValuesBeforeObservation1AreConsumedAndDropped) {
    Sequential f;
    // 196403 is observation -1 of a calendar starting 196501.
    f.read("    1EARLY     0 196403 196502\n 1 2 3 4\n    2NEXT      0 196501 196501\n 5\n");
    EXPECT_EQ(f.s.NVAR, 2);
    EXPECT_EQ(f.column(1, 1, 3), (V{3, 4, M}));
    EXPECT_EQ(f.column(2, 1, 1), (V{5}));
    f.answer(f.file("ONE.DAT", "    1EARLY     0 196403 196502\n 1 2 3 4\n"));
    read_sequential(f.s);
    EXPECT_EQ(f.s.NS, -1);
    EXPECT_EQ(f.s.NF, 2);
}

TEST(SequentialReader, ValuesAfterObservation2000AreConsumedAndDropped) {
    Sequential f;
    f.calendar(1, 1001, 1);  // annual: observation t is the year 1000 + t
    f.read("    1LATE      0 299801 300301\n 1 2 3 4\n 5 6\n    2NEXT      0 100101 100101\n 7\n");
    EXPECT_EQ(f.s.NVAR, 2);
    EXPECT_EQ(f.column(1, 1997, 2000), (V{M, 1, 2, 3}));
    EXPECT_EQ(f.column(2, 1, 1), (V{7}));
    EXPECT_EQ(f.s.NOBS, 2000);
    f.answer(f.file("LATE.DAT", "    1LATE      0 299801 300301\n 1 2 3 4 5 6\n"));
    read_sequential(f.s);
    EXPECT_EQ(f.s.NS, 1998);
    EXPECT_EQ(f.s.NF, 2000);
}

TEST(SequentialReader, ANewColumnHoldsNoStaleValues) {
    Sequential f;
    f.s.DATA_X(1, 10) = 5.0;  // left by an earlier use of the column
    f.s.DATA_X(1, 1) = 6.0;
    f.read("    1GDP       0 196502 196503\n 1 2\n");
    EXPECT_EQ(f.column(1, 1, 4), (V{M, 1, 2, M}));
    EXPECT_EQ(f.s.DATA_X(1, 10), M);
}

TEST(SequentialReader, BlankRecordsBetweenSeriesAndAtTheEndArePassedOver) {
    Sequential f;
    f.read("\n    1A         0 196501 196502\n 1\n\n 2\n\n   \n    2B         0 196501 196501\n 3\n\n\n");
    EXPECT_EQ(f.s.NVAR, 2);
    EXPECT_EQ(f.column(1, 1, 2), (V{1, 2}));
    EXPECT_EQ(f.column(2, 1, 1), (V{3}));
    EXPECT_FALSE(f.says("ERROR IN DATA FILE"));
}

TEST(SequentialReader, AFailedSeriesIsTakenBackAndTheOnesBeforeItStay) {
    const std::string first = "    1A         0 196501 196504\n 1 2 3 4\n";
    struct Case {
        const char* second;
    } cases[] = {
        {"    2B         0 196501 196704\n 5 6\n"},     // truncated: the file ends
        {"    2B         0 196501 196504\n 5 x 7 8\n"}, // an unreadable value
        {"  x 2B         0 196501 196504\n 5 6 7 8\n"}, // columns 1-5 not an integer
        {"    2B         0 196501\n 5 6 7 8\n"},        // one date only
        {"    2B         0 196501   /    196504\n 5\n"},// a slash before the last date
        {"    2B         0 196504 196501\n 5\n"},       // first date after the last
        {"    2B         0 196501 3000001\n 5\n"},      // a window too long to be a series
    };
    for (const auto& c : cases) {
        Sequential f;
        f.read(first + c.second + "    3C         0 196501 196501\n 9\n");
        EXPECT_TRUE(f.says("ERROR IN DATA FILE")) << c.second;
        EXPECT_EQ(f.s.NVAR, 1) << c.second;
        EXPECT_EQ(f.s.VAR_NAMES(1), "A");
        EXPECT_EQ(f.column(1, 1, 5), (V{1, 2, 3, 4, M}));
        EXPECT_EQ(f.column(2, 1, 2), (V{M, M})) << c.second;
        EXPECT_TRUE(f.s.VAR_NAMES(2).blank());
        // The counts are those of the series kept, not of the failed one.
        EXPECT_EQ(f.s.NOBS, 4) << c.second;
        EXPECT_EQ(f.s.NS, 1);
        EXPECT_EQ(f.s.NF, 4) << c.second;
        // The reading window is acknowledged before the message.
        const std::string t = f.out.str();
        EXPECT_LT(t.find("close message window"), t.find("ERROR IN DATA FILE"));
    }
}

TEST(SequentialReader, NeverWritesColumn80) {
    Sequential f;
    f.s.NVAR = 78;
    f.read("    1A         0 196501 196501\n 1\n    2B         0 196501 196501\n 2\n");
    EXPECT_EQ(f.s.NVAR, 79);
    EXPECT_EQ(f.s.VAR_NAMES(79), "A");
    EXPECT_EQ(f.s.VAR_NAMES(80), "CNST");
    EXPECT_EQ(f.s.DATA_X(80, 1), 1.0);
    EXPECT_TRUE(f.says("THE DATA SET HOLDS 79 VARIABLES AT MOST"));

    Sequential full;  // a file that ends after the 79th variable is read quietly
    full.s.NVAR = 78;
    full.read("    1A         0 196501 196501\n 1\n");
    EXPECT_EQ(full.s.NVAR, 79);
    EXPECT_FALSE(full.says("ooooooops"));
}

TEST(SequentialReader, AnEmptyFile) {
    Sequential f;
    f.read("");
    EXPECT_EQ(f.s.NVAR, 0);
    EXPECT_TRUE(f.says("data file is empty"));

    Sequential held;  // with variables held it closes quietly
    held.s.NVAR = 1;
    held.read("");
    EXPECT_FALSE(held.says("data file is empty"));
    EXPECT_EQ(held.shown("close message window"), 1);
}

TEST(SequentialReader, CancelAbandonsAndAFileThatDoesNotOpenIsAskedAgain) {
    Sequential f("!cancel\n");
    read_sequential(f.s);
    EXPECT_EQ(f.shown("sequential data entry"), 1);
    EXPECT_EQ(f.s.NVAR, 0);

    f.answer((f.dir / "absent.dat").string() + "\n!cancel\n");
    read_sequential(f.s);
    EXPECT_EQ(f.shown("sequential data entry"), 2);
    EXPECT_EQ(f.s.NVAR, 0);
    EXPECT_FALSE(f.says("ooooooops"));
}

TEST(SequentialReader, TheMenuOffersItAsTheDefault) {
    Sequential f;
    const std::string path = f.file("VELTA.DAT", SIX_THEN_NEXT);
    f.answer("\n" + path + "\n");  // OK without a selection keeps choice 3
    DATA_MAIN(f.s, 1);
    EXPECT_EQ(f.s.NVAR, 2);
    EXPECT_EQ(f.s.HELP_FILE, "DATA.HLP");
    f.answer("!cancel\n");
    DATA_MAIN(f.s, 1);
    EXPECT_EQ(f.s.NVAR, 2);
}

TEST(SequentialReader, HeaderParsing) {
    struct Case {
        const char* record;
        bool ok;
        const char* name;
        int first, last;
    } cases[] = {
        {"    1GDP       0 196501 196504", true, "GDP", 196501, 196504},
        {"     GDP       0 196501 196504", true, "GDP", 196501, 196504},  // blank number: 0
        {"   12GDP", false, "", 0, 0},
        {"    1GDP     ,6501 6504", true, "GDP", 6501, 6504},             // a null flag
        {"    1GDP     ,,6501 6504", false, "", 0, 0},                   // a null first date
        {"    1GDP       0 196501 196504 196512 ignored", true, "GDP", 196501, 196504},
        {"    1GDP                                   0 196501 196504", false, "", 0, 0},  // past column 40
        {"    1GDP       0 1965.1 196504", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        const auto h = parse_sequential_header(c.record);
        ASSERT_EQ(h.has_value(), c.ok) << c.record;
        if (!h) continue;
        EXPECT_EQ(h->name, c.name);
        EXPECT_EQ(h->first_code, c.first);
        EXPECT_EQ(h->last_code, c.last);
    }
}

// ---- data by variable and by observation ------------------------------------------------

struct Asked : DataFixture {
    using DataFixture::DataFixture;
    // Count, dates, file, then the names.
    std::string script(int count, const std::string& dates, const std::string& path, const std::string& names = "") {
        return std::to_string(count) + "\n" + dates + path + "\n" + names;
    }
};

const std::string FOUR_QUARTERS = "196501\n196504\n";

TEST(ReaderByVariable, TwoVariablesOverFourQuarters) {
    Asked f;
    f.s.NVAR = 2;
    f.answer(f.script(2, FOUR_QUARTERS,
                      f.file("velta.var",
                             "    1.000000000        2.000000000        3.000000000        4.000000000    \n"
                             "    5.000000000        6.000000000        7.000000000        8.000000000    \n"),
                      "GDP\nCPI\n"));
    read_by_variable(f.s);
    EXPECT_EQ(f.s.NVAR, 4);
    EXPECT_EQ(f.column(3, 1, 5), (V{1, 2, 3, 4, M}));
    EXPECT_EQ(f.column(4, 1, 5), (V{5, 6, 7, 8, M}));
    EXPECT_EQ(f.s.VAR_NAMES(3), "GDP");
    EXPECT_EQ(f.s.VAR_NAMES(4), "CPI");
    EXPECT_TRUE(f.says("WHAT IS THE NAME OF VARIABLE    3"));
    EXPECT_TRUE(f.says("WHAT IS THE NAME OF VARIABLE    4"));
    EXPECT_EQ(f.s.NS, 1);
    EXPECT_EQ(f.s.NF, 4);
    EXPECT_EQ(f.s.NOBS, 4);
    EXPECT_EQ(f.s.state<DataModuleState>().count_typed, 2);
}

TEST(ReaderByVariable, FiveVariablesEachStartOnANewRecord) {
    Asked f;
    f.answer(f.script(5, "196501\n196502\n", f.file("velta.var", " 1 2\n 3,4\n 5 6\n 7 8\n 9 10 \n"), "A\nB\nC\nD\nE\n"));
    read_by_variable(f.s);
    ASSERT_EQ(f.s.NVAR, 5);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(f.column(k, 1, 3), (V{2.0 * k - 1, 2.0 * k, M})) << k;
    EXPECT_EQ(f.s.VAR_NAMES(5), "E");
}

TEST(ReaderByVariable, ATruncatedSecondVariableKeepsTheFirst) {
    Asked f;
    f.answer(f.script(3, FOUR_QUARTERS, f.file("velta.var", " 1 2 3 4\n 5 6\n"), "GDP\n"));
    read_by_variable(f.s);
    EXPECT_TRUE(f.says("ERROR IN DATA FILE"));
    EXPECT_EQ(f.s.NVAR, 1);
    EXPECT_EQ(f.s.VAR_NAMES(1), "GDP");
    EXPECT_EQ(f.column(1, 1, 4), (V{1, 2, 3, 4}));
    EXPECT_EQ(f.column(2, 1, 2), (V{M, M}));
    EXPECT_FALSE(f.says("WHAT IS THE NAME OF VARIABLE    2"));
    EXPECT_EQ(f.s.NOBS, 4);
}


TEST(ReaderByVariable, AFileThatDoesNotOpenOrACancelledChooser) {
    Asked f;
    f.answer(f.script(1, FOUR_QUARTERS, (f.dir / "absent.var").string()));
    read_by_variable(f.s);
    EXPECT_TRUE(f.says("ERROR IN DATA FILE"));
    EXPECT_EQ(f.s.NVAR, 0);
    EXPECT_EQ(f.s.NOBS, 1);

    f.answer(f.script(1, FOUR_QUARTERS, "!cancel"));
    read_by_variable(f.s);
    EXPECT_FALSE(f.says("ooooooops"));
    EXPECT_EQ(f.shown("data file"), 1);
    EXPECT_EQ(f.s.NVAR, 0);
}

TEST(ReaderByVariable, CountsOfNothingAndCountsBeyondTheFreeColumns) {
    Asked f;
    const std::string path = f.file("velta.var", " 1 2 3 4\n");
    f.answer(f.script(0, FOUR_QUARTERS, path));
    read_by_variable(f.s);
    EXPECT_EQ(f.shown("data file"), 1);  // the file is still chosen and opened
    EXPECT_EQ(f.s.NVAR, 0);
    EXPECT_EQ(f.s.NOBS, 1);

    f.s.NVAR = 77;
    f.answer("3\n");
    read_by_variable(f.s);
    EXPECT_TRUE(f.says("ONLY  2 MORE VARIABLES CAN BE HELD"));
    EXPECT_EQ(f.shown("set dates"), 0);  // refused before the dates
    EXPECT_EQ(f.s.NVAR, 77);

    f.answer("\n" + FOUR_QUARTERS + path + "\n");  // the count typed last is the default
    read_by_variable(f.s);
    EXPECT_TRUE(f.says("ONLY  2 MORE"));

    f.answer(f.script(2, FOUR_QUARTERS, f.file("two.var", " 1 2 3 4\n 5 6 7 8\n"), "A\nB\n"));
    read_by_variable(f.s);
    EXPECT_EQ(f.s.NVAR, 79);
    EXPECT_EQ(f.s.VAR_NAMES(80), "CNST");
}

TEST(ReaderByVariable, TypedWindowsAreCheckedBeforeAnythingIsRead) {
    struct Case {
        int freq;
        const char* dates;
        const char* message;
    } cases[] = {
        {4, "196504\n196501\n", "THE FIRST DATE IS AFTER THE LAST"},
        {4, "250001\n250004\n", "THE DATES LIE OUTSIDE OBSERVATIONS 1 TO 2000"},
        {4, "195001\n196404\n", "THE DATES LIE OUTSIDE OBSERVATIONS 1 TO 2000"},
        {100, "000101\n999999\n", "MORE THAN 100000 OBSERVATIONS"},  // undated: 100 to a "year"
    };
    for (const auto& c : cases) {
        Asked f;
        f.calendar(c.freq, 1, 1);
        if (c.freq == 4) f.calendar(4, 1965, 1);
        f.answer(std::string("1\n") + c.dates);
        read_by_variable(f.s);
        EXPECT_TRUE(f.says(c.message)) << c.dates;
        EXPECT_EQ(f.shown("data file"), 0);
        EXPECT_EQ(f.s.NVAR, 0);
        EXPECT_EQ(f.s.NOBS, 1);
    }
}

TEST(ReaderByVariable, AWindowStartingBeforeObservation1) {
    Asked f;
    f.answer(f.script(1, "196403\n196502\n", f.file("velta.var", " 1 2 3 4\n"), "X\n"));
    read_by_variable(f.s);
    EXPECT_EQ(f.column(1, 1, 3), (V{3, 4, M}));
    EXPECT_EQ(f.s.NS, -1);
    EXPECT_EQ(f.s.NF, 2);
}

TEST(ReaderByObservation, TwoAndFiveVariables) {
    Asked f;
    f.answer(f.script(2, FOUR_QUARTERS, f.file("velta.obs", " 1 10\n 2 20\n 3,30\n 4 40\n"), "A\nB\n"));
    read_by_observation(f.s);
    EXPECT_EQ(f.s.NVAR, 2);
    EXPECT_EQ(f.column(1, 1, 5), (V{1, 2, 3, 4, M}));
    EXPECT_EQ(f.column(2, 1, 5), (V{10, 20, 30, 40, M}));

    // Five variables: each observation takes a record of four values and one of one.
    f.answer(f.script(5, "196501\n196502\n",
                      f.file("five.obs", " 1 2 3 4\n 5\n 6 7 8 9\n 10\n"), "C\nD\nE\nF\nG\n"));
    read_by_observation(f.s);
    EXPECT_EQ(f.s.NVAR, 7);
    EXPECT_EQ(f.column(3, 1, 2), (V{1, 6}));
    EXPECT_EQ(f.column(7, 1, 2), (V{5, 10}));
    EXPECT_EQ(f.s.VAR_NAMES(7), "G");
}

TEST(ReaderByObservation, RecordsBeforeObservation1AreDropped) {
    Asked f;
    f.answer(f.script(2, "196404\n196502\n", f.file("velta.obs", " 1 10\n 2 20\n 3 30\n"), "A\nB\n"));
    read_by_observation(f.s);
    EXPECT_EQ(f.column(1, 1, 3), (V{2, 3, M}));
    EXPECT_EQ(f.column(2, 1, 3), (V{20, 30, M}));
    EXPECT_EQ(f.s.NS, 0);
}

TEST(Readers, AReadThatFailsForEveryVariableLeavesEverythingAsItWas) {
    struct Case {
        void (*reader)(Session&);
        int count;
        const char* bytes;
    } cases[] = {
        {read_by_variable, 1, " 1 2 x 4\n"},
        {read_by_observation, 3, " 1 10\n 2 20\n 3 30\n 4 40\n"},  // a wrong count ends the file early
    };
    for (const auto& c : cases) {
        Asked f;
        f.s.NS = 2;
        f.s.NF = 3;
        f.answer(f.script(c.count, FOUR_QUARTERS, f.file("data", c.bytes)));
        c.reader(f.s);
        EXPECT_TRUE(f.says("ERROR IN DATA FILE")) << c.bytes;
        EXPECT_FALSE(f.says("WHAT IS THE NAME"));
        EXPECT_EQ(f.s.NVAR, 0);
        EXPECT_EQ(f.column(1, 1, 2), (V{M, M}));
        EXPECT_EQ(f.s.NOBS, 1) << c.bytes;
        EXPECT_EQ(f.s.NS, 2);
        EXPECT_EQ(f.s.NF, 3) << c.bytes;
    }
}

TEST(ReaderByObservation, AFileThatDoesNotOpenAsksAllThreeQuestionsAgain) {
    Asked f;
    const std::string path = f.file("velta.obs", " 1\n 2\n 3\n 4\n");
    f.answer(f.script(1, FOUR_QUARTERS, (f.dir / "absent.obs").string()) + f.script(1, FOUR_QUARTERS, path, "Z\n"));
    read_by_observation(f.s);
    EXPECT_EQ(f.shown("data entry"), 4);  // two counts, the "not found" message and one name
    EXPECT_EQ(f.shown("set dates"), 2);
    EXPECT_EQ(f.s.NVAR, 1);
    EXPECT_EQ(f.column(1, 1, 4), (V{1, 2, 3, 4}));

    f.answer(f.script(1, FOUR_QUARTERS, "!cancel"));  // Cancel leaves the loop
    read_by_observation(f.s);
    EXPECT_EQ(f.s.NVAR, 1);
}

// ---- files that must be refused, not waited on or swallowed ---------------------------

// An over-long record (a file without line ends) is an unreadable record: the series
// read before it stay, the one under way is not stored, and the message says so.
TEST(Readers, ARecordPastTheLengthBoundIsAnErrorInTheDataFile) {
    {
        Sequential f;
        const auto p = testing::overlong_record_file(f.dir, "long.dat", "    1GDP       0 196501 196502\n 1 2\n");
        f.answer(p.string() + "\n");
        read_sequential(f.s);
        EXPECT_TRUE(f.says("ERROR IN DATA FILE"));
        EXPECT_EQ(f.s.NVAR, 1);
        EXPECT_EQ(f.column(1, 1, 3), (V{1, 2, M}));
    }
    {
        Sequential f;  // the bound met inside a series' values
        const auto p = testing::overlong_record_file(f.dir, "long.dat", "    1GDP       0 196501 196502\n 1 ");
        f.answer(p.string() + "\n");
        read_sequential(f.s);
        EXPECT_TRUE(f.says("ERROR IN DATA FILE"));
        EXPECT_EQ(f.s.NVAR, 0);
        EXPECT_EQ(f.s.NOBS, 1);
    }
    for (void (*reader)(Session&) : {read_by_variable, read_by_observation}) {
        Asked f;
        const auto p = testing::overlong_record_file(f.dir, "long", " 1 2\n");
        f.answer(f.script(1, FOUR_QUARTERS, p.string()));
        reader(f.s);
        EXPECT_TRUE(f.says("ERROR IN DATA FILE"));
        EXPECT_EQ(f.s.NVAR, 0);
        EXPECT_EQ(f.s.NOBS, 1);
    }
}

// A FIFO or device is refused at once with a message naming it, never waited on; the
// readers that ask again do so, the one that gives up leaves the data set as it was.
TEST(Readers, AFileThatIsNotARegularFileIsRefusedWithoutWaiting) {
    {
        Sequential f;
        const auto fifo = testing::make_fifo(f.dir, "pipe");
        f.answer(fifo.string() + "\n/dev/zero\n!cancel\n");
        EXPECT_TRUE(testing::returns_without_waiting(fifo, [&] { read_sequential(f.s); }));
        EXPECT_EQ(f.shown("sequential data entry"), 3);
        EXPECT_EQ(testing::count_of(f.out.str(), "NOT A REGULAR FILE, IT CANNOT BE READ:"), 2);
        EXPECT_TRUE(f.says(fifo.string()));
        EXPECT_EQ(f.s.NVAR, 0);
    }
    {
        Asked f;
        const auto fifo = testing::make_fifo(f.dir, "pipe");
        f.answer(f.script(1, FOUR_QUARTERS, fifo.string()));
        EXPECT_TRUE(testing::returns_without_waiting(fifo, [&] { read_by_variable(f.s); }));
        EXPECT_TRUE(f.says("ERROR IN DATA FILE"));
        EXPECT_TRUE(f.says("NOT A REGULAR FILE"));
        EXPECT_EQ(f.s.NVAR, 0);
        EXPECT_EQ(f.s.NOBS, 1);
    }
    {
        Asked f;
        const auto fifo = testing::make_fifo(f.dir, "pipe");
        f.answer(f.script(1, FOUR_QUARTERS, fifo.string()) + f.script(1, FOUR_QUARTERS, "!cancel"));
        EXPECT_TRUE(testing::returns_without_waiting(fifo, [&] { read_by_observation(f.s); }));
        EXPECT_TRUE(f.says("NOT A REGULAR FILE"));
        EXPECT_EQ(f.shown("set dates"), 2);
        EXPECT_EQ(f.s.NVAR, 0);
    }
}

// A name that does not exist is said to be not found, with the name, before the
// chooser comes again.
TEST(Readers, AFileThatDoesNotExistIsSaidToBeNotFound) {
    {
        Sequential f;
        const std::string absent = (f.dir / "absent.dat").string();
        f.answer(absent + "\n!cancel\n");
        read_sequential(f.s);
        EXPECT_TRUE(f.says("FILE NOT FOUND:"));
        EXPECT_TRUE(f.says(absent));
    }
    {
        Asked f;
        const std::string absent = (f.dir / "absent.obs").string();
        f.answer(f.script(1, FOUR_QUARTERS, absent) + f.script(1, FOUR_QUARTERS, "!cancel"));
        read_by_observation(f.s);
        EXPECT_TRUE(f.says("FILE NOT FOUND:"));
        EXPECT_TRUE(f.says(absent));
    }
}

}  // namespace
}  // namespace velta
