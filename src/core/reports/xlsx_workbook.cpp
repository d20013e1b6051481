/*
 * Writes a workbook with one worksheet by putting together the XML parts of an .xlsx package and
 * passing them to archive_. The constructor adds the fixed parts and leaves the worksheet open;
 * callers then register styles and merges, build rows with rowStart(), cell() and rowEnd(), and
 * hand the markup to appendRows() or appendRowsLater(). finish() closes the worksheet and adds the
 * styles last, because the set of styles is known only then. The row functions write to the buffer
 * they are given and touch no member of the workbook. Text goes straight into the cells as inline
 * strings, so no shared table of strings has to be collected.
 */
#include "core/reports/xlsx_workbook.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr char declaration[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                               "\n";
constexpr char mainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char relationshipNamespace[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// The path stands in three places that must agree: here, in contentTypes() and, relative to xl/,
// in workbookRelationships().
constexpr char sheetPart[] = "xl/worksheets/sheet1.xml";

// The writers below put their bytes at p and return the end; the caller has made room.
template <std::size_t n> char* put(char* p, const char (&literal)[n]) {
    std::memcpy(p, literal, n - 1);
    return p + n - 1;
}

// Twenty characters hold the longest value, -9223372036854775808, so callers must have that much
// room left.
char* putNumber(char* p, qint64 value) {
    return std::to_chars(p, p + 20, value).ptr;
}

// A cell's A1 reference, rows and columns counted from 0: columns A to Z, AA to ZZ, AAA on.
char* putReference(char* p, qsizetype row, int column) {
    // Letters come out last one first, so they are filled in from the end of the buffer. There is
    // no digit for zero in this numbering, hence the n - 1: column 27 gives n = 28, 27 % 26 = 1 is
    // B, then n = 1 is A, and with row 0 the result is AB1. Seven letters are enough for the
    // largest int.
    char letters[8];
    char* first = letters + sizeof letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        *--first = char('A' + (n - 1) % 26);
    const std::size_t count = std::size_t(letters + sizeof letters - first);
    std::memcpy(p, first, count);
    return putNumber(p + count, row + 1);
}

// Room at the end of out for at most extra bytes; returns where they go.
char* room(QByteArray& out, qsizetype extra) {
    const qsizetype size = out.size();
    // At least doubling the capacity keeps the number of copies small while a block of rows grows
    // cell by cell.
    if (out.capacity() - size < extra)
        out.reserve(std::max(out.capacity() * 2, size + extra));
    out.resize(size + extra);
    return out.data() + size;
}

// Ends what room() began at the byte p.
void used(QByteArray& out, const char* p) {
    out.resize(p - out.constData());
}

QByteArray reference(qsizetype row, int column) {
    QByteArray out;
    // Thirty-two bytes cover seven letters and twenty digits.
    used(out, putReference(room(out, 32), row, column));
    return out;
}

// Up to 15 significant digits with a point as the decimal separator whatever the locale, and no
// trailing zeros: 10.5 becomes 10.5 and 11.0 becomes 11.
QByteArray number(double value) {
    return QByteArray::number(value, 'g', 15);
}

// Text as XML character data (or an attribute value) in UTF-8. Characters XML cannot hold
// are written as Excel writes them, _x0001_, and so is the underscore of a text that reads
// like such an escape (_x005F_x0041_ for "_x0041_"), so Excel shows every text as it was.
// Tab and line feed stay themselves in character data; in an attribute they are escaped too,
// since a reader would turn them into blanks there.
constexpr qsizetype mostBytesPerUnit = 7; // "_x001F_" is the longest a UTF-16 unit becomes

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Converts UTF-16 to escaped UTF-8 in one pass and returns the end. The caller provides
// mostBytesPerUnit bytes for each unit of text. Inside the switch, continue means the character is
// finished, while break leaves it to be written as it is.
char* putEscaped(char* p, QStringView text, bool attribute = false) {
    static constexpr char hex[] = "0123456789ABCDEF";
    // Writes two hex digits after a fixed 00, which suffices because it is called for ASCII
    // characters alone. A line feed in an attribute becomes _x000A_.
    auto putCode = [&p](char32_t u) {
        p = put(p, "_x00");
        *p++ = hex[u >> 4];
        *p++ = hex[u & 0xF];
        *p++ = '_';
    };
    const char16_t* s = text.utf16();
    const char16_t* const end = s + text.size();
    while (s < end) {
        char32_t u = *s++;
        if (u < 0x80) {
            switch (u) {
            case '&':
                p = put(p, "&amp;");
                continue;
            case '<':
                p = put(p, "&lt;");
                continue;
            case '>':
                p = put(p, "&gt;");
                continue;
            case '"':
                p = put(p, "&quot;");
                continue;
            case '_':
                // s already stands behind the underscore, so the six units needed are x, four hex
                // digits and the closing underscore. Escaping the first underscore is enough to
                // break the pattern; the rest of the text follows unchanged.
                if (end - s >= 6 && s[0] == u'x' && isHexDigit(s[1]) && isHexDigit(s[2]) &&
                    isHexDigit(s[3]) && isHexDigit(s[4]) && s[5] == u'_') {
                    putCode(u);
                    continue;
                }
                break;
            case '\t':
            case '\n':
                if (attribute) {
                    putCode(u);
                    continue;
                }
                break;
            default:
                // Carriage return arrives here too and becomes _x000D_; written plainly, an XML
                // parser would turn it into a line feed.
                if (u < 0x20) {
                    putCode(u);
                    continue;
                }
            }
            *p++ = char(u);
            continue;
        }
        // A high surrogate followed by a low one makes a single character: D83D DE00 gives 10000 +
        // (3D << 10) + 200 = 1F600, all in hex. The test s < end keeps a high surrogate at the
        // very end from reading past the text.
        if (u >= 0xD800 && u < 0xDC00 && s < end && *s >= 0xDC00 && *s < 0xE000)
            u = 0x10000 + ((u - 0xD800) << 10) + (*s++ - 0xDC00);
        else if ((u >= 0xD800 && u < 0xE000) || u == 0xFFFE || u == 0xFFFF)
            u = 0xFFFD; // a lone surrogate, or a character XML has no place for
        // Two, three or four bytes by the size of the code; the last byte has the same form in
        // each case and is written once below. U+8BD5 becomes E8 AF 95.
        if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
        } else if (u < 0x10000) {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
        } else {
            *p++ = char(0xF0 | (u >> 18));
            *p++ = char(0x80 | ((u >> 12) & 0x3F));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
        }
        *p++ = char(0x80 | (u & 0x3F));
    }
    return p;
}

QByteArray escapedAttribute(QStringView text) {
    QByteArray out;
    used(out, putEscaped(room(out, text.size() * mostBytesPerUnit), text, true));
    return out;
}

// The characters that make cell() ask for blanks to be preserved.
bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

QByteArray contentTypes() {
    return QByteArray(declaration) +
           R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
           R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
           R"(<Default Extension="xml" ContentType="application/xml"/>)"
           R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
           R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
           R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
           R"(</Types>)";
}

QByteArray packageRelationships() {
    return QByteArray(declaration) +
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
           R"(</Relationships>)";
}

// rId1 is the id by which workbook() refers to the sheet. The targets are relative to xl/, where
// the workbook part lies.
QByteArray workbookRelationships() {
    return QByteArray(declaration) +
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
           R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
           R"(</Relationships>)";
}

// The name is escaped here but neither shortened nor checked against Excel's rules for sheet
// names, so it has to be a valid one already.
QByteArray workbook(const QString& sheetName) {
    return QByteArray(declaration) + "<workbook xmlns=\"" + mainNamespace + "\" xmlns:r=\"" +
           relationshipNamespace +
           "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"" +
           escapedAttribute(sheetName) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

// Everything before the first row. It ends with sheetData open; the rows follow, and finish()
// closes it.
QByteArray sheetHead(qsizetype rows, int columns, const QList<double>& columnWidths) {
    QByteArray head = QByteArray(declaration) + "<worksheet xmlns=\"" + mainNamespace +
                      "\" xmlns:r=\"" + relationshipNamespace + "\">";
    // An empty sheet has no last cell to name, so the dimension is left out. For 10 rows and 4
    // columns it reads A1:D10.
    if (rows > 0 && columns > 0)
        head += "<dimension ref=\"A1:" + reference(rows - 1, columns - 1) + "\"/>";
    head += R"(<sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>)"
            R"(<sheetFormatPr defaultRowHeight="15"/>)";
    if (!columnWidths.isEmpty()) {
        head += "<cols>";
        // Widths are given in characters and counted from column 0, while the file counts columns
        // from 1. A width of 10 gives (10 * 7 + 5) / 7 * 256 = 2742.86, cut to 2742, and 2742 /
        // 256 = 10.7109375: the file keeps widths in steps of 1/256.
        for (int c = 0; c < columnWidths.size(); ++c) {
            // Excel's width counts the cell's padding too: five pixels beside digits of seven.
            const double width = int((columnWidths[c] * 7 + 5) / 7 * 256) / 256.0;
            head += "<col min=\"" + QByteArray::number(c + 1) + "\" max=\"" +
                    QByteArray::number(c + 1) + "\" width=\"" + number(width) +
                    "\" customWidth=\"1\"/>";
        }
        head += "</cols>";
    }
    return head + "<sheetData>";
}

QByteArray fontMarkup(const XlsxWorkbook::Style& s) {
    return QByteArray("<font>") + (s.bold ? "<b/>" : "") + "<sz val=\"" + number(s.fontPoints) +
           "\"/><name val=\"Calibri\"/><family val=\"2\"/></font>";
}

// The mask drops bits above the 24 of the colour, and the padding restores leading zeros that the
// hex number lacks: 0x00FF00 prints as ff00 and ends as FF00FF00, its first FF standing for
// opaque.
QByteArray fillMarkup(unsigned rgb) {
    return "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF" +
           QByteArray::number(rgb & 0xFFFFFF, 16).rightJustified(6, '0').toUpper() +
           "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
}

// edges is a set of bits, one per side. A side without a line still gets its empty element.
QByteArray borderMarkup(int edges) {
    QByteArray markup = "<border>";
    // The schema's order: left, right, top, bottom, diagonal.
    for (const auto& [edge, name] :
         {std::pair{XlsxWorkbook::LeftEdge, "left"}, std::pair{XlsxWorkbook::RightEdge, "right"},
          std::pair{XlsxWorkbook::TopEdge, "top"}, std::pair{XlsxWorkbook::BottomEdge, "bottom"}})
        markup += edges & edge ? QByteArray("<") + name + " style=\"thin\"><color auto=\"1\"/></" +
                                     name + ">"
                               : QByteArray("<") + name + "/>";
    return markup + "<diagonal/></border>";
}

// Values equal to the format's defaults, general and bottom, are not written. If nothing remains
// the result is empty, and styles() then leaves out the alignment altogether.
QByteArray alignmentMarkup(const XlsxWorkbook::Style& s) {
    using H = XlsxWorkbook::Horizontal;
    using V = XlsxWorkbook::Vertical;
    QByteArray attributes;
    if (s.horizontal != H::General)
        attributes += QByteArray(" horizontal=\"") +
                      (s.horizontal == H::Left     ? "left"
                       : s.horizontal == H::Center ? "center"
                                                   : "right") +
                      "\"";
    if (s.vertical != V::Bottom)
        attributes += QByteArray(" vertical=\"") + (s.vertical == V::Top ? "top" : "center") + "\"";
    if (s.wrap)
        attributes += " wrapText=\"1\"";
    return attributes.isEmpty() ? QByteArray() : "<alignment" + attributes + "/>";
}

// The place of an item in a list of distinct items, appended when new.
template <typename T> int indexOf(QList<T>& items, const T& item) {
    // Compares one by one, which suits the short lists of styles, fonts, fills and borders used
    // here. Items are not removed or moved, so a place once returned stays right.
    qsizetype found = items.indexOf(item);
    if (found < 0) {
        found = items.size();
        items.append(item);
    }
    return int(found);
}

// Builds the styles part from the registered styles. Each cell format refers to its font, fill and
// border by place, so the formats are composed first, filling those lists, and the lists are
// written afterwards.
QByteArray styles(const QList<XlsxWorkbook::Style>& styles) {
    // Each distinct piece once, the first ones those Excel expects in every workbook.
    QList<QByteArray> fonts{fontMarkup({})};
    // Places 0 and 1 are reserved for these two patterns, so the first colour used gets place 2
    // and a style without a fill refers to 0.
    QList<QByteArray> fills{"<fill><patternFill patternType=\"none\"/></fill>",
                            "<fill><patternFill patternType=\"gray125\"/></fill>"};
    QList<QByteArray> borders{borderMarkup(0)};
    // The default format takes place 0, which is why style() returns a place one higher and the
    // count below is styles.size() + 1.
    QByteArray formats = R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)";
    for (const XlsxWorkbook::Style& s : styles) {
        const int font = indexOf(fonts, fontMarkup(s));
        const int fill = s.fill ? indexOf(fills, fillMarkup(*s.fill)) : 0;
        const int border = indexOf(borders, borderMarkup(s.borders));
        const QByteArray alignment = alignmentMarkup(s);
        // Number format 49 is Excel's own "@": the cells stay texts when edited.
        formats += "<xf numFmtId=\"49\" fontId=\"" + QByteArray::number(font) + "\" fillId=\"" +
                   QByteArray::number(fill) + "\" borderId=\"" + QByteArray::number(border) +
                   "\" xfId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\" applyFill=\"1\" "
                   "applyBorder=\"1\"" +
                   (alignment.isEmpty() ? QByteArray("/>")
                                        : " applyAlignment=\"1\">" + alignment + "</xf>");
    }
    auto list = [](const char* name, const QList<QByteArray>& items) {
        return QByteArray("<") + name + " count=\"" + QByteArray::number(items.size()) + "\">" +
               items.join() + "</" + name + ">";
    };
    return QByteArray(declaration) + "<styleSheet xmlns=\"" + mainNamespace + "\">" +
           list("fonts", fonts) + list("fills", fills) + list("borders", borders) +
           R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)" +
           "<cellXfs count=\"" + QByteArray::number(styles.size() + 1) + "\">" + formats +
           "</cellXfs>" +
           R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
           R"(<dxfs count="0"/><tableStyles count="0"/></styleSheet>)";
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString& path, const QString& sheetName, qsizetype rows,
                           int columns, const QList<double>& columnWidths)
    : archive_(path) {
    // The package's description first, where file-type detection looks for it.
    archive_.add(QStringLiteral("[Content_Types].xml"), contentTypes());
    archive_.add(QStringLiteral("_rels/.rels"), packageRelationships());
    archive_.add(QStringLiteral("xl/workbook.xml"), workbook(sheetName));
    archive_.add(QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRelationships());
    // Opens the worksheet part, which stays open for the rows until finish() ends it. The parts
    // above are complete and have to be added before this.
    archive_.begin(QString::fromLatin1(sheetPart));
    archive_.append(sheetHead(rows, columns, columnWidths));
}

// Returns the number to pass to cell(). Equal styles share one number, and a new one may still be
// registered between blocks of rows, since the styles are written by finish().
int XlsxWorkbook::style(const Style& style) {
    return indexOf(styles_, style) + 1; // 0 is Excel's default style
}

// Only notes the range, for in the file the merges come after all rows. Rows and columns count
// from 0 and the last ones are included: merge(0, 0, 0, 3) gives A1:D1.
void XlsxWorkbook::merge(qsizetype firstRow, int firstColumn, qsizetype lastRow, int lastColumn) {
    merges_ += "<mergeCell ref=\"" + reference(firstRow, firstColumn) + ":" +
               reference(lastRow, lastColumn) + "\"/>";
    ++mergeCount_;
}

// Takes finished rows, each closed by rowEnd(). Blocks must be handed over from the top of the
// sheet down, as rows stand in ascending order in the file.
void XlsxWorkbook::appendRows(QByteArray markup) {
    archive_.append(std::move(markup));
}

// Hands over a function that makes the rows instead of the rows themselves. What it captures must
// stay valid until it has been called, which may be after this returns.
void XlsxWorkbook::appendRowsLater(std::function<QByteArray()> make) {
    archive_.appendLater(std::move(make));
}

// Ends the workbook and passes on whether closing the archive succeeded. To be called once, after
// the last rows, merges and styles, because merges_ and styles_ are read here.
bool XlsxWorkbook::finish() {
    // The schema fixes the order: rows, then merges, then margins. The merges element is left out
    // when there are none, since it may not be empty.
    QByteArray tail = "</sheetData>";
    if (mergeCount_ > 0)
        tail += "<mergeCells count=\"" + QByteArray::number(mergeCount_) + "\">" + merges_ +
                "</mergeCells>";
    tail +=
        R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>)"
        "</worksheet>";
    archive_.append(std::move(tail));
    // The worksheet part must be ended before the styles part can be added.
    archive_.end();
    archive_.add(QStringLiteral("xl/styles.xml"), styles(styles_));
    return archive_.close();
}

void XlsxWorkbook::abandon() {
    archive_.abandon();
}

// Opens a row; row counts from 0 and the file from 1. Without a height the sheet's default
// applies.
void XlsxWorkbook::rowStart(QByteArray& markup, qsizetype row, std::optional<double> heightPoints) {
    char* p = put(room(markup, 64), "<row r=\"");
    p = putNumber(p, row + 1);
    // Cuts off the unused room before the plain appends below, which would otherwise land behind
    // it.
    used(markup, p);
    // The quotation mark of the open attribute is closed by whatever comes next, here or in the
    // last line: row 4 with height 20 ends up with r="5" ht="20" customHeight="1".
    if (heightPoints)
        markup += "\" ht=\"" + number(*heightPoints) + "\" customHeight=\"1";
    markup += "\">";
}

void XlsxWorkbook::rowEnd(QByteArray& markup) {
    markup += "</row>";
}

// Appends one cell between rowStart() and rowEnd() of the same row, with columns going from left
// to right. style is a number from style(), or 0 for the default.
void XlsxWorkbook::cell(QByteArray& markup, qsizetype row, int column, QStringView text,
                        int style) {
    // Every cell carries its reference: Excel places cells without one in the order they
    // come, but some readers of workbooks require it.
    char* p = room(markup, 128 + text.size() * mostBytesPerUnit);
    p = put(p, "<c r=\"");
    p = putReference(p, row, column);
    p = put(p, "\" s=\"");
    p = putNumber(p, style);
    // An empty cell is still written with its style, so that its border and background show.
    // Returning here also keeps front() and back() below from being asked of an empty text.
    if (text.isEmpty()) {
        used(markup, put(p, "\"/>"));
        return;
    }
    // Leading or trailing blanks are kept only when the text says so.
    if (isSpace(text.front()) || isSpace(text.back()))
        p = put(p, "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">");
    else
        p = put(p, "\" t=\"inlineStr\"><is><t>");
    p = putEscaped(p, text);
    used(markup, put(p, "</t></is></c>"));
}
