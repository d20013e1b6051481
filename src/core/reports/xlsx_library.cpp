#include "core/reports/xlsx_library.h"

#include <QLibrary>

#include <optional>

namespace {

std::optional<XlsxLibrary> load() {
    // Kept loaded for the rest of the run: the functions below point into it.
    static QLibrary library(QStringLiteral("xlsxwriter"), QStringLiteral(LXW_SOVERSION));
    if (!library.load())
        return std::nullopt;
    bool complete = true;
    const auto take = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        complete = complete && function;
    };
    XlsxLibrary lxw;
    take(lxw.workbook_new_opt, "workbook_new_opt");
    take(lxw.workbook_add_worksheet, "workbook_add_worksheet");
    take(lxw.workbook_add_format, "workbook_add_format");
    take(lxw.workbook_close, "workbook_close");
    take(lxw.worksheet_write_string, "worksheet_write_string");
    take(lxw.worksheet_write_blank, "worksheet_write_blank");
    take(lxw.worksheet_merge_range, "worksheet_merge_range");
    take(lxw.worksheet_set_column, "worksheet_set_column");
    take(lxw.worksheet_set_row, "worksheet_set_row");
    take(lxw.format_set_num_format, "format_set_num_format");
    take(lxw.format_set_font_size, "format_set_font_size");
    take(lxw.format_set_bold, "format_set_bold");
    take(lxw.format_set_align, "format_set_align");
    take(lxw.format_set_text_wrap, "format_set_text_wrap");
    take(lxw.format_set_bg_color, "format_set_bg_color");
    take(lxw.format_set_border, "format_set_border");
    take(lxw.format_set_border_color, "format_set_border_color");
    take(lxw.format_set_left, "format_set_left");
    take(lxw.format_set_top, "format_set_top");
    take(lxw.format_set_right, "format_set_right");
    take(lxw.format_set_bottom, "format_set_bottom");
    if (!complete)
        return std::nullopt;
    return lxw;
}

} // namespace

const XlsxLibrary* XlsxLibrary::get() {
    static const std::optional<XlsxLibrary> library = load();
    return library ? &*library : nullptr;
}
