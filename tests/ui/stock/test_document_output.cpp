/*
 * Runs one test body over the stock-in, stock-out and scrap pages, with a table giving the kind,
 * control names and document number for each. A receipt is booked first and, for stock-out and
 * scrap, a draw from its lot, so the document exists before pageOf() makes the page. Recording
 * functions then take the place of the preview and the file opener while a button is pressed.
 */
#include "core/stock/lot_draw.h"
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "test_data.h"
#include "ui/reports/report_export.h"
#include "ui/reports/report_preview.h"
#include "ui/stock/scrap_page.h"
#include "ui/stock/stock_in_page.h"
#include "ui/stock/stock_out_page.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Lets the enum be a column of the test table, since QtTest carries column values by their meta
// type.
Q_DECLARE_METATYPE(MovementKind)

// The print and export buttons of the three movement pages: the document on the page goes
// to the preview and the workbook under its own number.
class TestDocumentOutput : public QObject {
    Q_OBJECT
private slots:
    void printAndExportTheDocumentShown_data();
    void printAndExportTheDocumentShown();
};

namespace {

// The page is built on data and prompt, so the caller must keep both alive longer than the page.
std::unique_ptr<QWidget> pageOf(MovementKind kind, TestData& data, Prompt& prompt) {
    switch (kind) {
    case MovementKind::StockIn:
        return std::make_unique<StockInPage>(data.app(), prompt, data.db());
    case MovementKind::StockOut:
        return std::make_unique<StockOutPage>(data.app(), prompt, data.db());
    case MovementKind::Scrap:
        return std::make_unique<ScrapPage>(data.app(), prompt, data.db());
    }
    return nullptr;
}

} // namespace

// The test body passes no number for stock-in, so that row has to match the one addLot() gives the
// receipt. The other two numbers are written by the test itself.
void TestDocumentOutput::printAndExportTheDocumentShown_data() {
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QString>("numberBox");
    QTest::addColumn<QString>("printButton");
    QTest::addColumn<QString>("exportButton");
    QTest::addColumn<QString>("number");
    QTest::newRow("stock-in") << MovementKind::StockIn << u"编辑框_入库单号"_s
                              << u"按钮_打印入库单"_s << u"超级按钮_导出入库数据"_s
                              << u"[入]20150601-001"_s;
    QTest::newRow("stock-out") << MovementKind::StockOut << u"编辑框_出库单号"_s
                               << u"超级按钮_打印出库单"_s << u"超级按钮_导出出库数据"_s
                               << u"[出]20150630-001"_s;
    QTest::newRow("scrap") << MovementKind::Scrap << u"编辑框_报损单号"_s
                           << u"超级按钮_打印报损单"_s << u"超级按钮_导出报损数据"_s
                           << u"[报]20150630-001"_s;
}

void TestDocumentOutput::printAndExportTheDocumentShown() {
    QFETCH(MovementKind, kind);
    QFETCH(QString, numberBox);
    QFETCH(QString, printButton);
    QFETCH(QString, exportButton);
    QFETCH(QString, number);
    TestData data;
    ScriptedPrompt prompt;
    ReagentDatabase& db = data.db();
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    StockFixture::Receipt receipt;
    receipt.reagent = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker);
    receipt.date = QDate(2015, 6, 1);
    receipt.supplier = StockFixture::addSupplier(db, u"华东医药"_s);
    const qint64 lot = StockFixture::addLot(db, receipt);
    // Stock-in needs no draw because the receipt is itself the document.
    if (kind != MovementKind::StockIn) {
        LotDraw::Line line;
        line.kind = kind;
        line.lotId = lot;
        line.quantity = 3;
        line.documentNumber = number;
        line.date = QDate(2015, 6, 30);
        line.operatorId = 1;
        QVERIFY(LotDraw::draw(db, line).movementId > 0);
    }

    std::unique_ptr<QWidget> page = pageOf(kind, data, prompt);
    page->show();
    page->findChild<QLineEdit*>(numberBox)->setText(number);

    QList<ReportTable> shown;
    ReportPreview::setViewer([&shown](const ReportTable& table) { shown.append(table); });
    page->findChild<QPushButton*>(printButton)->click();
    // Removed before the checks: a failed QCOMPARE leaves the function at once, and the viewer
    // would then still refer to the local list.
    ReportPreview::setViewer({});
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text(1, 1).contains(number), qPrintable(shown[0].text(1, 1)));

    QTemporaryDir folder;
    // The name has no extension, and the export must add .xlsx before writing and opening the
    // file.
    const QString file = folder.filePath(u"单据"_s);
    prompt.files.enqueue(file);
    QStringList opened;
    ReportExport::setOpener([&opened](const QString& path) { opened.append(path); });
    page->findChild<QPushButton*>(exportButton)->click();
    ReportExport::setOpener({});
    QCOMPARE(opened, QStringList{file + u".xlsx"_s});
    QVERIFY(QFileInfo(file + u".xlsx"_s).size() > 0);

    // A number with no lines: nothing is printed, the user is told.
    page->findChild<QLineEdit*>(numberBox)->setText(number + u"9"_s);
    page->findChild<QPushButton*>(printButton)->click();
    QCOMPARE(shown.size(), 1);
    QVERIFY(!prompt.lastText().isEmpty());
}

QTEST_MAIN(TestDocumentOutput)
#include "test_document_output.moc"
