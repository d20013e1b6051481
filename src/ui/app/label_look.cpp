#include "ui/app/label_look.h"

#include <QWidget>

namespace LabelLook {

void apply(QWidget* widget, const Look& look) {
    if (look.text.isValid()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, look.text);
        widget->setPalette(palette);
    }
    if (look.pixelSize > 0 || look.bold || look.underline) {
        QFont font = widget->font();
        if (look.pixelSize > 0)
            font.setPixelSize(look.pixelSize);
        font.setBold(look.bold);
        font.setUnderline(look.underline);
        widget->setFont(font);
    }
}

void fillBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace LabelLook
