#pragma once

#include <QMarginsF>
#include <QPageLayout>

class QPaintDevice;
class QWidget;

// The printer the reports print on: Qt's printer and its dialog behind an interface whose
// code lives in the printing module (marlowen-printing.so), loaded at the first print. Qt's
// print support is then never bound while the program starts, and no report needs it before
// the print preview opens. Only the module's entry function is looked up by name; everything
// else is called through this class.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;

    // A4 in the orientation given, with the margins in millimetres; the reports draw their
    // own margins, so the whole sheet is the printer's page.
    virtual void setSheet(bool landscape, const QMarginsF& millimetres) = 0;
    virtual QPageLayout pageLayout() const = 0;
    // Printer pixels per tenth of a millimetre.
    virtual double unit() const = 0;

    // The printer dialog over pages 1 to `pages`; false when the user cancels it. What the
    // user chooses there (printer, copies, range, output file) stays for the next report.
    virtual bool choose(int pages, QWidget* parent) = 0;
    // The first and last page of `pages` the dialog's range asks for (none when the first is
    // beyond the last); all of them when the dialog asked for no range.
    virtual int firstPage(int pages) const = 0;
    virtual int lastPage(int pages) const = 0;

    // What a painter begins on to print, and the move to the next sheet while it paints.
    virtual QPaintDevice* paintDevice() = 0;
    virtual bool newPage() = 0;
};

// The module's one exported function: a new printer, owned by the caller.
extern "C" {
using PrinterDeviceFactory = PrinterDevice* (*)();
}
inline constexpr char printerDeviceFactoryName[] = "marlowenNewPrinterDevice";
