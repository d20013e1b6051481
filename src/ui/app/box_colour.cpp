#include "ui/app/box_colour.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace {

// Where white through the palette looks and measures as the white style sheet does: line
// edits, and drop-down lists that cannot be typed in and open as a menu. A date box asks for
// one pixel more height through the palette and an editable list for another width, so the
// tint coming and going would move what lies below them; a list that opens below its box
// takes the box's palette into its popup.
bool paletteDrawsWhite(const QWidget* box) {
    if (qobject_cast<const QLineEdit*>(box))
        return true;
    const auto* list = qobject_cast<const QComboBox*>(box);
    if (!list || list->isEditable())
        return false;
    QStyleOptionComboBox option;
    option.initFrom(list);
    return list->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, list) != 0;
}

} // namespace

namespace BoxColour {

void paint(QWidget* box, const QColor& colour) {
    if (colour != QColor(Qt::white) || !paletteDrawsWhite(box)) {
        box->setStyleSheet(
            QStringLiteral("%1 { background-color: %2; }")
                .arg(QString::fromLatin1(box->metaObject()->className()), colour.name()));
        return;
    }
    if (!box->styleSheet().isEmpty())
        box->setStyleSheet(QString());
    // The roles a style sheet's background colour gives the box: Fusion fills a line edit
    // with the base colour and the face of a drop-down list with the button colour.
    QPalette palette = box->palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
        palette.setColor(role, colour);
    box->setPalette(palette);
}

QColor focused() {
    return QColor(255, 168, 255);
}

} // namespace BoxColour
