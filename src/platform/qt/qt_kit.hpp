// The Qt backend of the window kit: a real main window with menus and status bar,
// modal dialogs built from the items, text windows, graph windows that replay their
// recorded drawing, the file dialogs with their filters, and printing to a printer or
// a PDF or SVG file. Qt stays behind this header, so the program's entry can choose this
// backend without including Qt.
//
// Commands: MESSAGE_LOOP runs the event loop; each chosen menu item reaches the handler
// from the loop (never re-entered: commands arriving while one runs are dropped), with
// the wait cursor shown while it runs. Closing the main window sends CMD_CLOSE_MAIN
// through the handler, and the window closes when the handler leaves it to the kit.
// Dialogs are modal to the main window only, so results, help, graph and list windows
// can still be scrolled, resized or closed while a question waits; a window that a
// waiting dialog blocks hands the focus back to it when activated. Every other window
// is transient for the main window, so a window manager keeps it above it. Windows are
// placed with their frames (title bar, borders) inside the screen's available area,
// every window but the main one below the main window's menu bar; a window that takes
// drawing opens at no less than 720 x 570 pixels, but a progress window is sized to its
// text; print jobs start in landscape.
#pragma once

#include <memory>

#include "platform/kit.hpp"

class QWidget;

namespace velta {

class QtKit : public Kit {
public:
    // Creates the application object unless one exists (a test program makes its own).
    QtKit(int& argc, char** argv);
    ~QtKit() override;
    QtKit(const QtKit&) = delete;
    QtKit& operator=(const QtKit&) = delete;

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

    // The top-level widget of a window; nullptr once it is gone. For tests and screenshots.
    QWidget* widget(WindowId w) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace velta
