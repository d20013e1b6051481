#pragma once

#include <QWidget>

// One of the five work pages of the main window. The frame calls setUp() when the page's
// label is clicked and again after every maximise or restore; refillMasterData() after a
// master-data window opened from the main window changed lists the page offers.
class WorkPage : public QWidget {
    Q_OBJECT
public:
    explicit WorkPage(const QString& objectName, QWidget* parent = nullptr);

    virtual void setUp() {}
    virtual void refillMasterData() {}
};
