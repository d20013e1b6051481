/*
 * Checks the Format functions, which turn dates, money and quantities into text and read typed or
 * stored text back, against tables of input and expected output. Qt Test calls a slot's _data
 * partner first and then runs the slot once per row. QFETCH finds a column by the name and type
 * given to addColumn, so both functions of a pair must change together. The weekday and tolerance
 * slots have no table and hold their cases inline. The main macro creates no application object,
 * so the conversions have to work without one.
 */
#include "core/app/formats.h"

#include <QTest>

#include <cmath>
#include <limits>

class FormatsTest : public QObject {
    Q_OBJECT
private slots:
    void dates_data();
    void dates();
    void storedDates_data();
    void storedDates();
    void money_data();
    void money();
    void plainNumber_data();
    void plainNumber();
    void lotQuantity_data();
    void lotQuantity();
    void leadingNumber_data();
    void leadingNumber();
    void capitalAmount_data();
    void capitalAmount();
    void weekday();
    void tolerance();
};

void FormatsTest::dates_data() {
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("sql");
    QTest::newRow("no leading zeros")
        << QDateTime(QDate(2015, 4, 7), QTime(9, 5, 3)) << "2015年4月7日"
        << "2015年4月7日9时5分3秒"
        << "2015-04-07";
    QTest::newRow("zero seconds dropped")
        << QDateTime(QDate(2015, 6, 30), QTime(14, 30, 0)) << "2015年6月30日"
        << "2015年6月30日14时30分"
        << "2015-06-30";
    QTest::newRow("zero minutes and seconds dropped")
        << QDateTime(QDate(2015, 6, 30), QTime(14, 0, 0)) << "2015年6月30日"
        << "2015年6月30日14时"
        << "2015-06-30";
    // Zero units are dropped from the end only: 14:30:00 stops at 30分, but 14:00:07 has to keep 0分
    // between the hour and the seconds.
    QTest::newRow("zero minutes kept before seconds")
        << QDateTime(QDate(2015, 6, 30), QTime(14, 0, 7)) << "2015年6月30日"
        << "2015年6月30日14时0分7秒"
        << "2015-06-30";
    // The hour stays even when it is zero, so midnight reads 0时 and the text still differs from a
    // plain date.
    QTest::newRow("midnight") << QDateTime(QDate(2024, 12, 31), QTime(0, 0, 0)) << "2024年12月31日"
                              << "2024年12月31日0时"
                              << "2024-12-31";
    // Guards against stripping zero digits instead of zero units: 10 must not shrink to 1.
    QTest::newRow("zero digits") << QDateTime(QDate(2000, 10, 10), QTime(10, 10, 10))
                                 << "2000年10月10日"
                                 << "2000年10月10日10时10分10秒"
                                 << "2000-10-10";
    // The year is padded to four digits in the SQL form only: 999年 beside 0999.
    QTest::newRow("three-digit year")
        << QDateTime(QDate(999, 1, 2), QTime(1, 0, 0)) << "999年1月2日"
        << "999年1月2日1时"
        << "0999-01-02";
}

void FormatsTest::storedDates_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QDate>("date");
    QTest::newRow("date") << QByteArray("2024-03-05") << QDate(2024, 3, 5);
    QTest::newRow("date and time") << QByteArray("2024-03-05 14:30:00") << QDate(2024, 3, 5);
    // Text of the right shape that names no real day must give an invalid QDate, not roll over
    // into March.
    QTest::newRow("no such day") << QByteArray("2024-02-30") << QDate();
    QTest::newRow("month 13") << QByteArray("2024-13-01") << QDate();
    QTest::newRow("year 0") << QByteArray("0000-01-01") << QDate();
    // The parts must be zero-padded; 2024-3-5 is refused although a person could read it.
    QTest::newRow("unpadded") << QByteArray("2024-3-5") << QDate();
    QTest::newRow("text") << QByteArray("明天") << QDate();
    QTest::newRow("empty") << QByteArray() << QDate();
}

// The stored bytes of a list read natively mean the same date as the stored text.
void FormatsTest::storedDates() {
    QFETCH(QByteArray, stored);
    QFETCH(QDate, date);
    // Both overloads, raw bytes and QVariant, run on the same row so that they cannot drift apart.
    QCOMPARE(Format::fromSqlDate(QByteArrayView(stored)), date);
    QCOMPARE(Format::fromSqlDate(QVariant(QString::fromUtf8(stored))), date);
}

void FormatsTest::dates() {
    QFETCH(QDateTime, moment);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    QFETCH(QString, sql);
    QCOMPARE(Format::dateText(moment.date()), date);
    QCOMPARE(Format::dateTimeText(moment), dateTime);
    QCOMPARE(Format::sqlDate(moment.date()), sql);
    // The way back: the SQL text of a moment must give its day again, without the time.
    QCOMPARE(Format::fromSqlDate(sql), moment.date());
}

void FormatsTest::money_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("thousands") << 1234.5 << "1,234.50";
    QTest::newRow("zero") << 0.0 << "0.00";
    // Rounding to two places leaves a negative zero here, whose sign must not show as -0.00.
    QTest::newRow("tiny negative is zero") << -1e-9 << "0.00";
    QTest::newRow("millions") << 1234567.891 << "1,234,567.89";
    QTest::newRow("negative") << -1234.5 << "-1,234.50";
}

void FormatsTest::money() {
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(Format::money(amount), text);
}

void FormatsTest::plainNumber_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 12.0 << "12";
    QTest::newRow("negative whole") << -3.0 << "-3";
    QTest::newRow("whole, thirteen digits") << 9999999999999.0 << "9999999999999";
    QTest::newRow("trailing zeros") << 2.50 << "2.5";
    // The sum is stored as 0.30000000000000004; the digits past the precision kept must not reach
    // the user.
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
    // Seven digits before the point and six after it make thirteen, the last one rounded up from 6
    // to 7.
    QTest::newRow("thirteen digits") << 1234567.123456789 << "1234567.123457";
    // Sixteen digits, more than the thirteen above: a whole number is still written out in full.
    QTest::newRow("large, no exponent") << 1e15 << "1000000000000000";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("small") << 0.000125 << "0.000125";
}

void FormatsTest::plainNumber() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Format::plainNumber(value), text);
}

void FormatsTest::lotQuantity_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("kept");
    QTest::newRow("six decimal places") << 1.23456789 << 1.234568;
    // The difference is really 0.09999999999999964, which six decimal places bring back to 0.1.
    QTest::newRow("subtraction noise") << 10.0 - 9.9 << 0.1;
    QTest::newRow("issue from ten") << 10.0 - 0.3 << 9.7;
    QTest::newRow("large keeps its digits") << 1234567.0 << 1234567.0;
    QTest::newRow("large with a fraction") << 1234567.1234567 << 1234567.123457;
}

void FormatsTest::lotQuantity() {
    QFETCH(double, value);
    QFETCH(double, kept);
    // QCOMPARE takes doubles as equal within about one part in 10^12, so the two need not match
    // bit for bit.
    QCOMPARE(Format::lotQuantity(value), kept);
}

void FormatsTest::leadingNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("isNumber");
    QTest::newRow("plain") << "12" << 12.0 << true;
    QTest::newRow("leading part") << "3.5kg" << 3.5 << true;
    QTest::newRow("blanks first") << "  -2" << -2.0 << true;
    QTest::newRow("full-width digits") << "１２．５" << 12.5 << true;
    QTest::newRow("full-width sign") << "－３" << -3.0 << true;
    QTest::newRow("point first") << ".5" << 0.5 << true;
    QTest::newRow("exponent") << "1e3" << 1000.0 << true;
    // An e counts only with digits after it; otherwise the number ends before it, giving 2.
    QTest::newRow("bare e is not an exponent") << "2e" << 2.0 << true;
    QTest::newRow("no number") << "abc" << 0.0 << false;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("sign only") << "-" << 0.0 << false;
    // The value overflows a double and is treated as no number at all, so infinity cannot enter a
    // calculation.
    QTest::newRow("infinity refused") << "1e999" << 0.0 << false;
    QTest::newRow("inf text refused") << "inf" << 0.0 << false;
    QTest::newRow("nan text refused") << "nan" << 0.0 << false;
}

void FormatsTest::leadingNumber() {
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(bool, isNumber);
    QCOMPARE(Format::leadingNumber(typed), value);
    // The value 0 alone cannot tell a typed 0 from text without a number, hence this second
    // function.
    QCOMPARE(Format::startsWithNumber(typed), isNumber);
}

void FormatsTest::capitalAmount_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("example") << 1234.5 << "壹仟贰佰叁拾肆元伍角整";
    QTest::newRow("whole") << 10.0 << "壹拾元整";
    QTest::newRow("zero") << 0.0 << "零元整";
    QTest::newRow("inner zero") << 1001.0 << "壹仟零壹元整";
    QTest::newRow("zero before ten") << 1010.0 << "壹仟零壹拾元整";
    // Digits go in groups of four: 1 | 0001 | 0000. The zeros leading the middle group give a
    // single 零, and the empty last group gives nothing.
    QTest::newRow("ten thousand section") << 100010000.0 << "壹亿零壹万元整";
    QTest::newRow("wan with small rest") << 10001.0 << "壹万零壹元整";
    QTest::newRow("jiao and fen") << 1234.56 << "壹仟贰佰叁拾肆元伍角陆分";
    // The empty jiao place becomes 零 between yuan and fen; with no yuan before it, as in 0.05
    // below, it is left out.
    QTest::newRow("fen only") << 3.05 << "叁元零伍分";
    QTest::newRow("cents only") << 0.5 << "伍角整";
    QTest::newRow("negative") << -2.0 << "负贰元整";
    // Rounding to fen comes before the split into digits, so the carry reaches the yuan.
    QTest::newRow("rounding") << 0.999 << "壹元整";
    QTest::newRow("fen alone") << 0.05 << "伍分";
    QTest::newRow("zero before fen") << 10.05 << "壹拾元零伍分";
    QTest::newRow("empty ten thousands") << 100000.0 << "壹拾万元整";
    QTest::newRow("zero inside millions") << 1000010.0 << "壹佰万零壹拾元整";
    // The nearest double to 1.005 lies just below it, so rounding the stored value directly would
    // give 1.00; the decimal value as typed decides.
    QTest::newRow("half fen stored below half") << 1.005 << "壹元零壹分";
    QTest::newRow("half fen of a product") << 2.675 << "贰元陆角捌分";
    // -0.125 is exact in binary, a true half, and goes to -0.13 rather than -0.12.
    QTest::newRow("negative half fen away from zero") << -0.125 << "负壹角叁分";
}

void FormatsTest::capitalAmount() {
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(Format::chineseCapitalAmount(amount), text);
}

void FormatsTest::weekday() {
    // 2015-04-05 was a Sunday.
    const QStringList names = {"星期日", "星期一", "星期二", "星期三",
                               "星期四", "星期五", "星期六"};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(Format::weekdayName(QDate(2015, 4, 5).addDays(i)), names[i]);
    // Two days after the Sunday above, hence Tuesday.
    QCOMPARE(Format::dateWithWeekday(QDate(2015, 4, 7)), QString("2015年4月7日 星期二"));
}

// These pairs bracket the limits without fixing them: the one for isZero lies somewhere between
// 5e-8 and 2e-7.
void FormatsTest::tolerance() {
    QVERIFY(Format::nearlyEqual(0.1 + 0.2, 0.3));
    QVERIFY(!Format::nearlyEqual(1.0, 1.000001));
    QVERIFY(Format::isZero(5e-8));
    QVERIFY(!Format::isZero(2e-7));
}

QTEST_APPLESS_MAIN(FormatsTest)
#include "test_formats.moc"
