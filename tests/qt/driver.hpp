// Answers the windows that a kit call opens and waits on, the way a user would: each
// step waits for a visible top-level widget that it recognises, then works its widgets
// (typing, clicking). A step that finds nothing in time closes every modal window, so
// a faulty test fails instead of hanging.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>

namespace velta::testing {

// The first visible top-level widget of type T whose title is `title` (any title
// when empty).
template <class T>
T* find_window(const QString& title = {}) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* t = dynamic_cast<T*>(w);
        if (t && t->isVisible() && (title.isEmpty() || t->windowTitle() == title)) return t;
    }
    return nullptr;
}

class Driver {
public:
    using Find = std::function<QWidget*()>;
    using Act = std::function<void(QWidget*)>;

    explicit Driver(int step_timeout_ms = 5000);
    ~Driver();

    // When find() yields a widget, act on it; steps run in the order they were added.
    void then(std::string what, Find find, Act act);
    template <class T>
    void then(const QString& title, std::function<void(T*)> act) {
        then(title.toStdString(), [title] { return static_cast<QWidget*>(find_window<T>(title)); },
             [act](QWidget* w) { act(dynamic_cast<T*>(w)); });
    }

    // Every step has run.
    bool done() const { return steps_.empty(); }
    // What went wrong ("" when nothing): a step that timed out.
    const std::string& failure() const { return failure_; }

private:
    struct Step {
        std::string what;
        Find find;
        Act act;
    };
    void poll();
    void fail(const std::string& why);

    std::deque<Step> steps_;
    QTimer timer_;
    QElapsedTimer waiting_;
    int timeout_ms_;
    bool acting_ = false;
    std::string failure_;
};

}  // namespace velta::testing
