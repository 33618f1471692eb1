// The console backend: every window is text on standard output, every answer a line
// of input (standard input or a script). What the tests and scripted sessions drive.
// The protocol is documented in docs/scripting.md; scripts depend on it.
#pragma once

#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/kit.hpp"

namespace velta {

class ConsoleKit : public Kit {
public:
    // echo: repeat each answer after its prompt, so a transcript reads like a session.
    ConsoleKit(std::istream& in, std::ostream& out, std::ostream& err, bool echo);

    WindowId create_main_window(const std::string& title, std::vector<MenuItem>* menu,
                                std::vector<StatusItem>* status, double width, double height) override;
    WindowId create_window(const std::string& title, double x, double y, double width, double height,
                           WindowPurpose purpose = WindowPurpose::drawing) override;
    WindowId open_text_window(const std::string& title, const std::string& path, double x, double y,
                              double width, double height) override;
    WindowId open_modeless_dialog(std::vector<DialogItem>& items, const std::string& title, double x, double y,
                                  int width) override;
    void DESTROY_WINDOW(WindowId w) override;
    bool WINDOW_EXISTS(WindowId w) override;
    void update_menu_item(MenuItem& item, int state) override;

    int DIALOG_BOX(std::vector<DialogItem>& items, const std::string& title, double x, double y, int width,
                   DialogPurpose purpose = DialogPurpose::question) override;
    void MESSAGE_BOX(const std::string& text, const std::string& caption) override;

    std::optional<std::string> get_open_file_name(const std::string& title, const std::string& proposed,
                                                  const std::vector<FileFilter>& filters) override;
    std::optional<std::string> get_save_file_name(const std::string& title, const std::string& proposed,
                                                  const std::vector<FileFilter>& filters) override;

    void START_AUTOPAINT(WindowId w) override;
    void END_AUTOPAINT(WindowId w) override;
    void NEW_FONT(Surface s, const std::string& face, double points, bool italic, bool underline, bool strikeout,
                  bool bold) override;
    void NEW_PEN(Surface s, unsigned colour, int style, int width) override;
    void WRITE_TEXT(Surface s, const std::string& text, double x, double y, unsigned colour, int format) override;
    void DRAW_LINE(Surface s, double x2, double y2, std::optional<std::pair<double, double>> from = {}) override;

    int LOAD_BITMAP(const std::string& path) override;
    int CREATE_BRUSH(unsigned colour) override;
    void define_box(WindowId w, double x1, double x2, double y1, double y2, int brush, int bitmap) override;

    Surface START_PRINT(const std::string& title, FileTargets& files) override;
    void END_PRINT(Surface job) override;

    void MESSAGE_LOOP(const MenuHandler& handler) override;

    // Pictures of graph windows go here; until it is set none are written.
    void set_work_dir(const std::string& dir) override;

    // What a window or print job has recorded so far (empty for an unknown surface).
    const DisplayList& display_list(Surface s) const;
    const std::string& window_title(WindowId w) const;
    // The SVG file a window's drawing was rendered to ("" when none).
    const std::string& picture_path(WindowId w) const;

protected:
    struct Window {
        std::string title;
        DisplayList drawing;
        bool painting = false;
        bool is_print_job = false;
        std::string picture;  // the SVG file this window was rendered to, if any
        FileTargets* files = nullptr;  // a print job's: how its file is written
    };
    Window* find(Surface s);
    std::map<Surface, Window> windows_;

private:
    // A new window (or print job) under the next identifier, with nothing drawn yet.
    WindowId add_window(const std::string& title, bool is_print_job = false);
    // Next input line; throws InputEnded{where} at end of input.
    std::string read_answer(const std::string& where);
    void echo(const std::string& line);
    std::optional<std::string> choose_file(const char* kind, const std::string& title, const std::string& proposed,
                                           const std::vector<FileFilter>& filters);
    void show_dialog(const std::vector<DialogItem>& items, const std::string& title);
    int find_button(const std::vector<DialogItem>& items, int id) const;
    bool handle_menu_line(const std::string& line, const MenuHandler& handler);
    // The menu a line at a time, as paths are typed, with identifiers and greyed marks:
    // the whole menu with a word on how to use it, or the items of one drop-down menu.
    void print_menu() const;
    void print_items(const MenuItem& top) const;
    // The menu item a typed path names, or nullptr after saying why there is none (no
    // such item, several that the beginning fits, a drop-down menu's name alone).
    const MenuItem* item_of_path(const std::string& line) const;
    void record(Surface s, DrawOp op);
    void render_picture(Window& w);

    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    bool echo_;
    int next_id_ = 1;
    WindowId main_ = 0;
    bool main_closed_ = false;
    std::vector<MenuItem>* menu_ = nullptr;
    std::vector<StatusItem>* status_ = nullptr;
    int next_handle_ = 1;
    std::string work_dir_;
    int pictures_ = 0;
    bool menu_shown_ = false;  // the menu is printed when the loop first waits
};

}  // namespace velta
