/*
 * Checks that the tables of distinct movement keys agree with the lines of 试剂变动 they summarise.
 * The tests write lines through StockFixture or plain SQL, then compare two strings from keys():
 * one read from the key tables, one worked out with SELECT DISTINCT. Inserts, updates, deletes and
 * a rollback are covered. The last test drops the keys, reads the selection lists from the lines,
 * builds the keys with MovementKeys::ensure and expects the same lists again.
 */
#include "core/app/movement_keys.h"
#include "core/app/transaction.h"
#include "core/reports/movement_query.h"
#include "core/stock/document_numbers.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Flattens a result into one string, cells parted by | and rows by commas. NULL and '' both become
// an empty cell, and row order counts, so the queries passed in sort their rows.
QString joinedRows(ReagentDatabase& db, const QString& sql) {
    QSqlQuery q = db.run(sql);
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(','));
}

// Every kept key, and the same straight from the lines: document numbers per kind, the
// receipts' invoices, the reagents.
struct Keys {
    QString kept;
    QString fromLines;
};

// Both strings have three parts joined by " / " and sorted alike, so they can be compared
// directly. On the line side COALESCE folds NULL and '' into one key, and invoices come from kind
// '1' lines only.
Keys keys(ReagentDatabase& db) {
    return {
        joinedRows(db, QStringLiteral("SELECT 变动标志, 单号 FROM 试剂变动单号汇总"
                                      " ORDER BY 变动标志, 单号")) +
            QStringLiteral(" / ") +
            joinedRows(db, QStringLiteral("SELECT 发票号 FROM 试剂入库发票号汇总"
                                          " ORDER BY 发票号")) +
            QStringLiteral(" / ") +
            joinedRows(db, QStringLiteral("SELECT 试剂ID FROM 试剂变动试剂汇总"
                                          " ORDER BY 试剂ID")),
        joinedRows(db, QStringLiteral("SELECT DISTINCT 变动标志, COALESCE(单号, '') FROM 试剂变动"
                                      " ORDER BY 1, 2")) +
            QStringLiteral(" / ") +
            joinedRows(db, QStringLiteral("SELECT DISTINCT COALESCE(发票号, '') FROM 试剂变动"
                                          " WHERE 变动标志 = '1' ORDER BY 1")) +
            QStringLiteral(" / ") +
            joinedRows(db, QStringLiteral("SELECT DISTINCT 试剂ID FROM 试剂变动"
                                          " ORDER BY 试剂ID")),
    };
}

} // namespace

class TestMovementKeys : public QObject {
    Q_OBJECT

private slots:
    void followEveryWriteOfTheLines();
    void aRolledBackLineLeavesNoKey();
    void listsAreTheSameFromTheLinesAndFromTheKeys();
};

void TestMovementKeys::followEveryWriteOfTheLines() {
    TestData data;
    ReagentDatabase& db = data.db();
    StockFixture::Line line;
    line.reagent = 1;
    line.number = QStringLiteral("[入]20150601-001");
    line.invoice = QStringLiteral("F1");
    const qint64 first = StockFixture::addLine(db, line);
    // The same line twice: its keys must appear once, and they must outlive the loss of one of the
    // two.
    StockFixture::addLine(db, line);
    line.flag = QStringLiteral("2");
    line.number = QStringLiteral("[出]20150601-001");
    line.invoice.clear();
    line.reagent = 2;
    const qint64 issue = StockFixture::addLine(db, line);
    // Sets a real NULL, which must be kept as the empty number seen as "2|" below.
    QVERIFY(db.execute(QStringLiteral("UPDATE 试剂变动 SET 单号 = NULL, 发票号 = NULL"
                                      " WHERE 变动ID = ?"),
                       {issue}));
    Keys k = keys(db);
    QCOMPARE(k.kept, k.fromLines);
    // The issue adds its number and reagent 2, but no invoice, because it is not of kind '1'.
    QCOMPARE(k.kept, QStringLiteral("1|[入]20150601-001,2| / F1 / 1,2"));

    // A line numbered '' beside the one without a number: the key stays while either is left.
    line.number = QStringLiteral("");
    const qint64 blank = StockFixture::addLine(db, line);
    QVERIFY(db.execute(QStringLiteral("DELETE FROM 试剂变动 WHERE 变动ID = ?"), {blank}));
    QCOMPARE(keys(db).kept, k.kept);

    // A change of number, invoice, kind or reagent moves the line; an undo takes it away, and
    // a key whose last line went is gone.
    QVERIFY(db.execute(QStringLiteral("UPDATE 试剂变动 SET 单号 = ?, 发票号 = ? WHERE 变动ID = ?"),
                       {QStringLiteral("[入]20150602-001"), QStringLiteral("F2"), first}));
    // Turning the issue into kind '1' replaces the key "2|" with "1|" and brings its NULL invoice
    // into the invoice keys, hence the empty entry before F1 below.
    QVERIFY(
        db.execute(QStringLiteral("UPDATE 试剂变动 SET 变动标志 = '1' WHERE 变动ID = ?"), {issue}));
    k = keys(db);
    QCOMPARE(k.kept, k.fromLines);
    QCOMPARE(k.kept, QStringLiteral("1|,1|[入]20150601-001,1|[入]20150602-001 / ,F1,F2 / 1,2"));
    // Kind and reagent change in one statement; reagent 2 loses its last line and must give way to
    // 3.
    QVERIFY(db.execute(
        QStringLiteral("UPDATE 试剂变动 SET 变动标志 = '3', 试剂ID = 3 WHERE 变动ID = ?"),
        {issue}));
    k = keys(db);
    QCOMPARE(k.kept, k.fromLines);
    QVERIFY(db.execute(QStringLiteral("DELETE FROM 试剂变动 WHERE 变动ID = ?"), {issue}));
    k = keys(db);
    QCOMPARE(k.kept, k.fromLines);
    // The first two lines remain, now with different numbers and invoices, both for reagent 1.
    QCOMPARE(k.kept, QStringLiteral("1|[入]20150601-001,1|[入]20150602-001 / F1,F2 / 1"));
}

void TestMovementKeys::aRolledBackLineLeavesNoKey() {
    TestData data;
    {
        // Nothing commits t, so leaving the block has to undo the line and its keys together.
        Transaction t(data.db());
        StockFixture::Line line;
        line.number = QStringLiteral("[入]20150601-001");
        StockFixture::addLine(data.db(), line);
    }
    // Three empty parts with the two separators between them.
    QCOMPARE(keys(data.db()).kept, QStringLiteral(" /  / "));
}

// A database of an earlier version has lines but no kept keys: the lists read the lines, and
// once the keys are made from those lines, the same lists come from them.
void TestMovementKeys::listsAreTheSameFromTheLinesAndFromTheKeys() {
    TestData data;
    ReagentDatabase& db = data.db();
    QVERIFY(MovementKeys::drop(db));
    const qint64 maker = StockFixture::addManufacturer(db, QStringLiteral("厂家"));
    const qint64 moved = StockFixture::addReagent(db, QStringLiteral("甲试剂"), "JSJ", maker);
    // This reagent gets no movement, so the list of moved reagents must leave it out.
    StockFixture::addReagent(db, QStringLiteral("乙试剂"), "YSJ", maker);
    StockFixture::Line line;
    line.reagent = moved;
    // Inserted neither ascending nor without a blank; the list is expected in descending order,
    // the empty number last.
    for (const char* number : {"[入]20150601-002", "[入]20150601-001", ""}) {
        line.number = QString::fromUtf8(number);
        line.invoice = line.number.isEmpty() ? QString() : QStringLiteral("F") + line.number;
        StockFixture::addLine(db, line);
    }
    QVERIFY(!MovementKeys::available(db));

    struct Lists {
        QStringList documents, invoices, reagents;
    };
    // Called once before and once after the keys exist; the calls are identical, so any difference
    // comes from where the lists are read.
    const auto lists = [&db] {
        Lists l{DocumentNumbers::recorded(db, MovementKind::StockIn).toStringList(),
                MovementQuery::invoices(db, 0).toStringList(),
                {}};
        for (const MovementQuery::Choice& c : MovementQuery::movedReagents(db))
            l.reagents << c.text;
        return l;
    };
    const Lists fromLines = lists();
    QCOMPARE(fromLines.documents, (QStringList{QStringLiteral("[入]20150601-002"),
                                               QStringLiteral("[入]20150601-001"), QString()}));
    QCOMPARE(fromLines.reagents, QStringList{QStringLiteral("甲试剂")});

    // Has to fill the tables from lines already present, since no write follows that could add
    // their keys.
    QVERIFY(MovementKeys::ensure(db));
    QVERIFY(MovementKeys::available(db));
    const Keys k = keys(db);
    QCOMPARE(k.kept, k.fromLines);
    const Lists fromKeys = lists();
    QCOMPARE(fromKeys.documents, fromLines.documents);
    QCOMPARE(fromKeys.invoices, fromLines.invoices);
    QCOMPARE(fromKeys.reagents, fromLines.reagents);
}

QTEST_GUILESS_MAIN(TestMovementKeys)
#include "test_movement_keys.moc"
