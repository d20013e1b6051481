/*
 * Checks the date ranges that Periods works out from a given day, together with their captions and
 * the values they supply to a query. A range is half-open: it starts with the day "from" and ends
 * before the day "to". The cases cluster around turns of month and year, where the arithmetic has
 * to cross into another year. Today is always passed in, so the results do not depend on the
 * clock.
 */
#include "core/reports/periods.h"

#include <QTest>

class PeriodsTest : public QObject {
    Q_OBJECT
private slots:
    void ranges_data();
    void ranges();
    void custom();
};

// "to" is the first day after the range, so 30 June as today gives 1 July.
void PeriodsTest::ranges_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("caption");
    using K = Periods::Kind;
    const QDate jan15(2015, 1, 15);
    const QDate jun30(2015, 6, 30);
    QTest::newRow("today") << jun30 << int(K::Today) << jun30 << QDate(2015, 7, 1) << "2015-6-30";
    QTest::newRow("this month") << jun30 << int(K::ThisMonth) << QDate(2015, 6, 1)
                                << QDate(2015, 7, 1) << "2015年6月";
    QTest::newRow("last month") << jun30 << int(K::LastMonth) << QDate(2015, 5, 1)
                                << QDate(2015, 6, 1) << "2015年5月";
    QTest::newRow("last month in January: December before")
        << jan15 << int(K::LastMonth) << QDate(2014, 12, 1) << QDate(2015, 1, 1) << "2014年12月";
    QTest::newRow("this month in December")
        << QDate(2015, 12, 31) << int(K::ThisMonth) << QDate(2015, 12, 1) << QDate(2016, 1, 1)
        << "2015年12月";
    // The quarter starts in month 1, 4, 7 or 10: March still belongs to January's, and December's
    // ends in the next year. The caption is the first day of the quarter.
    QTest::newRow("quarter in March") << QDate(2015, 3, 31) << int(K::ThisQuarter)
                                      << QDate(2015, 1, 1) << QDate(2015, 4, 1) << "2015年1月1日";
    QTest::newRow("quarter in December")
        << QDate(2015, 12, 1) << int(K::ThisQuarter) << QDate(2015, 10, 1) << QDate(2016, 1, 1)
        << "2015年10月1日";
    QTest::newRow("this year") << jan15 << int(K::ThisYear) << QDate(2015, 1, 1)
                               << QDate(2016, 1, 1) << "2015年";
    QTest::newRow("last year") << jan15 << int(K::LastYear) << QDate(2014, 1, 1)
                               << QDate(2015, 1, 1) << "2014年";
    // All time has no bounds, shown by two null dates.
    QTest::newRow("all time") << jan15 << int(K::All) << QDate() << QDate() << "所有时间";
}

void PeriodsTest::ranges() {
    QFETCH(QDate, today);
    QFETCH(int, kind);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, caption);
    const Periods::Period p = Periods::of(static_cast<Periods::Kind>(kind), today);
    QCOMPARE(p.from, from);
    QCOMPARE(p.to, to);
    QCOMPARE(p.caption, caption);
    if (p.bounded()) {
        // Half-open: the first day is in, the first day after is out.
        QVERIFY(p.contains(from));
        QVERIFY(p.contains(to.addDays(-1)));
        QVERIFY(!p.contains(to));
        QVERIFY(!p.contains(from.addDays(-1)));
        // The two values are ISO texts, start first, in the order a query binds them.
        QCOMPARE(p.values(), (QVariantList{from.toString(Qt::ISODate), to.toString(Qt::ISODate)}));
    } else {
        // Without bounds there must be no condition at all, and even a date far back is contained.
        QVERIFY(p.sql(QStringLiteral("登记日期")).isEmpty());
        QVERIFY(p.contains(QDate(1900, 1, 1)));
    }
}

void PeriodsTest::custom() {
    // The last day given counts as a whole, so a range from a day to itself holds that one day.
    const Periods::Period p = Periods::custom(QDate(2015, 3, 5), QDate(2015, 3, 5));
    QVERIFY(p.contains(QDate(2015, 3, 5)));
    QVERIFY(!p.contains(QDate(2015, 3, 6)));
    QCOMPARE(p.caption, QStringLiteral("2015-3-5→2015-3-5"));
    // Start after end: nothing is in the range.
    const Periods::Period reversed = Periods::custom(QDate(2015, 3, 6), QDate(2015, 3, 5));
    QVERIFY(!reversed.contains(QDate(2015, 3, 5)));
    QVERIFY(!reversed.contains(QDate(2015, 3, 6)));
}

// The moc output follows because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(PeriodsTest)
#include "test_periods.moc"
