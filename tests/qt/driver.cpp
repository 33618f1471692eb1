#include "driver.hpp"

#include <QDialog>
#include <QMainWindow>

namespace velta::testing {

namespace {

// The visible top-level windows, by class and title, for a failure to name.
std::string visible_windows() {
    std::string all;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            all += std::string(all.empty() ? "" : ", ") + w->metaObject()->className() + " \"" +
                   w->windowTitle().toStdString() + "\"";
    return all.empty() ? "none" : all;
}

}  // namespace

Driver::Driver(int step_timeout_ms) : timeout_ms_(step_timeout_ms) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
    waiting_.start();
}

Driver::~Driver() { timer_.stop(); }

void Driver::then(std::string what, Find find, Act act) {
    if (steps_.empty()) waiting_.restart();
    steps_.push_back(Step{std::move(what), std::move(find), std::move(act)});
}

void Driver::poll() {
    // A step that waits inside (for a window manager, say) lets the timer fire again:
    // no other step may start meanwhile, but one that never ends is failed all the same.
    if (acting_) {
        if (waiting_.elapsed() > timeout_ms_) fail("a step did not end");
        return;
    }
    if (steps_.empty()) {
        // A window left waiting after the last step (a step that failed half-way)
        // would hang the test: it is closed too, after the same time.
        if (!QApplication::activeModalWidget()) waiting_.restart();
        else if (waiting_.elapsed() > timeout_ms_) fail("a window was left waiting after the last step");
        return;
    }
    if (QWidget* w = steps_.front().find()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        waiting_.restart();
        acting_ = true;
        step.act(w);
        acting_ = false;
        waiting_.restart();
        return;
    }
    if (waiting_.elapsed() > timeout_ms_)
        fail("no window for step \"" + steps_.front().what + "\" (visible: " + visible_windows() + ")");
}

void Driver::fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    steps_.clear();
    waiting_.restart();
    // Let the call under test return: close whatever waits modally ...
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* d = dynamic_cast<QDialog*>(modal)) d->reject();
        else modal->close();
        if (QApplication::activeModalWidget() == modal) break;
    }
    // ... and a message loop waiting for its main window to close.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = dynamic_cast<QMainWindow*>(w); m && m->isVisible()) m->close();
}

}  // namespace velta::testing
