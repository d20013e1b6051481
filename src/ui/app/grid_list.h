#pragma once

#include "ui/app/grid_model.h"

#include <QTableView>
#include <QTimer>

class SettingsFile;

// The list every window shows its rows in: one GridModel, whole-row selection, and column
// widths kept in the settings file under the list's key.
class GridList : public QTableView {
    Q_OBJECT
public:
    explicit GridList(const QString& objectName, QWidget* parent = nullptr);
    ~GridList() override;

    GridModel& grid() { return model_; }
    const GridModel& grid() const { return model_; }

    // Sets the columns, loads their widths from the settings (the default when the stored
    // value does not fit) and saves every width the user changes from then on.
    void setColumns(const QStringList& headers, const SettingsFile* settings = nullptr,
                    const QString& listKey = {}, const QString& defaultWidths = {});
    // Widths without a settings key (lists that do not keep them).
    void setColumnWidths(const QList<int>& widths);
    QList<int> columnWidths() const;

    int currentRow() const;
    void selectRow(int row);
    int dataRowCount() const { return model_.rowCount(); }

signals:
    void currentRowChanged(int row);
    void rowDoubleClicked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void saveWidths();
    // The grid as the table draws it, but in filled rectangles: the table draws its lines a
    // pixel at a time, a seventh of painting a page.
    void paintGrid(const QRegion& region);

    GridModel model_;
    const SettingsFile* settings_ = nullptr;
    QString listKey_;
    bool applyingWidths_ = false;
    QTimer saveTimer_;
};
