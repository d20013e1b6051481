/*
 * Steps the number in a free-text spin box by button or arrow key and leaves typed text alone:
 * validation accepts everything, so the limits act on stepping and not on typing.
 */
#include "ui/stock/quantity_box.h"

#include "core/app/formats.h"

#include <QLineEdit>

#include <algorithm>

QuantityBox::QuantityBox(QWidget* parent) : QAbstractSpinBox(parent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    connect(lineEdit(), &QLineEdit::textChanged, this, &QuantityBox::textChanged);
}

void QuantityBox::setText(const QString& text) {
    lineEdit()->setText(text);
}

void QuantityBox::setRange(double minimum, double maximum) {
    minimum_ = minimum;
    // Keeps the maximum from falling below the minimum, which std::clamp in stepBy requires. The
    // text already shown stays as it is.
    maximum_ = std::max(minimum, maximum);
}

QValidator::State QuantityBox::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

void QuantityBox::fixup(QString&) const {}

void QuantityBox::stepBy(int steps) {
    // With a range of 1 to 5, text 4 and two steps up give 6, clamped to 5.
    const double value = std::clamp(Format::leadingNumber(text()) + steps, minimum_, maximum_);
    lineEdit()->setText(Format::plainNumber(value));
    selectAll();
}

QAbstractSpinBox::StepEnabled QuantityBox::stepEnabled() const {
    if (maximum_ <= 0)
        return StepNone;
    const double value = Format::leadingNumber(text());
    StepEnabled enabled = StepNone;
    if (value < maximum_ - Format::tolerance)
        enabled |= StepUpEnabled;
    if (value > minimum_ + Format::tolerance)
        enabled |= StepDownEnabled;
    return enabled;
}
