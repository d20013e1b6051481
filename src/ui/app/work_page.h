#pragma once

#include <QWidget>

// One of the five work pages of the main window. The frame calls setUp() when the page's
// label is clicked and layOut() after every maximise or restore, which must never clear
// what the user has typed; refillMasterData() after a master-data window opened from the
// main window changed lists the page offers.
class WorkPage : public QWidget {
    Q_OBJECT
public:
    explicit WorkPage(const QString& objectName, QWidget* parent = nullptr);

    virtual void setUp() {}
    virtual void layOut() {}
    virtual void refillMasterData() {}

signals:
    // The "*" buttons beside a page's drop-down lists: the main window opens the
    // master-data window and calls refillMasterData() after it.
    void suppliersRequested();
    void reagentEditorRequested();
    void baseListRequested(int list);
};
