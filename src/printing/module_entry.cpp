// The entry of the printing module: the program looks up this one function by name.
#include "qt_printer_device.h"

extern "C" __attribute__((visibility("default"))) PrinterDevice* marlowenNewPrinterDevice() {
    return new QtPrinterDevice;
}
