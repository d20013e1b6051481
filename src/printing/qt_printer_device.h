#pragma once

#include "ui/reports/printer_device.h"

#include <QPrinter>

// The printer device on Qt's high-resolution printer, with Qt's printer dialog.
class QtPrinterDevice : public PrinterDevice {
public:
    QtPrinterDevice();

    void setSheet(bool landscape, const QMarginsF& millimetres) override;
    QPageLayout pageLayout() const override;
    double unit() const override;
    bool choose(int pages, QWidget* parent) override;
    int firstPage(int pages) const override;
    int lastPage(int pages) const override;
    QPaintDevice* paintDevice() override;
    bool newPage() override;

    // Qt's printer itself, for what the interface leaves out (the tests print to PDF files).
    QPrinter& printer() { return printer_; }

private:
    QPrinter printer_;
};
