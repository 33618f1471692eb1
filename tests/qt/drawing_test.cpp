// Graph windows replaying their recorded drawing: pens (colour 0x00BBGGRR, solid,
// dashed, dotted, width), lines continued from the previous end, fonts and text
// placement, scaling with the window, and printing the same drawing to a PDF or SVG file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "../support/file_targets.hpp"
#include "core/session.hpp"
#include "driver.hpp"
#include "platform/qt/dialog_form.hpp"
#include "platform/qt/drawing_view.hpp"
#include "platform/qt/qt_kit.hpp"
#include "shell/user_files.hpp"
#include "widgets.hpp"

namespace velta {
namespace {

using testing::Driver;
using testing::near;

constexpr unsigned BLACK = 0, RED = 255, GREEN = 65280, BLUE = 16711680;

using Kit = testing::TestKit;

QImage shot(QtKit& kit, WindowId w, int width, int height) {
    QWidget* win = kit.widget(w);
    win->resize(width, height);
    return win->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Along row y from x0 to x1: pixels of colour c, pixels of the background, and the
// longest unbroken run of c.
struct Row {
    int on = 0, off = 0, longest = 0;
};
Row scan_row(const QImage& img, int y, int x0, int x1, QColor c) {
    Row r;
    int run = 0;
    for (int x = x0; x <= x1; ++x) {
        QRgb p = img.pixel(x, y);
        if (near(p, c)) {
            ++r.on;
            r.longest = std::max(r.longest, ++run);
        } else {
            run = 0;
            if (near(p, Qt::white)) ++r.off;
        }
    }
    return r;
}

// The bounding box of the pixels of colour c.
QRect box_of(const QImage& img, QColor c) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (near(img.pixel(x, y), c, 90)) box = box.united(QRect(x, y, 1, 1));
    return box;
}

// A frame and three series lines in the graph pens, the frame drawn as one line with
// a start point continued four times.
WindowId draw_graph(QtKit& kit) {
    WindowId w = kit.create_window("graph", 0.75, 0.75, 0.25, 0.25);
    kit.START_AUTOPAINT(w);
    kit.NEW_PEN(w, BLACK, PEN_SOLID, 3);
    kit.DRAW_LINE(w, 0.1, 0.1, std::pair{0.9, 0.1});
    kit.DRAW_LINE(w, 0.1, 0.9);
    kit.DRAW_LINE(w, 0.9, 0.9);
    kit.DRAW_LINE(w, 0.9, 0.1);
    kit.NEW_PEN(w, RED, PEN_DASHED, 2);
    kit.DRAW_LINE(w, 0.8, 0.5, std::pair{0.2, 0.5});
    kit.NEW_PEN(w, BLUE, PEN_SOLID, 2);
    kit.DRAW_LINE(w, 0.8, 0.7, std::pair{0.2, 0.7});
    kit.NEW_PEN(w, GREEN, PEN_DOTTED, 2);
    kit.DRAW_LINE(w, 0.8, 0.8, std::pair{0.2, 0.8});
    // A dashed series of many short steps keeps its dashes: the pattern runs on.
    kit.NEW_PEN(w, RED, PEN_DASHED, 2);
    kit.DRAW_LINE(w, 0.2, 0.3, std::pair{0.2, 0.3});
    for (int i = 1; i <= 120; ++i) kit.DRAW_LINE(w, 0.2 + 0.6 * i / 120.0, 0.3);
    kit.END_AUTOPAINT(w);
    return w;
}

TEST(QtGraph, ReplaysPensAndScalesWithTheWindow) {
    Kit k;
    WindowId w = draw_graph(k.kit);
    for (auto [W, H] : {std::pair{400, 300}, std::pair{800, 600}}) {
        const QImage img = shot(k.kit, w, W, H);
        SCOPED_TRACE(::testing::Message() << W << "x" << H);
        auto X = [W = W](double f) { return static_cast<int>(f * W); };
        auto Y = [H = H](double f) { return static_cast<int>(f * H); };
        // Frame: black, 3 pixels wide, at 0.1 and 0.9 of the area.
        for (int dx : {-1, 0, 1}) EXPECT_TRUE(near(img.pixel(X(0.1) + dx, Y(0.5)), Qt::black)) << dx;
        EXPECT_TRUE(near(img.pixel(X(0.9), Y(0.5)), Qt::black));
        EXPECT_TRUE(near(img.pixel(X(0.5), Y(0.1)), Qt::black));
        EXPECT_TRUE(near(img.pixel(X(0.5), Y(0.9)), Qt::black));
        EXPECT_TRUE(near(img.pixel(X(0.5), Y(0.4)), Qt::white)) << "the inside is not filled";
        // Colour 255 is red, 0xFF0000 blue.
        const Row dashed = scan_row(img, Y(0.5), X(0.22), X(0.78), Qt::red);
        const Row solid = scan_row(img, Y(0.7), X(0.22), X(0.78), Qt::blue);
        const Row dotted = scan_row(img, Y(0.8), X(0.22), X(0.78), QColor(0, 255, 0));
        const Row series = scan_row(img, Y(0.3), X(0.22), X(0.78), Qt::red);
        EXPECT_GT(dashed.on, 10);
        EXPECT_GT(dashed.off, 10) << "dashed has gaps";
        EXPECT_EQ(solid.off, 0);
        EXPECT_EQ(solid.on, X(0.78) - X(0.22) + 1);
        EXPECT_GT(dotted.on, 10);
        EXPECT_GT(dotted.off, 10);
        EXPECT_LT(dotted.longest, dashed.longest) << "dots are shorter than dashes";
        EXPECT_GT(series.off, 10) << "a dashed line of many steps is still dashed";
        // Width 2: the line is two pixels high, not more.
        EXPECT_TRUE(near(img.pixel(X(0.5), Y(0.7) - 3), Qt::white));
        EXPECT_TRUE(near(img.pixel(X(0.5), Y(0.7) + 3), Qt::white));
    }
}

TEST(QtGraph, TextFontsCentringAndNextLine) {
    Kit k;
    WindowId w = k.kit.create_window("text", 0, 0, 0.5, 0.5);
    k.kit.START_AUTOPAINT(w);
    k.kit.NEW_FONT(w, "Times Roman", 30, true, false, false, true);
    k.kit.WRITE_TEXT(w, "VELTA by T.R.Vosk", 0.5, 0.2, RED, TEXT_CENTRED);
    k.kit.NEW_FONT(w, "Times Roman", 12, false, false, false, true);
    k.kit.WRITE_TEXT(w, "maximum number of obs is 2000", 0.5, -1, BLUE, TEXT_CENTRED);
    k.kit.WRITE_TEXT(w, "left", 0.1, 0.8, GREEN, TEXT_LEFT);
    k.kit.END_AUTOPAINT(w);
    const int W = 600, H = 400;
    const QImage img = shot(k.kit, w, W, H);
    const QRect big = box_of(img, Qt::red), small = box_of(img, Qt::blue), left = box_of(img, QColor(0, 255, 0));
    ASSERT_FALSE(big.isNull());
    ASSERT_FALSE(small.isNull());
    ASSERT_FALSE(left.isNull());
    EXPECT_NEAR(big.center().x(), W / 2, 4) << "centred on x";
    EXPECT_NEAR(small.center().x(), W / 2, 4);
    EXPECT_GE(big.top(), 0.2 * H) << "the origin is the top of the text";
    EXPECT_LT(big.top(), 0.2 * H + 20);
    EXPECT_GT(small.top(), big.bottom()) << "y < 0: on the line below the previous text";
    EXPECT_LT(small.top(), big.bottom() + 30);
    EXPECT_GT(big.height(), 2 * small.height()) << "30 points against 12";
    EXPECT_NEAR(left.left(), 0.1 * W, 3) << "left-aligned text starts at x";
}

TEST(QtGraph, PaddedTextKeepsItsColumnsAtEverySize) {
    // A fixed-pitch line of 100 columns, as the graphs pad their date labels: "A" at
    // column 0, "B" centred at column 50, "C" in the last column. Each stays at its
    // column whatever the window's shape; the last one is never cut off.
    Kit k;
    WindowId w = k.kit.create_window("columns", 0, 0, 0.5, 0.5);
    k.kit.WRITE_TEXT(w, "A" + std::string(49, ' ') + "B" + std::string(48, ' ') + "C", 0.0, 0.5, RED, TEXT_LEFT);
    for (auto [W, H] : {std::pair{720, 570}, std::pair{1400, 500}, std::pair{500, 900}, std::pair{2000, 1500}}) {
        SCOPED_TRACE(::testing::Message() << W << "x" << H);
        const QImage img = shot(k.kit, w, W, H);
        auto part = [&](int x0, int x1) {
            QImage strip = img.copy(x0, 0, x1 - x0, H);
            return box_of(strip, Qt::red).translated(x0, 0);
        };
        const QRect a = part(0, W / 4), b = part(W / 4, 3 * W / 4), c = part(3 * W / 4, W);
        ASSERT_FALSE(a.isNull() || b.isNull() || c.isNull());
        EXPECT_LT(a.left(), 0.02 * W) << "the first part starts at the origin";
        EXPECT_NEAR(b.center().x(), 0.505 * W, 0.015 * W) << "centred on its column";
        EXPECT_NEAR(c.center().x(), 0.995 * W, 0.015 * W);
        EXPECT_LT(c.right(), W - 1) << "whole";
        EXPECT_LT(a.height(), 0.05 * H + 4) << "letters no higher than the drawing allows";
    }
}

TEST(QtGraph, TextWrittenAgainAtOnePlaceCoversTheOld) {
    // The progress bar: the turning glyph is written over and over at one place, and
    // the window shows what it would show had only the last one been written.
    Kit k;
    auto progress = [&](std::initializer_list<const char*> glyphs) {
        WindowId w = k.kit.create_window("progress", -1, -1, 0.9, 0.8);
        k.kit.WRITE_TEXT(w, "ESTIMATING", 0.0, 0.0, BLACK, TEXT_LEFT);
        for (const char* glyph : glyphs)
            k.kit.WRITE_TEXT(w, std::string(19, ' ') + glyph + std::string(40, ' '), 0.0, 0.9, BLACK, TEXT_LEFT);
        return w;
    };
    WindowId turning = progress({"|", "/", "-", "\\", "|", "-"});
    auto* view = dynamic_cast<qt::DrawingView*>(k.kit.widget(turning));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ops().size(), 2u) << "the list does not grow with every turn";
    const QImage img = shot(k.kit, turning, 600, 400);
    EXPECT_EQ(img, shot(k.kit, progress({"-"}), 600, 400));
    EXPECT_NE(img, shot(k.kit, progress({"|"}), 600, 400)) << "the glyph is visible at all";
}

TEST(QtGraph, WindowClosedByTheUserIsGone) {
    Kit k;
    WindowId w = draw_graph(k.kit);
    ASSERT_TRUE(k.kit.WINDOW_EXISTS(w));
    k.kit.widget(w)->close();
    EXPECT_FALSE(k.kit.WINDOW_EXISTS(w));
    k.kit.NEW_PEN(w, RED, PEN_SOLID, 1);  // drawing into it goes nowhere
    k.kit.DRAW_LINE(w, 0.5, 0.5);
    k.kit.DESTROY_WINDOW(w);
    EXPECT_FALSE(k.kit.WINDOW_EXISTS(w));
    EXPECT_EQ(k.kit.widget(w), nullptr);
}

// What a file to print to holds follows its name, as at the console: the program's SVG
// for a name ending in ".svg" in any case, PDF for any other, on the landscape page
// the dialog set up.
TEST(QtPrint, PrintsTheDrawingToAPdfOrSvgFileOrNothingWhenCancelled) {
    Kit k;
    testing::TakeEveryFile files;
    const struct {
        const char* name;
        bool svg;
    } cases[] = {{"print.pdf", false}, {"print.SVG", true}, {"print.svg.out", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = testing::temp_path(c.name);
        std::filesystem::remove(file);
        files.asked.clear();
        Driver d;
        d.then<QPrintDialog>("print last graph", [&](QPrintDialog* p) {
            EXPECT_EQ(p->printer()->pageLayout().orientation(), QPageLayout::Landscape) << "a graph is wider than high";
            auto* printers = p->findChild<QComboBox*>("printers");
            ASSERT_NE(printers, nullptr);
            const int to_file = printers->findText("Print to File (PDF)");
            ASSERT_GE(to_file, 0) << "a PDF file can always be chosen";
            printers->setCurrentIndex(to_file);
            testing::type_into(p->findChild<QLineEdit*>("filename"), QString::fromStdString(file.string()));
            testing::click(testing::button<QPushButton>(p, "Print"));
        });
        Surface job = k.kit.START_PRINT("print last graph", files);
        ASSERT_EQ(d.failure(), "");
        EXPECT_EQ(files.asked, std::vector<std::string>{file.string()}) << "the program's rules take the name";
        ASSERT_NE(job, 0);
        k.kit.NEW_PEN(job, BLACK, PEN_SOLID, 3);
        k.kit.DRAW_LINE(job, 0.9, 0.9, std::pair{0.1, 0.1});
        k.kit.WRITE_TEXT(job, "print last graph", 0.05, 0.0, BLACK, TEXT_LEFT);
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is printed before END_PRINT";
        k.kit.END_PRINT(job);
        const std::string body = testing::slurp(file);
        std::smatch size;
        if (c.svg) {
            EXPECT_EQ(body.rfind("<?xml", 0), 0u) << body.substr(0, 200);
            EXPECT_NE(body.find("<path d=\"M"), std::string::npos) << "the line";
            EXPECT_NE(body.find(">print last graph</text>"), std::string::npos) << "the text";
            ASSERT_TRUE(std::regex_search(body, size, std::regex(R"(<svg [^>]*width="([0-9.]+)pt" height="([0-9.]+)pt")")));
        } else {
            EXPECT_EQ(body.rfind("%PDF-", 0), 0u);
            EXPECT_GT(body.size(), 500u);
            ASSERT_TRUE(std::regex_search(body, size, std::regex(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])")));
        }
        EXPECT_GT(std::stod(size[1]), std::stod(size[2])) << "the page is printed in landscape";
        std::filesystem::remove(file);
    }

    Driver cancel;
    cancel.then<QPrintDialog>("print last graph",
                              [](QPrintDialog* p) { testing::click(testing::button<QPushButton>(p, "Cancel")); });
    EXPECT_EQ(k.kit.START_PRINT("print last graph", files), 0);
    EXPECT_EQ(cancel.failure(), "");
}

// A file to print to goes by the program's rules, before the print dialog's own check
// (which would ask its own question, and wait for ever on a FIFO): an existing file is
// kept unless the user says to replace it, a FIFO and the report file are refused with
// a message, and each time the dialog stays open for another name. The PDF is written
// by the program, in landscape as the dialog set it up.
TEST(QtPrint, AFileToPrintToIsAskedAboutOrRefusedByTheProgram) {
    Kit k;
    const std::filesystem::path dir = testing::temp_path("print-rules");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto precious = dir / "precious.pdf", fifo = dir / "p.pdf", report = dir / "velta.out", pdf = dir / "new.pdf";
    std::ofstream(precious) << "a file of the user's\n";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Session s(k.kit);
    ASSERT_TRUE(s.output.open(report, RecordFile::Mode::write, s.held_files()));
    s.output.write_record(" THE REPORT");
    s.output.flush();
    PrintFiles files(s, "print last graph");

    const auto print_to = [](const std::filesystem::path& name) {
        return [name](QPrintDialog* p) {
            auto* printers = p->findChild<QComboBox*>("printers");
            ASSERT_NE(printers, nullptr);
            printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
            testing::type_into(p->findChild<QLineEdit*>("filename"), QString::fromStdString(name.string()));
            // Clicked from the event loop: what Print asks comes up while the dialog
            // waits, and the next step answers it.
            QPushButton* print = testing::button<QPushButton>(p, "Print");
            ASSERT_NE(print, nullptr);
            QTimer::singleShot(0, print, [print] { testing::click(print); });
        };
    };
    const auto texts_of = [](QWidget* w) {
        QStringList texts;
        for (QLabel* l : w->findChildren<QLabel*>()) texts << l->text();
        if (auto* view = dynamic_cast<qt::DrawingView*>(w))
            for (const DrawOp& op : view->ops()) texts << QString::fromStdString(op.str);
        return texts.join('|');
    };
    Driver d;
    d.then<QPrintDialog>("print last graph", print_to(precious));
    d.then<qt::DialogForm>("print last graph", [&](qt::DialogForm* f) {
        EXPECT_TRUE(texts_of(f).contains("THE FILE EXISTS:")) << texts_of(f).toStdString();
        testing::click(testing::button<QPushButton>(f, "OK"));  // NO, the default
    });
    // Each refusal says why, and the dialog stays for the next name.
    const std::pair<const char*, std::filesystem::path> refusals[] = {
        {"IT IS NOT A REGULAR FILE (A FIFO, DEVICE OR DIRECTORY)", report},
        {"IT IS THE OUTPUT FILE, WHICH HOLDS THE REPORTS OF THIS RUN", dir / "nowhere" / "g.pdf"},
        {"A DIRECTORY OF ITS PATH DOES NOT EXIST", pdf},
    };
    d.then<QPrintDialog>("print last graph", print_to(fifo));
    for (const auto& [why, next] : refusals) {
        d.then<qt::DialogForm>("close results window", [&, why = why](qt::DialogForm* f) {
            QWidget* message = testing::find_window<qt::DrawingView>("print last graph");
            ASSERT_NE(message, nullptr);
            EXPECT_TRUE(texts_of(message).contains(why)) << texts_of(message).toStdString();
            testing::click(testing::button<QPushButton>(f, "OK"));
        });
        d.then<QPrintDialog>("print last graph", print_to(next));
    }

    Surface job = k.kit.START_PRINT("print last graph", files);
    ASSERT_EQ(d.failure(), "");
    EXPECT_TRUE(d.done());
    ASSERT_NE(job, 0);
    k.kit.NEW_PEN(job, BLACK, PEN_SOLID, 3);
    k.kit.DRAW_LINE(job, 0.9, 0.9, std::pair{0.1, 0.1});
    k.kit.END_PRINT(job);
    const std::string body = testing::slurp(pdf);
    EXPECT_EQ(body.rfind("%PDF-", 0), 0u);
    std::smatch box;
    ASSERT_TRUE(std::regex_search(body, box, std::regex(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])")));
    EXPECT_GT(std::stod(box[1]), std::stod(box[2])) << "the page is printed in landscape";
    EXPECT_EQ(testing::slurp(precious), "a file of the user's\n");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    ASSERT_TRUE(s.output.close());
    EXPECT_EQ(testing::slurp(report), " THE REPORT\r\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velta
