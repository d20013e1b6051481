#pragma once

#include <xlsxwriter.h>

// The libxlsxwriter functions the workbook export calls, taken from the library when the
// first workbook is written rather than linked into the program: it brings OpenSSL and minizip
// along, four milliseconds on every start of the program for a feature used now and then.
// The members carry the library's names and their declared types, so a changed signature in a
// newer header still fails to compile.
struct XlsxLibrary {
    decltype(&::workbook_new_opt) workbook_new_opt;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_blank) worksheet_write_blank;
    decltype(&::worksheet_merge_range) worksheet_merge_range;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_set_row) worksheet_set_row;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::format_set_font_size) format_set_font_size;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_align) format_set_align;
    decltype(&::format_set_text_wrap) format_set_text_wrap;
    decltype(&::format_set_bg_color) format_set_bg_color;
    decltype(&::format_set_border) format_set_border;
    decltype(&::format_set_border_color) format_set_border_color;
    decltype(&::format_set_left) format_set_left;
    decltype(&::format_set_top) format_set_top;
    decltype(&::format_set_right) format_set_right;
    decltype(&::format_set_bottom) format_set_bottom;

    // The library of the version the program was built with, loaded once and kept; null when
    // it is missing or lacks one of the functions.
    static const XlsxLibrary* get();
};
