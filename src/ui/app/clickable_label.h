#pragma once

#include <QLabel>

// A label that answers clicks, double clicks and, when allowed, drags its window the way a
// title bar does.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(const QString& objectName, const QString& text = {},
                            QWidget* parent = nullptr);

    // While on, a left press starts moving the label's window.
    void setDragsWindow(bool on) { dragsWindow_ = on; }
    bool dragsWindow() const { return dragsWindow_; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool dragsWindow_ = false;
    bool dragging_ = false;
    QPoint grabOffset_;
};
