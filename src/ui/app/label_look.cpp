#include "ui/app/label_look.h"

#include <QLabel>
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
        // As a sheet's font-size alone would, the weight and the underline stay as inherited
        // unless asked for.
        if (look.pixelSize > 0)
            font.setPixelSize(look.pixelSize);
        if (look.bold)
            font.setBold(true);
        if (look.underline)
            font.setUnderline(true);
        widget->setFont(font);
    }
    if (look.background.isValid())
        fillBackground(widget, look.background);
}

void pad(QLabel* label, const QMargins& margins) {
    label->setContentsMargins(margins);
    label->setIndent(label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2);
}

void fillBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace LabelLook
