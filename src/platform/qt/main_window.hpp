// The program's main window: the menu bar built from the kit's menu items (greyed
// items disabled, each item's status-line text shown in the status bar while it is
// highlighted), the status bar fields (date, time, CAPS, texts) and a drawing view
// for the banner and the start-up picture. It knows nothing of the commands: chosen
// identifiers and close requests go to callbacks that the kit sets.
#pragma once

#include <QMainWindow>

#include <functional>
#include <map>
#include <vector>

#include "platform/kit.hpp"

class QAction;
class QLabel;

namespace velta::qt {

class DrawingView;

class MainWindow : public QMainWindow {
public:
    MainWindow(const QString& title, std::vector<MenuItem>* menu, std::vector<StatusItem>* status);
    ~MainWindow() override;

    DrawingView* view() const { return view_; }
    // The action of a menu item record (nullptr when the record is not on this menu).
    QAction* action_of(const MenuItem& item) const;
    void set_greyed(MenuItem& item, bool greyed);

    // Called with the identifier of a chosen item.
    std::function<void(int)> on_command;
    // Called when the user asks to close the window; the window closes only when it
    // returns true (the kit closes it later itself otherwise).
    std::function<bool()> on_close_request;
    // Lets the next close through without asking.
    void allow_close() { closing_ = true; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build_menu(std::vector<MenuItem>& menu);
    QAction* add_item(MenuItem& item, QWidget* into);
    void build_status(const std::vector<StatusItem>& status);
    void tick();

    DrawingView* view_ = nullptr;
    std::map<const MenuItem*, QAction*> actions_;
    QLabel* date_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* caps_ = nullptr;
    bool caps_on_ = false;
    bool closing_ = false;
};

}  // namespace velta::qt
