// The window kit as the program sees it: main window and menus, status bar, modal
// dialogs built from items, text-file windows, recorded drawing, file choosers, print
// jobs, message boxes, the message loop and process spawning. Backends (console, Qt)
// implement it; nothing above this header knows which one runs.
//
// Positions and sizes of windows are portions of the screen (0..1); drawing positions
// are portions of the drawing area, y counted down from the top. Colours are 0x00BBGGRR.
#pragma once

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velta {

using WindowId = int;   // 0 = no window
using Surface = int;    // a window or a print job that drawing goes to

// ---- menus and status bar -------------------------------------------------------

struct MenuItem {
    std::string text;          // "&Data"; '&' marks the access key
    std::string status_text;   // shown in the status bar while highlighted
    std::vector<MenuItem> sub; // a sub-menu; such an item has no identifier
    int id = 0;
    bool greyed = false;       // a greyed item cannot be chosen
};

// state: 1 greyed, anything else enabled.
void set_menu_item(MenuItem& item, std::string text, std::string status_text,
                   std::vector<MenuItem> sub, int id, int state);

enum StatusKind { STATUS_NONE = 0, STATUS_CAPS = 2, STATUS_TIME = 5, STATUS_DATE = 7, STATUS_TEXT = 12 };

struct StatusItem {
    int kind = STATUS_NONE;
    double width = 0.0;  // portion of the bar; 0 = the kit's default
    std::string text;
};

void SET_STATUS_ITEM(StatusItem& item, int kind, double width, std::string text);

// ---- dialogs --------------------------------------------------------------------

enum ItemKind {
    ITEM_OK = 1, ITEM_CANCEL = 2, ITEM_BUTTON = 9, ITEM_RADIO = 11,
    ITEM_EDIT = 15, ITEM_LIST = 16, ITEM_STATIC = 20,
};

inline constexpr int NO_POS = INT_MIN;   // x or y not given: a new row at the left margin
inline constexpr int RIGHT_OF_PREVIOUS = -1;
inline constexpr int BESIDE_GROUP = -3;

// Identifiers a dialog returns besides a push button's own.
inline constexpr int ID_OK = 1;
inline constexpr int ID_CANCEL = 2;
inline constexpr int ID_CLOSED = 0;      // closed without a button
inline constexpr int ID_VARS = 998;
inline constexpr int ID_HELP = 999;

struct DialogItem {
    int kind = ITEM_STATIC;
    std::string label;               // static text, button or radio text
    std::string text;                // edit field text, in and out (at most 256 characters)
    std::vector<std::string> lines;  // list box lines
    int selected = 0;                // list box: selected line, 1-based, 0 = none
    bool checked = false;            // radio button
    int id = 0;                      // push button identifier
    int x = NO_POS, y = NO_POS;      // dialog units or placement codes
    int width = 0, height = 0;
};

// Fills an item. For a radio button `text` non-empty means checked.
void SET_DIALOG_ITEM(DialogItem& item, int kind, std::string label, std::string text = {},
                     int id = 0, int x = NO_POS, int y = NO_POS, int width = 0, int height = 0);

// What a dialog is for. A close prompt only holds a window on screen until the user is
// done with it ("close results window"); a backend without windows may end it at once.
enum class DialogPurpose { question, close_prompt };

// What a window is for. A progress window holds a few lines of text and a turning bar;
// a backend with real windows sizes it to that text instead of the size asked for.
enum class WindowPurpose { drawing, progress };

// ---- drawing --------------------------------------------------------------------

enum TextFormat { TEXT_LEFT = 0, TEXT_CENTRED = 1 };
enum PenStyle { PEN_SOLID = 0, PEN_DASHED = 1, PEN_DOTTED = 2 };

struct DrawOp {
    enum Kind { font, pen, text, line } kind = line;
    // font
    std::string face;
    double points = 0;
    bool italic = false, underline = false, strikeout = false, bold = false;
    // pen and text colour
    unsigned colour = 0;
    int style = PEN_SOLID, width = 1;
    // text: origin (x, y); y < 0 means "on the next line"; format TEXT_*
    std::string str;
    int format = TEXT_LEFT;
    // line: from (x1, y1) to (x2, y2); for text (x2, y2) is the origin
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool continued = false;  // line started at the end of the previous line
};

using DisplayList = std::vector<DrawOp>;

// The recorded operations, built alike by every backend.
DrawOp font_op(const std::string& face, double points, bool italic, bool underline, bool strikeout, bool bold);
DrawOp pen_op(unsigned colour, int style, int width);
DrawOp text_op(const std::string& text, double x, double y, unsigned colour, int format);
// A line to (x2, y2) from `from`, or continued from the end of the last line of `list`.
DrawOp line_op(double x2, double y2, std::optional<std::pair<double, double>> from, const DisplayList* list);

// ---- the kit --------------------------------------------------------------------

using MenuHandler = std::function<int(int id)>;   // returns 1 when handled, 0 to leave it

inline bool IS_RESERVED_COMMAND(int id) { return (id & 16384) != 0; }
inline constexpr int CMD_CLOSE_MAIN = 16385;

struct FileFilter { std::string name, pattern; };

// The program's rules for a file the user names in a dialog of the kit's own (the print
// dialog's output file), so that it is asked about, refused and written as every other
// file the user names.
class FileTargets {
public:
    virtual ~FileTargets() = default;
    // Whether `path` may be written. False, once the program has said why or the user
    // has chosen to keep the file, means another name is wanted.
    virtual bool may_write(const std::string& path) = 0;
    // Writes `bytes` as the whole file; false, once the program has said why, when the
    // file could not be opened or written whole.
    virtual bool write(const std::string& path, const std::string& bytes) = 0;
};

class Kit {
public:
    virtual ~Kit() = default;

    // Windows. Portions of the screen; a negative x or y lets the system choose.
    virtual WindowId create_main_window(const std::string& title, std::vector<MenuItem>* menu,
                                        std::vector<StatusItem>* status, double width, double height) = 0;
    virtual WindowId create_window(const std::string& title, double x, double y, double width, double height,
                                   WindowPurpose purpose = WindowPurpose::drawing) = 0;
    // A window showing a text file as scrolling text (results, help).
    virtual WindowId open_text_window(const std::string& title, const std::string& path,
                                      double x, double y, double width, double height) = 0;
    // A modeless dialog (the variable and matrix lists); returns at once.
    virtual WindowId open_modeless_dialog(std::vector<DialogItem>& items, const std::string& title,
                                          double x, double y, int width) = 0;
    virtual void DESTROY_WINDOW(WindowId w) = 0;
    virtual bool WINDOW_EXISTS(WindowId w) = 0;
    // Enables or greys a menu item of the main window: state 0 enabled, 1 greyed.
    virtual void update_menu_item(MenuItem& item, int state) = 0;

    // Modal dialog; returns the identifier of the button that ended it.
    virtual int DIALOG_BOX(std::vector<DialogItem>& items, const std::string& title, double x, double y,
                           int width, DialogPurpose purpose = DialogPurpose::question) = 0;
    virtual void MESSAGE_BOX(const std::string& text, const std::string& caption) = 0;

    // The system's file choosers; nullopt when cancelled.
    virtual std::optional<std::string> get_open_file_name(const std::string& title, const std::string& proposed,
                                                          const std::vector<FileFilter>& filters) = 0;
    virtual std::optional<std::string> get_save_file_name(const std::string& title, const std::string& proposed,
                                                          const std::vector<FileFilter>& filters) = 0;

    // Recorded drawing into a window: the window replays it whenever it repaints.
    virtual void START_AUTOPAINT(WindowId w) = 0;
    virtual void END_AUTOPAINT(WindowId w) = 0;
    virtual void NEW_FONT(Surface s, const std::string& face, double points, bool italic, bool underline,
                          bool strikeout, bool bold) = 0;
    virtual void NEW_PEN(Surface s, unsigned colour, int style, int width) = 0;
    // Text with its origin at (x, y); y < 0 writes it on the line below the previous text.
    virtual void WRITE_TEXT(Surface s, const std::string& text, double x, double y, unsigned colour,
                            int format) = 0;
    // A line to (x2, y2) from (x1, y1), or from the end of the previous line.
    virtual void DRAW_LINE(Surface s, double x2, double y2, std::optional<std::pair<double, double>> from = {}) = 0;

    // Bitmaps, brushes and boxes of the main window; 0 when the bitmap cannot be loaded.
    virtual int LOAD_BITMAP(const std::string& path) = 0;
    virtual int CREATE_BRUSH(unsigned colour) = 0;
    virtual void define_box(WindowId w, double x1, double x2, double y1, double y2, int brush, int bitmap) = 0;

    // Print jobs: the printer dialog; 0 when cancelled, else the job, which is a Surface.
    // A job that prints to a file takes its name under `files`' rules when the dialog
    // ends and writes it through them at END_PRINT; `files` outlives the job.
    virtual Surface START_PRINT(const std::string& title, FileTargets& files) = 0;
    virtual void END_PRINT(Surface job) = 0;

    // The work directory, once start-up knows it. A backend that writes files of its
    // own (the console's pictures of graph windows) puts them there.
    virtual void set_work_dir(const std::string& dir) { (void)dir; }

    // Dispatches commands to the handler until the main window closes.
    virtual void MESSAGE_LOOP(const MenuHandler& handler) = 0;

    // Starts a program (words of `command`, no shell) in `workdir` and waits for it.
    // 0 when it could be started.
    virtual int SPAWN_PROCESS(const std::string& command, const std::string& workdir);
};

// Raised by a backend when its input ends while a dialog waits for an answer; the
// program then ends with exit status 3 so that a script can never hang.
struct InputEnded {
    std::string where;
};

}  // namespace velta
