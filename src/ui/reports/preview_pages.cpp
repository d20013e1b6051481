/*
 * Treats the report as one tall strip in which page n starts n - 1 steps down, a step being the
 * page height plus a gap, so scroll positions and page numbers convert by plain arithmetic.
 * Zooming and fitting both pass through setZoomKeepingPage(), which drops the kept images, renews
 * the scroll ranges in layOut() and returns to the same page. Scrolling repaints the view and
 * reports a change of the current page.
 */
#include "ui/reports/preview_pages.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>

namespace {

// Page images kept, in kibibytes: a few screens of pages at any zoom.
constexpr int keptKiB = 96 * 1024;
constexpr double smallestZoom = 0.1;
constexpr double largestZoom = 5.0;

} // namespace

// An inch has 254 tenths of a millimetre: at 96 dpi screenUnit_ is about 0.378, so A4 paper, 2100
// tenths wide, takes 794 pixels at zoom 1.
PreviewPages::PreviewPages(const ReportTable& table, double printerUnit, QWidget* parent)
    : QAbstractScrollArea(parent), renderer_(table), printerUnit_(printerUnit),
      screenUnit_(logicalDpiX() / 254.0), kept_(keptKiB) {
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // Fitting the width must not make room for a scroll bar and refit.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QSize PreviewPages::pageSize() const {
    const QSizeF paper = renderer_.paperSize() * screenUnit_ * zoom_;
    return {std::max(1, qRound(paper.width())), std::max(1, qRound(paper.height()))};
}

// With a step of 1000, a scroll value of 1750 and a view 900 high, y is 2050 and the page is 3. An
// empty report gives 1.
int PreviewPages::currentPage() const {
    const int y = verticalScrollBar()->value() + viewport()->height() / 3;
    return std::clamp(y / pageStep() + 1, 1, std::max(1, pageCount()));
}

void PreviewPages::showPage(int page) {
    verticalScrollBar()->setValue((std::clamp(page, 1, std::max(1, pageCount())) - 1) * pageStep());
}

void PreviewPages::setZoom(double zoom) {
    setZoomKeepingPage(zoom, Fit::None);
}

void PreviewPages::fitWidth() {
    const double room = viewport()->width() - 2 * gap;
    setZoomKeepingPage(room / (renderer_.paperSize().width() * screenUnit_), Fit::Width);
}

void PreviewPages::fitPage() {
    const QSizeF paper = renderer_.paperSize() * screenUnit_;
    const double zoom = std::min((viewport()->width() - 2 * gap) / paper.width(),
                                 (viewport()->height() - 2 * gap) / paper.height());
    setZoomKeepingPage(zoom, Fit::Page);
}

void PreviewPages::setZoomKeepingPage(double zoom, Fit fit) {
    zoom = std::clamp(zoom, smallestZoom, largestZoom);
    fit_ = fit;
    // The view may have been resized although the zoom is the same, so the scroll ranges are still
    // renewed.
    if (qFuzzyCompare(zoom, zoom_)) {
        layOut();
        return;
    }
    // Read while zoom_ has its old value, since the page number depends on the step. The ranges
    // must then be set before showPage(), because a scroll bar cuts off values outside its range.
    const int page = currentPage();
    zoom_ = zoom;
    kept_.clear();
    layOut();
    showPage(page);
    viewport()->update();
    emit zoomChanged(zoom_);
}

void PreviewPages::layOut() {
    const QSize page = pageSize();
    // The extra gap leaves space below the last page: three pages with a step of 1000 make 3012,
    // so a view 800 high scrolls to 2212.
    verticalScrollBar()->setRange(
        0, std::max(0, pageCount() * pageStep() + gap - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * gap - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 20));
}

void PreviewPages::paintPage(int page, QPainter& painter, const QSize& size) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // Laid out in the printer's pixels, so lines break and texts shrink as on paper.
    const double scale = size.width() / (renderer_.paperSize().width() * printerUnit_);
    painter.scale(scale, scale);
    painter.setFont(font());
    renderer_.paint(page, painter, printerUnit_);
    ++painted_;
}

QImage PreviewPages::pageImage(int page) {
    if (const QImage* image = kept_.object(page))
        return *image;
    const qreal ratio = devicePixelRatioF();
    const QSize size = pageSize();
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintPage(page, painter, size);
    }
    // The cache owns this copy and may delete it to stay within its limit, so the local image is
    // returned and not the pointer. Costs are in KiB: a page of 794 by 1123 pixels takes about
    // 3483, so 28 of them fit.
    kept_.insert(page, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

void PreviewPages::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QSize page = pageSize();
    const int step = pageStep();
    const int top = verticalScrollBar()->value();
    const int x =
        std::max(gap, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    const QRect area = event->rect();
    const int first = std::max(1, (top + area.top()) / step + 1);
    const int last = std::min(pageCount(), (top + area.bottom()) / step + 1);
    // Enlarged far, a page's image would take tens of megabytes: then only the part in view
    // is painted, each time, and nothing is kept.
    const qreal ratio = devicePixelRatioF();
    // The limit is a quarter of the cache, 24576 KiB, so there is room for about four images even
    // at the largest size that is kept.
    const bool direct =
        qreal(page.width()) * page.height() * ratio * ratio * 4 / 1024 > keptKiB / 4;
    for (int n = first; n <= last; ++n) {
        const QRect sheet(QPoint(x, (n - 1) * step + gap - top), page);
        if (!sheet.intersects(area))
            continue;
        painter.fillRect(sheet.translated(3, 3), palette().shadow());
        if (!direct) {
            painter.drawImage(sheet.topLeft(), pageImage(n));
            continue;
        }
        painter.save();
        painter.setClipRect(sheet & area);
        painter.fillRect(sheet, Qt::white);
        painter.translate(sheet.topLeft());
        paintPage(n, painter, page);
        painter.restore();
    }
}

void PreviewPages::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (fit_ == Fit::Width)
        fitWidth();
    else if (fit_ == Fit::Page)
        fitPage();
    else
        layOut();
}

void PreviewPages::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A wheel notch is 120: a delta of 240 gives two steps and 1.5625 times the zoom. setZoom()
    // also ends any fitting, so a later resize keeps this zoom.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setZoom(zoom_ * std::pow(1.25, steps));
    event->accept();
}

void PreviewPages::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Home)
        showPage(1);
    else if (event->key() == Qt::Key_End)
        showPage(pageCount());
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void PreviewPages::scrollContentsBy(int, int) {
    viewport()->update();
    const int page = currentPage();
    // lastReported_ starts at 0, which is no page number, so the first scroll reports even page 1.
    if (page != lastReported_) {
        lastReported_ = page;
        emit currentPageChanged(page);
    }
}
