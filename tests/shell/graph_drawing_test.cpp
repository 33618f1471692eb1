// Graph windows and printed graphs against their recorded drawing: reading "DUMP1",
// scaling, the frame, the series, the date and value labels, the legend, refusals of
// constant data and of files that do not read, and printing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "shell/graph.hpp"
#include "shell/graph_file.hpp"
#include "shell/user_files.hpp"
#include "shell_fixture.hpp"

namespace velta {
namespace {

using testing::ShellFixture;

// Maps a page abscissa u, which runs 0 to 12, to the fraction of the width that the recordings
// store, so X(6) is 0.5 and X(12) is 1.
double X(double u) { return u / 12.0; }
// Maps a page ordinate v, which runs 0 to 9.5 upwards, to a fraction measured down from the top,
// so Y(9.5) is 0 (the top) and Y(0) is 1 (the bottom).
double Y(double v) { return 1.0 - v / 9.5; }

// A graph file as its writers lay it out: one item per record.
struct Dump {
    // The defaults describe a quarterly file of 20 points in two series, from 196501 to 196904;
    // tests overwrite only the fields they vary.
    std::string kind = "4";
    std::string title = "GDP AND CONSUMPTION";
    std::string n = "20";
    std::vector<std::string> names = {"GDP", "CONS"};
    std::string first = "196501", last = "196904";
    std::vector<std::string> values;  // all series, one after the other

    // Records come out as kind, title, N, the count of names, each name, first date, last date,
    // then every value. With one series, N is record 3, the last date is record 7 and the values
    // start at record 8; the refusal tests rely on these record numbers.
    std::vector<std::string> records() const {
        std::vector<std::string> r = {kind, title, n, std::to_string(names.size())};
        r.insert(r.end(), names.begin(), names.end());
        r.push_back(first);
        r.push_back(last);
        r.insert(r.end(), values.begin(), values.end());
        return r;
    }
};

// std::to_string writes six decimals, so 3 becomes "3.000000" in the file.
std::vector<std::string> numbers(std::initializer_list<double> vs) {
    std::vector<std::string> r;
    for (double v : vs) r.push_back(std::to_string(v));
    return r;
}

// Two series of 20 points: 1..20 and 20..1 (GDP rises, CONS falls).
Dump quarterly() {
    // The first series is written with a leading blank and the second with a D exponent and
    // trailing text, so one file exercises several number forms. Values 1 to 20 rise while 20 to 1
    // fall, so the two series together span the whole frame from corner to corner.
    Dump d;
    for (int i = 1; i <= 20; ++i) d.values.push_back(" " + std::to_string(i) + ".0");
    for (int i = 20; i >= 1; --i) d.values.push_back(std::to_string(i) + "D0, 99");  // rest of a record is ignored
    return d;
}

struct GraphFixture : ShellFixture {
    // Every graph fixture starts with a quarterly calendar beginning 1965 period 1, and points the
    // kit's working directory at dir, where DUMP1 and the pictures are written.
    explicit GraphFixture(const std::string& input = "\n") : ShellFixture(input) {
        calendar(4, 1965, 1);
        kit.set_work_dir(dir.string());
    }
    // Removes the working directory with all the graph files and pictures a test left behind.
    ~GraphFixture() { std::filesystem::remove_all(dir); }
    void write(const std::vector<std::string>& records) {
        // Binary mode keeps the explicit "\r\n" endings as written, so each record ends in CR LF
        // on every platform.
        std::ofstream f(dir / "DUMP1", std::ios::binary);
        for (const auto& r : records) f << r << "\r\n";
    }
    void write(const Dump& d) { write(d.records()); }
    // The graph window SHOW_GRAPH opened and left open, or 0.
    WindowId show() {
        // Clearing kit.last first means a window left over from an earlier call is never mistaken
        // for this one. If the last window is already gone, it was a message window, and 0 is
        // returned.
        kit.last = 0;
        SHOW_GRAPH(s);
        return kit.WINDOW_EXISTS(kit.last) ? kit.last : 0;  // message windows are gone again
    }
    // Texts of a recording written at page point (u, v).
    std::vector<std::string> texts_at(const DisplayList& list, double u, double v) const {
        std::vector<std::string> r;
        for (const auto& op : list)
            if (op.kind == DrawOp::text && op.x2 == X(u) && std::abs(op.y2 - Y(v)) < 1e-12) r.push_back(op.str);
        return r;
    }
};

// Keeps the recording's order, so indexes into the result follow the drawing order.
std::vector<DrawOp> ops_of(const DisplayList& list, DrawOp::Kind kind) {
    std::vector<DrawOp> r;
    for (const auto& op : list)
        if (op.kind == kind) r.push_back(op);
    return r;
}

TEST(GraphDrawing, QuarterlyGraphInOrderFrameTicksSeriesTitleLabelsLegend) {
    GraphFixture f;
    f.write(quarterly());
    WindowId w = f.show();
    ASSERT_NE(w, 0);
    EXPECT_EQ(f.kit.window_title(w), std::string(27, ' ') + "GDP AND CONSUMPTION");
    EXPECT_EQ(f.s.WINDOW_TITLE, std::string(27, ' ') + "GDP AND CONSUMPTION");
    const DisplayList& d = f.kit.display_list(w);

    // Pens in drawing order: frame, series 1 and 2, title, then name and series pen per legend entry.
    std::vector<std::tuple<unsigned, int, int>> pens;
    // The pens are listed as colour, style and width. Frame and ticks share the first pen; each
    // legend entry takes the name pen and then its series pen again.
    for (const auto& op : ops_of(d, DrawOp::pen)) pens.emplace_back(op.colour, op.style, op.width);
    EXPECT_EQ(pens, (std::vector<std::tuple<unsigned, int, int>>{
                        {0, 0, 3}, {16711680, 0, 2}, {255, 1, 2}, {0, 0, 2},
                        {0, 0, 3}, {16711680, 0, 2}, {0, 0, 3}, {255, 1, 2}}));

    auto lines = ops_of(d, DrawOp::line);
    // 4 frame sides, 6 ticks, one op per point for each of the 2 series of 20 points, and one
    // legend line for each series: 52 in all.
    ASSERT_EQ(lines.size(), 4u + 6u + 2u * 20u + 2u);
    // The frame, drawn from the bottom right round to it again.
    EXPECT_DOUBLE_EQ(lines[0].x1, X(10.5));
    EXPECT_DOUBLE_EQ(lines[0].y1, Y(1.75));
    EXPECT_DOUBLE_EQ(lines[0].x2, X(2));
    // Sides 2 to 4 continue from the end of the previous op, so only the first side carries a
    // start point.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(lines[i].continued);
    EXPECT_DOUBLE_EQ(lines[1].y2, Y(7.75));
    EXPECT_DOUBLE_EQ(lines[3].x2, X(10.5));
    EXPECT_DOUBLE_EQ(lines[3].y2, Y(1.75));
    // A bottom tick at u 7.7 and a right one at v 5.75.
    EXPECT_DOUBLE_EQ(lines[4].x1, X(7.7));
    EXPECT_DOUBLE_EQ(lines[4].y2, Y(1.95));
    EXPECT_DOUBLE_EQ(lines[9].x2, X(10.3));
    EXPECT_DOUBLE_EQ(lines[9].y1, Y(5.75));
    // Series 1 rises from the bottom left corner to the top right one; series 2 falls.
    const DrawOp& s1_first = lines[10];
    EXPECT_FALSE(s1_first.continued);
    EXPECT_DOUBLE_EQ(s1_first.x1, X(2));
    EXPECT_DOUBLE_EQ(s1_first.x2, X(2));
    EXPECT_DOUBLE_EQ(s1_first.y2, Y(1.75));
    EXPECT_TRUE(lines[11].continued);
    // Twenty points over a width of 8.5 give a step of 8.5 / 19. Op 29 (10 + 19) is therefore the
    // last point of series 1, at the right edge.
    EXPECT_DOUBLE_EQ(lines[11].x2, X(2 + 8.5 / 19));
    EXPECT_DOUBLE_EQ(lines[29].x2, X(10.5));
    EXPECT_DOUBLE_EQ(lines[29].y2, Y(7.75));
    // Op 30 starts series 2 at its value 20, the greatest of both series, so at the top. Op 49 is
    // its last point, value 1, at the bottom.
    EXPECT_DOUBLE_EQ(lines[30].y2, Y(7.75));
    EXPECT_DOUBLE_EQ(lines[49].y2, Y(1.75));
    // Legend lines under the names.
    EXPECT_DOUBLE_EQ(lines[50].x1, X(2.5));
    EXPECT_DOUBLE_EQ(lines[50].x2, X(3.5));
    EXPECT_DOUBLE_EQ(lines[51].x1, X(5));
    EXPECT_DOUBLE_EQ(lines[51].y1, Y(0.8));

    // The title sits after 27 blanks at the top left. The date labels form one text at v 1.5, and
    // each name is padded to 8 characters at v 1.1.
    EXPECT_EQ(f.texts_at(d, 0.5, 9.5), (std::vector<std::string>{std::string(27, ' ') + "GDP AND CONSUMPTION"}));
    EXPECT_EQ(f.texts_at(d, 1.1, 1.5),
              (std::vector<std::string>{"     196501                  196603                  196801                 196904"}));
    EXPECT_EQ(f.texts_at(d, 2.5, 1.1), (std::vector<std::string>{"GDP     "}));
    EXPECT_EQ(f.texts_at(d, 5.0, 1.1), (std::vector<std::string>{"CONS    "}));

    // The window stays open with its picture; the dialog offered printing.
    EXPECT_TRUE(f.kit.WINDOW_EXISTS(w));
    EXPECT_EQ(f.shown("continue or print graph"), 1);
    // Pictures are numbered per call in the working directory; this first graph is graph-1.svg.
    EXPECT_EQ(f.kit.picture_path(w), (f.dir / "graph-1.svg").string());
    EXPECT_TRUE(std::filesystem::exists(f.kit.picture_path(w)));
}

TEST(GraphDrawing, DateLabelLine) {
    // Builds the expected 82-character date line: 5 blanks, then four 6-character dates separated
    // by 18, 18 and 17 blanks (5+6+18+6+18+6+17+6 = 82).
    auto line = [](std::string a, std::string b, std::string d, std::string c) {
        auto six = [](std::string t) { return t + std::string(6 - t.size(), ' '); };
        return "     " + six(a) + std::string(18, ' ') + six(b) + std::string(18, ' ') + six(d) +
               std::string(17, ' ') + six(c);
    };
    struct Case {
        const char* what;
        int freq, year, period;
        std::string kind, first, last;
        std::string expected;
    } cases[] = {
        {"quarterly", 4, 1965, 1, "4", "196501", "196904", line("196501", "196603", "196801", "196904")},
        {"two-digit years", 4, 1965, 1, "4", "6501", "6904", line("196501", "196603", "196801", "196904")},
        {"annual", 1, 1950, 1, "1", "195001", "198901", line("195001", "196301", "197601", "198901")},
        {"frequency axis", 4, 1965, 1, "0", "0", "0", line(" 0", "", "", "FREQ")},
    };
    for (const auto& c : cases) {
        GraphFixture f;
        f.calendar(c.freq, c.year, c.period);
        Dump d = quarterly();
        d.kind = c.kind;
        d.first = c.first;
        d.last = c.last;
        f.write(d);
        WindowId w = f.show();
        ASSERT_NE(w, 0) << c.what;
        auto labels = f.texts_at(f.kit.display_list(w), 1.1, 1.5);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].size(), 82u);
        EXPECT_EQ(labels[0], c.expected) << c.what;
    }
}

TEST(GraphDrawing, ValueLabelsAndScaleOfASeriesFromMinusOneToThree) {
    GraphFixture f;
    Dump d;
    d.n = "5";
    d.names = {"X"};
    // The values run from -1 to 3, a span of 4 over a frame height of 6, so v = 1.75 + 1.5 * (x +
    // 1). For example, 0 gives 3.25 and 2 gives 6.25. Those are the expected_v values in file
    // order.
    d.values = numbers({0, -1, 3, 1, 2});
    f.write(d);
    WindowId w = f.show();
    ASSERT_NE(w, 0);
    const DisplayList& list = f.kit.display_list(w);
    // The four labels divide the range into thirds, from the top down: 3, 3 - 4/3 = 1.67, 3 - 8/3
    // = 0.333 and -1.
    EXPECT_EQ(f.texts_at(list, 0.1, 7.8), (std::vector<std::string>{" 3.00    "}));
    EXPECT_EQ(f.texts_at(list, 0.1, 5.9), (std::vector<std::string>{" 1.67    "}));
    EXPECT_EQ(f.texts_at(list, 0.1, 3.9), (std::vector<std::string>{"0.333    "}));
    EXPECT_EQ(f.texts_at(list, 0.1, 2.0), (std::vector<std::string>{"-1.00    "}));

    auto lines = ops_of(list, DrawOp::line);
    // The 5 points of the single series take one op each, and the one series has one legend line.
    ASSERT_EQ(lines.size(), 4u + 6u + 5u + 1u);
    const double expected_v[] = {1.75 + 1.5, 1.75, 7.75, 1.75 + 3, 1.75 + 4.5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(lines[10 + i].y2, Y(expected_v[i]), 1e-12) << i;
        EXPECT_DOUBLE_EQ(lines[10 + i].x2, X(2 + 8.5 * i / 4)) << i;
    }
}

TEST(GraphDrawing, ValueLabelsTakeTheDigitsThatTellThemApart) {
    // Where 3 digits would repeat a label, all four take the fewest digits that tell them
    // apart (the expected texts are gfortran's, the inner two worked in single precision).
    struct Case {
        double lo, hi;
        std::vector<std::string> labels;  // top to bottom
    } cases[] = {
        {4.6051, 4.6060, {" 4.6060    ", " 4.6057    ", " 4.6054    ", " 4.6051    "}},
        {0.0573172542, 0.0573179197, {"0.573179E-01", "0.573177E-01", "0.573175E-01", "0.573173E-01"}},
    };
    for (const auto& c : cases) {
        GraphFixture f;
        Dump d;
        d.n = "3";
        d.names = {"V"};
        char hi[40], lo[40];
        // %.17g writes enough digits for the reader to get back exactly these doubles, so the
        // label range is exactly lo to hi.
        std::snprintf(hi, sizeof hi, "%.17g", c.hi);
        std::snprintf(lo, sizeof lo, "%.17g", c.lo);
        d.values = {hi, lo, lo};
        f.write(d);
        WindowId w = f.show();
        ASSERT_NE(w, 0) << c.lo;
        const DisplayList& list = f.kit.display_list(w);
        // The label heights from top to bottom, the same as in the previous test.
        const double v[] = {7.8, 5.9, 3.9, 2.0};
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(f.texts_at(list, 0.1, v[k]), (std::vector<std::string>{c.labels[k]})) << c.lo << " " << k;
    }
}

TEST(GraphDrawing, OnePointPerSeriesIsAPointAtTheLeftEdge) {
    GraphFixture f;
    Dump d;
    d.n = "1";
    d.names = {"A", "B"};
    // With N = 1 each series has a single value, A = 1 and B = 3, so A is the lowest point and B
    // the highest.
    d.values = numbers({1, 3});
    f.write(d);
    WindowId w = f.show();
    ASSERT_NE(w, 0);
    auto lines = ops_of(f.kit.display_list(w), DrawOp::line);
    ASSERT_EQ(lines.size(), 4u + 6u + 2u + 2u);
    for (int k = 0; k < 2; ++k) {
        // Each single point is a zero-length op at the left edge that does not continue anything.
        const DrawOp& p = lines[10 + k];
        EXPECT_FALSE(p.continued);
        EXPECT_EQ(p.x1, p.x2);
        EXPECT_EQ(p.y1, p.y2);
        EXPECT_DOUBLE_EQ(p.x2, X(2));
        EXPECT_NEAR(p.y2, Y(k == 0 ? 1.75 : 7.75), 1e-12);
    }
    EXPECT_FALSE(lines[12].continued);  // the legend follows, no series line
}

TEST(GraphDrawing, DataThatDoNotVaryAreRefused) {
    struct Case {
        const char* what;
        std::string n;
        std::vector<std::string> names, values;
        // The span line stays blank when all values are exactly equal. Otherwise it gives the span
        // and the centre that the refusal was based on.
        std::string span;  // the third line: how little values that are not equal span
    } cases[] = {
        {"constant series", "4", {"C"}, {"2.5", "2.5", "2.5", "2.5"}, ""},
        {"one point of one series", "1", {"C"}, {"7"}, ""},
        {"two equal series", "2", {"A", "B"}, {"1", "1", "1", "1"}, ""},
        // equal but for rounding (a computed variance), and equal to the 7 digits that
        // single precision holds
        {"equal to rounding", "3", {"H"}, {"0.0507", "0.0507000000005", "0.0507"},
         "THE VALUES SPAN 0.500E-12 AROUND 0.507E-01"},
        {"equal to 7 digits", "2", {"H"}, {"1.0", "1.0000002"}, "THE VALUES SPAN 0.200E-06 AROUND 1.00"},
    };
    for (const auto& c : cases) {
        GraphFixture f;
        Dump d;
        d.n = c.n;
        d.names = c.names;
        d.values = c.values;
        f.write(d);
        EXPECT_EQ(f.show(), 0) << c.what;
        EXPECT_EQ(f.s.PROMPT_LINES(1), "DATA DOES NOT VARY");
        EXPECT_EQ(f.s.PROMPT_LINES(2), "GRAPH WILL NOT BE PRODUCED");
        EXPECT_EQ(f.s.PROMPT_LINES(3).trimmed(), c.span) << c.what;
        // The fourth prompt line is blank, and no picture file is written for refused data.
        EXPECT_TRUE(f.s.PROMPT_LINES(4).blank());
        EXPECT_EQ(f.shown("OOOOPS"), 1) << c.what;
        EXPECT_EQ(f.shown("continue or print graph"), 0);
        EXPECT_FALSE(std::filesystem::exists(f.dir / "graph-1.svg"));
    }
}

TEST(GraphDrawing, FilesThatDoNotReadGiveAMessageAndNoGraph) {
    Dump good;
    good.n = "3";
    good.names = {"A"};
    good.values = {"1", "2", "3"};
    // Copies the valid three-point file, applies one change to it and returns its records, so each
    // case differs from a readable file in one item only.
    auto with = [&good](auto change) {
        Dump d = good;
        change(d);
        return d.records();
    };
    struct Case {
        const char* what;
        std::vector<std::string> records;
        std::string reason;
    } cases[] = {
        {"asterisks for N", with([](Dump& d) { d.n = "******"; }), "RECORD 3 OF THE GRAPH FILE CANNOT BE READ"},
        {"asterisks for a value", with([](Dump& d) { d.values[1] = "***************"; }),
         "RECORD 9 OF THE GRAPH FILE CANNOT BE READ"},
        {"last value missing", with([](Dump& d) { d.values.pop_back(); }), "THE GRAPH FILE ENDS BEFORE ITS LAST VALUE"},
        {"ends after the title", {"4", "TITLE"}, "THE GRAPH FILE ENDS BEFORE ITS LAST VALUE"},
        {"empty", {}, "THE GRAPH FILE ENDS BEFORE ITS LAST VALUE"},
        {"N = 0", with([](Dump& d) { d.n = "0"; }), "THE GRAPH FILE HAS FEWER THAN 1 POINT"},
        {"four series", with([](Dump& d) { d.names = {"A", "B", "C", "D"}; }),
         "THE GRAPH FILE MUST HOLD 1 TO 3 SERIES"},
        {"no series", with([](Dump& d) { d.names.clear(); }), "THE GRAPH FILE MUST HOLD 1 TO 3 SERIES"},
        {"12003 values", with([](Dump& d) { d.n = "4001"; d.names = {"A", "B", "C"}; }),
         "THE GRAPH FILE HOLDS MORE THAN 12000 VALUES"},
        {"kind beyond 16 bits", with([](Dump& d) { d.kind = "70000"; }),
         "THE GRAPH KIND IN THE GRAPH FILE IS OUT OF RANGE"},
        {"unreadable date", with([](Dump& d) { d.last = "1969Q4"; }), "RECORD 7 OF THE GRAPH FILE CANNOT BE READ"},
        {"missing value", with([](Dump& d) { d.values[2] = "9.0E30"; }),
         "SERIES 1 (A) HAS MISSING OR INVALID VALUES"},
        {"null value", with([](Dump& d) { d.values[2] = ","; }), "SERIES 1 (A) HAS MISSING OR INVALID VALUES"},
        {"not a number", with([](Dump& d) { d.values[0] = "NaN"; }), "SERIES 1 (A) HAS MISSING OR INVALID VALUES"},
        {"infinite", with([](Dump& d) { d.values[0] = "-Infinity"; }), "SERIES 1 (A) HAS MISSING OR INVALID VALUES"},
        {"beyond double", with([](Dump& d) { d.values[0] = "1.0D400"; }), ""},  // unreadable or infinite
    };
    for (const auto& c : cases) {
        GraphFixture f;
        f.write(c.records);
        EXPECT_EQ(f.show(), 0) << c.what;
        EXPECT_EQ(f.shown("OOOOPS"), 1) << c.what;
        EXPECT_EQ(f.s.PROMPT_LINES(1), "THE GRAPH FILE CANNOT BE DRAWN") << c.what;
        // An empty reason leaves the second prompt line unchecked.
        if (!c.reason.empty()) {
            EXPECT_EQ(f.s.PROMPT_LINES(2), c.reason) << c.what;
        }
        EXPECT_EQ(f.s.PROMPT_LINES(3), "GRAPH WILL NOT BE PRODUCED") << c.what;
        EXPECT_EQ(f.shown("continue or print graph"), 0) << c.what;
    }
}

TEST(GraphDrawing, ReaderStoresNoMoreThanTheFileHolds) {
    GraphFixture f;
    Dump d;
    d.n = "4000";
    d.names = {"A", "B", "C"};
    // Writes 4000 points in each of 3 series: exactly 12000 values, the largest count accepted.
    for (int i = 0; i < 12000; ++i) d.values.push_back(std::to_string(i % 7));
    // Slot 12000 is preset to -5 and the last value is set to 6. Reading 6 back shows the reader
    // stored the final value in the last slot without going past it.
    f.s.GRAPH_Y(12000) = -5;
    d.values.back() = "6";
    GraphFile g;
    // An empty string from read_graph_file means the records read without a refusal. The title
    // comes back padded to 40 characters.
    EXPECT_EQ(read_graph_file(f.s, d.records(), g), "");
    EXPECT_EQ(g.n * g.nser, 12000);
    EXPECT_EQ(f.s.GRAPH_Y(12000), 6);
    EXPECT_EQ(g.title, pad("GDP AND CONSUMPTION", 40));
}

TEST(GraphDrawing, WithoutAGraphFileNothingIsShownOrAsked) {
    // With no graph file, neither SHOW_GRAPH nor PRINT_LAST_GRAPH may create a window or write any
    // output.
    GraphFixture f("");  // any question would end the input
    EXPECT_EQ(f.show(), 0);
    PRINT_LAST_GRAPH(f.s);
    EXPECT_EQ(f.kit.created, 0);
    EXPECT_EQ(f.out.str(), "");
}

TEST(GraphDrawing, PrintingDrawsWhatTheWindowShows) {
    GraphFixture f;
    f.write(quarterly());
    WindowId w = f.show();
    ASSERT_NE(w, 0);
    // A copy of the window's recording, taken before the print job draws.
    const DisplayList window = f.kit.display_list(w);

    const std::string pdf = (f.dir / "graph.pdf").string();
    // The answer goes to the print file dialog that PrintFiles brings up, naming the PDF to be
    // written.
    f.answer(pdf + "\n");
    PrintFiles files(f.s, "print last graph");
    Surface job = f.kit.START_PRINT("print last graph", files);
    ASSERT_NE(job, 0);
    PRINT_GRAPH(f.s, job);
    const DisplayList& printed = f.kit.display_list(job);
    // Printing must replay the window's recording op for op: same kinds, texts and end points.
    ASSERT_EQ(printed.size(), window.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(printed[i].kind, window[i].kind) << i;
        EXPECT_EQ(printed[i].str, window[i].str) << i;
        EXPECT_EQ(printed[i].x2, window[i].x2) << i;
        EXPECT_EQ(printed[i].y2, window[i].y2) << i;
    }
    f.kit.END_PRINT(job);
    // END_PRINT finishes the file, which must begin with a PDF 1.4 header.
    EXPECT_EQ(testing::slurp(pdf).rfind("%PDF-1.4", 0), 0u);
}

TEST(GraphDrawing, PrintGraphButtonAndPrintLastGraph) {
    GraphFixture f;
    f.write(quarterly());
    const std::string svg = (f.dir / "printed.svg").string();
    // "print graph" answers the continue-or-print dialog, and the SVG path answers the print file
    // dialog that follows.
    f.answer("print graph\n" + svg + "\n");
    ASSERT_NE(f.show(), 0);
    EXPECT_EQ(f.shown("print last graph"), 1);
    EXPECT_NE(testing::slurp(svg).find("196603"), std::string::npos);

    // Constant data: the message says the graph will not be printed, and no print dialog.
    Dump flat;
    flat.n = "2";
    flat.names = {"F"};
    flat.values = {"1", "1"};
    // PRINT_LAST_GRAPH reads DUMP1 again, so constant data written now is refused before any print
    // dialog opens.
    f.write(flat);
    f.answer("");
    PRINT_LAST_GRAPH(f.s);
    EXPECT_EQ(f.s.PROMPT_LINES(2), "GRAPH WILL NOT BE PRINTED");
    EXPECT_EQ(f.shown("print last graph"), 0);

    // A cancelled print dialog prints nothing.
    f.write(quarterly());
    std::filesystem::remove(svg);
    // Removing the earlier SVG first makes its absence after the cancel show that nothing was
    // printed.
    f.answer("!cancel\n");
    PRINT_LAST_GRAPH(f.s);
    EXPECT_EQ(f.shown("print last graph"), 1);
    EXPECT_FALSE(std::filesystem::exists(svg));
}

TEST(GraphDrawing, EveryCallOpensANewWindowWithItsOwnRecording) {
    // One blank answer for each call's continue-or-print dialog.
    GraphFixture f("\n\n");
    f.write(quarterly());
    WindowId first = f.show();
    Dump other = quarterly();
    other.title = "SECOND";
    f.write(other);
    WindowId second = f.show();
    ASSERT_NE(first, 0);
    ASSERT_NE(second, first);
    EXPECT_TRUE(f.kit.WINDOW_EXISTS(first));
    EXPECT_EQ(f.texts_at(f.kit.display_list(first), 0.5, 9.5)[0], std::string(27, ' ') + "GDP AND CONSUMPTION");
    EXPECT_EQ(f.texts_at(f.kit.display_list(second), 0.5, 9.5)[0], std::string(27, ' ') + "SECOND");
    // Each call gets its own picture number, so the second window records into graph-2.svg while
    // the first window and its title stay as they were.
    EXPECT_EQ(f.kit.picture_path(second), (f.dir / "graph-2.svg").string());
}

}  // namespace
}  // namespace velta
