// Series graphs. The graph file is written whole only once the window is known and
// checked, so a refused window leaves the last graph file as it was.
#include "shell/data_graph.hpp"

#include <algorithm>
#include <vector>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/paths.hpp"
#include "core/records.hpp"
#include "core/text.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/data_write.hpp"
#include "shell/dialogs.hpp"
#include "shell/graph.hpp"
#include "shell/graph_file.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr std::string_view TITLE = "GRAPH VARIABLE";
constexpr std::size_t NAME_COLUMNS = 30;  // the line of names the question keeps
constexpr std::size_t FIELD_TEXT = 256;   // the most an edit field returns

// The graph of columns PARSED_LAGS(1..nser) over the window.
GraphOut series_graph(Session& s, int nser, ObsWindow w) {
    GraphOut g{s.FREQ, FreeWriter().add("TIME SERIES FOR " + s.VAR_NAMES(s.PARSED_LAGS(1)).str()).finish().front(),
               OBS_TO_DATE(s, w.first), OBS_TO_DATE(s, w.last), {}};
    for (int k = 1; k <= nser; ++k) {
        GraphSeries ser{s.VAR_NAMES(s.PARSED_LAGS(k)).str(), {}};
        for (int t = w.first; t <= w.last; ++t) ser.values.push_back(s.DATA_X(s.PARSED_LAGS(k), t));
        g.series.push_back(std::move(ser));
    }
    return g;
}

// The names typed, looked up into PARSED_LAGS(1..count); false when one matches no
// variable.
bool look_up_names(Session& s, const Array1<VarName>& names, int count) {
    for (int i = 1; i <= count; ++i)
        if ((s.PARSED_LAGS(i) = find_variable(s, names(i), held_variables(s))) == 0) return false;
    return true;
}

}  // namespace

std::string graph_value_record(double v) {
    std::string field = edit_F(v, 15, 6);
    if (field.find('*') == std::string::npos) return field;
    FreeWriter w;
    return w.add(v).finish().front();
}

void GRAPH_SERIES(Session& s) {
    Array1<VarName> names(MAX_PARSED);
    for (;;) {
        s.PROMPT_LINES(1) = "IF YOU WANT TO GRAPH A VARIABLE ENTER ITS NAME";
        s.PROMPT_LINES(2) = "up to three series may be graphed";
        // All that was typed is taken, so that a longer line is refused rather than cut.
        std::string typed;
        ask_text(s, TITLE, 2, typed, FIELD_TEXT);
        if (!line_fits(s, TITLE, typed, NAME_COLUMNS)) continue;
        s.WINDOW_TITLE = typed.substr(0, NAME_COLUMNS);
        int count = 0, err = 0;
        std::string rest;
        UnreadEntry unread;
        PARSE_NAME_LAGS(s, s.WINDOW_TITLE.str(), count, names, s.PARSED_LAGS, err, &rest, &unread);
        if (!list_line_read(s, TITLE, err, unread)) continue;
        if (count == 0) return;
        // Names past the third are not graphed; say which rather than drop them.
        for (int k = count; k > GRAPH_MAX_SERIES; --k) rest = trim(names(k).trimmed() + " " + rest);
        if (!list_line_taken(s, TITLE, std::min(count, GRAPH_MAX_SERIES), names, s.PARSED_LAGS, "", ListLags::refused))
            continue;
        if (!rest.empty())
            show_message(s, TITLE, {"AT MOST " + std::to_string(GRAPH_MAX_SERIES) + " SERIES ARE GRAPHED; NOT GRAPHED:", rest});
        if (!look_up_names(s, names, count)) return;  // silently, as the menu has always done
        const int nser = std::min(count, GRAPH_MAX_SERIES);

        int first_code = 0, last_code = 0;
        ASK_DATES(s, first_code, last_code);
        const ObsWindow w = window_from_codes(s, first_code, last_code);
        if (const std::string fault = window_outside_data(w); !fault.empty()) {
            show_message(s, TITLE, {fault, "GRAPH WILL NOT BE PRODUCED"});
            continue;
        }
        s.NS = w.first;
        s.NF = w.last;

        show_graph_of(s, series_graph(s, nser, w), TITLE);
    }
}

}  // namespace velta
