// A dialog built from the kit's items: static texts, edit fields, list boxes, radio
// buttons and push buttons, placed in rows by dialog units and placement codes.
// DIALOG_BOX runs one modally; the variable and matrix lists show one modeless.
//
// Placement, in dialog units from the top-left of the dialog's client area:
// - no x and no y: a new row at the left margin, below the previous row;
// - x = RIGHT_OF_PREVIOUS: on the previous item's row, to its right;
// - x = BESIDE_GROUP: a new column to the right of the items placed so far (the
//   current group), a little below their top; at the top-left margin when there are none;
// - y alone: that height, in the current column; x alone: that x on a new row.
// A dialog unit is a quarter of the font's average letter width across and an eighth
// of its height down, so layouts keep their proportions with any font. Static texts
// widen to show their whole text; a list box's height counts lines of 8 units, each
// shown as a full row a little higher than the font. Items that would then cover one
// another are moved apart: an item without a width ends short of the next one on its
// row, and from the top down an item (with the items right of it) moves below any
// item it would touch.
#pragma once

#include <QDialog>
#include <QRect>

#include <vector>

#include "platform/kit.hpp"

class QPushButton;

namespace velta::qt {

// Pixels per dialog unit across (x) and down (y).
struct DialogUnits {
    double x = 2, y = 2;
};

class DialogForm : public QDialog {
public:
    // A modeless form closes (and deletes itself) when any of its buttons is pressed.
    DialogForm(const std::vector<DialogItem>& items, const QString& title, int width_units, bool modeless,
               QWidget* parent = nullptr);

    // The identifier of the button that ended the dialog; ID_CLOSED when it was closed
    // otherwise (the title bar, or Escape in a dialog without Cancel).
    int pressed() const { return pressed_; }
    // Writes what the user left in the widgets back into the items: edit texts (at most
    // 256 characters), list selections (1-based, 0 = none) and radio states.
    void write_back(std::vector<DialogItem>& items) const;
    // The widget of item i (0-based); nullptr for an index out of range.
    QWidget* item_widget(std::size_t i) const { return i < widgets_.size() ? widgets_[i] : nullptr; }
    DialogUnits units() const { return units_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void press(int id);

    std::vector<QWidget*> widgets_;
    std::vector<int> kinds_;
    DialogUnits units_;
    QPushButton* cancel_ = nullptr;
    bool modeless_ = false;
    int pressed_ = ID_CLOSED;
};

}  // namespace velta::qt
