#include "platform/qt/qt_kit.hpp"

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <map>

#include "platform/console/render_svg.hpp"
#include "platform/files.hpp"
#include "platform/qt/dialog_form.hpp"
#include "platform/qt/drawing_view.hpp"
#include "platform/qt/main_window.hpp"
#include "platform/qt/qt_util.hpp"

namespace velta {

using qt::qs;

namespace {

// The wait cursor stands while a command runs; a dialog inside it shows the normal one.
class NormalCursor {
public:
    NormalCursor() : pushed_(QGuiApplication::overrideCursor() != nullptr) {
        if (pushed_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor() {
        if (pushed_) QGuiApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool pushed_;
};

// The windows besides the main window and its dialogs (results, help, graph, message
// and progress windows): of the kind a window manager keeps above the window it is
// transient for, still with the buttons to minimise, maximise and close it.
constexpr Qt::WindowFlags kSecondaryWindow =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// A text file as the user reads it: line ends of either kind, shown as plain lines.
QString read_text_file(const std::string& path) {
    OpenError error = OpenError::none;
    std::FILE* f = open_regular_for_reading(path, error);
    if (!f) return QStringLiteral("(cannot open %1)").arg(qs(path));
    QByteArray bytes;
    char block[65536];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, static_cast<qsizetype>(n));
    std::fclose(f);
    QString text = QString::fromUtf8(bytes);
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

// The printer dialog. A file to print to is taken, or refused, by the program's rules
// (`files`) when the user presses Print, before the dialog's own check of the name,
// which would ask a question of its own about an existing file and wait for ever on a
// FIFO: Print is led here first, and that check then meets a fresh name in a private
// directory instead. The job keeps the user's name, to write it through `files` when it
// ends. A refused name leaves the dialog open for another.
class PrintDialog final : public QPrintDialog {
public:
    PrintDialog(QPrinter* printer, QWidget* parent, FileTargets& files) : QPrintDialog(printer, parent), files_(files) {
        auto* buttons = findChild<QDialogButtonBox*>();
        if (buttons && disconnect(buttons, SIGNAL(accepted()), this, SLOT(_q_checkFields())))
            connect(buttons, &QDialogButtonBox::accepted, this, &PrintDialog::print_pressed);
    }

    // The file the job prints to; empty when it goes to a printer.
    const QString& target() const { return target_; }

private:
    void print_pressed() {
        auto* field = findChild<QLineEdit*>(QStringLiteral("filename"));
        const QString name = field && field->isEnabled() ? field->text().trimmed() : QString();
        if (name.isEmpty()) {
            QMetaObject::invokeMethod(this, "_q_checkFields");
            return;
        }
        if (!scratch_.isValid() || !files_.may_write(name.toStdString())) return;
        field->setText(scratch_.filePath(QStringLiteral("print.pdf")));
        target_ = name;
        QMetaObject::invokeMethod(this, "_q_checkFields");
        if (result() == QDialog::Accepted) return;
        field->setText(name);  // the dialog's other checks keep it open
        target_.clear();
    }

    FileTargets& files_;
    QTemporaryDir scratch_;
    QString target_;
};

// The page's printable area takes the place of the window; pen widths are screen
// pixels, widened to the page's resolution (dots per inch).
void paint_page(QPainter& p, const QPaintDevice& page, int resolution, const DisplayList& ops) {
    qt::paint_display_list(p, ops, QRectF(0, 0, page.width(), page.height()), resolution / 96.0);
}

// The page the dialog set up, in points, for the program's SVG writer: the drawing
// stays inside the widest of its margins, centred.
Page svg_page(const QPageLayout& layout) {
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QMarginsF m = layout.margins(QPageLayout::Point);
    return Page{full.width(), full.height(), std::max({m.left(), m.top(), m.right(), m.bottom()}), true};
}

// The window a window belongs to: its parent, else the window it is transient for.
const QWindow* owner_of(const QWindow* w) { return w->parent() ? w->parent() : w->transientParent(); }

// Whether `modal` keeps `w` from input, by Qt's rules of modality: an application-modal
// window blocks every window but itself and its own; a window-modal one the windows
// it belongs to, and theirs.
bool blocked_by(const QWindow* w, const QWindow* modal) {
    if (w == modal || modal->isAncestorOf(w)) return false;
    if (modal->modality() == Qt::ApplicationModal) return true;
    for (const QWindow* a = w; a; a = owner_of(a))
        for (const QWindow* m = owner_of(modal); m; m = owner_of(m))
            if (a == m) return true;
    return false;
}

}  // namespace

struct QtKit::Impl {
    struct Window {
        QPointer<QWidget> top;
        QPointer<qt::DrawingView> view;  // where its drawing goes, if it takes drawing
    };
    struct PrintJob {
        std::unique_ptr<QPrinter> printer;
        DisplayList ops;
        std::string file;               // printed to through `files`; empty for a printer
        FileTargets* files = nullptr;
    };

    std::unique_ptr<QApplication> own_app;
    int next_id = 1;
    std::map<WindowId, Window> windows;
    std::map<Surface, PrintJob> jobs;
    QPointer<qt::MainWindow> main;
    WindowId main_id = 0;
    bool main_closed = false;
    const MenuHandler* handler = nullptr;
    QEventLoop* loop = nullptr;
    bool busy = false;
    bool close_pending = false;
    int next_handle = 1;
    std::map<int, QImage> bitmaps;
    std::map<int, QColor> brushes;
    QElapsedTimer since_pump;

    // Where the program's other windows go: the screen less the strip down to the
    // bottom of the main window's menu bar, so that no window opens over the menus.
    QRect window_area() const {
        QRect area = qt::screen_area();
        if (!main || main_closed || !main->isVisible()) return area;
        const QWidget* bar = main->menuBar();
        const int below = bar->mapToGlobal(QPoint(0, bar->height())).y();
        if (below > area.top() && below < area.bottom() - area.height() / 2) area.setTop(below);
        return area;
    }

    // What the window manager puts around a window, as it did around the main window;
    // nothing before that is shown.
    QMargins frame() const { return main && !main_closed ? qt::frame_margins(main) : QMargins(); }

    // Places a new top-level window by portions of its area, shows it, keeps its frame
    // on the screen and lets it paint: the main window's area is the whole screen,
    // every other window's the part below the main window's menu bar. A window sized
    // to its text takes the size its text needs and stands in the middle of its area.
    void show_placed(QWidget* w, double x, double y, double width, double height, QSize minimum = {}) {
        const auto area = [&] { return w == main.data() ? qt::screen_area() : window_area(); };
        if (auto* view = dynamic_cast<qt::DrawingView*>(w); view && view->sized_to_text()) {
            w->resize(view->text_size());
            x = y = -1;
            width = height = 0;
        }
        qt::place_on_screen(w, x, y, width, height, area(), minimum, frame());
        if (w == main.data()) w->show();
        else show_above_main(w);
        qt::wait_until_exposed(w);
        qt::keep_on_screen(w, area());
        pump(true);
    }

    // Every other window of the program is transient for the main window, so that a
    // window manager keeps it above the main window (also when a dialog of the main
    // window comes up). The window system takes the link when the window is shown;
    // Qt's own link is then undone, because Qt would count the window as part of the
    // main window and block it whenever a dialog is modal to the main window: results,
    // help, graph and list windows stay usable while a question waits.
    void show_above_main(QWidget* w) {
        QWindow* parent = main && !main_closed ? main->windowHandle() : nullptr;
        w->winId();  // the window system's window, which takes the link
        w->windowHandle()->setTransientParent(parent);
        w->show();
        w->windowHandle()->setTransientParent(nullptr);
    }

    // A window sized to its text grows, never shrinks, to what its text needs, and is
    // centred again in its area; the turning bar is written at the same place, so the
    // window stays put while it turns.
    void fit_to_text(qt::DrawingView* view) {
        const QSize need = view->text_size().expandedTo(view->size());
        if (need == view->size()) return;
        view->resize(need);
        qt::place_on_screen(view, -1, -1, 0, 0, window_area(), {}, qt::frame_margins(view));
    }

    // Dialogs belong to the main window while it is open.
    QWidget* owner() const { return main && !main_closed ? main.data() : nullptr; }
    Qt::WindowModality modality() const { return owner() ? Qt::WindowModal : Qt::ApplicationModal; }

    // While a modal dialog waits, a window it blocks that becomes active hands the
    // focus back to the dialog, so that typing is never lost in a window that takes
    // none. Under X, Qt itself gives the focus to a clicked window whose transient
    // child (the dialog) has the focus, past the window manager, which would have
    // given it to the modal child.
    QObject focus_keeper;
    void keep_focus_in_modal(QWindow* active) {
        QWindow* modal = QGuiApplication::modalWindow();
        if (active && modal && blocked_by(active, modal)) modal->requestActivate();
    }

    WindowId add_window(QWidget* top, qt::DrawingView* view) {
        top->setAttribute(Qt::WA_DeleteOnClose);
        WindowId id = next_id++;
        windows[id] = Window{top, view};
        return id;
    }

    DisplayList* list_of(Surface s) {
        if (auto j = jobs.find(s); j != jobs.end()) return &j->second.ops;
        auto w = windows.find(s);
        if (w == windows.end() || !w->second.view) return nullptr;
        return &w->second.view->ops();
    }

    void record(Surface s, DrawOp op) {
        DisplayList* list = list_of(s);
        if (!list) return;
        const bool text = op.kind == DrawOp::text;
        qt::record_op(*list, std::move(op));
        if (auto w = windows.find(s); w != windows.end() && w->second.view) {
            if (text && w->second.view->sized_to_text() && w->second.view == w->second.top) fit_to_text(w->second.view);
            w->second.view->update();
            pump(false);
        }
    }

    // Lets windows repaint while a long command draws into them (the progress window),
    // at most ten times a second. Input waits, so no command can start meanwhile.
    void pump(bool now) {
        if (!now && since_pump.isValid() && since_pump.elapsed() < 100) return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        since_pump.start();
    }

    void post(int id) {
        if (!main) return;
        QTimer::singleShot(0, main.data(), [this, id] { dispatch(id); });
    }

    void dispatch(int id) {
        if (main_closed) return;
        if (!handler) {  // before the message loop only closing means anything
            if (id == CMD_CLOSE_MAIN) close_main();
            return;
        }
        if (busy) {
            if (id == CMD_CLOSE_MAIN) close_pending = true;
            return;
        }
        busy = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        int handled = 1;
        try {
            handled = (*handler)(id);
        } catch (const std::exception& e) {
            // Nothing ends the run but closing the main window; nothing may unwind
            // through the event loop either.
            QGuiApplication::restoreOverrideCursor();
            QMessageBox::critical(owner(), QStringLiteral("VELTA"),
                                  QStringLiteral("The command failed: %1").arg(QString::fromUtf8(e.what())));
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
        QGuiApplication::restoreOverrideCursor();
        busy = false;
        if (!handled && id == CMD_CLOSE_MAIN) {
            close_main();
        } else if (close_pending) {
            close_pending = false;
            post(CMD_CLOSE_MAIN);
        }
    }

    // Closing the main window closes every other window of the program and ends the loop.
    void close_main() {
        if (main_closed) return;
        main_closed = true;
        for (auto& [id, w] : windows)
            if (id != main_id && w.top) delete w.top.data();
        if (main) {
            main->allow_close();
            main->close();
        }
        if (loop) loop->quit();
    }

    std::optional<std::string> choose_file(bool save, const std::string& title, const std::string& proposed,
                                           const std::vector<FileFilter>& filters) {
        NormalCursor cursor;
        QFileDialog dlg(owner(), qs(title));
        // Qt's own dialog on every desktop: an open chooser must accept a name that does
        // not exist yet (the output file is chosen with it), which native ones refuse.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (save) dlg.setOption(QFileDialog::DontConfirmOverwrite);  // the program decides
        QStringList names;
        for (const auto& f : filters) {
            // "*.*" means every file, also one without a dot.
            const QString pattern = f.pattern == "*.*" ? QStringLiteral("*") : qs(f.pattern);
            names << QStringLiteral("%1 (%2)").arg(qs(f.name), pattern);
        }
        if (!names.isEmpty()) dlg.setNameFilters(names);
        dlg.setDirectory(QDir::current());
        if (!proposed.empty()) dlg.selectFile(qs(proposed));
        dlg.setWindowModality(modality());
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        return qt::ss(dlg.selectedFiles().front());
    }
};

QtKit::QtKit(int& argc, char** argv) : d_(std::make_unique<Impl>()) {
    if (!QApplication::instance()) d_->own_app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &d_->focus_keeper,
                     [this](QWindow* w) { d_->keep_focus_in_modal(w); });
}

QtKit::~QtKit() {
    for (auto& [id, w] : d_->windows)
        if (id != d_->main_id && w.top) delete w.top.data();
    if (d_->main) delete d_->main.data();
    d_->jobs.clear();
    d_->windows.clear();
    // own_app goes last, after every widget (member order of Impl is not enough here).
    std::unique_ptr<QApplication> app = std::move(d_->own_app);
    d_.reset();
}

QWidget* QtKit::widget(WindowId w) const {
    auto it = d_->windows.find(w);
    return it == d_->windows.end() ? nullptr : it->second.top.data();
}

// ---- windows ------------------------------------------------------------------------

WindowId QtKit::create_main_window(const std::string& title, std::vector<MenuItem>* menu,
                                   std::vector<StatusItem>* status, double width, double height) {
    auto* mw = new qt::MainWindow(qs(title), menu, status);
    d_->main = mw;
    d_->main_closed = false;
    mw->on_command = [this](int id) { d_->post(id); };
    mw->on_close_request = [this] {
        d_->post(CMD_CLOSE_MAIN);
        return false;
    };
    WindowId id = d_->next_id++;
    d_->windows[id] = Impl::Window{mw, mw->view()};
    d_->main_id = id;
    d_->show_placed(mw, 0, 0, width, height);
    return id;
}

WindowId QtKit::create_window(const std::string& title, double x, double y, double width, double height,
                              WindowPurpose purpose) {
    auto* view = new qt::DrawingView;
    view->setWindowTitle(qs(title));
    view->setWindowFlags(kSecondaryWindow);
    // A progress window shows a line or two and a turning bar: sized to them.
    if (purpose == WindowPurpose::progress) {
        view->set_sized_to_text(true);
        view->setMinimumWidth(view->fontMetrics().horizontalAdvance(view->windowTitle()) + 120);  // the title in view
    }
    WindowId id = d_->add_window(view, view);
    // A drawing is laid out for an area of 960 x 760 pixels: a window that takes one
    // opens at no less than three quarters of that, where texts are readable and apart.
    d_->show_placed(view, x, y, width, height, QSize(720, 570));
    return id;
}

WindowId QtKit::open_text_window(const std::string& title, const std::string& path, double x, double y,
                                 double width, double height) {
    auto* text = new QPlainTextEdit;
    text->setWindowTitle(qs(title));
    text->setWindowFlags(kSecondaryWindow);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));  // reports are laid out in columns
    text->setPlainText(read_text_file(path));
    WindowId id = d_->add_window(text, nullptr);
    d_->show_placed(text, x, y, width, height);
    return id;
}

WindowId QtKit::open_modeless_dialog(std::vector<DialogItem>& items, const std::string& title, double x, double y,
                                     int width) {
    auto* form = new qt::DialogForm(items, qs(title), width, true);
    WindowId id = d_->add_window(form, nullptr);
    d_->show_placed(form, x, y, 0, 0);
    return id;
}

void QtKit::DESTROY_WINDOW(WindowId w) {
    if (w == d_->main_id && d_->main_id != 0) {
        d_->close_main();
        return;
    }
    auto it = d_->windows.find(w);
    if (it == d_->windows.end()) return;
    if (it->second.top) delete it->second.top.data();
    d_->windows.erase(it);
}

bool QtKit::WINDOW_EXISTS(WindowId w) {
    if (w == d_->main_id && d_->main_closed) return false;
    auto it = d_->windows.find(w);
    // A window the user closed is hidden at once and deleted a little later.
    return it != d_->windows.end() && it->second.top && it->second.top->isVisible();
}

void QtKit::update_menu_item(MenuItem& item, int state) {
    if (d_->main) d_->main->set_greyed(item, state == 1);
    else item.greyed = state == 1;
}

// ---- dialogs ------------------------------------------------------------------------

// A close prompt is a real dialog here too: it holds its window on screen until the
// user is done with it, and that window stays usable meanwhile (modal to the main
// window only).
int QtKit::DIALOG_BOX(std::vector<DialogItem>& items, const std::string& title, double x, double y, int width,
                      DialogPurpose) {
    NormalCursor cursor;
    qt::DialogForm form(items, qs(title), width, false, d_->owner());
    form.setWindowModality(d_->modality());
    qt::place_on_screen(&form, x, y, 0, 0, d_->window_area(), {}, d_->frame());
    form.exec();
    form.write_back(items);
    return form.pressed();
}

void QtKit::MESSAGE_BOX(const std::string& text, const std::string& caption) {
    NormalCursor cursor;
    QMessageBox box(QMessageBox::NoIcon, qs(caption), qs(text), QMessageBox::Ok, d_->owner());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(d_->modality());
    box.exec();
}

std::optional<std::string> QtKit::get_open_file_name(const std::string& title, const std::string& proposed,
                                                     const std::vector<FileFilter>& filters) {
    return d_->choose_file(false, title, proposed, filters);
}

std::optional<std::string> QtKit::get_save_file_name(const std::string& title, const std::string& proposed,
                                                     const std::vector<FileFilter>& filters) {
    return d_->choose_file(true, title, proposed, filters);
}

// ---- drawing ------------------------------------------------------------------------
// Drawing is always recorded: the window replays its list whenever it repaints.

void QtKit::START_AUTOPAINT(WindowId) {}

void QtKit::END_AUTOPAINT(WindowId w) {
    auto it = d_->windows.find(w);
    if (it != d_->windows.end() && it->second.view) it->second.view->update();
    d_->pump(true);
}

void QtKit::NEW_FONT(Surface s, const std::string& face, double points, bool italic, bool underline,
                     bool strikeout, bool bold) {
    d_->record(s, font_op(face, points, italic, underline, strikeout, bold));
}

void QtKit::NEW_PEN(Surface s, unsigned colour, int style, int width) {
    d_->record(s, pen_op(colour, style, width));
}

void QtKit::WRITE_TEXT(Surface s, const std::string& text, double x, double y, unsigned colour, int format) {
    d_->record(s, text_op(text, x, y, colour, format));
}

void QtKit::DRAW_LINE(Surface s, double x2, double y2, std::optional<std::pair<double, double>> from) {
    d_->record(s, line_op(x2, y2, from, d_->list_of(s)));
}

int QtKit::LOAD_BITMAP(const std::string& path) {
    QImage img(qs(path));
    if (img.isNull()) return 0;
    int h = d_->next_handle++;
    d_->bitmaps[h] = std::move(img);
    return h;
}

int QtKit::CREATE_BRUSH(unsigned colour) {
    int h = d_->next_handle++;
    d_->brushes[h] = qt::kit_colour(colour);
    return h;
}

void QtKit::define_box(WindowId w, double x1, double x2, double y1, double y2, int brush, int bitmap) {
    auto it = d_->windows.find(w);
    if (it == d_->windows.end() || !it->second.view) return;
    qt::PictureBox box{x1, x2, y1, y2, std::nullopt, QImage()};
    if (auto b = d_->brushes.find(brush); b != d_->brushes.end()) box.fill = b->second;
    if (auto b = d_->bitmaps.find(bitmap); b != d_->bitmaps.end()) box.picture = b->second;
    it->second.view->boxes().push_back(std::move(box));
    it->second.view->update();
}

// ---- printing -----------------------------------------------------------------------

Surface QtKit::START_PRINT(const std::string& title, FileTargets& files) {
    NormalCursor cursor;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(qs(title));
    // A graph is wider than high.
    printer->setPageOrientation(QPageLayout::Landscape);
    PrintDialog dlg(printer.get(), d_->owner(), files);
    dlg.setWindowTitle(qs(title));
    dlg.setWindowModality(d_->modality());
    if (dlg.exec() != QDialog::Accepted) return 0;
    Surface job = d_->next_id++;
    d_->jobs[job] = Impl::PrintJob{std::move(printer), {}, dlg.target().toStdString(), &files};
    return job;
}

// A job to a file is drawn in memory with the page the dialog set up, and written
// through the program's rules: SVG by the program's own writer when the name asks for
// it, as at the console, else PDF. One to a printer goes to the printer.
void QtKit::END_PRINT(Surface job) {
    auto it = d_->jobs.find(job);
    if (it == d_->jobs.end()) return;
    Impl::PrintJob j = std::move(it->second);
    d_->jobs.erase(it);
    QPrinter& printer = *j.printer;
    QPainter p;
    if (j.file.empty()) {
        if (!p.begin(&printer)) return MESSAGE_BOX("The printer could not be started.", "print");
        paint_page(p, printer, printer.resolution(), j.ops);
        p.end();
        return;
    }
    if (names_svg_file(j.file)) {
        j.files->write(j.file, render_svg(j.ops, svg_page(printer.pageLayout()), printer.docName().toStdString()));
        return;
    }
    QBuffer bytes;
    bytes.open(QBuffer::WriteOnly);
    {
        QPdfWriter pdf(&bytes);
        pdf.setPageLayout(printer.pageLayout());
        pdf.setResolution(printer.resolution());
        pdf.setTitle(printer.docName());
        if (!p.begin(&pdf)) return MESSAGE_BOX("The PDF file could not be made.", "print");
        paint_page(p, pdf, printer.resolution(), j.ops);
        p.end();
    }
    j.files->write(j.file, bytes.data().toStdString());
}

// ---- message loop -------------------------------------------------------------------

void QtKit::MESSAGE_LOOP(const MenuHandler& handler) {
    if (!d_->main || d_->main_closed) return;
    QEventLoop loop;
    d_->handler = &handler;
    d_->loop = &loop;
    loop.exec();
    d_->loop = nullptr;
    d_->handler = nullptr;
}

}  // namespace velta
