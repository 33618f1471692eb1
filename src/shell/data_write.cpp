// The data file writers. A file's records are built in memory, then written and closed
// in one step, so a failed write is known before anything is reported. Only columns
// 1..NVAR (never "CNST") and observations of a window within 1..2000 are read.
#include "shell/data_write.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/records.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/dialogs.hpp"
#include "shell/user_files.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using Layout = DataLayout;

struct LayoutTexts {
    const char* title;        // of the messages
    const char* says;         // message line 1
    const char* written_to;   // message line 2, before the file name
    const char* log_heading;  // of the name log in the output file; none for sequential
};

const LayoutTexts& texts(Layout layout) {
    static const LayoutTexts t[] = {
        {"DATA BY OBSERVATION", " DATA WILL BE WRITTEN BY OBS.", " New data file will be written to ",
         " DATA BY OBSERVATION "},
        {"DATA BY VARIABLE", " DATA WILL BE WRITTEN BY VARIABLE", " New data file will be written to ",
         " DATA BY VARIABLE "},
        {"WRITE DATA", " Data will be written in sequential format", " data will be written to ", nullptr},
    };
    return t[static_cast<int>(layout) - 1];
}

void append(std::vector<std::string>& to, const std::vector<std::string>& records) {
    to.insert(to.end(), records.begin(), records.end());
}

// One (4G19.10) write of a list of values.
std::vector<std::string> values_4g19(const std::vector<double>& values) {
    return edit_list<double>(std::span<const double>(values), 4, [](double v) { return edit_G(v, 19, 10); });
}

std::vector<double> series(const Session& s, int col, ObsWindow w) {
    std::vector<double> v;
    for (int t = w.first; t <= w.last; ++t) v.push_back(s.DATA_X(col, t));
    return v;
}

std::vector<std::string> layout_records(const Session& s, Layout layout, ObsWindow w, int first_code,
                                        int last_code) {
    std::vector<std::string> out;
    const int nvar = held_variables(s);
    if (layout == Layout::by_observation) {
        for (int t = w.first; t <= w.last; ++t) {
            std::vector<double> row;
            for (int v = 1; v <= nvar; ++v) row.push_back(s.DATA_X(v, t));
            append(out, values_4g19(row));
        }
        return out;
    }
    for (int v = 1; v <= nvar; ++v) {
        if (layout == Layout::sequential)
            out.push_back(Rec().I(5, v).A(8, s.VAR_NAMES(v).str()).I(3, 0).I(7, first_code).I(7, last_code));
        append(out, values_4g19(series(s, v, w)));
    }
    return out;
}

// The names written, into the output file: the heading, then a record of up to eight
// names (a blank and the 8-character name each), the heading again before every eight.
void log_names(Session& s, const char* heading) {
    const int nvar = held_variables(s);
    for (int from = 1; from <= nvar; from += 8) {
        trace(s, heading);
        Rec names;
        for (int v = from; v <= std::min(from + 7, nvar); ++v) names.X(1).A(8, s.VAR_NAMES(v).str());
        trace(s, names.str());
    }
}

std::vector<std::string> not_opened_lines(const std::string& name, RecordFile::OpenError why) {
    return file_not_written_lines(" THE FILE CANNOT BE OPENED FOR WRITING:", name, why);
}

// Asks the file until one opens for writing; false when the chooser is cancelled,
// which writes nothing (no fallback name is ever written over). The chooser proposes
// the layout's data file name (the last read or written, else its default), never what
// another dialog left in FILE_NAME; an existing file is replaced only when the user
// says so.
bool choose_data_file(Session& s, Layout layout, RecordFile& f, std::string& name) {
    const LayoutTexts& text = texts(layout);
    for (;;) {
        const auto chosen = ask_save_file(s, proposed_data_file(s, layout), "choose data file name", text.title);
        if (!chosen) return false;
        name = *chosen;
        s.FILE_NAME = name;
        show_message(s, text.title, {text.says, text.written_to + name});
        if (open_user_file(s, f, name)) {
            remember_data_file(s, name);
            return true;
        }
        show_message(s, text.title, not_opened_lines(name, f.open_error()));
    }
}

void write_failed(Session& s, std::string_view title, const std::string& name) {
    show_message(s, title, {" THE FILE COULD NOT BE WRITTEN WHOLE:", " " + name, " IT IS INCOMPLETE OR EMPTY"});
}

void write_layout(Session& s, Layout layout) {
    const LayoutTexts& text = texts(layout);
    s.NS = 1;
    s.NF = s.NOBS;
    int first_code = 0, last_code = 0;
    const ObsWindow w = ask_window_or_whole_data(s, first_code, last_code);  // YYPP codes become 19YYPP
    if (const std::string fault = window_outside_data(w); !fault.empty()) {
        show_message(s, "WRITE DATA", {" " + fault});
        return;
    }
    RecordFile f;
    std::string name;
    if (!choose_data_file(s, layout, f, name)) return;
    if (!put_records(f, layout_records(s, layout, w, first_code, last_code))) return write_failed(s, text.title, name);
    if (text.log_heading) log_names(s, text.log_heading);
}

// The name field starts empty each round, so that Enter finishes the loop.
void write_qvf_files(Session& s) {
    for (;;) {
        VarName typed;
        s.PROMPT_LINES(1) = "WHAT IS THE VARIABLE NAME";
        s.PROMPT_LINES(2) = "TO FINISH <ENTER>";
        ASK_TEXT(s, "WRITE DATA", 2, typed);
        if (typed.blank()) return;
        const int col = find_variable(s, typed, held_variables(s));
        if (col == 0) {
            show_message(s, "oops", {"VARIABLE NAME NOT RECOGNISED"});
            continue;
        }
        const std::string file = qvf_file_name(s.VAR_NAMES(col));
        if (file.empty()) {
            show_message(s, "oops", {"THE NAME " + s.VAR_NAMES(col).str() + " CANNOT NAME A FILE HERE", "NOTHING WRITTEN"});
            continue;
        }
        if (!may_replace_file(s, file, "WRITE DATA")) continue;
        RecordFile f;
        if (write_qvf_file(s, col, {}, f)) continue;
        // A file that never opened is as it was: only a failed write leaves it cut short.
        if (f.open_error() != RecordFile::OpenError::none) show_message(s, "WRITE DATA", not_opened_lines(file, f.open_error()));
        else write_failed(s, "WRITE DATA", file);
    }
}

}  // namespace

bool put_records(RecordFile& f, const std::vector<std::string>& records) {
    for (const std::string& r : records) f.write_record(r);
    return f.close();
}

std::string window_outside_data(ObsWindow w) {
    if (w.first > w.last) return "THE FIRST DATE IS AFTER THE LAST";
    if (w.first < 1 || w.last > MAXOBS) return "THE DATES MUST LIE WITHIN OBSERVATIONS 1 TO 2000";
    return "";
}

std::string qvf_file_name(const VarName& name) {
    const std::string& n = name.str();
    if (name.blank() || n.find('/') != std::string::npos || n.find('\0') != std::string::npos) return "";
    return n + ".QVF";
}

bool write_qvf_file(Session& s, int col, const std::filesystem::path& dir, RecordFile& f) {
    const std::string file = qvf_file_name(s.VAR_NAMES(col));
    if (file.empty()) return false;
    const int nobs = std::clamp(s.NOBS, 0, MAXOBS);
    const int first_code = OBS_TO_DATE(s, 1);
    std::vector<std::string> records{s.VAR_NAMES(col).str(),
                                     Rec().I(8, nobs).I(8, first_code / 100).I(8, first_code % 100).I(8, s.FREQ)};
    FreeWriter values;
    for (int t = 1; t <= nobs; ++t) values.add(s.DATA_X(col, t));
    append(records, values.finish());
    return open_user_file(s, f, dir / file) && put_records(f, records);
}

void WRITE_DATA(Session& s) {
    for (;;) {
        const int choice = choose_line(s, "WRITE DATA",
                                       {"WRITE DATA BY OBSERVATIONS", "WRITE DATA BY VARIABLE",
                                        "WRITE SEQUENTIAL DATA (VELTA FORMAT)", "WRITE DATA IN QVF FORMAT",
                                        "<RETURN> FOR DATA MENU"},
                                       3);
        if (choice >= 1 && choice <= 3) return write_layout(s, static_cast<Layout>(choice));
        if (choice != 4) return;
        write_qvf_files(s);
    }
}

}  // namespace velta
