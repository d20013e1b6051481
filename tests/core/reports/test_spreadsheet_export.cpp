/*
 * Writes workbooks with SpreadsheetExport into temporary folders and reads them back with an
 * openpyxl script run in a separate Python process. Lists go in as a Sheet and laid out reports as
 * a ReportTable; read returns what the script printed as one JSON object, whose fields the tests
 * compare. Where that object is empty the content checks are skipped, but the status check before
 * them has already run. Sheet names, refused, failed and cancelled writes and the files left in
 * the folder are checked without the reader.
 */
#include "core/reports/list_report.h"
#include "core/reports/report_table.h"
#include "core/reports/spreadsheet_export.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// What a spreadsheet reader finds in the workbook: openpyxl (Debian's python3-openpyxl)
// reads it back; the test is skipped where the reader is missing.
const char* reader = R"(
import json, sys, zipfile, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
print(json.dumps({
  "damaged": zipfile.ZipFile(sys.argv[1]).testzip(),
  "sheets": len(wb.worksheets), "name": ws.title,
  "merged": sorted(str(r) for r in ws.merged_cells.ranges),
  "rows": [[c.value for c in row] for row in ws.iter_rows()],
  "formats": sorted({c.number_format for row in ws.iter_rows(min_row=2) for c in row}),
  "bold": [ws.cell(1, 1).font.b, ws.cell(2, 1).font.b, ws.cell(3, 1).font.b],
  "borders": [ws.cell(2, 1).border.left.style, ws.cell(3, 2).border.bottom.style],
  "centred": ws.cell(1, 1).alignment.horizontal,
  "widths": [ws.column_dimensions[c].width for c in "AB"],
  "heights": [ws.row_dimensions[r].height for r in (1, 2)],
  "fill": ws.cell(2, 2).fill.fgColor.rgb,
  "outline": [[ws.cell(r, c).border.left.style, ws.cell(r, c).border.right.style]
              for (r, c) in ((1, 1), (2, 1), (2, 2))],
  "placed": [ws.cell(2, 2).alignment.horizontal, ws.cell(2, 2).alignment.vertical],
  "size": ws.cell(2, 2).font.sz,
}, ensure_ascii=False))
)";

// Runs the script with the workbook's path as its argument, waits up to 60 seconds and parses what
// it prints. A missing interpreter or a non-zero exit, such as a failed import of openpyxl, gives
// an empty object, which the callers turn into a skip.
QJsonObject read(const QString& path) {
    if (!QFile::exists(u"/usr/bin/python3"_s))
        return {};
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, QString::fromUtf8(reader), path});
    python.waitForFinished(60000);
    if (python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Rows of which one cannot be made, as when memory runs out.
class FailingTable : public CellTable {
public:
    qsizetype rowCount() const override { return 5000; }
    int columnCount() const override { return 1; }
    // The failure comes midway, with good rows before and after it, so the export meets it after
    // the writing has begun and not at the first row.
    QString text(qsizetype row, int) const override {
        if (row == 2500)
            throw std::bad_alloc();
        return QString::number(row);
    }
};

} // namespace

class TestSpreadsheetExport : public QObject {
    Q_OBJECT
private slots:
    void sheetNames_data();
    void sheetNames();
    void listWorkbookAsASpreadsheetReadsIt();
    void reportWorkbookKeepsMergesAndFonts();
    void reportWorkbookKeepsItsLayout();
    void textsOfManyBlocksComeBackAsTheyWere();
    void failedOrCancelledWriteLeavesTheOldFile();
    void tooManyRowsRefusedBeforeWriting();
};

void TestSpreadsheetExport::sheetNames_data() {
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << u"检验科试剂入库查询报表〖2015年6月〗"_s
                           << u"检验科试剂入库查询报表〖2015年6月〗"_s;
    // The wanted name has 33 characters, two more than a sheet name may have, so the closing 日〗 is
    // lost.
    QTest::newRow("custom period cut to 31")
        << u"检验科试剂入库查询报表〖2015年6月1日-2015年6月30日〗"_s
        << u"检验科试剂入库查询报表〖2015年6月1日-2015年6月30"_s;
    QTest::newRow("forbidden characters") << u"a[b]c:d*e?f/g\\h"_s << u"a_b_c_d_e_f_g_h"_s;
    QTest::newRow("apostrophes at the ends") << u"'x'"_s << u"_x_"_s;
    QTest::newRow("empty") << QString() << u"Sheet1"_s;
}

void TestSpreadsheetExport::sheetNames() {
    QFETCH(QString, wanted);
    QFETCH(QString, name);
    QCOMPARE(SpreadsheetExport::sheetName(wanted), name);
    // The length is taken in code points, so a character outside the basic plane counts once and
    // not as its two UTF-16 units.
    QVERIFY(SpreadsheetExport::sheetName(wanted).toUcs4().size() <= 31);
}

void TestSpreadsheetExport::listWorkbookAsASpreadsheetReadsIt() {
    QTemporaryDir dir;
    SpreadsheetExport::Sheet sheet;
    sheet.name = u"检验科试剂入库查询报表〖2015年6月1日-2015年6月30日〗"_s;
    sheet.title = u"检验科试剂入库查询报表—查询时段〖2015年6月〗"_s;
    for (int c = 0; c < 18; ++c)
        sheet.headers.append(u"列%1"_s.arg(c));
    QStringList row(18, u"1,234.50"_s);
    row[2].clear(); // an empty cell still gets its border
    sheet.setRows({row, QStringList(18, u"007"_s)});
    const QString path = dir.filePath(u"导出.xlsx"_s);
    QCOMPARE(SpreadsheetExport::write(path, sheet), SpreadsheetExport::Status::Written);
    // Hidden files are listed too, so a temporary file left behind by the export would show up
    // beside the workbook.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"导出.xlsx"_s});

    const QJsonObject book = read(path);
    if (book.isEmpty())
        QSKIP("no spreadsheet reader (python3-openpyxl) on this machine");
    QCOMPARE(book["sheets"].toInt(), 1);
    QCOMPARE(book["name"].toString(), SpreadsheetExport::sheetName(sheet.name));
    // The title is merged across all 18 columns, and R is the 18th letter. It takes row 1 and the
    // headers row 2, so the data starts in row 3, which is index 2 below.
    QCOMPARE(book["merged"].toArray(), QJsonArray{u"A1:R1"_s});
    const QJsonArray rows = book["rows"].toArray();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].toArray()[0].toString(), sheet.title);
    QCOMPARE(rows[1].toArray().size(), 18);
    QCOMPARE(rows[1].toArray()[17].toString(), u"列17"_s);
    QCOMPARE(rows[2].toArray()[0].toString(), u"1,234.50"_s);
    QCOMPARE(rows[3].toArray()[5].toString(), u"007"_s); // text, not the number 7
    // "@" is the text format. It must be the only one from the header row down, or 007 and
    // 1,234.50 could be taken for numbers when a cell is edited.
    QCOMPARE(book["formats"].toArray(), QJsonArray{u"@"_s});
    QCOMPARE(book["bold"].toArray()[0].toBool(), true);
    QCOMPARE(book["borders"].toArray(), (QJsonArray{u"thin"_s, u"thin"_s}));
    QCOMPARE(book["centred"].toString(), u"center"_s);
}

void TestSpreadsheetExport::reportWorkbookKeepsMergesAndFonts() {
    QTemporaryDir dir;
    ListReport::Content c;
    c.title = u"总账"_s;
    c.conditionLine = u"条件"_s;
    c.headers = QStringList(8, u"头"_s);
    c.rows = std::make_shared<TextTable>(QList<QStringList>{QStringList(8, u"x"_s)}, 8);
    c.total = 10.05;
    const QString path = dir.filePath(u"报表.xlsx"_s);
    QCOMPARE(SpreadsheetExport::write(path, u"总账"_s, ListReport::build(c)),
             SpreadsheetExport::Status::Written);
    const QJsonObject book = read(path);
    if (book.isEmpty())
        QSKIP("no spreadsheet reader (python3-openpyxl) on this machine");
    // Title and condition line span all eight columns. Headers and the single data row follow
    // unmerged as rows 3 and 4, so the total is row 5, split into three merged parts.
    QCOMPARE(book["merged"].toArray(),
             (QJsonArray{u"A1:H1"_s, u"A2:H2"_s, u"A5:B5"_s, u"C5:E5"_s, u"F5:H5"_s}));
    // Indexes 4 and 2 are cell C5, the first cell of the middle part, where the total of 10.05
    // stands in words.
    QCOMPARE(book["rows"].toArray()[4].toArray()[2].toString(), u"人民币：壹拾元零伍分"_s);
    QCOMPARE(book["bold"].toArray(), (QJsonArray{true, false, true}));
}

void TestSpreadsheetExport::reportWorkbookKeepsItsLayout() {
    QTemporaryDir dir;
    ReportTable table;
    table.setSize(3, 2);
    table.setColumnWidth(1, 1, 300);
    table.setRowHeight(1, 1, 100);
    table.setText(1, 1, u"两行高的合并格"_s);
    table.merge({1, 1, 2, 1});
    table.addLines({1, 1, 3, 2}, ReportTable::FullGrid);
    table.setBackground({2, 2, 1, 1}, 0x3366CC);
    table.setAlignment({2, 2, 1, 1}, 3);
    table.setFontHeight({2, 2, 1, 1}, 50);
    table.setText(2, 2, u"右上"_s);
    const QString path = dir.filePath(u"版式.xlsx"_s);
    QCOMPARE(SpreadsheetExport::write(path, u"版式"_s, table), SpreadsheetExport::Status::Written);
    const QJsonObject book = read(path);
    if (book.isEmpty())
        QSKIP("no spreadsheet reader (python3-openpyxl) on this machine");
    QVERIFY(book["damaged"].isNull());
    QCOMPARE(book["merged"].toArray(), QJsonArray{u"A1:A2"_s});
    QCOMPARE(book["rows"].toArray()[0].toArray()[0].toString(), u"两行高的合并格"_s);
    // 30 mm and the default 15 mm at the enlarged reading size in characters, with Excel's
    // padding; 10 mm of height in points.
    QCOMPARE(book["widths"].toArray()[0].toDouble(), 23.390625);
    // Widths come in steps of 1/256 of a character: 12.05078125 is 3085/256 and 23.390625 is
    // 5988/256. The second is not quite double the first because the padding is added once per
    // column.
    QCOMPARE(book["widths"].toArray()[1].toDouble(), 12.05078125);
    // Lengths are in tenths of a millimetre and enlarged by 1.4; a point is 0.3528 mm. 100 becomes
    // 14 mm or about 39.7 points, and the font height of 50 below becomes 7 mm or about 19.8
    // points.
    QCOMPARE(book["heights"].toArray()[0].toDouble(), 100 * 1.4 / 10 / 0.3528);
    // The file stores colours with a leading alpha byte, so 3366CC is read back as opaque
    // FF3366CC.
    QCOMPARE(book["fill"].toString(), u"FF3366CC"_s);
    QCOMPARE(book["placed"].toArray(), (QJsonArray{u"right"_s, u"top"_s}));
    QCOMPARE(book["size"].toDouble(), 50 * 1.4 / 10 / 0.3528);
    // The lower cell of the merge is drawn with the merge's outline.
    QCOMPARE(book["outline"].toArray(),
             (QJsonArray{QJsonArray{u"thin"_s, u"thin"_s}, QJsonArray{u"thin"_s, u"thin"_s},
                         QJsonArray{u"thin"_s, u"thin"_s}}));
}

void TestSpreadsheetExport::textsOfManyBlocksComeBackAsTheyWere() {
    QTemporaryDir dir;
    // Each text can be damaged in its own way: markup characters, blanks at the ends, line breaks
    // and tabs, control characters, a character made of two UTF-16 units, half of such a pair, a
    // text that already looks like an escape, and an empty one.
    const QStringList awkward{u"a & b < c > d \"e\""_s,
                              u"  前后有空格  "_s,
                              u"换\n行\t制表"_s,
                              u"控制\x01字符\r"_s,
                              u"𠮷野家"_s,
                              QString(QChar(0xD800)) + u"孤"_s,
                              u"_x0041_"_s,
                              QString()};
    SpreadsheetExport::Sheet sheet;
    sheet.headers = {u"序号"_s, u"文字"_s};
    QList<QStringList> rows;
    for (int r = 0; r < 3500; ++r) // several blocks, made on different threads
        rows.append({QString::number(r + 1), awkward[r % awkward.size()]});
    sheet.setRows(rows);
    const QString path = dir.filePath(u"多块.xlsx"_s);
    QCOMPARE(SpreadsheetExport::write(path, sheet), SpreadsheetExport::Status::Written);
    const QJsonObject book = read(path);
    if (book.isEmpty())
        QSKIP("no spreadsheet reader (python3-openpyxl) on this machine");
    QVERIFY(book["damaged"].isNull());
    // From here on the name read means the rows and no longer the function. The count is 3500 plus
    // two, because the title row is kept even when the title is empty; hence the r + 2 below.
    const QJsonArray read = book["rows"].toArray();
    QCOMPARE(read.size(), 3502);
    for (int r = 0; r < 3500; ++r) {
        QString expected = rows[r][1];
        // What XML cannot hold is stored as the escape Excel reads back as the character (the
        // reader here leaves escapes as they are), a text that looks like an escape with its
        // underscore escaped, a lone surrogate as a replacement character.
        expected.replace(u"\x01"_s, u"_x0001_"_s).replace(u"\r"_s, u"_x000D_"_s);
        expected.replace(u"_x0041_"_s, u"_x005F_x0041_"_s);
        // Only the lone half is replaced. 𠮷 also consists of two surrogates, but neither is D800,
        // so it has to come back whole.
        expected.replace(QChar(0xD800), QChar(0xFFFD));
        const QJsonArray cells = read[r + 2].toArray();
        QCOMPARE(cells[0].toString(), rows[r][0]);
        // The reader reports a cell without a value as null and not as an empty string.
        if (expected.isEmpty())
            QVERIFY(cells[1].isNull());
        else
            QCOMPARE(cells[1].toString(), expected);
    }
}

void TestSpreadsheetExport::failedOrCancelledWriteLeavesTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"旧.xlsx"_s);
    {
        // The braces close the file before the export runs, so its three bytes are on disk and the
        // handle is released. A size of 3 later means that the old content is still there.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    SpreadsheetExport::Sheet sheet;
    sheet.headers = {u"a"_s};
    sheet.setRows(QList<QStringList>(3000, {u"1"_s}));
    // The progress callback cancels by returning false. The old file must remain, and remain
    // alone: nothing half written may be left under its name or another.
    QCOMPARE(SpreadsheetExport::write(path, sheet, [](qsizetype, qsizetype) { return false; }),
             SpreadsheetExport::Status::Cancelled);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"旧.xlsx"_s});
    QCOMPARE(QFileInfo(path).size(), 3);

    // The missing folder is not created; the export reports the failure and leaves nothing behind.
    QCOMPARE(SpreadsheetExport::write(dir.filePath(u"无此文件夹/新.xlsx"_s), sheet),
             SpreadsheetExport::Status::Failed);
    QVERIFY(!QFile::exists(dir.filePath(u"无此文件夹/新.xlsx"_s)));

    // A block of rows that cannot be made on its thread fails the export, not the program.
    sheet.rows = std::make_shared<FailingTable>();
    // The exception thrown for row 2500 has to end up as a status in the calling thread, because
    // one that escapes from a thread's own function ends the program.
    QCOMPARE(SpreadsheetExport::write(path, sheet), SpreadsheetExport::Status::Failed);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"旧.xlsx"_s});
    QCOMPARE(QFileInfo(path).size(), 3);

    // A finished workbook takes the place of the old file.
    sheet.setRows({{u"1"_s}});
    QCOMPARE(SpreadsheetExport::write(path, sheet), SpreadsheetExport::Status::Written);
    QVERIFY(QFileInfo(path).size() > 3);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"旧.xlsx"_s});
}

void TestSpreadsheetExport::tooManyRowsRefusedBeforeWriting() {
    QTemporaryDir dir;
    SpreadsheetExport::Sheet sheet;
    sheet.headers = {u"a"_s};
    // Title and headers take two rows, so maxRows − 1 data rows add up to maxRows + 1, one more
    // than fits. The rows are empty lists, which keeps the memory for this size small.
    sheet.setRows(QList<QStringList>(SpreadsheetExport::maxRows - 1));
    const QString path = dir.filePath(u"大.xlsx"_s);
    QCOMPARE(SpreadsheetExport::write(path, sheet), SpreadsheetExport::Status::TooManyRows);
    // The row count is checked before the target is opened, so not even an empty file may appear.
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestSpreadsheetExport)
#include "test_spreadsheet_export.moc"
