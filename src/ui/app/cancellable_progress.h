#pragma once

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// The progress window of long work done on the interface's thread (an export, a print): a
// bar and 取消. Work smaller than `shownFrom` units never shows it; larger work shows it once
// it has lasted 300 ms. Each step lets the interface repaint and take the click on 取消.
//
//   CancellableProgress progress(QStringLiteral("正在导出报表……"), 5000, parent);
//   write(path, [&](qsizetype done, qsizetype total) { return progress.step(done, total); });
class CancellableProgress {
public:
    CancellableProgress(QString text, qsizetype shownFrom, QWidget* parent);
    ~CancellableProgress();
    CancellableProgress(const CancellableProgress&) = delete;
    CancellableProgress& operator=(const CancellableProgress&) = delete;

    // `done` of `total` units are finished; false once the user has cancelled.
    bool step(qsizetype done, qsizetype total);
    bool cancelled() const { return cancelled_; }
    // Closes the window before the owner reports the outcome.
    void close();

private:
    QString text_;
    qsizetype shownFrom_;
    QWidget* parent_;
    std::unique_ptr<QProgressDialog> dialog_;
    bool cancelled_ = false;
};
