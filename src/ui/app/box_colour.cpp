#include "ui/app/box_colour.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace BoxColour {

void paint(QWidget* box, const QColor& colour) {
    if (colour != QColor(Qt::white)) {
        box->setStyleSheet(
            QStringLiteral("%1 { background-color: %2; }")
                .arg(QString::fromLatin1(box->metaObject()->className()), colour.name()));
        return;
    }
    if (!box->styleSheet().isEmpty())
        box->setStyleSheet(QString());
    // The roles a style sheet's background colour gives the box: Fusion fills a line edit's
    // and a date box's field with the base, a drop-down list's face with the button colour.
    QPalette palette = box->palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
        palette.setColor(role, colour);
    box->setPalette(palette);
}

QColor focused() {
    return QColor(255, 168, 255);
}

} // namespace BoxColour
