#pragma once

#include "core/alerts/statistics.h"

#include <QDialog>
#include <QHash>

#include <memory>

struct AppContext;
class Prompt;
class QLabel;
class ReagentDatabase;

// "试剂使用信息一览表": the money through the store per period, the stock values, the
// reagent counts and the warning counts, each value split by group when the pointer rests
// on it. Every figure is read once when the window opens.
class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    StatisticsWindow(AppContext& app, Prompt& prompt, QWidget* parent = nullptr);
    ~StatisticsWindow() override;

    static void openModal(AppContext& app, Prompt& prompt, QWidget* owner);

    // The breakdown of a value label, built on the first hover and kept.
    QString breakdownOf(QLabel* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildFigures();
    QWidget* buildCharts();
    void fill();

    AppContext& app_;
    Prompt& prompt_;
    std::unique_ptr<ReagentDatabase> db_;
    QHash<QLabel*, Statistics::Figure> figures_;
    QHash<QLabel*, QString> breakdowns_;
    QList<QLabel*> warningLabels_;
};
