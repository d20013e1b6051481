/*
 * Puts the PrinterDevice interface on a single QPrinter: sheet setup, dialog and painting all work
 * on printer_. firstPage and lastPage read the range back from it, so they follow the user's
 * choice only once choose has returned.
 */
#include "qt_printer_device.h"

#include <QPageSize>
#include <QPrintDialog>

#include <algorithm>

QtPrinterDevice::QtPrinterDevice() : printer_(QPrinter::HighResolution) {}

void QtPrinterDevice::setSheet(bool landscape, const QMarginsF& millimetres) {
    printer_.setFullPage(true);
    printer_.setPageSize(QPageSize(QPageSize::A4));
    printer_.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer_.setPageMargins(millimetres, QPageLayout::Millimeter);
}

QPageLayout QtPrinterDevice::pageLayout() const {
    return printer_.pageLayout();
}

double QtPrinterDevice::unit() const {
    // Device dots per tenth of a millimetre, an inch being 254 of them: 600 dpi gives about 2.36.
    return printer_.resolution() / 254.0;
}

bool QtPrinterDevice::choose(int pages, QWidget* parent) {
    QPrintDialog dialog(&printer_, parent);
    dialog.setMinMax(1, std::max(1, pages));
    return dialog.exec() == QDialog::Accepted;
}

int QtPrinterDevice::firstPage(int) const {
    if (printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0)
        return std::max(1, printer_.fromPage());
    return 1;
}

int QtPrinterDevice::lastPage(int pages) const {
    // Of 5 pages, a range of 2 to 9 ends at 5.
    if (printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0 &&
        printer_.toPage() > 0)
        return std::min(pages, printer_.toPage());
    return pages;
}

QPaintDevice* QtPrinterDevice::paintDevice() {
    return &printer_;
}

bool QtPrinterDevice::newPage() {
    return printer_.newPage();
}
