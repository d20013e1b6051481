/*
 * Shows a report page by page in a dialog and prints it from there. The page view holds the
 * current page and the zoom: tool bar and page box only send it requests, and its signals bring
 * the page box and the zoom label up to date. The printer whose unit lays out the preview also
 * does the printing.
 */
#include "ui/reports/print_preview.h"

#include "ui/app/cancellable_progress.h"
#include "ui/app/prompt.h"
#include "ui/reports/preview_pages.h"
#include "ui/reports/printer_device.h"
#include "ui/reports/report_printer.h"

#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Pages from which printing them is worth a progress window.
constexpr int pagesForProgress = 21;
constexpr double zoomStep = 1.25;

} // namespace

// The table must outlive the dialog, because pages are painted from it only as they come into
// view.
PrintPreview::PrintPreview(Prompt& prompt, const ReportTable& table, PrinterDevice& printer,
                           QWidget* parent)
    : QDialog(parent), prompt_(prompt), table_(table), printer_(printer),
      pages_(new PreviewPages(table, printer.unit(), this)), pageBox_(new QSpinBox(this)),
      zoomLabel_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("打印预览"));
    pages_->setObjectName(QStringLiteral("打印预览_页面"));
    pageBox_->setObjectName(QStringLiteral("打印预览_页码"));
    zoomLabel_->setObjectName(QStringLiteral("打印预览_比例"));

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("打印"), this, &PrintPreview::print)
        ->setShortcut(QKeySequence::Print);
    bar->addSeparator();
    bar->addAction(QStringLiteral("适合宽度"), pages_, &PreviewPages::fitWidth);
    bar->addAction(QStringLiteral("整页"), pages_, &PreviewPages::fitPage);
    bar->addAction(QStringLiteral("缩小"), this,
                   [this] { pages_->setZoom(pages_->zoom() / zoomStep); })
        ->setShortcut(QKeySequence::ZoomOut);
    bar->addAction(QStringLiteral("放大"), this,
                   [this] { pages_->setZoom(pages_->zoom() * zoomStep); })
        ->setShortcut(QKeySequence::ZoomIn);
    bar->addWidget(zoomLabel_);
    bar->addSeparator();
    bar->addAction(QStringLiteral("首页"), this, [this] { pages_->showPage(1); });
    bar->addAction(QStringLiteral("上一页"), this,
                   [this] { pages_->showPage(pages_->currentPage() - 1); });
    // A report without pages would give the range an end below its start; max() keeps it at 1.
    pageBox_->setRange(1, std::max(1, pages_->pageCount()));
    pageBox_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Typing 120 jumps once when the entry is finished, not to pages 1 and 12 on the way.
    pageBox_->setKeyboardTracking(false);
    pageBox_->setAlignment(Qt::AlignRight);
    bar->addWidget(pageBox_);
    bar->addWidget(new QLabel(QStringLiteral(" / %1 ").arg(pages_->pageCount()), this));
    bar->addAction(QStringLiteral("下一页"), this,
                   [this] { pages_->showPage(pages_->currentPage() + 1); });
    bar->addAction(QStringLiteral("末页"), this, [this] { pages_->showPage(pages_->pageCount()); });

    connect(pageBox_, &QSpinBox::valueChanged, pages_, &PreviewPages::showPage);
    connect(pages_, &PreviewPages::currentPageChanged, this, [this](int page) {
        // Without the blocker, scrolling would set the box, and the box would call showPage() and
        // pull the view away from where the user is.
        const QSignalBlocker blocker(pageBox_);
        pageBox_->setValue(page);
    });
    connect(pages_, &PreviewPages::zoomChanged, this, &PrintPreview::showZoom);
    showZoom(pages_->zoom());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(pages_, 1);
    pages_->setFocus();
}

void PrintPreview::showZoom(double zoom) {
    // A zoom of 1.25 reads as 125%.
    zoomLabel_->setText(QStringLiteral(" %1% ").arg(qRound(zoom * 100)));
}

void PrintPreview::print() {
    if (!printer_.choose(pages_->pageCount(), this))
        return;
    CancellableProgress progress(QStringLiteral("正在打印报表页面……"), pagesForProgress, this);
    // Pages count from 1 and the progress gets those already done: page 5 of 30 reports 4.
    const bool printed = ReportPrinter::print(
        table_, printer_, [&](int page, int total) { return progress.step(page - 1, total); });
    progress.close();
    // Printing also ends as not printed after a cancel, which is the user's own wish and needs no
    // failure message.
    if (!printed && !progress.cancelled())
        prompt_.show(QStringLiteral("报表打印失败！请确认打印机可以使用（打印到文件时文件夹可以"
                                    "写入），然后再试。"),
                     MessageIcon::Stop, Titles::failure);
}
