/*
 * Loads libxlsxwriter at run time and fills a table of its functions. get() runs load() on its
 * first call and afterwards hands out the same table, or null if loading failed.
 */
#include "core/reports/xlsx_library.h"

#include "core/app/library_functions.h"

#include <QLibrary>

#include <optional>

namespace {

std::optional<XlsxLibrary> load() {
    // Kept loaded for the rest of the run: the functions below point into it.
    static QLibrary library(QStringLiteral("xlsxwriter"), QStringLiteral(LXW_SOVERSION));
    // A missing library is an ordinary outcome here: it ends as null from get(), which callers
    // have to test.
    if (!library.load())
        return std::nullopt;
    FunctionTable table(library);
    XlsxLibrary lxw;
    // Each member is paired with the name of its symbol. A new member needs a line here too, or it
    // is left without a function.
    table.take(lxw.workbook_new_opt, "workbook_new_opt");
    table.take(lxw.workbook_add_worksheet, "workbook_add_worksheet");
    table.take(lxw.workbook_add_format, "workbook_add_format");
    table.take(lxw.workbook_close, "workbook_close");
    table.take(lxw.worksheet_write_string, "worksheet_write_string");
    table.take(lxw.worksheet_write_blank, "worksheet_write_blank");
    table.take(lxw.worksheet_merge_range, "worksheet_merge_range");
    table.take(lxw.worksheet_set_column, "worksheet_set_column");
    table.take(lxw.worksheet_set_row, "worksheet_set_row");
    table.take(lxw.format_set_num_format, "format_set_num_format");
    table.take(lxw.format_set_font_size, "format_set_font_size");
    table.take(lxw.format_set_bold, "format_set_bold");
    table.take(lxw.format_set_align, "format_set_align");
    table.take(lxw.format_set_text_wrap, "format_set_text_wrap");
    table.take(lxw.format_set_bg_color, "format_set_bg_color");
    table.take(lxw.format_set_border, "format_set_border");
    table.take(lxw.format_set_border_color, "format_set_border_color");
    table.take(lxw.format_set_left, "format_set_left");
    table.take(lxw.format_set_top, "format_set_top");
    table.take(lxw.format_set_right, "format_set_right");
    table.take(lxw.format_set_bottom, "format_set_bottom");
    // Checked once after all names, so a table with gaps is never handed out.
    if (!table.complete())
        return std::nullopt;
    return lxw;
}

} // namespace

const XlsxLibrary* XlsxLibrary::get() {
    // A static local is initialised once, even with several threads calling. A failure is kept as
    // well, so the library is not looked for again during the run.
    static const std::optional<XlsxLibrary> library = load();
    return library ? &*library : nullptr;
}
