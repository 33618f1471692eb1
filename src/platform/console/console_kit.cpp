/*
 * Text-console form of the window kit: windows, dialogs, file choosers, menus and print jobs are
 * written as lines to an output stream and answered by lines read from an input stream. Each
 * window is a map entry under a counted id, holding its title and a recorded list of draw
 * operations. Drawing calls only append to that list; END_AUTOPAINT or END_PRINT turns it into an
 * SVG or PDF file. Answers beginning with '!' are commands, and MESSAGE_LOOP reads menu lines
 * until quit, end of input or the main window's closing.
 */
#include "platform/console/console_kit.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "platform/console/render_pdf.hpp"
#include "platform/console/render_svg.hpp"
#include "platform/files.hpp"

namespace velta {
namespace {

// getline keeps the '\r' of a CRLF line; only one trailing '\r' is removed.
std::string strip_cr(std::string s) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

// Trims blanks and tabs only; an all-blank string gives empty.
std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A menu text as it is typed: without '&' and surrounding blanks.
std::string typed_text(const std::string& menu_text) {
    std::string r;
    for (char c : trimmed(menu_text))
        if (c != '&') r.push_back(c);
    return r;
}

// Menu and button texts compare as they are typed, letter case ignored.
std::string key(const std::string& s) { return lowered(typed_text(s)); }

// The whole trimmed string must be the number: "12 " is accepted, while "12a", "" and values out
// of int range give nullopt.
std::optional<int> as_int(const std::string& s) {
    std::string t = trimmed(s);
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return std::nullopt;
    return v;
}

// The items of `list` whose text is `want` (case ignored); without such an item, those
// whose text begins with it.
std::vector<const MenuItem*> matching(const std::vector<MenuItem>& list, const std::string& want) {
    // An exact match wins over prefixes, so "Data" picks the item Data even when Database also
    // begins with it. An empty want matches only items whose text is empty, never as a prefix.
    std::vector<const MenuItem*> exact, begun;
    const std::string k = key(want);
    for (const auto& it : list) {
        const std::string t = key(it.text);
        if (t == k) exact.push_back(&it);
        else if (!k.empty() && t.compare(0, k.size(), k) == 0) begun.push_back(&it);
    }
    return exact.empty() ? begun : exact;
}

// "  Data/Read data          20", and "(greyed)" after a greyed item.
std::string menu_line(const std::string& path, const MenuItem& it) {
    std::string line = "  " + path;
    line.resize(std::max<std::size_t>(line.size() + 1, 26), ' ');
    line += std::to_string(it.id);
    if (it.greyed) line += "  (greyed)";
    return line;
}

// A top menu without a submenu is an item itself. One with a submenu is searched only through its
// items, so its own id never matches.
MenuItem* find_by_id(std::vector<MenuItem>* menu, int id) {
    if (!menu) return nullptr;
    for (auto& top : *menu) {
        if (top.sub.empty() && top.id == id) return &top;
        for (auto& it : top.sub)
            if (it.id == id) return &it;
    }
    return nullptr;
}

const char* kind_name(int kind) {
    switch (kind) {
    case ITEM_EDIT: return "edit";
    case ITEM_LIST: return "list";
    case ITEM_RADIO: return "choice";
    default: return "item";
    }
}

// The interactive units of a dialog in item order: an edit field, a list box, or a run
// of adjacent radio buttons (one group).
struct Unit {
    int kind;
    std::vector<int> items;  // 0-based item indices
};

// A radio joins the group before it only when directly adjacent, so static text or a button
// between two radios starts a new group. Other kinds form no unit.
std::vector<Unit> units_of(const std::vector<DialogItem>& items) {
    std::vector<Unit> units;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        int k = items[i].kind;
        if (k == ITEM_EDIT || k == ITEM_LIST) units.push_back({k, {i}});
        else if (k == ITEM_RADIO) {
            if (i > 0 && items[i - 1].kind == ITEM_RADIO) units.back().items.push_back(i);
            else units.push_back({k, {i}});
        }
    }
    return units;
}

bool is_button(int kind) { return kind == ITEM_OK || kind == ITEM_CANCEL || kind == ITEM_BUTTON; }

// What a button shows, and what a dialog of buttons alone takes for it.
std::string button_label(const DialogItem& it) {
    // OK and Cancel show a fixed word; ITEM_BUTTON shows its label.
    return it.kind == ITEM_OK ? "OK" : it.kind == ITEM_CANCEL ? "Cancel" : it.label;
}

// Creates graph-N.svg in `dir` for the first N after `last` whose file does not exist yet,
// and sets `last` to it. Creation is exclusive, so neither an earlier run's graphs nor
// those of a run going on at the same time are ever overwritten. "" when no name can be
// created (the directory is not writable, or a million names are taken).
std::string reserve_picture(const std::filesystem::path& dir, int& last) {
    // Numbers are tried from last + 1 up to a million.
    constexpr int most = 1'000'000;
    for (int n = last + 1; n > last && n <= most; ++n) {
        const std::filesystem::path path = dir / ("graph-" + std::to_string(n) + ".svg");
        OpenError error = OpenError::none;
        if (std::FILE* f = open_for_writing(path, {.exclusive = true, .regular_only = true, .permissions = 0600}, error)) {
            std::fclose(f);
            last = n;
            return path.string();
        }
        std::error_code ec;
        // A failed open on a path that exists (file, link, even a dangling one) moves on to the
        // next number. A failure on a path that does not exist means the directory refuses, so the
        // search ends.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
    }
    return {};
}

bool has_lines(const DisplayList& list) {
    return std::any_of(list.begin(), list.end(), [](const DrawOp& op) { return op.kind == DrawOp::line; });
}

}  // namespace

ConsoleKit::ConsoleKit(std::istream& in, std::ostream& out, std::ostream& err, bool echo)
    : in_(in), out_(out), err_(err), echo_(echo) {}

// ---- windows ------------------------------------------------------------------------

WindowId ConsoleKit::add_window(const std::string& title, bool is_print_job) {
    // Ids come from incrementing next_id_, so a destroyed window's id is not handed out again
    // here.
    const WindowId w = next_id_++;
    windows_[w] = Window{title, {}, false, is_print_job, {}};
    return w;
}

WindowId ConsoleKit::create_main_window(const std::string& title, std::vector<MenuItem>* menu,
                                        std::vector<StatusItem>* status, double, double) {
    // menu and status are kept as pointers to the caller's vectors, so those must outlive the loop
    // that reads them; a later call replaces all three.
    main_ = add_window(title);
    menu_ = menu;
    status_ = status;
    out_ << "=== " << title << " ===\n";
    return main_;
}

WindowId ConsoleKit::create_window(const std::string& title, double, double, double, double, WindowPurpose) {
    const WindowId w = add_window(title);
    out_ << "--- window \"" << title << "\" ---\n";
    return w;
}

WindowId ConsoleKit::open_text_window(const std::string& title, const std::string& path, double, double, double,
                                      double) {
    const WindowId w = add_window(title);
    out_ << "=== window \"" << title << "\" ===\n";
    // The file is copied into the output line by line with CRs stripped; the window itself keeps
    // no text.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        out_ << "(cannot open " << path << ")\n";
    } else {
        for (std::string line; std::getline(f, line);) out_ << strip_cr(line) << '\n';
    }
    out_ << "=== end of \"" << title << "\" ===\n";
    return w;
}

WindowId ConsoleKit::open_modeless_dialog(std::vector<DialogItem>& items, const std::string& title, double, double,
                                          int) {
    const WindowId w = add_window(title);
    // A modeless dialog is only shown; no answers are read for it.
    show_dialog(items, title);
    return w;
}

void ConsoleKit::DESTROY_WINDOW(WindowId w) {
    // Marking the main window closed ends MESSAGE_LOOP before its next line is read.
    if (w == main_) main_closed_ = true;
    windows_.erase(w);
}

bool ConsoleKit::WINDOW_EXISTS(WindowId w) { return windows_.count(w) != 0; }

// Only state 1 greys an item; every other state enables it.
void ConsoleKit::update_menu_item(MenuItem& item, int state) { item.greyed = state == 1; }

ConsoleKit::Window* ConsoleKit::find(Surface s) {
    auto it = windows_.find(s);
    return it == windows_.end() ? nullptr : &it->second;
}

// An unknown surface gives one shared empty list.
const DisplayList& ConsoleKit::display_list(Surface s) const {
    static const DisplayList none;
    auto it = windows_.find(s);
    return it == windows_.end() ? none : it->second.drawing;
}

const std::string& ConsoleKit::window_title(WindowId w) const {
    static const std::string none;
    auto it = windows_.find(w);
    return it == windows_.end() ? none : it->second.title;
}

// ---- input --------------------------------------------------------------------------

std::string ConsoleKit::read_answer(const std::string& where) {
    std::string line;
    // End of input inside a dialog, chooser or print dialog throws InputEnded naming the question,
    // whereas MESSAGE_LOOP treats it as closing.
    if (!std::getline(in_, line)) throw InputEnded{where};
    line = strip_cr(line);
    echo(line);
    return line;
}

// Without echo a newline still ends the prompt line written before the read.
void ConsoleKit::echo(const std::string& line) {
    if (echo_) out_ << line << '\n';
    else out_ << '\n';
}

// ---- dialogs ------------------------------------------------------------------------

void ConsoleKit::show_dialog(const std::vector<DialogItem>& items, const std::string& title) {
    out_ << "--- dialog \"" << title << "\" ---\n";
    std::string buttons;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DialogItem& it = items[i];
        switch (it.kind) {
        case ITEM_STATIC: out_ << "  " << it.label << '\n'; break;
        case ITEM_EDIT: out_ << "  [" << it.text << "]\n"; break;
        case ITEM_LIST:
            out_ << "  list:\n";
            for (std::size_t k = 0; k < it.lines.size(); ++k)
                out_ << "   " << (static_cast<int>(k + 1) == it.selected ? '*' : ' ') << ' ' << k + 1 << ": "
                     << it.lines[k] << '\n';
            break;
        case ITEM_RADIO:
            // Adjacent radios share one line: the first is indented, each is followed by two
            // blanks while another radio follows, and the last ends the line.
            if (i == 0 || items[i - 1].kind != ITEM_RADIO) out_ << "  ";
            out_ << (it.checked ? "(*) " : "( ) ") << it.label;
            out_ << ((i + 1 < items.size() && items[i + 1].kind == ITEM_RADIO) ? "  " : "\n");
            break;
        default:
            // Buttons are collected and printed together after the items, an ITEM_BUTTON with its
            // id, as in "<OK> <Print 7>".
            if (is_button(it.kind))
                buttons += " <" + button_label(it) + (it.kind == ITEM_BUTTON ? " " + std::to_string(it.id) : "") + ">";
        }
    }
    if (!buttons.empty()) out_ << " " << buttons << '\n';
}

// Returns id when a button with that id exists and -1 otherwise; callers compare the result with
// the id they asked for.
int ConsoleKit::find_button(const std::vector<DialogItem>& items, int id) const {
    for (const auto& it : items)
        if (is_button(it.kind) && it.id == id) return id;
    return -1;
}

int ConsoleKit::DIALOG_BOX(std::vector<DialogItem>& items, const std::string& title, double, double, int,
                           DialogPurpose purpose) {
    show_dialog(items, title);
    // A closing prompt reads no input and counts as OK.
    if (purpose == DialogPurpose::close_prompt) return ID_OK;

    const std::string where = "dialog \"" + title + "\"";
    std::vector<Unit> units = units_of(items);
    std::size_t u = 0;
    // A dialog of buttons alone takes one line naming the button.
    bool buttons_only = units.empty();

    // Units are answered in order, one line each. A refused answer asks the same unit again, and
    // answering the last unit ends the dialog.
    while (buttons_only || u < units.size()) {
        if (!buttons_only) out_ << "? " << kind_name(units[u].kind) << " " << u + 1 << ": ";
        else out_ << "? button: ";
        std::string line = read_answer(where);

        if (line.size() >= 2 && line[0] == '!' && line[1] == '!') {
            line.erase(0, 1);  // "!!" stands for a literal "!"
        } else if (!line.empty() && line[0] == '!') {
            std::string cmd = trimmed(line.substr(1));
            const std::string word = lowered(cmd.substr(0, cmd.find(' ')));
            if (word == "ok") return ID_OK;
            // Without a Cancel button in the dialog, !cancel counts as closing it.
            if (word == "cancel") return find_button(items, ID_CANCEL) == ID_CANCEL ? ID_CANCEL : ID_CLOSED;
            if (word == "close") return ID_CLOSED;
            if (word == "help" || word == "vars") {
                int id = word == "help" ? ID_HELP : ID_VARS;
                if (find_button(items, id) == id) return id;
                out_ << "this dialog has no \"" << word << "\" button\n";
                continue;
            }
            if (word == "button") {
                // The number after the word must be the id of a button in the dialog; that id then
                // ends it.
                auto id = as_int(cmd.substr(word.size()));
                if (id && find_button(items, *id) == *id) return *id;
                out_ << "no button with that identifier\n";
                continue;
            }
            // !clear empties the current unit's text and list selection and moves on. In a dialog
            // of buttons alone it falls through to the unknown-command message.
            if (word == "clear" && !buttons_only) {
                for (int i : units[u].items) {
                    items[i].text.clear();
                    items[i].selected = 0;
                }
                ++u;
                continue;
            }
            out_ << "unknown command \"!" << word << "\"\n";
            continue;
        }

        if (buttons_only) {
            // An empty line picks OK when there is one. A label matches with '&', outer blanks and
            // case ignored, so "print" answers "&Print".
            if (trimmed(line).empty()) {
                if (find_button(items, ID_OK) == ID_OK) return ID_OK;
            } else {
                for (const auto& it : items)
                    if (is_button(it.kind) && key(button_label(it)) == key(line)) return it.id;
            }
            out_ << "no such button\n";
            continue;
        }

        Unit& unit = units[u];
        if (line.empty()) {  // keep the item as shown
            ++u;
            continue;
        }
        // Edit answers are cut to 256 characters.
        if (unit.kind == ITEM_EDIT) {
            DialogItem& it = items[unit.items[0]];
            it.text = line.substr(0, 256);
            ++u;
        } else if (unit.kind == ITEM_LIST) {
            DialogItem& it = items[unit.items[0]];
            int pick = 0;
            // A list answer is tried as a line number first, then as an exact line, then ignoring
            // case, outer blanks and '&'. With lines "3" and "1", typing 1 therefore picks the
            // first line, "3".
            auto n = as_int(line);
            if (n && *n >= 1 && *n <= static_cast<int>(it.lines.size())) pick = *n;
            for (std::size_t k = 0; !pick && k < it.lines.size(); ++k)
                if (it.lines[k] == line) pick = static_cast<int>(k + 1);
            for (std::size_t k = 0; !pick && k < it.lines.size(); ++k)
                if (key(it.lines[k]) == key(line)) pick = static_cast<int>(k + 1);
            if (!pick) {
                out_ << "no such line in the list\n";
                continue;
            }
            it.selected = pick;
            ++u;
        } else {
            auto button = [&](const std::string& text) {
                for (int i : unit.items)
                    if (key(items[i].label) == key(text)) return i;
                return -1;
            };
            // "ADD LRY X(-1)": a choice, then the text of the edit field that follows the
            // group, as the list dialogs tell the user to type it. It ends the dialog with
            // OK; the other items keep what they show.
            const std::string typed = trimmed(line);
            const std::size_t blank = typed.find(' ');
            // The whole line is tried as a choice label before it is split, so a label containing
            // a blank still matches as a choice.
            int pick = button(line);
            if (pick < 0 && blank != std::string::npos && u + 1 < units.size() && units[u + 1].kind == ITEM_EDIT) {
                pick = button(typed.substr(0, blank));
                if (pick >= 0) {
                    for (int i : unit.items) items[i].checked = i == pick;
                    // The rest after the first blank is trimmed and cut to 256 characters before
                    // it becomes the field's text.
                    items[units[u + 1].items[0]].text = trimmed(typed.substr(blank)).substr(0, 256);
                    return ID_OK;
                }
            }
            if (pick < 0) {
                out_ << "no such choice\n";
                continue;
            }
            // Exactly one radio of the group stays checked: the picked one.
            for (int i : unit.items) items[i].checked = i == pick;
            ++u;
        }
    }
    // Reached once the last unit has been answered.
    return ID_OK;
}

void ConsoleKit::MESSAGE_BOX(const std::string& text, const std::string& caption) {
    out_ << "--- message \"" << caption << "\": " << text << '\n';
}

std::optional<std::string> ConsoleKit::choose_file(const char* kind, const std::string& title,
                                                   const std::string& proposed,
                                                   const std::vector<FileFilter>& filters) {
    out_ << "--- " << kind << " file \"" << title << "\"";
    for (const auto& f : filters) out_ << " [" << f.name << " " << f.pattern << "]";
    out_ << " proposed: " << proposed << '\n'
         << "  the name of the file to " << kind << "; Enter takes " << (proposed.empty() ? "no name" : proposed)
         << ", !cancel cancels\n? file: ";
    std::string line = read_answer(std::string(kind) + " file \"" + title + "\"");
    // Unlike in MESSAGE_LOOP, !ok here returns the proposed name even when it is empty.
    if (line.size() >= 2 && line[0] == '!' && line[1] == '!') return line.substr(1);
    if (!line.empty() && line[0] == '!') {
        if (key(line.substr(1)) == "ok") return proposed;
        return std::nullopt;  // !cancel, !close and any other command cancel the chooser
    }
    if (trimmed(line).empty()) return proposed;
    // A name with blanks around it is returned as typed, blanks included.
    return line;
}

std::optional<std::string> ConsoleKit::get_open_file_name(const std::string& title, const std::string& proposed,
                                                          const std::vector<FileFilter>& filters) {
    return choose_file("open", title, proposed, filters);
}

std::optional<std::string> ConsoleKit::get_save_file_name(const std::string& title, const std::string& proposed,
                                                          const std::vector<FileFilter>& filters) {
    return choose_file("save", title, proposed, filters);
}

// ---- drawing ------------------------------------------------------------------------

void ConsoleKit::record(Surface s, DrawOp op) {
    // Drawing on an unknown surface is dropped.
    if (Window* w = find(s)) w->drawing.push_back(std::move(op));
}

void ConsoleKit::START_AUTOPAINT(WindowId w) {
    if (Window* win = find(w)) win->painting = true;
}

// A window whose drawing holds lines is a picture that text output cannot show: it is
// rendered to an SVG file when its drawing ends. Text-only windows print as text.
void ConsoleKit::END_AUTOPAINT(WindowId w) {
    Window* win = find(w);
    if (!win) return;
    win->painting = false;
    // Print jobs are rendered by END_PRINT instead; a window whose drawing holds no lines produces
    // no file.
    if (!win->is_print_job && has_lines(win->drawing)) render_picture(*win);
}

void ConsoleKit::render_picture(Window& w) {
    if (work_dir_.empty()) {  // start-up has not said where work files go: write nothing
        out_ << "--- graph window \"" << w.title << "\" (no work directory to draw it to)\n";
        return;
    }
    // A window keeps its reserved file, so drawing it again rewrites the same graph-N.svg rather
    // than taking a new number.
    if (w.picture.empty()) w.picture = reserve_picture(work_dir_, pictures_);
    if (w.picture.empty()) {
        out_ << "--- graph window \"" << w.title << "\": no new graph file can be created in " << work_dir_ << '\n';
        return;
    }
    OpenError error = OpenError::none;
    if (write_whole_file(w.picture, render_svg(w.drawing, window_page, w.title), {.regular_only = true}, error))
        out_ << "--- graph window \"" << w.title << "\" drawn to " << w.picture << '\n';
    else
        out_ << "--- graph window \"" << w.title << "\": cannot write " << w.picture << '\n';
}

void ConsoleKit::set_work_dir(const std::string& dir) { work_dir_ = dir; }

const std::string& ConsoleKit::picture_path(WindowId w) const {
    static const std::string none;
    auto it = windows_.find(w);
    return it == windows_.end() ? none : it->second.picture;
}

void ConsoleKit::NEW_FONT(Surface s, const std::string& face, double points, bool italic, bool underline,
                          bool strikeout, bool bold) {
    record(s, font_op(face, points, italic, underline, strikeout, bold));
}

void ConsoleKit::NEW_PEN(Surface s, unsigned colour, int style, int width) {
    record(s, pen_op(colour, style, width));
}

void ConsoleKit::WRITE_TEXT(Surface s, const std::string& text, double x, double y, unsigned colour, int format) {
    record(s, text_op(text, x, y, colour, format));
    // Text written into a window is what the user reads there.
    if (Window* w = find(s); w && !w->is_print_job) out_ << "  " << text << '\n';
}

void ConsoleKit::DRAW_LINE(Surface s, double x2, double y2, std::optional<std::pair<double, double>> from) {
    Window* w = find(s);
    // For an unknown surface line_op gets null and record then drops the result.
    record(s, line_op(x2, y2, from, w ? &w->drawing : nullptr));
}

int ConsoleKit::LOAD_BITMAP(const std::string& path) {
    std::error_code ec;
    // Bitmap and brush handles share the counter next_handle_; a path that is not a regular file
    // gives 0.
    return std::filesystem::is_regular_file(path, ec) ? next_handle_++ : 0;
}

int ConsoleKit::CREATE_BRUSH(unsigned) { return next_handle_++; }

// Boxes have no console form, so the call does nothing.
void ConsoleKit::define_box(WindowId, double, double, double, double, int, int) {}

// The name is asked until `files` takes one (a name it refuses, or an existing file the
// user keeps, brings the question back) or the dialog is cancelled.
Surface ConsoleKit::START_PRINT(const std::string& title, FileTargets& files) {
    for (;;) {
        out_ << "--- print \"" << title << "\": file to print to (.pdf or .svg), or !cancel\n? file: ";
        const std::string line = read_answer("print dialog \"" + title + "\"");
        const std::string name = trimmed(line);
        // An empty name or any answer beginning with '!' cancels and returns surface 0; "!!" is no
        // escape here.
        if (name.empty() || name[0] == '!') return 0;
        // A name may_write refuses brings the question back.
        if (!files.may_write(name)) continue;
        const Surface job = add_window(name, true);
        // files is kept as a pointer for END_PRINT, so the FileTargets must outlive the job.
        windows_[job].files = &files;
        return job;
    }
}

// The job's title is the file name typed into the print dialog.
void ConsoleKit::END_PRINT(Surface job) {
    Window* w = find(job);
    if (!w || !w->is_print_job) return;
    const std::string& name = w->title;
    // A name that names_svg_file accepts gets SVG; any other name gets PDF.
    std::string bytes = names_svg_file(name) ? render_svg(w->drawing, print_page, name)
                                             : render_pdf(w->drawing, print_page, name);
    if (w->files->write(name, bytes)) out_ << "--- printed to " << name << '\n';
    else out_ << "--- print job: nothing printed to " << name << '\n';
    // The job's window is removed whether or not the write succeeded.
    windows_.erase(job);
}

// ---- message loop -------------------------------------------------------------------

void ConsoleKit::print_items(const MenuItem& top) const {
    for (const auto& it : top.sub) out_ << menu_line(typed_text(top.text) + "/" + typed_text(it.text), it) << '\n';
}

void ConsoleKit::print_menu() const {
    if (!menu_) return;
    out_ << "The menu: type a path (Data/Read data) or its number (20); a menu's name lists its\n"
            "items (Data); a unique beginning will do (Data/Wr). help or ? shows this list, quit ends.\n";
    for (const auto& top : *menu_) {
        if (top.sub.empty()) out_ << menu_line(typed_text(top.text), top) << '\n';
        else print_items(top);
    }
}

const MenuItem* ConsoleKit::item_of_path(const std::string& line) const {
    static const std::vector<MenuItem> no_menu;
    // Splits at the first slash only, so "Data/Read/x" looks for an item "Read/x" in the matching
    // menus.
    const std::size_t slash = line.find('/');
    const std::string top = line.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : line.substr(slash + 1);
    auto none = [&] {
        out_ << "no menu item \"" << line << "\" (help or ? lists the menu)\n";
        return nullptr;
    };
    auto several = [&](const std::vector<const MenuItem*>& hits, const std::string& parent) {
        out_ << "\"" << line << "\" fits several menu items:\n";
        for (const MenuItem* h : hits) out_ << menu_line(parent + typed_text(h->text), *h) << '\n';
        return nullptr;
    };
    const auto tops = matching(menu_ ? *menu_ : no_menu, top);
    if (tops.empty()) return none();
    // Several menus fitting a name without a slash are listed and none is chosen.
    if (tops.size() > 1 && slash == std::string::npos) return several(tops, "");
    // With an item after the slash, the drop-down menus that the beginning fits are
    // searched together: the item decides.
    std::vector<const MenuItem*> hits;
    std::string parent;
    for (const MenuItem* t : tops) {
        // Without a slash tops holds exactly one menu here. A leaf is the answer, and a drop-down
        // lists its items and chooses nothing.
        if (slash == std::string::npos) {
            if (t->sub.empty()) return t;
            out_ << "the items of " << typed_text(t->text) << ":\n";
            print_items(*t);
            return nullptr;
        }
        // Every fitting drop-down contributes its hits. parent names the last of them and labels
        // the listing only when a single menu fitted.
        for (const MenuItem* h : matching(t->sub, rest)) hits.push_back(h);
        parent = typed_text(t->text) + "/";
    }
    if (hits.empty()) return none();
    if (hits.size() > 1) return several(hits, tops.size() == 1 ? parent : "");
    return hits.front();
}

bool ConsoleKit::handle_menu_line(const std::string& raw, const MenuHandler& handler) {
    std::string line = trimmed(raw);
    // Empty lines and lines beginning with '#' are skipped and keep the loop going.
    if (line.empty() || line[0] == '#') return true;
    if (key(line) == "quit") return false;
    if (key(line) == "help" || key(line) == "?" || key(line) == "menu") {
        print_menu();
        return true;
    }

    int id = 0;
    // A number is taken as a menu id directly, even one no menu item has, and goes to the handler
    // as is.
    if (auto n = as_int(line)) {
        id = *n;
    } else {
        const MenuItem* hit = item_of_path(line);
        if (!hit) return true;
        id = hit->id;
    }
    // Greying is checked only for ids found in the menu.
    if (const MenuItem* item = find_by_id(menu_, id); item && item->greyed) {
        out_ << "menu item \"" << item->text << "\" is greyed\n";
        return true;
    }
    int handled = handler(id);
    // A close command the handler leaves unhandled (returns 0) ends the loop. Otherwise the loop
    // goes on unless the handler destroyed the main window.
    if (!handled && id == CMD_CLOSE_MAIN) return false;
    return !main_closed_;
}

void ConsoleKit::MESSAGE_LOOP(const MenuHandler& handler) {
    // The menu is listed once per kit, at the first MESSAGE_LOOP call.
    if (!menu_shown_) {
        menu_shown_ = true;
        print_menu();
    }
    for (;;) {
        if (main_closed_) return;
        out_ << "> " << std::flush;
        std::string line;
        if (!std::getline(in_, line)) {
            out_ << '\n';
            return;  // end of input closes the main window
        }
        line = strip_cr(line);
        echo(line);
        if (!handle_menu_line(line, handler)) {
            // Quitting and an unhandled close both mark the main window closed, so a later
            // MESSAGE_LOOP call returns at once.
            main_closed_ = true;
            return;
        }
    }
}

}  // namespace velta
