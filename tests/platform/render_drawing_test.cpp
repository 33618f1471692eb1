// Rendering a recorded drawing: the page layout both writers share (positions, pens,
// fonts, text placement), the SVG and PDF documents, and the console kit's pictures
// of graph windows and print files.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "../support/file_targets.hpp"
#include "../support/run_velta.hpp"
#include "platform/console/console_kit.hpp"
#include "platform/console/render_pdf.hpp"
#include "platform/console/render_svg.hpp"

namespace velta {
namespace {

// Colours are packed as 0x00BBGGRR, so 255 is red, 65280 green and 16711680 blue.
DrawOp pen(unsigned colour, int style, int width) {
    DrawOp op;
    op.kind = DrawOp::pen;
    op.colour = colour;
    op.style = style;
    op.width = width;
    return op;
}

DrawOp font(std::string face, double points, bool italic = false, bool bold = false, bool underline = false) {
    DrawOp op;
    op.kind = DrawOp::font;
    op.face = std::move(face);
    op.points = points;
    op.italic = italic;
    op.bold = bold;
    op.underline = underline;
    return op;
}

// The text position is kept in x2 and y2, the fields a line uses for its end point; a y of -1
// places the text on the line after the previous one.
DrawOp text(std::string s, double x, double y, unsigned colour = 0, int format = TEXT_LEFT) {
    DrawOp op;
    op.kind = DrawOp::text;
    op.str = std::move(s);
    op.x2 = x;
    op.y2 = y;
    op.colour = colour;
    op.format = format;
    return op;
}

// A line as the kit records it: from a given point, or continued from the last line.
DrawOp line(double x1, double y1, double x2, double y2, bool continued = false) {
    DrawOp op;
    op.kind = DrawOp::line;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.continued = continued;
    return op;
}

// Keeps the page items of one variant type, in layout order, and drops the rest.
template <class T>
std::vector<T> only(const std::vector<PageItem>& items) {
    std::vector<T> r;
    for (const auto& it : items)
        if (const T* p = std::get_if<T>(&it)) r.push_back(*p);
    return r;
}

// ---- layout -------------------------------------------------------------------------

TEST(RenderLayout, LinesMapToTheAreaAndContinuedLinesJoinOneStroke) {
    // The window page maps the unit area onto 960 by 760 with y growing down, so (0.5, 0.5) lands
    // at (480, 380). The first three lines form one stroke because each continues the last; the
    // new pen and the line with its own start each begin another.
    const DisplayList list = {
        pen(16711680, PEN_SOLID, 2),
        line(0.0, 0.0, 0.5, 0.5),
        line(0.5, 0.5, 1.0, 0.0, true),
        line(1.0, 0.0, 1.0, 1.0, true),
        pen(255, PEN_DASHED, 2),  // a new pen starts a new stroke
        line(1.0, 1.0, 0.0, 1.0, true),
        line(0.25, 0.25, 0.75, 0.75),  // a line from a given point starts one too
    };
    auto strokes = only<Stroke>(lay_out(list, window_page));
    ASSERT_EQ(strokes.size(), 3u);
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(strokes[0].points, (P{{0, 0}, {480, 380}, {960, 0}, {960, 760}}));
    EXPECT_EQ(strokes[0].colour.b, 255);  // 0x00BBGGRR: 16711680 is blue
    EXPECT_EQ(strokes[0].colour.r, 0);
    EXPECT_EQ(strokes[1].colour.r, 255);
    EXPECT_EQ(strokes[1].points, (P{{960, 760}, {0, 760}}));
    EXPECT_EQ(strokes[2].points, (P{{240, 190}, {720, 570}}));

    // On the printed page the area lies inside the margin and widths scale with it.
    auto printed = only<Stroke>(lay_out(list, print_page));
    // The print page is 842 by 595 with a margin of 36, so the area spans 36 to 806 across and 36
    // to 559 down, and pen widths scale by 770 / 960: width 2 becomes about 1.604.
    EXPECT_EQ(printed[0].points.front(), (std::pair<double, double>{36, 36}));
    EXPECT_EQ(printed[0].points.back(), (std::pair<double, double>{806, 559}));
    EXPECT_DOUBLE_EQ(printed[0].width, 2 * 770.0 / 960.0);
}

// Dash lengths are multiples of the pen width: dashed is 5 on and 4 off, so 10 and 8 at width 2,
// and dotted is 0 on and 2.5 off, so 0 and 5.
TEST(RenderLayout, PenStylesGiveDashPatternsInPenWidths) {
    struct Case {
        int style, width;
        std::vector<double> dashes;
    } cases[] = {
        {PEN_SOLID, 3, {}},
        {PEN_DASHED, 2, {10, 8}},
        {PEN_DOTTED, 2, {0, 5}},  // zero-length dashes with round caps are dots
        {7, 1, {}},               // an unknown style draws solid
        {PEN_SOLID, 0, {}},       // width 0 is one pixel
    };
    for (const auto& c : cases) {
        auto strokes = only<Stroke>(lay_out({pen(0, c.style, c.width), line(0, 0, 1, 1)}, window_page));
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_EQ(strokes[0].dashes, c.dashes) << c.style;
        EXPECT_DOUBLE_EQ(strokes[0].width, c.width > 0 ? c.width : 1);
    }
    // A line of no length is a point: a solid dot three pen widths across.
    auto dot = only<Stroke>(lay_out({pen(0, PEN_DOTTED, 2), line(0.5, 0.5, 0.5, 0.5)}, window_page));
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_DOUBLE_EQ(dot[0].width, 6);
    EXPECT_TRUE(dot[0].dashes.empty());
}

// Pixel sizes are points times 4/3: 12 pt Courier is 16 and 30 pt Times is 40. The first text's
// top is 0.25 × 760 = 190 and its width 5 × 0.6 × 16 = 48. The text at y -1 sits one big-font line
// lower, 380 + 1.2 × 40 = 428, but in the 10 pt font set before it.
TEST(RenderLayout, TextOriginIsTheCellTopAndNextLinesFollowTheFont) {
    const DisplayList list = {
        text("label", 0.5, 0.25, 255),  // default font: Courier 12 pt = 16 px
        font("Times Roman", 30, true, true),
        text("Big", 0.5, 0.5, 0, TEXT_CENTRED),
        font("Times Roman", 10),
        text("next", 0.5, -1, 0, TEXT_CENTRED),  // below the big line, in the small font
    };
    auto texts = only<TextRun>(lay_out(list, window_page));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].font.family, FontFamily::courier);
    EXPECT_DOUBLE_EQ(texts[0].size, 16);
    EXPECT_DOUBLE_EQ(texts[0].top, 190);
    EXPECT_GT(texts[0].baseline, texts[0].top);
    EXPECT_DOUBLE_EQ(texts[0].width, 5 * 0.6 * 16);
    EXPECT_EQ(texts[0].colour.r, 255);

    // Bold plus italic picks Times-BoldItalic; a centred text starts half its width left of x =
    // 480.
    EXPECT_EQ(std::string(pdf_base_font(texts[1].font)), "Times-BoldItalic");
    EXPECT_DOUBLE_EQ(texts[1].size, 40);
    EXPECT_DOUBLE_EQ(texts[1].left(), 480 - texts[1].width / 2);
    EXPECT_DOUBLE_EQ(texts[2].top, 380 + 1.2 * 40);
    EXPECT_DOUBLE_EQ(texts[2].size, 10 * 4.0 / 3.0);
}

TEST(RenderFonts, FacesWidthsAndLatin1) {
    struct Face {
        const char* face;
        FontFamily family;
    } faces[] = {
        {"Times Roman", FontFamily::times}, {"Times New Roman", FontFamily::times},
        {"Courier New", FontFamily::courier}, {"Fixedsys", FontFamily::courier},
        {"Arial", FontFamily::helvetica}, {"MS Sans Serif", FontFamily::helvetica},
        {"", FontFamily::helvetica},
    };
    // Unknown face names, the empty one included, fall back to Helvetica.
    for (const auto& f : faces) EXPECT_EQ(family_of_face(f.face), f.family) << f.face;

    // Courier counts every character at 0.6 em, trailing spaces included: 5 × 0.6 = 3.0.
    EXPECT_DOUBLE_EQ(text_width_em("abc  ", {FontFamily::courier}), 3.0);
    // Times-Roman: H 722, e 444, l 278, l 278, o 500.
    EXPECT_DOUBLE_EQ(text_width_em("Hello", {FontFamily::times}), 2.222);
    // Proportional widths follow the glyphs, so three bold W measure wider than three i.
    EXPECT_GT(text_width_em("WWW", {FontFamily::helvetica, true, false}), text_width_em("iii", {FontFamily::helvetica}));

    // Valid UTF-8 folds to Latin-1, and bytes that do not form UTF-8 are kept as Latin-1; a tab
    // becomes a space, and a control byte or a character above Latin-1 becomes "?".
    EXPECT_EQ(to_latin1("caf\xC3\xA9"), "caf\xE9");      // UTF-8 folds to Latin-1
    EXPECT_EQ(to_latin1("caf\xE9"), "caf\xE9");          // not UTF-8: already Latin-1
    EXPECT_EQ(to_latin1("a\tb\x01\xE2\x82\xAC"), "a b??");  // tab, control, beyond Latin-1
    EXPECT_EQ(latin1_to_utf8("caf\xE9"), "caf\xC3\xA9");
}

// ---- SVG ----------------------------------------------------------------------------

TEST(RenderSvg, StrokesTextsAndPageSize) {
    // The lines run (0.1, 0.1), (0.2, 0.2), (0.3, 0.1), which on the 960 by 760 page gives M96 76
    // L192 152 L288 76; pen colour 255 is written #ff0000 and text colour 65280 #00ff00.
    const DisplayList list = {
        pen(255, PEN_DASHED, 2),   line(0.1, 0.1, 0.2, 0.2), line(0.2, 0.2, 0.3, 0.1, true),
        font("Arial", 12, false, true, true),
        text("  a<b & \"c\"", 0.5, 0.5, 65280, TEXT_CENTRED),
    };
    std::string svg = render_svg(list, window_page, "graph & title");
    EXPECT_NE(svg.find("width=\"960px\" height=\"760px\" viewBox=\"0 0 960 760\""), std::string::npos);
    // Preserved spacing keeps the text's two leading spaces; text and title are XML-escaped, and
    // no font-style appears because the font is not italic.
    EXPECT_NE(svg.find("xml:space=\"preserve\""), std::string::npos);
    EXPECT_NE(svg.find("<title>graph &amp; title</title>"), std::string::npos);
    EXPECT_NE(svg.find("<path d=\"M96 76 L192 152 L288 76\" stroke=\"#ff0000\" stroke-width=\"2\" "
                       "stroke-dasharray=\"10 8\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find(">  a&lt;b &amp; &quot;c&quot;</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("font-weight=\"bold\""), std::string::npos);
    EXPECT_NE(svg.find("text-anchor=\"middle\""), std::string::npos);
    EXPECT_NE(svg.find("text-decoration=\"underline\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#00ff00\""), std::string::npos);
    EXPECT_EQ(svg.find("font-style"), std::string::npos);

    std::string printed = render_svg(list, print_page, "p");
    // The print page is sized in points, not pixels.
    EXPECT_NE(printed.find("width=\"842pt\" height=\"595pt\" viewBox=\"0 0 842 595\""), std::string::npos);
}

// ---- PDF ----------------------------------------------------------------------------

// Checks the file's structure: every xref offset points at its object, startxref at
// the table, and the content stream's length is exact.
void expect_sound_pdf(const std::string& pdf) {
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    auto sx = pdf.rfind("startxref\n");
    ASSERT_NE(sx, std::string::npos);
    // "startxref\n" is 10 characters, so the number after it is the byte offset of the xref table.
    std::size_t xref = std::stoul(pdf.substr(sx + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::istringstream table(pdf.substr(xref + 5));
    int first = 0, count = 0;
    table >> first >> count;
    std::string entry;
    // The first getline ends the header line and the second skips entry 0, so loop entry n belongs
    // to object n.
    std::getline(table, entry);
    std::getline(table, entry);  // the free entry
    for (int n = 1; n < count; ++n) {
        std::getline(table, entry);
        ASSERT_EQ(entry.size(), 19u) << entry;  // 20 bytes with the newline
        // An entry's first ten characters are its object's byte offset.
        std::size_t off = std::stoul(entry.substr(0, 10));
        std::string head = std::to_string(n) + " 0 obj";
        EXPECT_EQ(pdf.compare(off, head.size(), head), 0) << n;
    }
    std::smatch m;
    // Only the first stream is checked: its data must take exactly /Length bytes, ending just
    // before "\nendstream".
    ASSERT_TRUE(std::regex_search(pdf, m, std::regex("/Length (\\d+) >>\nstream\n")));
    std::size_t start = static_cast<std::size_t>(m.position(0) + m.length(0));
    EXPECT_EQ(pdf.compare(start + std::stoul(m[1]), 10, "\nendstream"), 0);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

// The dotted pen scales to width 1.604 and its 2.5-width gap to 4.01; parentheses and backslashes
// in text are escaped inside the PDF string, and PDF y grows upward.
TEST(RenderPdf, StructureFontsTextAndFlippedY) {
    const DisplayList list = {
        pen(65280, PEN_DOTTED, 2), line(0, 0, 1, 1),
        text("(x) \\ y", 0, 0),
        font("Times Roman", 20, false, true), text("Title", 0.5, 0.5, 255, TEXT_CENTRED),
        font("Times Roman", 10), text("Note", 0, -1),
    };
    std::string pdf = render_pdf(list, print_page, "DUMP1 graph");
    expect_sound_pdf(pdf);
    EXPECT_NE(pdf.find("/MediaBox [0 0 842 595]"), std::string::npos);
    EXPECT_NE(pdf.find("/Title (DUMP1 graph)"), std::string::npos);
    // The trailing space stops "/Courier " from matching a longer name; Courier comes from the
    // default font of the first text.
    for (const char* base : {"/BaseFont /Courier ", "/BaseFont /Times-Bold ", "/BaseFont /Times-Roman "})
        EXPECT_NE(pdf.find(base), std::string::npos) << base;
    // The line runs from the top left of the area (36, 595 - 36) to its bottom right.
    EXPECT_NE(pdf.find("0 1 0 RG\n1.604 w\n[0 4.01] 0 d\n36 559 m\n806 36 l\nS\n"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("(\\(x\\) \\\\ y) Tj"), std::string::npos);
    // Text colour 255 is set with the fill operator rg, while pens use the stroke operator RG.
    EXPECT_NE(pdf.find("1 0 0 rg"), std::string::npos);  // red text
}

// ---- the console kit's files --------------------------------------------------------

struct Console {
    std::istringstream in;
    std::ostringstream out, err;
    ConsoleKit kit;
    explicit Console(const std::string& input) : in(input), kit(in, out, err, true) {}
};

// A window gets a picture only once a work directory is set and only if it holds lines; neither
// the early nor the text-only window uses up a number, so the first graph is graph-1. DRAW_LINE
// draws from the pair to the given point: 0.1 to 0.9 gives M96 76 L864 684.
TEST(RenderConsoleKit, WindowsWithLinesBecomeSvgFilesInTheWorkDirectory) {
    auto dir = testing::fresh_dir("render-kit");
    Console con("");
    WindowId early = con.kit.create_window("before start-up", 0, 0, 1, 1);
    con.kit.START_AUTOPAINT(early);
    con.kit.DRAW_LINE(early, 0.9, 0.9, std::pair{0.1, 0.1});
    con.kit.END_AUTOPAINT(early);
    EXPECT_EQ(con.kit.picture_path(early), "");  // no work directory yet: no file anywhere

    con.kit.set_work_dir(dir.string());

    WindowId text_only = con.kit.create_window("message", 0, 0, 1, 1);
    con.kit.START_AUTOPAINT(text_only);
    con.kit.WRITE_TEXT(text_only, "just words", 0, 0, 0, TEXT_LEFT);
    con.kit.END_AUTOPAINT(text_only);
    EXPECT_EQ(con.kit.picture_path(text_only), "");

    std::vector<std::string> pictures;
    for (int i = 0; i < 2; ++i) {
        WindowId w = con.kit.create_window("a graph", 0.75, 0.75, 0.25, 0.25);
        con.kit.START_AUTOPAINT(w);
        con.kit.NEW_PEN(w, 0, PEN_SOLID, 3);
        con.kit.DRAW_LINE(w, 0.9, 0.9, std::pair{0.1, 0.1});
        con.kit.END_AUTOPAINT(w);
        pictures.push_back(con.kit.picture_path(w));
    }
    EXPECT_EQ(pictures[0], (dir / "graph-1.svg").string());
    EXPECT_EQ(pictures[1], (dir / "graph-2.svg").string());
    for (const auto& p : pictures) {
        EXPECT_NE(testing::slurp(p).find("<path d=\"M96 76 L864 684\""), std::string::npos);
        EXPECT_NE(con.out.str().find("--- graph window \"a graph\" drawn to " + p + "\n"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

// The name read from input picks the format by its extension, case ignored, and a name without one
// gives PDF; printed text goes to the file, not the console.
TEST(RenderConsoleKit, PrintJobsWriteSvgOrPdfByTheFileName) {
    auto dir = testing::fresh_dir("render-print");
    struct Case {
        std::string name;
        std::string starts;
    } cases[] = {{"job.pdf", "%PDF-1.4"}, {"job.SVG", "<?xml"}, {"job", "%PDF-1.4"}};
    for (const auto& c : cases) {
        const std::string path = (dir / c.name).string();
        Console con(path + "\n");
        testing::TakeEveryFile files;
        Surface job = con.kit.START_PRINT("print last graph", files);
        ASSERT_NE(job, 0);
        con.kit.NEW_PEN(job, 0, PEN_SOLID, 3);
        con.kit.DRAW_LINE(job, 0.9, 0.9, std::pair{0.1, 0.1});
        con.kit.WRITE_TEXT(job, "title", 0, 0, 0, TEXT_LEFT);
        con.kit.END_PRINT(job);
        EXPECT_EQ(testing::slurp(path).rfind(c.starts, 0), 0u) << c.name;
        EXPECT_NE(con.out.str().find("--- printed to " + path + "\n"), std::string::npos);
        EXPECT_EQ(con.out.str().find("  title\n"), std::string::npos);  // printed text is not echoed
    }
    // Cancelling at the name prompt returns 0 before the files object is asked anything.
    Console cancelled("!cancel\n");
    testing::TakeEveryFile files;
    EXPECT_EQ(cancelled.kit.START_PRINT("print last graph", files), 0);
    EXPECT_TRUE(files.asked.empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velta
