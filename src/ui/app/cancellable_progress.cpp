/*
 * Drives a progress dialog that is created by the first step() whose total reaches the threshold,
 * then updated by each further step until close() or destruction removes it.
 */
#include "ui/app/cancellable_progress.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>

namespace {

// The bar's steps: fine enough for any amount of work.
constexpr int barSteps = 1000;

} // namespace

CancellableProgress::CancellableProgress(QString text, qsizetype shownFrom, QWidget* parent)
    : text_(std::move(text)), shownFrom_(shownFrom), parent_(parent) {}

CancellableProgress::~CancellableProgress() = default;

bool CancellableProgress::step(qsizetype done, qsizetype total) {
    if (total < shownFrom_)
        return true;
    if (!dialog_) {
        dialog_ =
            std::make_unique<QProgressDialog>(text_, QStringLiteral("取消"), 0, barSteps, parent_);
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(300);
    }
    // Scaling fits any total to the bar: 2500 of 5000 gives 2500 * 1000 / 5000 = 500. The minimum
    // of 1 prevents division by a zero total.
    dialog_->setValue(int(done * barSteps / std::max<qsizetype>(total, 1)));
    QApplication::processEvents();
    // Copied into a member so that cancelled() still answers after close().
    cancelled_ = dialog_->wasCanceled();
    return !cancelled_;
}

void CancellableProgress::close() {
    dialog_.reset();
}
