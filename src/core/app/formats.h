#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The one place for every text the program turns dates and numbers into, and for reading
// numbers the user typed.
namespace Format {

// Two quantities closer than this are equal; a quantity below it is nothing.
constexpr double tolerance = 1e-7;

bool nearlyEqual(double a, double b);
bool isZero(double value);

// 2015年4月7日 (no leading zeros).
QString dateText(const QDate& date);
// 2015年6月30日14时30分5秒; trailing zero parts are dropped (…14时30分, …14时).
QString dateTimeText(const QDateTime& moment);
// 星期日 … 星期六.
QString weekdayName(const QDate& date);
// The weekday line of the main window: 2015年4月7日 星期二.
QString dateWithWeekday(const QDate& date);

// ISO date as stored in the database (2015-04-07), and back.
QString sqlDate(const QDate& date);
QDate fromSqlDate(const QVariant& stored);
// The same from the stored text itself, as a row reader gives it.
QDate fromSqlDate(QByteArrayView stored);

// 1,234.50: two decimals and thousands separators.
QString money(double amount);
// At most 13 significant digits, trailing zeros dropped, never an exponent.
QString plainNumber(double value);
// A quantity computed by the program (a lot's remainder), rounded to six decimal places.
double lotQuantity(double value);

// The leading number of a typed text: full-width digits and signs count as their ASCII
// forms; a text without a leading number, and an infinite or NaN result, count as 0.
double leadingNumber(const QString& text);
// True when the text starts with a finite number (after blanks).
bool startsWithNumber(const QString& text);

// The amount rounded to the fen, half a fen away from zero (1.005 → 1.01, −0.125 → −0.13).
double fenRounded(double amount);
// An amount in Chinese capital numerals, rounded to the fen first: 1234.5 → 壹仟贰佰叁拾肆元伍角整,
// 0.05 → 伍分, 10.05 → 壹拾元零伍分.
QString chineseCapitalAmount(double amount);

} // namespace Format
