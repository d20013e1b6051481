/*
 * Compares a label with a second one that gets the style sheet and the same alignment, size
 * limits, text and size, going from the cheap checks to the pixels and returning the first
 * difference as text, or an empty string.
 */
#include "style_sheet_look.h"

#include <QDebug>
#include <QImage>
#include <QLabel>

namespace {

// The QDebug temporary writes into the string and is gone before the return.
QString text(const auto& value) {
    QString out;
    QDebug(&out).nospace() << value;
    return out;
}

} // namespace

QString styleSheetDifference(QLabel& label, const QString& styleSheet) {
    label.ensurePolished();
    QLabel reference;
    reference.setStyleSheet(styleSheet);
    reference.setAlignment(label.alignment());
    reference.setMinimumSize(label.minimumSize());
    reference.setMaximumSize(label.maximumSize());
    reference.setText(label.text());
    reference.resize(label.size());
    reference.ensurePolished();
    // Equal sizes are settled first, so the loops below can use one image's bounds for both.
    if (label.size() != reference.size())
        return "size " + text(label.size()) + ", styled " + text(reference.size());
    if (label.contentsRect() != reference.contentsRect())
        return "contents " + text(label.contentsRect()) + ", styled " +
               text(reference.contentsRect());
    // A common format without alpha leaves only the colours to compare.
    const QImage drawn = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage styled = reference.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != styled.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is #%3, styled #%4")
                    .arg(x)
                    .arg(y)
                    .arg(drawn.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(styled.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'));
    return {};
}
