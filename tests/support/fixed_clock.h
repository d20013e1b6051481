/*
 * A clock that stands still: now() returns 30 June 2015, 14:30:05, or the moment last given to
 * set().
 */
#pragma once

#include "core/app/clock.h"

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime moment = QDateTime(QDate(2015, 6, 30), QTime(14, 30, 5)))
        : moment_(std::move(moment)) {}
    QDateTime now() const override { return moment_; }
    void set(const QDateTime& moment) { moment_ = moment; }

private:
    QDateTime moment_;
};
