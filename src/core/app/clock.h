#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "today" and "now": expiry, periods and document numbers depend on the
// date, so rules take a Clock and tests fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
