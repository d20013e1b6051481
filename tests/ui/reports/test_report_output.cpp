/*
 * Checks what leaves the query screens: tables sent to the preview, exported spreadsheets, PDF
 * pages and the print preview itself. init() puts hooks in place of the report viewer and the file
 * opener, so shown_ and opened_ collect what would have been displayed, and cleanup() takes them
 * off. Tests that need stock data call open() and often runToday() before pressing a button; the
 * paging tests build their table straight from rows. File names for export are queued in prompt_
 * before the click that asks for one.
 */
#include "core/reports/movement_report.h"
#include "core/stock/document_list.h"
#include "qt_printer_device.h"
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "test_data.h"
#include "ui/app/grid_list.h"
#include "ui/reports/movement_query_panel.h"
#include "ui/reports/preview_pages.h"
#include "ui/reports/print_preview.h"
#include "ui/reports/printer_device.h"
#include "ui/reports/report_export.h"
#include "ui/reports/report_preview.h"
#include "ui/reports/report_printer.h"
#include "ui/reports/stock_query_panel.h"

#include <QDateEdit>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The string is indexed from 0, while without() takes the 1-based position used in the row names
// below.
const QString allRights = u"1111111111111111111111111111"_s;

QString without(int position) {
    QString rights = allRights;
    rights[position - 1] = QLatin1Char('0');
    return rights;
}

} // namespace

// QtTest calls init() before and cleanup() after each test row, so the lists start empty for every
// row of the data-driven tests.
class TestReportOutput : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusals_data();
    void refusals();
    void reportNamesTheQueryThatRan();
    void exportWritesOpensOrFails_data();
    void exportWritesOpensOrFails();
    void pdfHasThePagesOfTheReport();
    void longReportPreviewPaintsOnlyPagesInView();
    void documentButtonsUseTheirRights();
    void stockViewPrints();
    void printerOfTheRunComesFromTheModule();

private:
    // withRows = false leaves reagent and supplier in place but stores no movement and no lot,
    // which gives a query without results.
    void open(const QString& rights = allRights, bool withRows = true);
    void runToday();
    template <class T> T* child(const QString& name) {
        T* found = panel_->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    std::unique_ptr<TestData> data_;
    ScriptedPrompt prompt_;
    std::unique_ptr<MovementQueryPanel> panel_;
    // Tables handed to the viewer hook, in order of printing.
    QList<ReportTable> shown_;
    // Paths handed to the opener hook after an export.
    QStringList opened_;
};

void TestReportOutput::init() {
    // The hooks are shared by the whole program and hold this object, so cleanup() has to clear
    // them.
    ReportPreview::setViewer([this](const ReportTable& t) { shown_.append(t); });
    ReportExport::setOpener([this](const QString& path) { opened_.append(path); });
}

void TestReportOutput::cleanup() {
    ReportPreview::setViewer({});
    ReportExport::setOpener({});
    shown_.clear();
    opened_.clear();
    // Runs after a failed test as well, so a panel left by an early return does not reach the next
    // one.
    panel_.reset();
    prompt_ = ScriptedPrompt();
}

void TestReportOutput::open(const QString& rights, bool withRows) {
    // Destroyed first because it was built on the data_ replaced on the next line.
    panel_.reset();
    data_ = std::make_unique<TestData>(rights);
    data_->app().session.userName = u"李四"_s;
    data_->app().control.organisationShortName = u"检验科"_s;
    prompt_ = ScriptedPrompt();
    ReagentDatabase& db = data_->db();
    const qint64 reagent = StockFixture::addReagent(
        db, u"葡萄糖"_s, u"PTT"_s, StockFixture::addManufacturer(db, u"罗氏诊断"_s));
    const qint64 supplier = StockFixture::addSupplier(db, u"华东医药"_s, u"HDYY"_s);
    // Two lines of one document, 1234.5 each, for a total of 2469. With withRows false the loop
    // does not run at all.
    for (int i = 0; withRows && i < 2; ++i) {
        StockFixture::Line l;
        l.number = u"[入]20150630-001"_s;
        l.date = data_->clock().today();
        l.reagent = reagent;
        l.price = 1234.5;
        l.quantity = 1;
        l.supplier = supplier;
        StockFixture::addLine(db, l);
    }
    // Two at 0.025 are worth 0.05, a sum that stockViewPrints() expects in words as 伍分.
    if (withRows)
        StockFixture::addLot(
            db, {reagent, data_->clock().today().addDays(90), 2, 0.025, supplier, u"冰箱"_s});
    panel_ = std::make_unique<MovementQueryPanel>(data_->app(), prompt_, db);
    // The panel stands alone here, without the query page around it, so the test itself tells it
    // which kind to show.
    panel_->enter(MovementKind::StockIn);
}

// The filter must be set before the click, since the query reads it at that moment.
void TestReportOutput::runToday() {
    child<QRadioButton>(u"单选框_今天"_s)->setChecked(true);
    child<QPushButton>(u"按钮_确定查询"_s)->click();
}

// Print and export share right 26 but word their refusals differently. The empty list cases have
// full rights, so the missing rows are the sole cause of the refusal.
void TestReportOutput::refusals_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QString>("message");
    const QString print = u"按钮_打印查询报表"_s;
    const QString exportButton = u"按钮_导出入出库查询信息"_s;
    QTest::newRow("print without right 26")
        << print << without(26) << true
        << u"用户〖李四〗目前没有打印查询报表的权限，如果要使用本功能请与管理员联系！"_s;
    QTest::newRow("export without right 26")
        << exportButton << without(26) << true
        << u"用户〖李四〗目前没有导出查询报表的权限，如果要使用本功能请与管理员联系！"_s;
    QTest::newRow("print of an empty list")
        << print << allRights << false << u"目前还没有可打印的试剂查询报表信息！"_s;
    QTest::newRow("export of an empty list")
        << exportButton << allRights << false << u"目前还没有可导出的试剂查询报表信息！"_s;
}

void TestReportOutput::refusals() {
    QFETCH(QString, button);
    QFETCH(QString, rights);
    QFETCH(bool, withRows);
    QFETCH(QString, message);
    open(rights, withRows);
    runToday();
    // A file name is ready even though none should be asked for: if the export went ahead, it
    // would write x.xlsx and the last check would fail.
    prompt_.files.enqueue(data_->root() + u"/x.xlsx"_s);
    child<QPushButton>(button)->click();
    // One message in total, so the empty query before the click must itself stay silent.
    QCOMPARE(prompt_.texts(), QStringList{message});
    QCOMPARE(prompt_.messages.last().title, Titles::friendlyFullWidth);
    QVERIFY(shown_.isEmpty());
    QVERIFY(opened_.isEmpty());
    QVERIFY(!QFile::exists(data_->root() + u"/x.xlsx"_s));
}

void TestReportOutput::reportNamesTheQueryThatRan() {
    open();
    runToday();
    // Changing the controls after the query does not relabel its rows.
    child<QRadioButton>(u"单选框_本月"_s)->setChecked(true);
    child<QPushButton>(u"按钮_打印查询报表"_s)->click();
    QCOMPARE(shown_.size(), 1);
    const ReportTable& t = shown_.first();
    QCOMPARE(t.text(1, 1), u"检验科试剂入库查询报表〖2015年6月30日〗"_s);
    QCOMPARE(t.text(2, 1), u"打印时间：2015年6月30日    查询条件:〖供应商〗不限 〖组别〗不限 "
                           u"〖试剂名称〗不限 〖生产厂家〗不限"_s);
    // Title, conditions, header, two lines and the total. Rows and columns of the table count from
    // 1, so the first line is row 4 and the total row 6.
    QCOMPARE(t.rowCount(), 6);
    QCOMPARE(t.text(4, 3), u"葡萄糖"_s);
    // 2 x 1234.5 = 2469, written once in words and once in figures.
    QCOMPARE(t.text(6, 3), u"人民币：贰仟肆佰陆拾玖元整"_s);
    QCOMPARE(t.text(6, 10), u"￥2,469.00"_s);
    QVERIFY(prompt_.messages.isEmpty());
}

// "file" is the name typed in the dialog and "written" the file expected on disk, which differ
// when .xlsx has to be added.
void TestReportOutput::exportWritesOpensOrFails_data() {
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("written"); // empty: nothing written
    QTest::addColumn<QString>("message");
    QTest::newRow("extension added")
        << false << u"今天"_s << u"今天.xlsx"_s
        << u"检验科试剂入库查询报表〖2015年6月30日〗试剂查询报表导出成功!"_s;
    // This title has 33 characters, more than the 31 a spreadsheet allows for a sheet name, while
    // the one-day title has 23. The export must succeed with the full title still in the message.
    QTest::newRow("custom period's long sheet name")
        << true << u"区间.xlsx"_s << u"区间.xlsx"_s
        << u"检验科试剂入库查询报表〖2015年6月1日-2015年6月30日〗试剂查询报表导出成功!"_s;
    // The folder does not exist, so writing fails after a valid name was given.
    QTest::newRow("folder that cannot be written")
        << false << u"没有的文件夹/今天.xlsx"_s << QString() << QString();
}

void TestReportOutput::exportWritesOpensOrFails() {
    QFETCH(bool, custom);
    QFETCH(QString, file);
    QFETCH(QString, written);
    QFETCH(QString, message);
    open();
    if (custom) {
        child<QRadioButton>(u"单选框_自定义时间"_s)->setChecked(true);
        child<QDateEdit>(u"日期框_起始时间"_s)->setDate(QDate(2015, 6, 1));
        // Both ends are set before the query; they give the 2015年6月1日-2015年6月30日 of the expected
        // title.
        child<QDateEdit>(u"日期框_终止时间"_s)->setDate(QDate(2015, 6, 30));
        child<QPushButton>(u"按钮_确定查询"_s)->click();
    } else {
        runToday();
    }
    prompt_.files.enqueue(data_->root() + u"/"_s + file);
    child<QPushButton>(u"按钮_导出入出库查询信息"_s)->click();
    QCOMPARE(prompt_.messages.size(), 1);
    // A failed export gives one Stop message and opens nothing. Its wording is left unchecked, so
    // the row's message is empty.
    if (written.isEmpty()) {
        QCOMPARE(prompt_.messages.first().icon, MessageIcon::Stop);
        QVERIFY(opened_.isEmpty());
        return;
    }
    const QString path = data_->root() + u"/"_s + written;
    QCOMPARE(prompt_.lastText(), message);
    QCOMPARE(prompt_.messages.first().title, Titles::friendlyAscii);
    QCOMPARE(opened_, QStringList{path});
    QVERIFY(QFileInfo(path).size() > 0);
}

void TestReportOutput::pdfHasThePagesOfTheReport() {
    QList<QStringList> rows;
    for (int i = 1; i <= 60; ++i)
        rows.append(QStringList(18, QString::number(i)));
    MovementQuery::Result result;
    result.lines = std::make_shared<TextTable>(rows, 18);
    const ReportTable table = MovementReport::build({}, result, u"检验科"_s, QDate(2015, 6, 30));
    const qsizetype pages = ReportPages::paginate(table).size();
    // The checks on ranges and on cancelling need at least a second page.
    QVERIFY(pages > 1);

    QTemporaryDir dir;
    // Counts page objects in the raw PDF. [^s] keeps out the /Pages node of the page tree, and
    // Latin-1 turns each byte into one character, so binary parts do no harm. A file that cannot
    // be opened gives -1, which matches no page count.
    const auto pdfPages = [](const QString& file) {
        QFile pdf(file);
        return pdf.open(QIODevice::ReadOnly)
                   ? QString::fromLatin1(pdf.readAll())
                         .count(QRegularExpression(u"/Type\\s*/Page[^s]"_s))
                   : -1;
    };
    QtPrinterDevice printer;
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(dir.filePath(u"报表.pdf"_s));
    // Applied before printing, as the orientation is checked on this same printer afterwards.
    ReportPrinter::applyPageSetup(printer, table.pageSetup());
    QVERIFY(ReportPrinter::print(table, printer));
    QCOMPARE(pdfPages(printer.printer().outputFileName()), pages);
    QVERIFY(printer.pageLayout().orientation() == QPageLayout::Landscape);

    // The range chosen in the printer dialog: its pages only, none when it starts beyond the
    // last page.
    QtPrinterDevice ranged;
    ranged.printer().setOutputFormat(QPrinter::PdfFormat);
    ranged.printer().setOutputFileName(dir.filePath(u"范围.pdf"_s));
    ranged.printer().setPrintRange(QPrinter::PageRange);
    // The end lies beyond the report and is cut to the last page. With 3 pages the range 2 to 8
    // prints pages 2 and 3, which is pages - 1.
    ranged.printer().setFromTo(2, int(pages) + 5);
    QVERIFY(ReportPrinter::print(table, ranged));
    QCOMPARE(pdfPages(ranged.printer().outputFileName()), pages - 1);
    QCOMPARE(ranged.firstPage(int(pages)), 2);
    ranged.printer().setFromTo(int(pages) + 1, int(pages) + 2);
    // A first page above the last one is how an empty range shows itself.
    QVERIFY(ranged.firstPage(int(pages)) > ranged.lastPage(int(pages)));

    // A cancelled print stops after the first page.
    int painted = 0;
    QtPrinterDevice second;
    second.printer().setOutputFormat(QPrinter::PdfFormat);
    second.printer().setOutputFileName(dir.filePath(u"取消.pdf"_s));
    // The callback returns true at its first call and false at its second, so print() gives up
    // there and reports false.
    QVERIFY(!ReportPrinter::print(table, second, [&](int, int) { return ++painted < 2; }));
    QCOMPARE(painted, 2);
}

void TestReportOutput::printerOfTheRunComesFromTheModule() {
    // The folder of the printing module comes from the build as a macro, and is set before a
    // printer is asked for.
    ReportPrinter::setModuleFolder(QStringLiteral(MARLOWEN_PRINTING_MODULE_DIR));
    PrinterDevice* printer = ReportPrinter::printer();
    QVERIFY(printer);
    // The second call must return the same device. It is not deleted here, as it stays with
    // ReportPrinter.
    QCOMPARE(ReportPrinter::printer(), printer);
    ReportTable::PageSetup page;
    // Landscape is the one field set; A4 below is what the setup gives without further choice.
    page.landscape = true;
    ReportPrinter::applyPageSetup(*printer, page);
    QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::A4);
    QVERIFY(printer->unit() > 1);
}

void TestReportOutput::longReportPreviewPaintsOnlyPagesInView() {
    MovementQuery::Result result;
    // 30000 rows make more than a thousand pages, so painting them all would show at once in the
    // page counter.
    result.lines =
        std::make_shared<TextTable>(QList<QStringList>(30000, QStringList(18, u"1"_s)), 18);
    const ReportTable table = MovementReport::build({}, result, {}, QDate(2015, 6, 30));
    const int pages = int(ReportPages::paginate(table).size());
    QVERIFY(pages > 1000);

    QtPrinterDevice printer;
    ReportPrinter::applyPageSetup(printer, table.pageSetup());
    // Declared after the table and the printer it is given, so it is destroyed before them.
    PrintPreview preview(prompt_, table, printer);
    preview.resize(1000, 700);
    preview.show();
    PreviewPages& view = preview.pages();
    auto* pageBox = preview.findChild<QSpinBox*>(u"打印预览_页码"_s);
    QVERIFY(pageBox);
    QCOMPARE(pageBox->maximum(), pages);
    QCOMPARE(view.pageCount(), pages);

    // Fitted to the width, the first page is drawn with its ink, and no page beyond the view.
    const QImage shown = view.viewport()->grab().toImage();
    // paintedPages() adds up over the life of the view; later checks compare it with earlier
    // values.
    QVERIFY(view.paintedPages() >= 1 && view.paintedPages() <= 2);
    int inked = 0;
    // Samples every second pixel both ways and counts the dark ones, with a grey value under 64.
    // An empty page would give hardly any, so 100 is a low bar for text and lines.
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            inked += qGray(shown.pixel(x, y)) < 64;
    QVERIFY(inked > 100);

    // Going to the last page paints it, not the pages between; Home and End go there too.
    pageBox->setValue(pages);
    QCOMPARE(view.currentPage(), pages);
    QTest::keyClick(&view, Qt::Key_Home);
    QCOMPARE(view.currentPage(), 1);
    QCOMPARE(pageBox->value(), 1);
    QTest::keyClick(&view, Qt::Key_End);
    QCOMPARE(view.currentPage(), pages);
    QCOMPARE(pageBox->value(), pages);
    view.viewport()->grab();
    // At most two more pages than the first look needed, although the jump passed over a thousand.
    QVERIFY(view.paintedPages() <= 4);
    QVERIFY(view.keptPages() <= view.paintedPages());

    view.setZoom(2.0);
    QCOMPARE(preview.findChild<QLabel*>(u"打印预览_比例"_s)->text(), u" 200% "_s);
    // A new zoom must not lose the page the user was on.
    QCOMPARE(view.currentPage(), pages);

    // Enlarged five times, a page is painted where it shows, with its ink, and not kept.
    view.setZoom(5.0);
    // Taken before the grab because the counter is a running total: the page has to be painted
    // again at the new size.
    const int before = view.paintedPages();
    const QImage large = view.viewport()->grab().toImage();
    QVERIFY(view.paintedPages() > before);
    // Holding whole pages at this size would take a lot of memory, so the kept ones must be gone
    // too.
    QCOMPARE(view.keptPages(), 0);
    int largeInk = 0;
    for (int y = 0; y < large.height(); y += 2)
        for (int x = 0; x < large.width(); x += 2)
            largeInk += qGray(large.pixel(x, y)) < 64;
    QVERIFY(largeInk > 100);
    QVERIFY(prompt_.messages.isEmpty());
}

void TestReportOutput::documentButtonsUseTheirRights() {
    // Right 24 covers printing a stock-out document; the print and export of the other two kinds
    // below must still work.
    open(without(24));
    GridList list(u"高级表格_出库"_s);
    list.setColumns(DocumentList::headers(MovementKind::StockOut));
    // One filled row is enough to count as a document. The amount gets a proper number because its
    // column is summed.
    QStringList row(list.grid().columnCount(), u"1"_s);
    row[10] = u"2.50"_s; // 金额
    list.grid().setRows({row});

    ReportPreview::printDocument(data_->app(), prompt_, MovementKind::StockOut, list,
                                 u"[出]20150630-001"_s, QDate(2015, 6, 30), nullptr);
    QCOMPARE(prompt_.lastText(),
             u"用户〖李四〗目前没有打印出库单的权限，如果要使用本功能请与管理员联系！"_s);

    ReportPreview::printDocument(data_->app(), prompt_, MovementKind::StockIn, list,
                                 u"[入]20150630-001"_s, QDate(2015, 6, 30), nullptr);
    // One table in total, so the refused stock-out print did not reach the viewer.
    QCOMPARE(shown_.size(), 1);
    QCOMPARE(shown_.first().text(1, 1), u"检验科试剂入库单〖[入]20150630-001〗"_s);

    // Cleared first, so that the next lastText() can come from the export alone.
    prompt_.clear();
    prompt_.files.enqueue(data_->root() + u"/单.xlsx"_s);
    QVERIFY(ReportExport::exportDocument(data_->app(), prompt_, MovementKind::Scrap, list,
                                         u"[报]20150630-001"_s, nullptr));
    QCOMPARE(prompt_.lastText(), u"检验科试剂报损单〖[报]20150630-001〗导出成功!"_s);
    QCOMPARE(opened_, QStringList{data_->root() + u"/单.xlsx"_s});

    // With no rows the print is refused with a message, here with neither number nor date given.
    list.grid().clearRows();
    ReportPreview::printDocument(data_->app(), prompt_, MovementKind::Scrap, list, {}, {}, nullptr);
    QCOMPARE(prompt_.lastText(), u"目前还没有可打印的试剂报损单信息！"_s);
}

void TestReportOutput::stockViewPrints() {
    open();
    StockQueryPanel stock(data_->app(), prompt_, data_->db());
    // Prepares the panel without running a view, so the first press of the print button finds
    // nothing to print.
    stock.prepare();
    stock.findChild<QPushButton*>(u"超级按钮_打印库存报表"_s)->click();
    QCOMPARE(prompt_.lastText(), u"目前还没有可打印的试剂库存报表信息！"_s);
    // runView() fills the grid directly, in place of a click in the tree, and its name goes into
    // the report title.
    stock.runView(StockQuery::View::AllStock);
    stock.findChild<QPushButton*>(u"超级按钮_打印库存报表"_s)->click();
    QCOMPARE(shown_.size(), 1);
    QCOMPARE(shown_.first().text(1, 1), u"检验科试剂库存查询报表〖全部库存试剂〗"_s);
    // One lot of 2 at 0.025 makes 0.05. With a single line the total is in row 5, one above its
    // place in the two-line movement report.
    QCOMPARE(shown_.first().text(5, 3), u"人民币：伍分"_s);
}

QTEST_MAIN(TestReportOutput)
#include "test_report_output.moc"
