#include "platform/qt/main_window.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include "platform/qt/drawing_view.hpp"
#include "platform/qt/qt_util.hpp"

namespace velta::qt {

MainWindow::MainWindow(const QString& title, std::vector<MenuItem>* menu, std::vector<StatusItem>* status) {
    setWindowTitle(title);
    view_ = new DrawingView(this);
    setCentralWidget(view_);
    if (menu) build_menu(*menu);
    build_status(status ? *status : std::vector<StatusItem>{});
    qApp->installEventFilter(this);  // the CAPS field follows typed letters
}

MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

QAction* MainWindow::add_item(MenuItem& item, QWidget* into) {
    QAction* a = nullptr;
    if (!item.sub.empty()) {
        auto* m = new QMenu(qs(item.text), into);
        for (auto& sub : item.sub) add_item(sub, m);
        // Leaving a menu clears the status text of the item last highlighted in it.
        connect(m, &QMenu::aboutToHide, this, [this] { statusBar()->clearMessage(); });
        if (auto* bar = qobject_cast<QMenuBar*>(into)) a = bar->addMenu(m);
        else a = static_cast<QMenu*>(into)->addMenu(m);
    } else {
        a = new QAction(qs(item.text), into);
        into->addAction(a);
        const MenuItem* rec = &item;
        connect(a, &QAction::triggered, this, [this, rec] {
            if (!rec->greyed && on_command) on_command(rec->id);
        });
    }
    a->setStatusTip(qs(item.status_text));
    a->setEnabled(!item.greyed);
    actions_[&item] = a;
    return a;
}

void MainWindow::build_menu(std::vector<MenuItem>& menu) {
    QMenuBar* bar = menuBar();
    for (auto& item : menu) add_item(item, bar);
    // Items on the bar itself show their status text while highlighted, as menu items do.
    connect(bar, &QMenuBar::hovered, this, [this](QAction* a) {
        if (a) statusBar()->showMessage(a->statusTip());
    });
}

QAction* MainWindow::action_of(const MenuItem& item) const {
    auto it = actions_.find(&item);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::set_greyed(MenuItem& item, bool greyed) {
    item.greyed = greyed;
    if (QAction* a = action_of(item)) a->setEnabled(!greyed);
}

void MainWindow::build_status(const std::vector<StatusItem>& status) {
    QStatusBar* bar = statusBar();
    auto field = [&](const QString& sample) {
        auto* l = new QLabel(bar);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(sample) + 12);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    int stretch_used = 0;
    for (const StatusItem& s : status) {
        QLabel* l = nullptr;
        switch (s.kind) {
        case STATUS_DATE: l = date_ = field("00-00-0000"); break;
        case STATUS_TIME: l = time_ = field("00:00 PM"); break;
        case STATUS_CAPS: l = caps_ = field("CAPS"); break;
        case STATUS_TEXT: l = field(qs(s.text)); l->setText(qs(s.text)); break;
        default: continue;  // kind 0 shows no field
        }
        // Width values are portions of the bar; 0 is the field's own width.
        int stretch = 0;
        if (s.width > 0) {
            stretch = static_cast<int>(s.width * 1000);
            stretch_used += stretch;
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        bar->addWidget(l, stretch);
    }
    if (stretch_used > 0 && stretch_used < 1000) bar->addWidget(new QWidget(bar), 1000 - stretch_used);
    tick();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MainWindow::tick);
    timer->start(1000);
}

void MainWindow::tick() {
    const QDateTime now = QDateTime::currentDateTime();
    if (date_) date_->setText(now.toString("MM-dd-yyyy"));
    if (time_) time_->setText(now.toString("h:mm AP"));
    if (caps_) caps_->setText(caps_on_ ? "CAPS" : "");
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    // Qt does not report the Caps Lock state; it is inferred from the key itself and
    // from letters whose case disagrees with Shift.
    // A key press reaches the window first and then each widget it passes through; it
    // counts once, at the window.
    if (e->type() == QEvent::KeyPress && caps_ && watched->isWindowType()) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->isAutoRepeat()) {
            const QString t = k->text();
            if (k->key() == Qt::Key_CapsLock) {
                caps_on_ = !caps_on_;
            } else if (t.size() == 1 && t[0].isLetter() && t[0].isUpper() != t[0].isLower()) {
                const bool shift = k->modifiers() & Qt::ShiftModifier;
                caps_on_ = t[0].isUpper() != shift;
            }
            tick();
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (closing_ || !on_close_request || on_close_request()) {
        closing_ = true;
        e->accept();
    } else {
        e->ignore();
    }
}

}  // namespace velta::qt
