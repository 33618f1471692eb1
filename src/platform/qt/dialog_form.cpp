#include "platform/qt/dialog_form.hpp"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

#include "platform/qt/qt_util.hpp"

namespace velta::qt {
namespace {

// Layout constants, dialog units.
constexpr double kMargin = 5, kGapX = 4, kGapY = 3, kBesideDrop = 2;
constexpr double kStaticH = 10, kEditH = 12, kRadioH = 10, kButtonH = 14;
constexpr double kEditW = 100, kListW = 100, kButtonMinW = 40, kMinShrunkW = 30;
// A list box without a height shows this many rows, at least and at most.
constexpr int kListMinRows = 2, kListMaxRows = 8;
// A list box height is given in lines of one font height (8 units) plus a border.
constexpr double kUnitsPerLine = 8, kListBorder = 2;
// Blank pixels above and below the text of a list row.
constexpr int kRowPad = 2;

bool is_button(int kind) { return kind == ITEM_OK || kind == ITEM_CANCEL || kind == ITEM_BUTTON; }

QString button_text(const DialogItem& it) {
    if (it.kind == ITEM_OK) return QStringLiteral("OK");
    if (it.kind == ITEM_CANCEL) return QStringLiteral("Cancel");
    return qs(it.label);
}

// List rows at least a line of the font high plus a little air, whatever the style's
// own rows, so that lines never touch or overlap.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max(s.height(), min_row_height(option.fontMetrics)));
        return s;
    }
    static int min_row_height(const QFontMetrics& fm) { return fm.lineSpacing() + 2 * kRowPad; }
};

// The pixel height of a list box showing `rows` rows of its own.
double list_height_px(const QListWidget* l, int rows) {
    const int row = l->count() > 0 ? l->sizeHintForRow(0) : RowDelegate::min_row_height(l->fontMetrics());
    return rows * row + 2 * l->frameWidth() + 2;
}

// Size of an item in dialog units. Static texts widen to show their whole text (fonts
// here are wider than the ones the widths were chosen for); other items take the
// width they are given. A list box shows the lines its given height was meant for (one
// line per 8 units) in full rows, else between kListMinRows and kListMaxRows of them.
QSizeF natural_size(const DialogItem& it, const QWidget* w, const QFontMetricsF& fm, const DialogUnits& u) {
    auto text_w = [&](const QString& s) { return std::ceil(fm.horizontalAdvance(s) / u.x) + 2; };
    double width = 0, h = 0;
    switch (it.kind) {
    case ITEM_EDIT: width = kEditW; h = kEditH; break;
    case ITEM_LIST: {
        width = kListW;
        const int lines = static_cast<int>(it.lines.size());
        const int rows = it.height > 0 ? std::max(1, static_cast<int>((it.height - kListBorder) / kUnitsPerLine))
                                       : std::clamp(lines, kListMinRows, kListMaxRows);
        h = std::ceil(list_height_px(static_cast<const QListWidget*>(w), rows) / u.y);
        break;
    }
    case ITEM_RADIO: width = text_w(qs(it.label)) + 14; h = kRadioH; break;
    case ITEM_STATIC: width = text_w(qs(it.label)); h = kStaticH; break;
    default: width = std::max(kButtonMinW, text_w(button_text(it)) + 10); h = kButtonH;
    }
    if (it.width > 0) width = it.kind == ITEM_STATIC ? std::max<double>(it.width, width) : it.width;
    if (it.height > 0 && it.kind != ITEM_LIST) h = it.height;
    return {width, h};
}

// Places every item, in dialog units (see the header for the rules).
std::vector<QRectF> place_items(const std::vector<DialogItem>& items, const std::vector<QSizeF>& sizes) {
    std::vector<QRectF> rects;
    double column_left = kMargin;
    double row_bottom = kMargin - kGapY;  // the next new row starts below this
    QRectF group;                         // items since the last BESIDE_GROUP
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DialogItem& it = items[i];
        const QSizeF size = sizes[i];
        const bool have_prev = !rects.empty();
        const QRectF prev = have_prev ? rects.back() : QRectF();
        double x = 0, y = 0;
        bool joins_row = false;
        if (it.x == RIGHT_OF_PREVIOUS && have_prev) {
            x = prev.right() + kGapX;
            y = prev.top();
            joins_row = true;
        } else if (it.x == BESIDE_GROUP) {
            if (group.isNull()) {
                x = kMargin;
                y = kMargin;
            } else {
                column_left = group.right() + kGapX;
                x = column_left;
                y = group.top() + kBesideDrop;
            }
            group = QRectF();
        } else if (it.x == NO_POS || it.x < 0) {
            x = it.y == NO_POS ? kMargin : column_left;
            y = row_bottom + kGapY;
        } else {
            x = it.x;
            y = row_bottom + kGapY;
        }
        if (it.y != NO_POS && it.y >= 0) y = it.y;
        QRectF r(x, y, size.width(), size.height());
        rects.push_back(r);
        group = group.isNull() ? r : group.united(r);
        row_bottom = joins_row ? std::max(row_bottom, r.bottom()) : r.bottom();
    }
    return rects;
}

// Closer than the gaps between items; rounding never counts as a collision.
constexpr double kSlack = 0.01;
bool collide(const QRectF& a, const QRectF& b) {
    const double dx = kGapX / 2 - kSlack, dy = kGapY / 2 - kSlack;
    return a.adjusted(-dx, -dy, dx, dy).intersects(b.adjusted(-dx, -dy, dx, dy));
}

// Items larger here than the places they were given (list boxes showing whole rows,
// texts in a wider font) must not cover one another:
// - an item without a width of its own ends short of the next item on its row;
// - then, from the top down, an item that would touch one above it moves down below
//   it, together with the items placed to its right (-1), which keeps rows whole.
void separate_items(const std::vector<DialogItem>& items, std::vector<QRectF>& rects) {
    const std::size_t n = rects.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (items[i].width > 0 || items[i].kind == ITEM_STATIC) continue;
        for (std::size_t j = 0; j < n; ++j) {
            QRectF& r = rects[i];
            const QRectF& o = rects[j];
            const bool same_band = o.top() < r.bottom() && o.bottom() > r.top();
            if (j == i || !same_band || o.left() <= r.left() || o.left() >= r.right() + kGapX - kSlack) continue;
            r.setWidth(std::max(kMinShrunkW, o.left() - kGapX - r.left()));
        }
    }

    // Rows: an item placed right of the previous one moves with it.
    std::vector<std::size_t> row_of(n);
    for (std::size_t i = 0; i < n; ++i) row_of[i] = i > 0 && items[i].x == RIGHT_OF_PREVIOUS ? row_of[i - 1] : i;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < n; ++i)
        if (row_of[i] == i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rects[a].top() < rects[b].top(); });

    std::vector<std::size_t> placed;
    for (std::size_t head : order) {
        std::vector<std::size_t> row;
        for (std::size_t i = head; i < n && row_of[i] == head; ++i) row.push_back(i);
        // Each move puts the row below one more item, so it ends within n moves.
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t i : row)
                for (std::size_t j : placed)
                    if (collide(rects[i], rects[j])) {
                        const double dy = rects[j].bottom() + kGapY - rects[i].top();
                        for (std::size_t k : row) rects[k].translate(0, dy);
                        moved = true;
                    }
        }
        placed.insert(placed.end(), row.begin(), row.end());
    }
}

QRect to_pixels(const QRectF& r, const DialogUnits& u) {
    return QRect(static_cast<int>(std::lround(r.x() * u.x)), static_cast<int>(std::lround(r.y() * u.y)),
                 static_cast<int>(std::lround(r.width() * u.x)), static_cast<int>(std::lround(r.height() * u.y)));
}

}  // namespace

DialogForm::DialogForm(const std::vector<DialogItem>& items, const QString& title, int width_units, bool modeless,
                       QWidget* parent)
    : QDialog(parent), modeless_(modeless) {
    setWindowTitle(title);
    // A dialog unit: a quarter of the average width of the letters, an eighth of the
    // font's height.
    const QFontMetricsF fm(font());
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    units_.x = std::max(1.5, fm.horizontalAdvance(letters) / letters.size() / 4.0);
    units_.y = std::max(1.5, fm.height() / 8.0);

    QButtonGroup* radios = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DialogItem& it = items[i];
        QWidget* w = nullptr;
        if (it.kind != ITEM_RADIO) radios = nullptr;  // adjacent radio buttons form one group
        switch (it.kind) {
        case ITEM_STATIC: {
            auto* l = new QLabel(this);
            l->setTextFormat(Qt::PlainText);  // prompts hold "<ENTER>" and the like
            l->setText(qs(it.label));
            w = l;
            break;
        }
        case ITEM_EDIT: {
            auto* e = new QLineEdit(this);
            e->setMaxLength(256);
            e->setText(qs(it.text));
            w = e;
            break;
        }
        case ITEM_LIST: {
            auto* l = new QListWidget(this);
            l->setSelectionMode(QAbstractItemView::SingleSelection);
            l->setItemDelegate(new RowDelegate(l));
            l->setUniformItemSizes(true);
            for (const auto& line : it.lines) l->addItem(qs(line));
            if (it.selected >= 1 && it.selected <= l->count()) l->setCurrentRow(it.selected - 1);
            w = l;
            break;
        }
        case ITEM_RADIO: {
            auto* r = new QRadioButton(qs(it.label), this);
            if (!radios) radios = new QButtonGroup(this);
            radios->addButton(r);
            r->setChecked(it.checked);
            w = r;
            break;
        }
        default:
            if (is_button(it.kind)) {
                auto* b = new QPushButton(button_text(it), this);
                b->setAutoDefault(false);
                if (it.kind == ITEM_OK) b->setDefault(true);
                if (it.kind == ITEM_CANCEL) cancel_ = b;
                const int id = it.id;
                connect(b, &QPushButton::clicked, this, [this, id] { press(id); });
                w = b;
            } else {
                w = new QWidget(this);  // an unknown kind keeps its place, shows nothing
            }
        }
        widgets_.push_back(w);
        kinds_.push_back(it.kind);
    }

    // Typing starts in the first edit field, also where radio buttons come before it
    // (the list dialog): its prompts say to type names and press Enter.
    for (QWidget* w : widgets_)
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setFocus();
            break;
        }

    std::vector<QSizeF> sizes;
    for (std::size_t i = 0; i < items.size(); ++i) sizes.push_back(natural_size(items[i], widgets_[i], fm, units_));
    std::vector<QRectF> rects = place_items(items, sizes);
    separate_items(items, rects);
    for (std::size_t i = 0; i < items.size(); ++i) widgets_[i]->setGeometry(to_pixels(rects[i], units_));

    double right = width_units, bottom = 0;
    for (const QRectF& r : rects) {
        right = std::max(right, r.right() + kMargin);
        bottom = std::max(bottom, r.bottom() + kMargin);
    }
    setFixedSize(to_pixels(QRectF(0, 0, right, std::max(bottom, 2 * kMargin)), units_).size());
    if (modeless_) setAttribute(Qt::WA_DeleteOnClose);
}

void DialogForm::press(int id) {
    pressed_ = id;
    if (modeless_) close();
    else accept();
}

void DialogForm::keyPressEvent(QKeyEvent* e) {
    // Escape presses Cancel where there is one; otherwise it closes the dialog.
    if (e->key() == Qt::Key_Escape && cancel_) {
        cancel_->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void DialogForm::write_back(std::vector<DialogItem>& items) const {
    for (std::size_t i = 0; i < items.size() && i < widgets_.size(); ++i) {
        DialogItem& it = items[i];
        if (auto* e = dynamic_cast<QLineEdit*>(widgets_[i])) {
            it.text = ss(e->text());
            if (it.text.size() > 256) it.text.resize(256);
        } else if (auto* l = dynamic_cast<QListWidget*>(widgets_[i])) {
            const auto sel = l->selectedItems();
            it.selected = sel.isEmpty() ? 0 : l->row(sel.front()) + 1;
        } else if (auto* r = dynamic_cast<QRadioButton*>(widgets_[i])) {
            it.checked = r->isChecked();
        }
    }
}

}  // namespace velta::qt
