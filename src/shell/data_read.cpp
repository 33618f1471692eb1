// The three data file readers. Values are read into whole new series first (missing
// wherever the file gives no value) and copied into the data set only once a series is
// complete, so a failed read never leaves a half-filled column behind.
#include "shell/data_read.hpp"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/text.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/dialogs.hpp"
#include "shell/int_field.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// New series of `count` columns over all observations. A value whose observation lies
// outside 1..2000 is read into a sink and dropped.
class NewSeries {
public:
    explicit NewSeries(int count) : cols_(static_cast<std::size_t>(std::max(count, 0))) {
        for (auto& c : cols_) c.assign(MAXOBS, MISSING_VALUE);
    }
    double& at(int k, long t) {
        return t >= 1 && t <= MAXOBS ? cols_[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(t - 1)] : sink_;
    }
    // Series 1..n become data columns NVAR+1.. with blank names; NVAR grows by n.
    void append(Session& s, int n) const {
        for (int k = 1; k <= n; ++k) {
            const int col = s.NVAR + 1;
            const auto& c = cols_[static_cast<std::size_t>(k - 1)];
            for (int t = 1; t <= MAXOBS; ++t) s.DATA_X(col, t) = c[static_cast<std::size_t>(t - 1)];
            s.VAR_NAMES(col) = "";
            s.NVAR = col;
        }
    }

private:
    std::vector<std::vector<double>> cols_;
    double sink_ = 0.0;
};

// One free-format read of the window's values of series k.
ReadStatus read_series(FreeReader& in, NewSeries& series, int k, ObsWindow w) {
    std::vector<FreeTarget> targets;
    targets.reserve(static_cast<std::size_t>(w.length()));
    for (long t = w.first; t <= w.last; ++t) targets.emplace_back(series.at(k, t));
    return in.read(targets);
}

// One free-format read of the values of all `count` series at observation t.
ReadStatus read_observation(FreeReader& in, NewSeries& series, int count, long t) {
    std::vector<FreeTarget> targets;
    for (int k = 1; k <= count; ++k) targets.emplace_back(series.at(k, t));
    return in.read(targets);
}

FreeReader reader_over(RecordFile& f) {
    return FreeReader(FreeReader::FillSource([&f](std::string& record) { return f.read_record(record); }));
}

// The sample after a window has been read: NS may lie before observation 1.
void set_sample_from(Session& s, ObsWindow w) {
    s.NS = w.first;
    s.NF = std::min(w.last, MAXOBS);
    s.NOBS = std::max(s.NOBS, s.NF);
}

enum class Opened { ok, cancelled, failed };

// A file that does not open is named in a message saying why: `error_first` puts the
// data file error before it (the reader that gives up), otherwise the reader asks again.
Opened choose_and_open(Session& s, RecordFile& f, DataLayout layout, std::string_view title,
                       bool error_first = false) {
    const auto name = ask_file_name(s, default_data_file(layout), title, FileChooser::open);
    if (!name) return Opened::cancelled;
    if (f.open(*name, RecordFile::Mode::read)) {
        remember_data_file(s, *name);
        return Opened::ok;
    }
    const auto why = file_not_opened_lines(*name, f.open_error(), "      ");
    if (error_first) {
        data_file_error(s, why);
    } else {
        show_message(s, "data entry", why);
    }
    return Opened::failed;
}

// ---- the readers that ask the count and the window ---------------------------------

struct ReadPlan {
    int count = 0;
    ObsWindow window;
};

// Why a typed window cannot be read, or "" when it can.
std::string window_fault(ObsWindow w) {
    if (w.first > w.last) return "      THE FIRST DATE IS AFTER THE LAST";
    if (w.last < 1 || w.first > MAXOBS) return "      THE DATES LIE OUTSIDE OBSERVATIONS 1 TO 2000";
    if (w.length() > MAX_WINDOW) return "      MORE THAN" + edit_I(MAX_WINDOW, 7) + " OBSERVATIONS";
    return "";
}

// The count (refused up front when more columns are asked than are free) and the
// window; nullopt once a refusal has been shown.
std::optional<ReadPlan> ask_plan(Session& s) {
    ReadPlan plan;
    int& typed = s.state<DataModuleState>().count_typed;
    s.PROMPT_LINES(1) = "      HOW MANY VARIABLES ARE IN THE DATA SET";
    s.PROMPT_LINES(2) = "";
    ASK_INTEGER(s, "data entry", 2, typed);
    plan.count = typed;
    if (plan.count > free_columns(s)) {
        data_entry_message(s, {"      ONLY" + edit_I(free_columns(s), 3) + " MORE VARIABLES CAN BE HELD"});
        return std::nullopt;
    }
    int first_code = 0, last_code = 0;
    ASK_DATES(s, first_code, last_code);
    plan.window = window_from_codes(s, first_code, last_code);
    if (const std::string fault = window_fault(plan.window); !fault.empty()) {
        data_entry_message(s, {fault});
        return std::nullopt;
    }
    return plan;
}

// The names of columns first..first+n-1, in order; Cancel gives a blank name.
void ask_names(Session& s, int first, int n) {
    for (int col = first; col < first + n; ++col) {
        s.PROMPT_LINES(1) = "WHAT IS THE NAME OF VARIABLE " + edit_I(col, 4);
        ASK_TEXT(s, "data entry", 1, s.VAR_NAMES(col));
    }
}

// ---- the sequential file -------------------------------------------------------------

// The next record that is not blank, or nullopt at the end of the file (or at a record
// past the length bound, which f.too_long() tells). Blank records between series (and
// at the end) are passed over.
std::optional<std::string> next_header(RecordFile& f) {
    for (;;) {
        auto r = f.read_record();
        if (!r || r->find_first_not_of(" \t") != std::string::npos) return r;
    }
}

enum class SequentialEnd { end_of_file, error, full };

// Reads series after series into columns NVAR+1...
SequentialEnd read_sequential_series(Session& s, RecordFile& f) {
    FreeReader in = reader_over(f);
    for (;;) {
        const int col = s.NVAR + 1;
        s.PROMPT_LINES(1) = "  reading variable " + edit_I(col, 4);
        WRITE_MESSAGE_LINES(s, 1);
        const auto record = next_header(f);
        if (!record) return f.too_long() ? SequentialEnd::error : SequentialEnd::end_of_file;
        if (col > LAST_DATA_COL) return SequentialEnd::full;
        auto header = parse_sequential_header(*record);
        if (!header) return SequentialEnd::error;
        const ObsWindow w = window_from_codes(s, header->first_code, header->last_code);
        if (w.first > w.last || w.length() > MAX_WINDOW) return SequentialEnd::error;

        const DataSetMark before(s);
        set_sample_from(s, w);
        NewSeries series(1);
        if (read_series(in, series, 1, w) != ReadStatus::ok) {
            before.restore(s);
            return SequentialEnd::error;
        }
        series.append(s, 1);
        s.VAR_NAMES(col) = header->name;
    }
}

}  // namespace

std::optional<SequentialHeader> parse_sequential_header(std::string_view record) {
    const std::string rec = pad(record, 40);
    if (!read_int_field(std::string_view(rec).substr(0, 5))) return std::nullopt;
    SequentialHeader h;
    h.name = std::string_view(rec).substr(5, 8);
    // A slash or null items can leave a code unread; INT_MIN marks it so.
    int flag = 0, first = INT_MIN, last = INT_MIN;
    if (read_free(std::string_view(rec).substr(13, 27), {flag, first, last}) != ReadStatus::ok) return std::nullopt;
    if (first == INT_MIN || last == INT_MIN) return std::nullopt;
    h.first_code = first;
    h.last_code = last;
    return h;
}

void read_data_file(Session& s) {
    const int choice = choose_line(
        s, "READ DATA",
        {"READ DATA BY VARIABLE", "READ DATA BY OBSERVATION", "READ SEQUENTIAL DATA FILE (VELTA FORMAT)"}, 3);
    switch (choice) {
        case 1: read_by_variable(s); break;
        case 2: read_by_observation(s); break;
        case 3: read_sequential(s); break;
        default: break;
    }
}

void read_by_variable(Session& s) {
    const auto plan = ask_plan(s);
    if (!plan) return;
    RecordFile f;
    if (choose_and_open(s, f, DataLayout::by_variable, "data file ", true) != Opened::ok) return;
    if (plan->count <= 0) return;  // nothing to read

    const DataSetMark before(s);
    set_sample_from(s, plan->window);
    NewSeries series(plan->count);
    FreeReader in = reader_over(f);
    int complete = 0;
    while (complete < plan->count && read_series(in, series, complete + 1, plan->window) == ReadStatus::ok) ++complete;
    f.close();
    if (complete < plan->count) data_file_error(s);
    if (complete == 0) {
        before.restore(s);
        return;
    }
    // The series read whole before the failing one are kept, and named.
    const int first = s.NVAR + 1;
    series.append(s, complete);
    ask_names(s, first, complete);
}

void read_by_observation(Session& s) {
    std::optional<ReadPlan> plan;
    RecordFile f;
    for (bool opened = false; !opened;) {
        plan = ask_plan(s);
        if (!plan) return;
        const Opened r = choose_and_open(s, f, DataLayout::by_observation, "data file ");
        if (r == Opened::cancelled) return;
        opened = r == Opened::ok;  // a file that does not open: all three questions again
    }
    if (plan->count <= 0) return;

    const DataSetMark before(s);
    set_sample_from(s, plan->window);
    NewSeries series(plan->count);
    FreeReader in = reader_over(f);
    for (long t = plan->window.first; t <= plan->window.last; ++t) {
        if (read_observation(in, series, plan->count, t) != ReadStatus::ok) {
            // Every series is short: none is kept, and no name is asked.
            f.close();
            before.restore(s);
            data_file_error(s);
            return;
        }
    }
    f.close();
    const int first = s.NVAR + 1;
    series.append(s, plan->count);
    ask_names(s, first, plan->count);
}

void read_sequential(Session& s) {
    RecordFile f;
    for (;;) {
        const Opened r = choose_and_open(s, f, DataLayout::sequential, "sequential data entry");
        if (r == Opened::cancelled) return;
        if (r == Opened::ok) break;
    }
    OPEN_MESSAGE_WINDOW(s, " sequential data entry ");
    const SequentialEnd end = read_sequential_series(s, f);
    f.close();
    CLOSE_MESSAGE_WINDOW(s);
    switch (end) {
        case SequentialEnd::error: data_file_error(s); break;
        case SequentialEnd::full:
            data_entry_message(s, {"      THE DATA SET HOLDS" + edit_I(LAST_DATA_COL, 3) + " VARIABLES AT MOST:",
                                   "      THE REST OF THE FILE IS NOT READ"});
            break;
        case SequentialEnd::end_of_file:
            if (s.NVAR == 0) show_message(s, "data entry", {"      data file is empty"});
            break;
    }
}

}  // namespace velta
