// The backend-independent parts of the kit: item records and process spawning.
#include "platform/kit.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

// The running program's environment, handed to the child unchanged.
extern char** environ;

namespace velta {

void set_menu_item(MenuItem& item, std::string text, std::string status_text, std::vector<MenuItem> sub,
                   int id, int state) {
    item.text = std::move(text);
    item.status_text = std::move(status_text);
    item.sub = std::move(sub);
    item.id = id;
    item.greyed = state == 1;
}

void SET_STATUS_ITEM(StatusItem& item, int kind, double width, std::string text) {
    item.kind = kind;
    item.width = width;
    item.text = std::move(text);
}

void SET_DIALOG_ITEM(DialogItem& item, int kind, std::string label, std::string text, int id, int x, int y,
                     int width, int height) {
    // Reset first, so lines, selection or a checked state from an earlier use of the item do not
    // survive.
    item = DialogItem{};
    item.kind = kind;
    item.label = std::move(label);
    // A radio button keeps its state in checked and leaves text empty.
    if (kind == ITEM_RADIO) item.checked = !text.empty();
    else item.text = std::move(text);
    if (item.text.size() > 256) item.text.resize(256);
    // OK and Cancel items always return ID_OK and ID_CANCEL, whatever id is passed.
    item.id = kind == ITEM_OK ? ID_OK : kind == ITEM_CANCEL ? ID_CANCEL : id;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
}

DrawOp font_op(const std::string& face, double points, bool italic, bool underline, bool strikeout, bool bold) {
    DrawOp op;
    op.kind = DrawOp::font;
    op.face = face;
    op.points = points;
    op.italic = italic;
    op.underline = underline;
    op.strikeout = strikeout;
    op.bold = bold;
    return op;
}

DrawOp pen_op(unsigned colour, int style, int width) {
    DrawOp op;
    op.kind = DrawOp::pen;
    op.colour = colour;
    op.style = style;
    op.width = width;
    return op;
}

DrawOp text_op(const std::string& text, double x, double y, unsigned colour, int format) {
    DrawOp op;
    op.kind = DrawOp::text;
    op.str = text;
    op.x2 = x;
    op.y2 = y;
    op.colour = colour;
    op.format = format;
    return op;
}

DrawOp line_op(double x2, double y2, std::optional<std::pair<double, double>> from, const DisplayList* list) {
    DrawOp op;
    op.kind = DrawOp::line;
    op.x2 = x2;
    op.y2 = y2;
    if (from) {
        op.x1 = from->first;
        op.y1 = from->second;
    } else if (list) {
        op.continued = true;
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (it->kind == DrawOp::line) {
                op.x1 = it->x2;
                op.y1 = it->y2;
                break;
            }
    }
    return op;
}

int Kit::SPAWN_PROCESS(const std::string& command, const std::string& workdir) {
    std::vector<std::string> words;
    std::istringstream in(command);
    // Split on whitespace with no quoting, so no argument can contain a blank.
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return -1;
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
    // Only glibc 2.29 or later gets the change of directory; elsewhere the child starts in the
    // caller's directory.
    if (!workdir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workdir.c_str());
#endif
    pid_t pid = 0;
    // posix_spawnp looks argv[0] up in PATH; on failure its error number is returned without
    // waiting.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return rc;
    int status = 0;
    // Retried when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program that could not be run in the child (chdir failed) counts as not started.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return 127;
    // Any other exit, including a failing status or a signal, counts as started.
    return 0;
}

}  // namespace velta
