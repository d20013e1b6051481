/*
 * Builds the date, money and quantity texts and reads typed numbers back. The longer date texts
 * are put together from dateText, so they share its form. leadingNumber and startsWithNumber both
 * rest on parseLeading, so they agree on what counts as a number. fenRounded and
 * chineseCapitalAmount both round through roundedCents, so an amount in figures and in capitals
 * cannot differ by a fen. Nothing is kept between calls except constant tables and one fixed
 * locale.
 */
#include "core/app/formats.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Format {

bool nearlyEqual(double a, double b) {
    // The comparison is strict and false for NaN; two equal infinities also compare unequal,
    // because their difference is NaN.
    return std::fabs(a - b) < tolerance;
}

bool isZero(double value) {
    return std::fabs(value) < tolerance;
}

QString dateText(const QDate& date) {
    if (!date.isValid())
        return {};
    // Written digit by digit: a long list or its export makes this text for every line, and
    // three arguments cost three conversions of the day and a string each.
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // Negative years take the slow way: put() would turn the negative remainders into characters
    // below '0'.
    if (year < 1)
        return QStringLiteral("%1年%2月%3日").arg(year).arg(month).arg(day);
    // An int has at most ten digits, so year, month and day with their units fill at most 17
    // places.
    char16_t text[24];
    char16_t* end = text;
    // Division yields the lowest digit first (2015 gives 5, 1, 0, 2), so the digits are collected
    // and then written backwards.
    auto put = [&end](int value, char16_t unit) {
        char16_t digits[10];
        int count = 0;
        do
            digits[count++] = char16_t(u'0' + value % 10);
        while ((value /= 10) > 0);
        while (count > 0)
            *end++ = digits[--count];
        *end++ = unit;
    };
    put(year, u'年');
    put(month, u'月');
    put(day, u'日');
    // The buffer has no terminating zero, so the length must be passed.
    return QString(reinterpret_cast<const QChar*>(text), end - text);
}

QString dateTimeText(const QDateTime& moment) {
    if (!moment.isValid())
        return {};
    // Trailing zero parts are left out: 14:30:00 reads 14时30分, 14:00:00 reads 14时.
    const QTime t = moment.time();
    QString text = dateText(moment.date()) + QStringLiteral("%1时").arg(t.hour());
    // Minutes are also written when only seconds follow, so 14:00:05 reads 14时0分5秒.
    if (t.minute() != 0 || t.second() != 0)
        text += QStringLiteral("%1分").arg(t.minute());
    if (t.second() != 0)
        text += QStringLiteral("%1秒").arg(t.second());
    return text;
}

QString weekdayName(const QDate& date) {
    static const char16_t* const names[] = {u"星期一", u"星期二", u"星期三", u"星期四",
                                            u"星期五", u"星期六", u"星期日"};
    if (!date.isValid())
        return {};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday; it is 0 for an invalid date, which would
    // index before the table without the check above.
    return QString::fromUtf16(names[date.dayOfWeek() - 1]);
}

QString dateWithWeekday(const QDate& date) {
    return dateText(date) + QLatin1Char(' ') + weekdayName(date);
}

QString sqlDate(const QDate& date) {
    return date.toString(Qt::ISODate);
}

QDate fromSqlDate(const QVariant& stored) {
    if (stored.typeId() == QMetaType::QDate)
        return stored.toDate();
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime().date();
    // Ten characters are the date alone: "2015-04-07 08:30:00" loses its time before parsing.
    return QDate::fromString(stored.toString().left(10), Qt::ISODate);
}

QDate fromSqlDate(QByteArrayView stored) {
    // The stored form, read without the general parser: every date cell of a long list or
    // its export passes here.
    auto digit = [&stored](int i) {
        return stored[i] >= '0' && stored[i] <= '9';
    };
    // The size test must come first, as the indexes after it rely on ten characters being there.
    // Whatever follows the tenth is ignored.
    if (stored.size() >= 10 && stored[4] == '-' && stored[7] == '-' && digit(0) && digit(1) &&
        digit(2) && digit(3) && digit(5) && digit(6) && digit(8) && digit(9)) {
        auto number = [&stored](int from, int count) {
            int value = 0;
            for (int i = from; i < from + count; ++i)
                value = value * 10 + (stored[i] - '0');
            return value;
        };
        const int year = number(0, 4);
        // QDate has no year 0. A month or day out of range simply gives an invalid date.
        if (year > 0)
            return QDate(year, number(5, 2), number(8, 2));
    }
    // first() must not be asked for more than the view holds, hence the smaller of the two
    // lengths.
    return QDate::fromString(
        QLatin1StringView(stored.first(std::min<qsizetype>(10, stored.size()))), Qt::ISODate);
}

QString money(double amount) {
    // A tiny negative remainder would otherwise be shown with a minus sign before its zeros.
    if (isZero(amount))
        amount = 0.0;
    // A fixed locale keeps the separators the same whatever the system's regional settings are.
    static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    return grouped.toString(amount, 'f', 2);
}

QString plainNumber(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Zero has to leave here, since its logarithm below is not finite; negative zero compares
    // equal and loses its sign.
    if (value == 0.0)
        return QStringLiteral("0");
    // Most quantities are whole: their text is the integer's, without the decimals to trim.
    if (std::fabs(value) < 1e13 && value == std::trunc(value))
        return QString::number(static_cast<qint64>(value));
    // Digits before the point, zero or negative for small fractions: 1234.5 gives 4 and so 9
    // decimals, 0.05 gives -1 and so 14, each 13 significant digits.
    const int integerDigits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    const int decimals = std::max(0, 13 - integerDigits);
    QString text = QString::number(value, 'f', decimals);
    // Only zeros after a point may go; those of a whole number are part of its value.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

double lotQuantity(double value) {
    if (!std::isfinite(value))
        return 0.0;
    // Six decimal places, not six significant digits: 1,234,567 stays 1,234,567 and
    // 10 − 0.3 is stored as 9.7, not 9.699999999999999.
    return std::round(value * 1e6) / 1e6;
}

namespace {

QString halfWidth(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // The full-width forms lie 0xFEE0 above ASCII, so U+FF15 becomes U+0035, "5". The
        // ideographic space is outside that range and is handled apart.
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(static_cast<char16_t>(u - 0xFEE0));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return out;
}

// Finds the longest prefix that reads as a number and converts only that: " １２.5瓶" gives 12.5.
std::optional<double> parseLeading(const QString& typed) {
    const QString text = halfWidth(typed);
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const auto isDigit = [&](qsizetype k) {
        return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9');
    };
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "." or a
    // lone sign does not.
    qsizetype digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        // k looks ahead and i follows only if the exponent has a digit: "2e3" is 2000, but "5em"
        // is read as 5.
        qsizetype k = i + 1;
        if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-')))
            ++k;
        if (isDigit(k)) {
            while (isDigit(k))
                ++k;
            i = k;
        }
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString fourDigits(int group) {
    static const char16_t* const digits = u"零壹贰叁肆伍陆柒捌玖";
    static const char16_t* const units[] = {u"", u"拾", u"佰", u"仟"};
    QString out;
    bool zeroPending = false;
    for (int position = 3; position >= 0; --position) {
        const int divisor = position == 3 ? 1000 : position == 2 ? 100 : position == 1 ? 10 : 1;
        const int digit = (group / divisor) % 10;
        if (digit == 0) {
            // A run of zeros becomes a single 零, written only once a later digit follows: 1005
            // gives 壹仟零伍, 1500 ends at 伍佰. Leading zeros are left to integerCapitals.
            zeroPending = !out.isEmpty();
            continue;
        }
        if (zeroPending)
            out += QChar(digits[0]);
        zeroPending = false;
        out += QChar(digits[digit]);
        out += QString::fromUtf16(units[position]);
    }
    return out;
}

QString integerCapitals(long long value) {
    static const char16_t* const sections[] = {u"", u"万", u"亿", u"万亿"};
    QList<int> groups;
    while (value > 0) {
        groups.prepend(static_cast<int>(value % 10000));
        value /= 10000;
    }
    QString out;
    bool zeroPending = false;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const int group = groups[i];
        const qsizetype section = groups.size() - 1 - i;
        if (group == 0) {
            zeroPending = !out.isEmpty();
            continue;
        }
        // 零 marks a gap between groups, either a missing thousands digit (10005 is 壹万零伍) or a
        // skipped empty group (100001234 is 壹亿零壹仟贰佰叁拾肆).
        if (!out.isEmpty() && (group < 1000 || zeroPending))
            out += QChar(u'零');
        zeroPending = false;
        out += fourDigits(group) + QString::fromUtf16(sections[std::min<qsizetype>(section, 3)]);
    }
    return out;
}

// The amount in whole fen, half a fen rounded away from zero. The decimal text of the
// amount at 15 significant digits is rounded, not the binary value: 1.005 is stored as
// 1.00499999…, which would otherwise lose its fen.
long long roundedCents(double amount) {
    // The sign is dropped here and put back by the callers, which also turn away NaN and infinity,
    // whose text has no point.
    const double magnitude = std::fabs(amount);
    const int integerDigits = magnitude >= 1 ? static_cast<int>(std::log10(magnitude)) + 1 : 1;
    // At least three decimals are needed, as three are read below. 2.675 becomes 2.67500000000000:
    // 267 fen, then the 5 makes it 268.
    const QString text = QString::number(magnitude, 'f', std::max(3, 15 - integerDigits));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    long long cents = text.left(point).toLongLong() * 100 + (text[point + 1].unicode() - '0') * 10 +
                      (text[point + 2].unicode() - '0');
    if (text[point + 3].unicode() >= '5')
        ++cents;
    return cents;
}

} // namespace

double leadingNumber(const QString& text) {
    return parseLeading(text).value_or(0.0);
}

bool startsWithNumber(const QString& text) {
    // Tells a typed "0" from a text without a number, which leadingNumber cannot.
    return parseLeading(text).has_value();
}

double fenRounded(double amount) {
    if (!std::isfinite(amount))
        return amount;
    const double fen = static_cast<double>(roundedCents(amount)) / 100.0;
    return amount < 0 ? -fen : fen;
}

QString chineseCapitalAmount(double amount) {
    static const char16_t* const digits = u"零壹贰叁肆伍陆柒捌玖";
    if (!std::isfinite(amount))
        return {};
    const long long cents = roundedCents(amount);
    const long long yuan = cents / 100;
    const int jiao = static_cast<int>((cents / 10) % 10);
    const int fen = static_cast<int>(cents % 10);

    // A negative amount that rounds to no fen gets no sign: -0.001 reads 零元整.
    QString out = (amount < 0 && cents > 0) ? QStringLiteral("负") : QString();
    if (yuan > 0)
        out += integerCapitals(yuan) + QChar(u'元');
    if (jiao == 0 && fen == 0)
        return out + (yuan > 0 ? QStringLiteral("整") : QStringLiteral("零元整"));
    if (jiao > 0) {
        out += QChar(digits[jiao]) + QStringLiteral("角");
        return out + (fen > 0 ? QString(QChar(digits[fen])) + QStringLiteral("分")
                              : QStringLiteral("整"));
    }
    // 零 stands for the missing jiao, but only after yuan: 10.05 is 1005 fen, so yuan 10, jiao 0,
    // fen 5.
    if (yuan > 0)
        out += QChar(u'零');
    return out + QChar(digits[fen]) + QStringLiteral("分");
}

} // namespace Format
