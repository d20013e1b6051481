#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

// A bar chart of a few series over named categories: bars side by side per category, a value
// axis with round steps, a legend under the bars when there is more than one series, and the
// bar's figure as a tool tip. Painted directly: a chart library would load with the program
// and add to every start.
class BarChart : public QWidget {
    Q_OBJECT
public:
    struct Series {
        QString name;
        QColor colour;
        QList<double> values; // one per category; a missing value is 0
    };

    explicit BarChart(const QString& objectName, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setData(const QStringList& categories, const QList<Series>& series);

    QString title() const { return title_; }
    const QStringList& categories() const { return categories_; }
    const QList<Series>& series() const { return series_; }

    // The value axis for the highest value: its top and the number of equal steps up to it,
    // each step 1, 2 or 5 times a power of ten, the top at or above the value.
    struct Scale {
        double top;
        int steps;
    };
    static Scale scale(double highest);

    QSize sizeHint() const override { return {420, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Bar {
        QRectF rect;
        int series;
        int category;
    };
    struct Layout {
        QRectF plot;
        Scale axis{1, 5};
        double band = 0; // a category's width
        QList<Bar> bars;
        // Category names too wide for their place are written slanting, cut to this length.
        bool slanted = false;
        int labelLength = 0;
    };
    Layout layOut() const;
    std::optional<Bar> barAt(const QPointF& point) const;

    QString title_;
    QStringList categories_;
    QList<Series> series_;
};
