/*
 * Checks that RowReader reads the same values on SQLite and PostgreSQL, and that TextPool gives
 * equal texts one number. The reader tests bind values of several types, compare what comes back
 * as text, integer or real, and then look at NULL, failed and refused statements. The pool test
 * needs no database.
 */
#include "core/app/row_reader.h"
#include "core/app/text_pool.h"
#include "core/app/transaction.h"
#include "test_data.h"

#include <QDate>
#include <QTest>

class RowReaderTest : public QObject {
    Q_OBJECT
private slots:
    void readsStoredValuesWithBoundValues();
    void computedValuesReadAlikeOnEitherEngine();
    void failuresAreReportedNotRead();
    void poolKeepsEachTextOnce();
};

void RowReaderTest::readsStoredValuesWithBoundValues() {
    TestData data;
    ReagentDatabase& db = data.db();
    // The texts cover Chinese, both kinds of quotes and a NULL code; the reader's condition leaves
    // out 雅培, whose code is the NULL one.
    QVERIFY(db.execute("INSERT INTO 厂商 (名称, 拼音代码) VALUES (?, ?), (?, ?), (?, NULL)",
                       {"罗氏诊断", "LSZD", "O'Brien \"x\"", "OB", "雅培"}));
    // Every kind of bound value reaches the statement as the Qt driver would bind it.
    RowReader row(db,
                  "SELECT 名称, 拼音代码, CAST(? AS INTEGER) + 1, CAST(? AS REAL) * 2, ?, ?"
                  " FROM 厂商 WHERE 名称 <> ? ORDER BY 厂商ID",
                  {qint64(41), 0.25, QDate(2026, 1, 5), QString("文本"), "雅培"});
    QVERIFY(row.isActive());
    QStringList seen;
    while (row.next()) {
        seen.append(QString::fromUtf8(row.text(0)) + "|" + QString::fromUtf8(row.text(1)));
        QCOMPARE(row.integer(2), qint64(42));
        QCOMPARE(row.real(3), 0.5);
        // A bound date reads back as ISO text.
        QCOMPARE(QString::fromUtf8(row.text(4)), QString("2026-01-05"));
        QCOMPARE(QString::fromUtf8(row.text(5)), QString("文本"));
        QVERIFY(!row.isNull(1));
    }
    QCOMPARE(seen, (QStringList{"罗氏诊断|LSZD", "O'Brien \"x\"|OB"}));
    // Running out of rows leaves the reader active, which tells a finished result from a failed
    // one.
    QVERIFY(row.isActive());

    RowReader nulls(db, "SELECT 拼音代码 FROM 厂商 WHERE 名称 = ?", {"雅培"});
    QVERIFY(nulls.next());
    QVERIFY(nulls.isNull(0));
    // NULL reads as empty text, so only isNull() tells it from a stored ''.
    QVERIFY(nulls.text(0).isEmpty());
    QVERIFY(!nulls.next());
}

void RowReaderTest::computedValuesReadAlikeOnEitherEngine() {
    TestData data;
    ReagentDatabase& db = data.db();
    // A "?" inside a quoted text is no placeholder; a comparison reads as a number; a
    // fraction read as a whole number loses its fraction.
    RowReader row(db,
                  "SELECT '?''\"?', CAST(? AS INTEGER), CASE WHEN 2 > 1 THEN 1 END, 2 > 1,"
                  " CAST(? AS REAL) * 1.5",
                  {qint64(7), 2.5});
    QVERIFY(row.next());
    // The doubled quote stands for one, and both question marks stay text. Were they counted as
    // placeholders, the two bound values would land in the wrong places.
    QCOMPARE(QString::fromUtf8(row.text(0)), QString("?'\"?"));
    QCOMPARE(row.integer(1), qint64(7));
    QCOMPARE(row.integer(2), qint64(1));
    // PostgreSQL gives a boolean here and SQLite a number; both must read as 1.
    QCOMPARE(row.integer(3), qint64(1));
    QCOMPARE(row.real(4), 3.75);
    // The same column, 2.5 * 1.5 = 3.75, is cut to 3 and not rounded to 4.
    QCOMPARE(row.integer(4), qint64(3));
}

void RowReaderTest::failuresAreReportedNotRead() {
    TestData data;
    ReagentDatabase& db = data.db();
    RowReader wrong(db, "SELECT 没有此列 FROM 厂商");
    QVERIFY(!wrong.isActive());
    QVERIFY(!wrong.next());
    QVERIFY(!db.lastError().isEmpty());

    // After a transaction could not start, nothing runs, reads included.
    Transaction outer(db);
    {
        Transaction nested(db);
        // The outer transaction is still open, so the nested one can't start.
        QVERIFY(!nested.active());
        RowReader refused(db, "SELECT 名称 FROM 厂商");
        QVERIFY(!refused.isActive());
        QVERIFY(!refused.next());
    }
}

void RowReaderTest::poolKeepsEachTextOnce() {
    TextPool pool;
    QList<int> numbers;
    // Enough texts to grow the pool's table several times over.
    for (int i = 0; i < 5000; ++i)
        numbers.append(pool.intern(QString("试剂%1").arg(i % 1000).toUtf8()));
    // The 5000 calls use 1000 different texts: number 3007, for one, must equal number 7, both
    // standing for 试剂7.
    QCOMPARE(pool.size(), 1000);
    for (int i = 0; i < 5000; ++i) {
        QCOMPARE(numbers[i], numbers[i % 1000]);
        QCOMPARE(pool.text(numbers[i]), QString("试剂%1").arg(i % 1000));
    }
    const int empty = pool.intern(QByteArrayView(""));
    // A null view and an empty one count as the same text.
    QCOMPARE(pool.intern(QByteArrayView()), empty);
    QCOMPARE(pool.text(empty), QString());
    // A number the pool never gave out reads as a null text instead of reaching outside the table.
    QCOMPARE(pool.text(-1), QString());
}

QTEST_GUILESS_MAIN(RowReaderTest)
#include "test_row_reader.moc"
