// Scripted sessions of the three likelihood models and the regression on samples they
// cannot estimate: each is refused before any estimation with a message that names the
// reason (the variable and date of a value that is missing or not a number, a series
// that does not vary, a sample too short for the parameters, a start the filter
// penalises); typed answers that are not numbers are asked again; a TVP graph of small
// values is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

const int N = 40;

struct Series {
    std::string name;
    std::vector<std::string> values;  // as written into the file, observations 1..
};

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

Series series(const std::string& name, double (*f)(int), int n = N) {
    Series s{name, {}};
    for (int t = 1; t <= n; ++t) s.values.push_back(num(f(t)));
    return s;
}

Series with(Series s, int t, const std::string& value) {
    s.values[static_cast<std::size_t>(t - 1)] = value;
    return s;
}

double x_of(int t) { return std::sin(1.3 * t) + 0.05 * t; }
double y_of(int t) { return 1.0 + 0.5 * x_of(t) + 0.3 * std::sin(2.9 * t + 1.0); }
double constant(int) { return 2.5; }
double zero(int) { return 0.0; }
double huge(int t) { return 1.0e17 * y_of(t); }

const Series X = series("X", x_of);
const Series Y = series("Y", y_of);

// An undated data file in the sequential layout (observations from 1).
void write_data(const fs::path& file, const std::vector<Series>& columns) {
    std::ofstream f(file, std::ios::binary);
    int k = 0;
    for (const Series& c : columns) {
        char head[64];
        std::snprintf(head, sizeof head, "%5d%-8s 0 1 %zu\n", ++k, c.name.c_str(), c.values.size());
        f << head;
        for (std::size_t i = 0; i < c.values.size(); ++i) f << ' ' << c.values[i] << (i % 5 == 4 ? "\n" : "");
        f << "\n";
    }
}

// The Nile flow of tests/fixtures/tvp, times `scale`.
Series nile(double scale) {
    std::ifstream in(fs::path(VELTA_TEST_DIR) / "fixtures/tvp/nile.dat");
    std::string head;
    std::getline(in, head);
    Series s{"NILE", {}};
    for (double v; in >> v;) s.values.push_back(num(v * scale));
    EXPECT_EQ(s.values.size(), 100u);
    return s;
}

// The local-level set-up files of the Nile model (Q maximized, x = CNST) for the
// observed variable Y over observations first..last, in the run's work directory.
void write_local_level(const fs::path& dir, int first, int last) {
    const fs::path work = dir / "cache" / "velta";
    fs::create_directories(work);
    for (const auto& e : fs::directory_iterator(fs::path(VELTA_TEST_DIR) / "fixtures/statespace/nile"))
        fs::copy_file(e.path(), work / e.path().filename(), fs::copy_options::overwrite_existing);
    std::ofstream(work / "SET.KAL", std::ios::trunc) << " " << first << ", " << last << "\n 1 1 1\nY\n 0\n";
}

const std::string END_LIST = "END\n\n\n\n";
// Menu 38 over 1..last: dependent Y, a constant, the standard model, the constant alone.
std::string garch(int last = N) { return "38\n1\n" + std::to_string(last) + "\nY\n1\n1\n" + END_LIST; }
// Menu 34 over 1..last: a stochastic constant without trend, dependent Y, fixed X; then
// no other model.
std::string tvp(int last = N) {
    return "34\n1\n" + std::to_string(last) + "\n1\n2\nY\n" + END_LIST + "ADD\nX\n\n\n" + END_LIST + "2\n";
}
// A new OLS regression of Y on a constant and X over 1..40.
const std::string REGRESSION = "30\n1\n1\n40\n1\n1\n0\nY\nADD\nX\n\n\n" + END_LIST;

struct Case {
    const char* what;
    std::vector<Series> data;
    int setup_last;  // the last observation of the state-space set-up files; 0 for none
    std::string script;
    std::vector<std::string> says;  // in this order
    std::vector<std::string> never;
};

void run_case(const Case& c) {
    const fs::path dir = fresh_dir("e2e-samples");
    write_data(dir / "data.dat", c.data);
    if (c.setup_last > 0) write_local_level(dir, 1, c.setup_last);
    auto r = run_velta(dir, start_reading("100", "1", (dir / "data.dat").string()) + c.script + "quit\n");
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(first_missing_in_order(r.out, c.says), "") << c.what << "\n" << r.out;
    for (const std::string& text : c.never) EXPECT_EQ(r.out.find(text), std::string::npos) << c.what << ": " << text;
}

// Values that are missing or not numbers, series that do not vary and typed answers
// that are not numbers are named, instead of the failures they used to cause further on.
TEST(ModelSamples, RefusalsNameTheVariableAndDate) {
    const Case cases[] = {
        {"state space, a missing observation", {with(Y, 20, "9.0E30")}, N, "40\n1\n",
         {"MISSING VALUE OF Y AT 20", "IN THE ESTIMATION SAMPLE: THE MODEL IS NOT ESTIMATED"},
         {" VV UNREASONABLY LARGE ", "LOG LIKELIHOOD FUNCTION"}},
        {"state space, an infinite observation", {with(Y, 7, "Inf")}, N, "40\n1\n",
         {"MISSING VALUE OF Y AT 7 (INFINITE)"}, {" VV UNREASONABLY LARGE "}},
        {"TVP, a constant dependent", {series("Y", constant), X}, 0, tvp(),
         {"THE DEPENDENT VARIABLE Y DOES NOT VARY:", "IT IS 2.50000 AT EVERY PERIOD OF THE SAMPLE"},
         {"PREDICTION VARIANCE NOT POSITIVE", "DETERMINISTIC REGRESSION BY OLS"}},
        {"TVP, a regressor that is not a number", {Y, with(X, 20, "NaN")}, 0, tvp(),
         {"MISSING VALUE OF X AT 20 (NOT A NUMBER)"}, {"SINGULAR MOMENT MATRIX", "DETERMINISTIC REGRESSION BY OLS"}},
        {"regression, a regressor that is not a number", {Y, with(X, 20, "NaN")}, 0, REGRESSION,
         {"MISSING VALUE OF X AT 20 (NOT A NUMBER)", "NO SUM OF THE REGRESSION CAN BE FORMED WITH IT"},
         {"SINGULAR MOMENT MATRIX"}},
        {"regression, a missing regressor is named in the warning", {Y, with(X, 20, "9.0E30")}, 0,
         REGRESSION + "\n\n6\n",
         {"WARNING UNSET DATA USED IN REGRESSION", "1 MISSING VALUES OF THE LIST IN THE SAMPLE",
          "FIRST MISSING VALUE OF X AT 20"},
         {}},
        {"GARCH-M, a dependent that is not a number", {with(Y, 20, "NaN"), X}, 0, garch(),
         {"MISSING VALUE OF Y AT 20 (NOT A NUMBER)"}, {"MAXIMISING THE LIKELIHOOD FUNCTION"}},
        // The Nile model to its menus: a weight that is not a number and a horizon that
        // is not a date are asked again, saying what was typed; a horizon inside the
        // sample is refused, saying why.
        {"TVP, a weight and a horizon that are not numbers", {nile(1.0)}, 0,
         "34\n1\n100\n1\n2\nNILE\n" + END_LIST + END_LIST +
             "2\n8\n"                 // no path graphs; continue
             "2\n"                     // END ESTIMATION
             "1\nNaN\n0.5\n"          // a weight: NaN, then 0.5
             "2\n8\n2\n5\n2\n"        // its reporting pass and smoother; no more weights
             "1\nabc\n50\n110\n3\n2\n",  // forecast: text, inside the sample, 110
         {"NOT A FINITE NUMBER: NaN", "SMOOTHED RESIDUAL ANALYSIS", "NOT A DATE: abc",
          "TYPE THE LAST PERIOD TO FORECAST AS A DATE, eg. 101", "50 IS NOT AFTER THE SAMPLE, WHICH ENDS AT 100",
          "A FORECAST RUNS FROM 101: ENTER 101 OR LATER", "FORECAST PROCEDURE"},
         {"SINGULAR MATRIX"}},
    };
    for (const Case& c : cases) run_case(c);
}

// Samples and data the models cannot estimate, refused before the optimiser runs.
TEST(ModelSamples, WhatCannotBeEstimatedIsRefusedWithItsReason) {
    const Case cases[] = {
        {"GARCH-M, a constant dependent", {series("Y", constant)}, 0, garch(),
         {"THE DEPENDENT VARIABLE Y DOES NOT VARY:", "THE MODEL IS NOT ESTIMATED"},
         {"MAXIMISING THE LIKELIHOOD FUNCTION", "LOG LIKELIHOOD FUNCTION"}},
        {"state space, an all-zero observed series", {series("Y", zero)}, N, "40\n1\n",
         {"THE OBSERVED VARIABLE Y DOES NOT VARY:", "IT IS 0.00000 AT EVERY PERIOD OF THE SAMPLE"},
         {"LOG LIKELIHOOD FUNCTION"}},
        {"GARCH-M, data in units of 1E17", {series("Y", huge)}, 0, garch(),
         {"THE START VALUES CANNOT BE EVALUATED:", "PREDICTION ERROR ABOVE 9.0E15 AT 6",
          "IF THE DATA ARE IN LARGE UNITS, RESCALE THE DEPENDENT"},
         {"MAXIMISING THE LIKELIHOOD FUNCTION", "LOG LIKELIHOOD FUNCTION"}},
        // One likelihood period: TVP at NPAR + 4 observations, GARCH-M at K + 5, the
        // state space at M + 5.
        {"TVP, one likelihood period", {Y, X}, 0, tvp(6),
         {"THE SAMPLE IS TOO SHORT FOR THIS MODEL:", "ITS LIKELIHOOD HAS 1 PERIOD, 6 TO 6",
          "THE 2 PARAMETERS AND THE SCALE NEED AT LEAST 3 PERIODS", "THAT IS A SAMPLE OF AT LEAST 8 OBSERVATIONS"},
         {"LOG LIKELIHOOD FUNCTION"}},
        {"GARCH-M, one likelihood period", {Y}, 0, garch(6),
         {"THE SAMPLE IS TOO SHORT FOR THIS MODEL:", "THE 5 PARAMETERS AND THE SCALE NEED AT LEAST 6 PERIODS",
          "THAT IS A SAMPLE OF AT LEAST 11 OBSERVATIONS"},
         {"MAXIMISING THE LIKELIHOOD FUNCTION", "LOG LIKELIHOOD FUNCTION"}},
        {"state space, one likelihood period", {Y}, 6, "40\n1\n",
         {"THE SAMPLE IS TOO SHORT FOR THIS MODEL:", "THE 1 PARAMETER AND THE SCALE NEED AT LEAST 2 PERIODS"},
         {"LOG LIKELIHOOD FUNCTION"}},
    };
    for (const Case& c : cases) run_case(c);
}

// A filtered path of size 1E-7 (the Nile flow times 1E-10) is written in free format and
// drawn, not written as 0.000000 and refused as a series that does not vary.
TEST(ModelSamples, TvpGraphsOfSmallValuesAreDrawn) {
    const fs::path dir = fresh_dir("e2e-samples");
    write_data(dir / "small.dat", {nile(1.0e-10)});
    const std::string script = start_reading("100", "1", (dir / "small.dat").string()) + "34\n1\n100\n1\n2\nNILE\n" +
                               END_LIST + END_LIST + "1\n\n2\n8\n2\n2\n2\n2\nquit\n";
    auto r = run_velta(dir, script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("DATA DOES NOT VARY"), std::string::npos);
    EXPECT_TRUE(fs::exists(r.work_dir / "graph-1.svg")) << r.out;
    const std::string dump = without_cr(slurp(r.work_dir / "DUMP1"));
    ASSERT_NE(dump.find("PARAMETER ON THE TIME VARYING CNST"), std::string::npos) << dump.substr(0, 300);
    EXPECT_NE(dump.find("D-00"), std::string::npos) << dump.substr(0, 600);
    EXPECT_EQ(dump.find("0.000000\n"), std::string::npos);
}

}  // namespace
}  // namespace velta
