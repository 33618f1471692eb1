// The post-estimation menu, the stores and graphs it offers, and the line-printer plot.
// A stored series holds the equation's values at NS..NF + NFORE only: every other
// observation is MISSING_VALUE, so a later regression over a wider sample is warned of
// the gap instead of reading zeros as data.
#include "regression/post_estimation.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "regression/least_squares.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/dialogs.hpp"
#include "shell/graph.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

enum Choice { STORE_RESIDUALS = 1, STORE_FITTED, GRAPH_RESIDUALS, GRAPH_FITTED, CONTINUE };

constexpr int PLOT_WIDTH = 41;          // characters of a plot row
constexpr int FLAT_COLUMN = 21;         // every point's column when the range is empty
constexpr int RESIDUALS_PER_LINE = 10;

void graph(Session& s, Choice which, int last) {
    GraphOut g;
    g.kind = s.FREQ;
    g.first_date = OBS_TO_DATE(s, s.NS);
    g.last_date = OBS_TO_DATE(s, last);
    const auto n = static_cast<std::size_t>(last - s.NS + 1);
    if (which == GRAPH_RESIDUALS) {
        g.title = "PLOT OF THE RESIDUALS";
        g.series = {{"RESIDUAL", values_of(s.RESID, s.NS, last)}, {"ZERO", std::vector<double>(n, 0.0)}};
    } else {
        std::vector<double> y;
        for (int t = s.NS; t <= last; ++t) y.push_back(dependent_value(s, t));
        g.title = "PLOT OF THE FORECAST";
        g.series = {{"ACTUAL", y}, {"FORECAST", values_of(s.FITTED, s.NS, last)}};
    }
    show_regression_graph(s, g);
}

// Keeps the equation for the third step of a later three-step estimation; its lags
// are not kept.
void keep_equation(Session& s, RegressionState& r) {
    r.PREV_K = s.NREG;
    for (int i = 1; i <= s.NREG; ++i) {
        r.PREV_COEF(i) = s.SWEPT_MOM(i, s.NREG + 1);
        r.PREV_LIST(i) = s.REG_VAR(i);
    }
}

// The plot column (1..41) of value v, 0 for a value that has none (not a number).
int plot_column(double v, double lo, double scale, bool flat) {
    if (flat) return FLAT_COLUMN;
    const double x = (v - lo) * scale + 1.5;
    if (!std::isfinite(x)) return 0;
    return static_cast<int>(std::clamp(x, 1.0, static_cast<double>(PLOT_WIDTH)));
}

std::string axis_line() {
    std::string a = edit_X(38) + "I";
    for (int i = 0; i < 4; ++i) a += ".........I";
    return a;
}

}  // namespace

void write_line_printer_plot(Session& s, int last) {
    trace(s, "");
    trace(s, "");
    trace(s, Rec().X(6).text("RESIDUALS / SCALING FACTOR OF").G(15, 6, s.SER).str());
    trace(s, "");
    std::vector<double> scaled;
    for (int t = s.NS; t <= last; ++t) scaled.push_back(s.RESID(t) / s.SER);
    for (const auto& line : edit_list(std::span<const double>(scaled), RESIDUALS_PER_LINE,
                                      [](double x) { return edit_F(x, 7, 2); }))
        trace(s, " " + line);

    trace(s, Rec().text("1DATE     ACTUAL").X(9).text("FITTED").X(12).text("PLOT OF ACTUAL(X) AND FITTED(O)").str());
    trace(s, "");
    trace(s, axis_line());

    double ymin = dependent_value(s, s.NS), ymax = ymin;
    for (int t = s.NS; t <= last; ++t)
        for (double v : {dependent_value(s, t), s.FITTED(t)}) {
            if (v < ymin) ymin = v;
            if (v > ymax) ymax = v;
        }
    const double margin = (ymax - ymin) / 40, lo = ymin - margin, hi = ymax + margin;
    const double step = (hi - lo) / 4, scale = 10 / step;
    // A constant series (no range) or one without a finite range has no scale: every
    // point is put in the middle column, so the plot still reads.
    const bool flat = !(std::isfinite(scale) && scale > 0.0 && std::isfinite(lo));

    for (int t = s.NS; t <= last; ++t) {
        std::string row(PLOT_WIDTH, ' ');
        if (int c = plot_column(dependent_value(s, t), lo, scale, flat)) row[static_cast<std::size_t>(c - 1)] = 'X';
        if (int c = plot_column(s.FITTED(t), lo, scale, flat)) row[static_cast<std::size_t>(c - 1)] = 'O';
        trace(s, Rec().X(1).I(6, OBS_TO_DATE(s, t)).G(15, 5, dependent_value(s, t)).G(15, 5, s.FITTED(t)).X(3).text(row).str());
    }
    trace(s, axis_line());
}

void show_regression_graph(Session& s, GraphOut g) {
    FreeWriter w;
    g.title = w.add(std::string_view(g.title)).finish().front();
    for (GraphSeries& ser : g.series) ser.name.resize(8, ' ');
    show_graph_of(s, g);
}

void post_estimation(Session& s, RegressionState& r) {
    const int last = s.NF + r.NFORE;
    for (bool more = true; more;) {
        s.PROMPT_LINES(1) = " STORE THE EQUATION RESIDUALS";
        s.PROMPT_LINES(2) = " STORE THE FITTED VALUE OF THE EQUATION";
        s.PROMPT_LINES(3) = " GRAPH  THE RESIDUALS";
        s.PROMPT_LINES(4) = " GRAPH THE FITTED VALUES";
        s.PROMPT_LINES(5) = " continue";
        int choice = CONTINUE;  // OK without a selection continues, as Cancel does
        CHOOSE_LINE(s, 5, choice, "REGRESSION");
        switch (choice) {
        case STORE_RESIDUALS:
            store_series(s, s.RESID, s.NS, last, "INPUT THE NAME OF THE NEW RESIDUAL VARIABLE");
            break;
        case STORE_FITTED:
            store_series(s, s.FITTED, s.NS, last, "INPUT THE NAME OF THE NEW FITTED VALUE VARIABLE");
            break;
        case GRAPH_RESIDUALS:
        case GRAPH_FITTED:
            graph(s, static_cast<Choice>(choice), last);
            break;
        default:
            keep_equation(s, r);
            more = false;
        }
    }
    if (r.EQ_NO > 0) write_line_printer_plot(s, last);
}

}  // namespace velta
