/*
 * Gives the application a font with Chinese families at 10 points, keeping the current font's
 * other attributes.
 */
#include "ui/app/program_font.h"

#include <QApplication>
#include <QFont>

namespace ProgramFont {

void apply(QApplication& application) {
    QFont font = application.font();
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Microsoft YaHei")});
    font.setPointSize(10);
    application.setFont(font);
}

} // namespace ProgramFont
