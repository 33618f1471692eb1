#include "shell/graph.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/paths.hpp"
#include "core/records.hpp"
#include "core/text.hpp"
#include "shell/calendar.hpp"
#include "shell/data_graph.hpp"
#include "shell/data_write.hpp"
#include "shell/graph_file.hpp"
#include "shell/user_files.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

struct Pen {
    unsigned colour;
    int style;
    int width;
};

constexpr Pen FRAME_PEN{0, PEN_SOLID, 3};
constexpr Pen TITLE_PEN{0, PEN_SOLID, 2};  // title and labels
constexpr Pen NAME_PEN{0, PEN_SOLID, 3};   // each legend name
constexpr Pen SERIES_PEN[GRAPH_MAX_SERIES] = {
    {16711680, PEN_SOLID, 2},   // blue
    {255, PEN_DASHED, 2},       // red
    {65280, PEN_DOTTED, 2},     // green
};
constexpr unsigned BLACK = 0;
constexpr int PRINT_GRAPH_ID = 999;

// Frame and scale in page units.
constexpr double FRAME_LEFT = 2, FRAME_RIGHT = 10.5, FRAME_BOTTOM = 1.75, FRAME_TOP = 7.75;
constexpr double SCALE_HEIGHT = 6;

// Below this range the data count as constant: 1.0E-21 in single precision, widened.
const double MIN_RANGE = static_cast<double>(1.0e-21f);

double page_x(double u) { return u / 12.0; }
double page_y(double v) { return 1.0 - v / 9.5; }

enum class Purpose { show, print };

struct Graph {
    GraphFile file;
    double ymin = 0, ymax = 0, range = 0;
    std::optional<std::array<std::string, 4>> labels;  // top to bottom
};

void use_pen(Session& s, Surface to, const Pen& p) { s.kit.NEW_PEN(to, p.colour, p.style, p.width); }

void line(Session& s, Surface to, double u1, double v1, double u2, double v2) {
    s.kit.DRAW_LINE(to, page_x(u2), page_y(v2), std::pair{page_x(u1), page_y(v1)});
}

void line_on(Session& s, Surface to, double u, double v) { s.kit.DRAW_LINE(to, page_x(u), page_y(v)); }

void text(Session& s, Surface to, const std::string& str, double u, double v) {
    s.kit.WRITE_TEXT(to, str, page_x(u), page_y(v), BLACK, TEXT_LEFT);
}

// The value labels at the top edge, the two inner ticks and the bottom edge. The inner
// two are worked out in single precision. Each has 3 significant digits (G9.3) unless
// two neighbours would then read alike; then all four take the fewest digits, up to the
// 7 that single precision holds, that tell them apart, in a field of digits + 6
// columns. Nullopt when the values span no more than single precision resolves at their
// size, or when even 7 digits do not tell the labels apart: such a span is the rounding
// left in a constant series, and drawn full height it would pass for movement.
std::optional<std::array<std::string, 4>> value_labels(const Graph& g) {
    const double size = std::max(std::fabs(g.ymin), std::fabs(g.ymax));
    const double resolution = static_cast<double>(std::numeric_limits<float>::epsilon()) * size;
    if (g.range <= resolution) return std::nullopt;
    const float ymin = static_cast<float>(g.ymin), range = static_cast<float>(g.range);
    const double values[4] = {g.ymax, static_cast<double>(ymin + 2.0f * range / 3.0f),
                              static_cast<double>(ymin + range / 3.0f), g.ymin};
    for (int digits = 3; digits <= 7; ++digits) {
        std::array<std::string, 4> labels;
        for (std::size_t k = 0; k < labels.size(); ++k) labels[k] = edit_G(values[k], digits + 6, digits);
        if (labels[0] != labels[1] && labels[1] != labels[2] && labels[2] != labels[3]) return labels;
    }
    return std::nullopt;
}

// Reads "DUMP1" and scales GRAPH_Y to 0..6. Without a graph file: nothing, silently.
// A file that does not read, or data that do not vary: a message, and nothing to draw.
std::optional<Graph> load_graph(Session& s, Purpose purpose) {
    const char* refused = purpose == Purpose::show ? "GRAPH WILL NOT BE PRODUCED" : "GRAPH WILL NOT BE PRINTED";
    auto records = read_all_records(work_file(s, "DUMP1"));
    if (!records) return std::nullopt;

    Graph g;
    std::string problem = read_graph_file(s, *records, g.file);
    if (g.file.title_read) s.WINDOW_TITLE = std::string(27, ' ') + g.file.title;
    if (!problem.empty()) {
        show_message(s, "OOOOPS", {"THE GRAPH FILE CANNOT BE DRAWN", problem, refused});
        return std::nullopt;
    }

    const int count = g.file.n * g.file.nser;
    g.ymin = g.ymax = s.GRAPH_Y(1);
    for (int i = 1; i <= count; ++i) {
        g.ymin = std::min(g.ymin, s.GRAPH_Y(i));
        g.ymax = std::max(g.ymax, s.GRAPH_Y(i));
    }
    g.range = g.ymax - g.ymin;  // finite: values are finite and at most 8.0E30
    const bool constant = std::fabs(g.range) < MIN_RANGE;
    if (!constant) g.labels = value_labels(g);
    if (!g.labels) {
        s.PROMPT_LINES(1) = "DATA DOES NOT VARY";
        s.PROMPT_LINES(2) = refused;
        s.PROMPT_LINES(3) = constant ? "" : "THE VALUES SPAN " + trim(edit_G(g.range, 9, 3)) + " AROUND " +
                                                trim(edit_G(g.ymin + g.range / 2, 9, 3));
        s.PROMPT_LINES(4) = "";
        SHOW_MESSAGE(s, "OOOOPS", 4);
        return std::nullopt;
    }
    for (int i = 1; i <= count; ++i) s.GRAPH_Y(i) = (s.GRAPH_Y(i) - g.ymin) * (1 / g.range) * SCALE_HEIGHT;
    return g;
}

// The four date labels under the bottom edge, each 6 columns: the first date, the
// dates a third and two thirds along, the last date; " 0" and "FREQ" for a spectrum.
std::string date_label_line(Session& s, const GraphFile& f) {
    std::string a, b, d, c;
    if (f.kind == 0) {
        a = " 0", c = "FREQ";
    } else {
        int first = f.first_date, last = f.last_date;  // two-digit years become 19YY
        const long long t1 = DATE_TO_OBS(s, first), t2 = DATE_TO_OBS(s, last);
        const long long step = (t2 - t1 + 1) / 3;
        auto date_at = [&s](long long t) {
            return OBS_TO_DATE(s, static_cast<int>(std::clamp<long long>(t, INT_MIN / 2, INT_MAX / 2)));
        };
        a = edit_I(first, 6);
        b = edit_I(date_at(t1 + step), 6);
        d = edit_I(date_at(t1 + 2 * step), 6);
        c = edit_I(last, 6);
    }
    return std::string(5, ' ') + pad(a, 6) + std::string(18, ' ') + pad(b, 6) + std::string(18, ' ') + pad(d, 6) +
           std::string(17, ' ') + pad(c, 6);
}

void draw_graph(Session& s, Surface to, const Graph& g) {
    const GraphFile& f = g.file;

    use_pen(s, to, FRAME_PEN);
    line(s, to, FRAME_RIGHT, FRAME_BOTTOM, FRAME_LEFT, FRAME_BOTTOM);
    line_on(s, to, FRAME_LEFT, FRAME_TOP);
    line_on(s, to, FRAME_RIGHT, FRAME_TOP);
    line_on(s, to, FRAME_RIGHT, FRAME_BOTTOM);
    for (double u : {7.7, 4.9}) line(s, to, u, FRAME_BOTTOM, u, FRAME_BOTTOM + 0.2);
    for (double v : {3.75, 5.75}) line(s, to, FRAME_LEFT, v, FRAME_LEFT + 0.2, v);
    for (double v : {3.75, 5.75}) line(s, to, FRAME_RIGHT, v, FRAME_RIGHT - 0.2, v);

    for (int k = 1; k <= f.nser; ++k) {
        use_pen(s, to, SERIES_PEN[k - 1]);
        const int base = f.n * (k - 1);
        const double v1 = FRAME_BOTTOM + s.GRAPH_Y(base + 1);
        line(s, to, FRAME_LEFT, v1, FRAME_LEFT, v1);  // the first point
        for (int i = 2; i <= f.n; ++i)
            line_on(s, to, FRAME_LEFT + (FRAME_RIGHT - FRAME_LEFT) * (i - 1) / (f.n - 1),
                    FRAME_BOTTOM + s.GRAPH_Y(base + i));
    }

    use_pen(s, to, TITLE_PEN);
    text(s, to, trim_right(s.WINDOW_TITLE.str()), 0.5, 9.5);
    text(s, to, date_label_line(s, f), 1.1, 1.5);

    const double label_v[4] = {7.8, 5.9, 3.9, 2.0};
    for (std::size_t k = 0; k < 4; ++k) text(s, to, (*g.labels)[k], 0.1, label_v[k]);

    for (int i = 1; i <= f.nser; ++i) {
        use_pen(s, to, NAME_PEN);
        text(s, to, f.names[static_cast<std::size_t>(i - 1)].str(), 2.5 * i, 1.1);
        use_pen(s, to, SERIES_PEN[i - 1]);
        line(s, to, 2.5 * i, 0.8, 2.5 * i + 1, 0.8);
    }
}

}  // namespace

void SHOW_GRAPH(Session& s) {
    auto g = load_graph(s, Purpose::show);
    if (!g) return;

    WindowId w = s.kit.create_window(trim_right(s.WINDOW_TITLE.str()), 0.75, 0.75, 0.25, 0.25);
    s.kit.START_AUTOPAINT(w);
    draw_graph(s, w, *g);
    s.kit.END_AUTOPAINT(w);

    std::vector<DialogItem> items(2);
    SET_DIALOG_ITEM(items[0], ITEM_OK, "");
    SET_DIALOG_ITEM(items[1], ITEM_BUTTON, "print graph", "", PRINT_GRAPH_ID, RIGHT_OF_PREVIOUS);
    // Not run_modal: "print graph" has the identifier that elsewhere means "help".
    if (s.kit.DIALOG_BOX(items, "continue or print graph", 0.4, 0.9, 100) == PRINT_GRAPH_ID) PRINT_LAST_GRAPH(s);
}

void PRINT_GRAPH(Session& s, Surface job) {
    if (auto g = load_graph(s, Purpose::print)) draw_graph(s, job, *g);
}

// The file is read before the print dialog, so that nothing is asked, and no empty
// page comes out, when there is nothing to print.
void PRINT_LAST_GRAPH(Session& s) {
    auto g = load_graph(s, Purpose::print);
    if (!g) return;
    PrintFiles files(s, "print last graph");
    Surface job = s.kit.START_PRINT("print last graph", files);
    if (job == 0) return;
    draw_graph(s, job, *g);
    s.kit.END_PRINT(job);
}

std::vector<double> values_of(const Array1<double>& a, int first, int last) {
    std::vector<double> v;
    for (int t = first; t <= last; ++t) v.push_back(a(t));
    return v;
}

std::vector<std::string> graph_file_records(const GraphOut& g) {
    std::vector<std::string> records;
    auto free_record = [&records](auto item) {
        FreeWriter w;
        for (std::string& r : w.add(item).finish()) records.push_back(std::move(r));
    };
    free_record(g.kind);
    records.push_back(g.title);
    free_record(static_cast<int>(g.series.empty() ? 0 : g.series.front().values.size()));
    free_record(static_cast<int>(g.series.size()));
    for (const GraphSeries& ser : g.series) records.push_back(ser.name);
    free_record(g.first_date);
    free_record(g.last_date);
    for (const GraphSeries& ser : g.series)
        for (double v : ser.values) {
            if (!g.free_values)
                records.push_back(graph_value_record(v));
            else if (ser.single)
                free_record(static_cast<float>(v));
            else
                free_record(v);
        }
    return records;
}

void show_graph_of(Session& s, const GraphOut& g, std::string_view message_title) {
    const auto path = work_file(s, "DUMP1");
    RecordFile f;
    if (!f.open_work(path, RecordFile::Mode::write, s.held_files()) || !put_records(f, graph_file_records(g))) {
        auto lines = file_not_written_lines("THE GRAPH FILE CANNOT BE WRITTEN", path.string(), f.open_error());
        lines.emplace_back("GRAPH WILL NOT BE PRODUCED");
        show_message(s, message_title, lines);
        return;
    }
    SHOW_GRAPH(s);
}

}  // namespace velta
