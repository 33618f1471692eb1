#include "platform/qt/dialog_form.hpp"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

#include "platform/qt/qt_util.hpp"

namespace velta::qt {
namespace {

// Layout constants, dialog units.
constexpr double kMargin = 5, kGapX = 4, kGapY = 3, kBesideDrop = 2;
constexpr double kStaticH = 10, kEditH = 12, kRadioH = 10, kButtonH = 14;
constexpr double kEditW = 100, kListW = 100, kListMaxH = 100, kButtonMinW = 40;

bool is_button(int kind) { return kind == ITEM_OK || kind == ITEM_CANCEL || kind == ITEM_BUTTON; }

QString button_text(const DialogItem& it) {
    if (it.kind == ITEM_OK) return QStringLiteral("OK");
    if (it.kind == ITEM_CANCEL) return QStringLiteral("Cancel");
    return qs(it.label);
}

// Size of an item in dialog units when the caller gives none.
QSizeF natural_size(const DialogItem& it, const QFontMetricsF& fm, const DialogUnits& u) {
    auto text_w = [&](const QString& s) { return std::ceil(fm.horizontalAdvance(s) / u.x) + 2; };
    double w = 0, h = 0;
    switch (it.kind) {
    case ITEM_EDIT: w = kEditW; h = kEditH; break;
    case ITEM_LIST:
        w = kListW;
        h = std::clamp(8.0 * static_cast<double>(it.lines.size()) + 4, 20.0, kListMaxH);
        break;
    case ITEM_RADIO: w = text_w(qs(it.label)) + 14; h = kRadioH; break;
    case ITEM_STATIC: w = text_w(qs(it.label)); h = kStaticH; break;
    default: w = std::max(kButtonMinW, text_w(button_text(it)) + 10); h = kButtonH;
    }
    // A static text is never cut: fonts here are wider than the ones the widths were
    // chosen for. Other items take the width they are given.
    if (it.width > 0) w = it.kind == ITEM_STATIC ? std::max<double>(it.width, w) : it.width;
    if (it.height > 0) h = it.height;
    return {w, h};
}

// Places every item, in dialog units (see the header for the rules).
std::vector<QRectF> place_items(const std::vector<DialogItem>& items, const QFontMetricsF& fm,
                                const DialogUnits& u) {
    std::vector<QRectF> rects;
    double column_left = kMargin;
    double row_bottom = kMargin - kGapY;  // the next new row starts below this
    QRectF group;                         // items since the last BESIDE_GROUP
    for (const DialogItem& it : items) {
        const QSizeF size = natural_size(it, fm, u);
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

    const std::vector<QRectF> rects = place_items(items, fm, units_);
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
        w->setGeometry(to_pixels(rects[i], units_));
        widgets_.push_back(w);
        kinds_.push_back(it.kind);
    }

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
