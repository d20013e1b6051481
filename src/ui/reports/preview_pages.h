#pragma once

#include "ui/reports/report_printer.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>

// The pages of a report one below the other, as they will be printed. Only the pages in view
// are painted, each when it first comes into view, and a few screens of them are kept: a
// report of ten thousand pages opens as fast as one of a single page and holds no more memory.
class PreviewPages : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The table must outlive the view.
    PreviewPages(const ReportTable& table, double printerUnit, QWidget* parent = nullptr);

    int pageCount() const { return renderer_.pageCount(); }
    // The page at the top third of the view, from 1.
    int currentPage() const;
    void showPage(int page);

    // 1.0 is the paper's own size on the screen.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();
    // Pages painted since the view was made, and pages kept now.
    int paintedPages() const { return painted_; }
    int keptPages() const { return int(kept_.count()); }

signals:
    void currentPageChanged(int page);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Fit { None, Width, Page };

    // The page's size on the screen, in logical pixels.
    QSize pageSize() const;
    int pageStep() const { return pageSize().height() + gap; }
    // Paints the page on a painter whose origin is the sheet's top left corner, `size` big.
    void paintPage(int page, QPainter& painter, const QSize& size);
    QImage pageImage(int page);
    void layOut();
    void setZoomKeepingPage(double zoom, Fit fit);

    static constexpr int gap = 12;

    ReportPrinter::PageRenderer renderer_;
    double printerUnit_; // printer pixels per tenth of a millimetre: the page is laid out so
    double screenUnit_;  // logical screen pixels per tenth of a millimetre at zoom 1
    double zoom_ = 1.0;
    Fit fit_ = Fit::Width;
    QCache<int, QImage> kept_;
    int painted_ = 0;
    int lastReported_ = 0;
};
