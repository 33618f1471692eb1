#include "statespace/setup_dialogs.hpp"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/paths.hpp"
#include "core/records.hpp"
#include "shell/calendar.hpp"
#include "shell/dialogs.hpp"
#include "shell/windows.hpp"
#include "statespace/setup_files.hpp"
#include "statespace/state.hpp"

namespace velta {

namespace {

namespace fs = std::filesystem;

enum class Step { done, exists, stop };

// The files of one call: created new only, and removed again when the call stops,
// also when a dialog leaves the command or the input ends.
class Creation {
public:
    explicit Creation(Session& s) : s_(s) {}
    Creation(const Creation&) = delete;
    Creation& operator=(const Creation&) = delete;
    ~Creation() { remove_made(); }
    // The set is complete: its files stay.
    void keep() { made_.clear(); }

    Step create(std::string_view name, RecordFile& f) {
        const fs::path path = work_file(s_, name);
        if (f.open(path, RecordFile::Mode::create_new, s_.held_files())) {
            made_.push_back(path);
            return Step::done;
        }
        std::error_code ec;
        if (fs::exists(fs::symlink_status(path, ec))) return Step::exists;
        show_message(s_, KAL_TITLE, {"CANNOT CREATE THE SET-UP FILE " + std::string(name), "IN THE WORK DIRECTORY"});
        return Step::stop;
    }

    Step finish(std::string_view name, RecordFile& f) {
        if (f.close()) return Step::done;
        show_message(s_, KAL_TITLE, {"CANNOT WRITE THE SET-UP FILE " + std::string(name)});
        return Step::stop;
    }

    // Forgets the file just created (it is being asked again).
    void drop_last(RecordFile& f) {
        f.close();
        std::error_code ec;
        fs::remove(made_.back(), ec);
        made_.pop_back();
    }

    void remove_made() {
        for (const fs::path& p : made_) {
            std::error_code ec;
            fs::remove(p, ec);
        }
        made_.clear();
    }

    // "OVER WRITE THEM": the eight set-up files by name, nothing else. None goes when
    // one of the names is a file the run holds open (the output file named so): removing
    // the name would lose the file once the run closes it.
    bool delete_set() {
        made_.clear();
        std::vector<std::string_view> names = {SET_KAL};
        for (KalFile f : CREATION_ORDER) names.push_back(kal_file_name(f));
        const std::vector<HeldFile> held = s_.held_files();
        for (std::string_view name : names) {
            const auto id = identity_of(work_file(s_, name), false);
            if (const HeldFile* h = id ? held_as(held, *id) : nullptr) {
                auto lines = file_not_written_lines("THE SET-UP FILE " + std::string(name) + " CANNOT BE REPLACED:",
                                                    work_file(s_, name).string(), h->as);
                lines.emplace_back("NO SET-UP FILE IS DELETED");
                show_message(s_, KAL_TITLE, lines);
                return false;
            }
        }
        for (std::string_view name : names) {
            std::error_code ec;
            fs::remove(work_file(s_, name), ec);
            if (ec) {
                show_message(s_, KAL_TITLE, {"CANNOT DELETE THE SET-UP FILE " + std::string(name)});
                return false;
            }
        }
        return true;
    }

private:
    Session& s_;
    std::vector<fs::path> made_;
};

bool write_all(RecordFile& f, const std::vector<std::string>& records) {
    bool ok = true;
    for (const std::string& r : records) ok = f.write_record(r) && ok;
    return ok;
}

// A count that sizes later dialogs: refused outside lo..hi and asked again, so a slip
// never means thousands of questions. With zero_stops, 0 (Cancel or a blank field) ends
// the creation.
bool ask_count(Session& s, std::string_view title, std::string_view prompt, int& cell, int lo, int hi,
               bool zero_stops, std::string_view what) {
    for (;;) {
        s.PROMPT_LINES(1) = prompt;
        ASK_INTEGER(s, title, 1, cell);
        if (integer_answer_unreadable(s, 1)) {
            show_message(s, title, {"NOT A WHOLE NUMBER: " + s.FILE_NAME.trimmed()});
            continue;
        }
        if (cell == 0 && zero_stops) return false;
        if (cell >= lo && cell <= hi) return true;
        show_message(s, title, {std::string(what) + " MUST LIE BETWEEN " + std::to_string(lo) + " AND " +
                                std::to_string(hi)});
    }
}

// A position is written as typed and checked against its matrix when the files are
// read. With `four_columns` (an element set as a variable, whose row and column have
// four columns each) one that the field cannot hold is asked again: the file would
// show asterisks where the user typed a number.
void ask_position(Session& s, std::string_view title, std::string prompt, KalDialogMemory& d, bool four_columns) {
    const auto fits = [](int v) { return v >= KAL_FIELD_MIN && v <= KAL_FIELD_MAX; };
    for (;;) {
        s.PROMPT_LINES(1) = prompt;
        ASK_TWO_INTEGERS(s, title, 1, d.row, d.col);
        if (integer_answer_unreadable(s, 2)) {
            show_message(s, title, {"NOT TWO WHOLE NUMBERS: " + s.FILE_NAME.trimmed()});
            continue;
        }
        if (!four_columns || (fits(d.row) && fits(d.col))) return;
        show_message(s, title, {"ROW AND COLUMN MUST LIE BETWEEN " + std::to_string(KAL_FIELD_MIN) + " AND " +
                                std::to_string(KAL_FIELD_MAX)});
    }
}

Step write_set_kal(Session& s, Creation& c, KalDialogMemory& d) {
    RecordFile f;
    if (Step st = c.create(SET_KAL, f); st != Step::done) return st;
    if (!ask_count(s, KAL_TITLE, "ENTER N, THE NUMBER OF OBSERVED VARIABLES ", d.N, 1, KAL_MAX_OBSERVED, true, "N") ||
        !ask_count(s, KAL_TITLE, "ENTER M, THE NUMBER OF STATE VARIABLES ", d.M, 1, KAL_MAX_STATES, true, "M") ||
        !ask_count(s, KAL_TITLE, "ENTER Q, THE NUMBER OF EXOGENOUSE VARIABLES ", d.NX, 0, KAL_MAX_EXOGENOUS, false,
                   "Q"))
        return Step::stop;
    // The sample stays out of NS and NF until the files are read: a stopped creation
    // leaves the shared sample as it was.
    int first = 0, last = 0;
    ASK_DATES(s, first, last);

    bool ok = write_all(f, kal_int_records({first, last}));
    ok = write_all(f, kal_int_records({d.N, d.M, d.NX})) && ok;
    for (int i = 1; i <= d.N; ++i) {
        d.name = "";
        s.PROMPT_LINES(1) = "ENTER OBSERVED VARIABLE NUMBER " + edit_I(i, 2);
        ASK_TEXT(s, KAL_TITLE, 1, d.name);
        ok = f.write_record(kal_name_record(d.name)) && ok;
    }
    ok = write_all(f, kal_int_records({0})) && ok;
    (void)ok;  // a failed write is remembered by the file and reported at its close
    return c.finish(SET_KAL, f);
}

// Reads the rows of the dialog from the fields scratch file into WORK; false when they
// do not read (too few values, or one that is not a finite number).
bool read_typed_rows(Session& s, Array2<double>& WORK, int rows, int cols) {
    FreeReader typed([&s] { return s.fields.read_record(); });
    for (int i = 1; i <= rows; ++i) {
        if (cols == 0) continue;  // a row of no values takes nothing from the fields
        std::vector<FreeTarget> targets;
        for (int j = 1; j <= cols; ++j) targets.emplace_back(WORK(i, j));
        if (typed.read(targets) != ReadStatus::ok) return false;
        for (int j = 1; j <= cols; ++j)
            if (!std::isfinite(WORK(i, j))) return false;
    }
    return true;
}

Step write_matrix(Session& s, Creation& c, KalDialogMemory& d, Array2<double>& WORK, KalFile which) {
    const std::string_view name = kal_file_name(which);
    const int rows = kal_rows(which, d.N, d.M, d.NX), cols = kal_cols(which, d.N, d.M, d.NX);
    RecordFile f;
    for (;;) {
        if (Step st = c.create(name, f); st != Step::done) return st;
        s.PROMPT_LINES(1) = "ENTER THE " + std::string(1, kal_letter(which)) + " MATRIX " + edit_I(rows, 2) + "BY" +
                            edit_I(cols, 2);
        if (!ASK_FIELDS_TO_SCRATCH(s, KAL_TITLE, 1, rows)) return Step::stop;  // closed: the user leaves
        if (read_typed_rows(s, WORK, rows, cols)) break;
        c.drop_last(f);  // the same matrix again, with its lists
    }

    for (int i = 1; i <= rows; ++i) {
        std::vector<double> row;
        for (int j = 1; j <= cols; ++j) row.push_back(WORK(i, j));
        write_all(f, kal_row_records(row));
    }

    const std::string_view mtitle = max_title(which);
    if (!ask_count(s, mtitle, "HOW MANY ELEMENTS ARE TO BE MAXIMIZED? ", d.count, 0, KAL_MAX_PAR, false,
                   "THE COUNT"))
        return Step::stop;
    f.write_record(kal_header_record(d.count, mtitle));
    for (int j = 1, n = d.count; j <= n; ++j) {
        ask_position(s, mtitle, "ENTER ELEMENT " + edit_I(j, 2) + " TO BE MAXIMIZED eg 1 3", d, false);
        write_all(f, kal_int_records({d.row, d.col}));
    }

    if (kal_has_variables(which)) {
        if (!ask_count(s, VAR_TITLE, "HOW MANY ELEMENTS ARE TO BE SET AS VARIABLES ", d.count, 0,
                       KAL_MAX_VAR_ELEMENTS, false, "THE COUNT"))
            return Step::stop;
        f.write_record(kal_header_record(d.count, VAR_TITLE));
        for (int j = 1, v = d.count; j <= v; ++j) {
            ask_position(s, VAR_TITLE, "ENTER ELEMENT " + edit_I(j, 2) + " TO BE A VARIABLE eg 2 4", d, true);
            s.PROMPT_LINES(1) = " ENTER THE NAME OF THE VARIABLE TO BE USED ";
            ASK_TEXT(s, VAR_TITLE, 1, d.name);
            f.write_record(kal_variable_record(d.row, d.col, d.name));
        }
    }
    return c.finish(name, f);
}

Step write_files(Session& s, Creation& c, KalDialogMemory& d, Array2<double>& WORK) {
    if (Step st = write_set_kal(s, c, d); st != Step::done) return st;
    for (KalFile f : CREATION_ORDER)
        if (Step st = write_matrix(s, c, d, WORK, f); st != Step::done) return st;
    return Step::done;
}

}  // namespace

void CREATE_KAL_FILES(Session& s, Array2<double>& WORK, int& FLAG) {
    KalDialogMemory& d = kalman_state(s).dialog;
    Creation c(s);
    for (;;) {
        FLAG = 1;
        const Step st = write_files(s, c, d, WORK);
        if (st == Step::done) {
            c.keep();
            return;
        }
        if (st == Step::exists) {
            int choice = 2;
            s.PROMPT_LINES(1) = "OVER WRITE THEM ";
            s.PROMPT_LINES(2) = "STOP AND RETURN TO MAIN MENU";
            CHOOSE_LINE(s, 2, choice, "KAL FILES ALREADY EXIST");
            if (choice == 1 && c.delete_set()) continue;
        }
        c.remove_made();
        FLAG = 0;
        return;
    }
}

}  // namespace velta
