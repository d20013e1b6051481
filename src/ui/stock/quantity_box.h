#pragma once

#include <QAbstractSpinBox>

// The quantity box of the stock-out and scrap pages: an edit box with spin buttons whose
// text is whatever the user typed. The buttons and arrow keys step the leading number
// within the range; typed text is never corrected or clamped, so the commit's checks see
// exactly what the user entered.
class QuantityBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit QuantityBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    void setRange(double minimum, double maximum);
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

signals:
    void textChanged(const QString& text);

protected:
    StepEnabled stepEnabled() const override;

private:
    double minimum_ = 0;
    double maximum_ = 0;
};
