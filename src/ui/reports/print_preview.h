#pragma once

#include <QDialog>

class PreviewPages;
class PrinterDevice;
class Prompt;
class QLabel;
class QSpinBox;
class ReportTable;

// The print preview of a report: its pages as they will be printed, a tool bar to zoom and to
// go to a page, and the print button, which asks the printer dialog and prints every page or
// the range chosen there; a printer that fails is reported through the prompt. The table, the
// printer and the prompt must outlive the window.
class PrintPreview : public QDialog {
    Q_OBJECT
public:
    PrintPreview(Prompt& prompt, const ReportTable& table, PrinterDevice& printer,
                 QWidget* parent = nullptr);

    PreviewPages& pages() const { return *pages_; }

private:
    void print();
    void showZoom(double zoom);

    Prompt& prompt_;
    const ReportTable& table_;
    PrinterDevice& printer_;
    PreviewPages* pages_;
    QSpinBox* pageBox_;
    QLabel* zoomLabel_;
};
