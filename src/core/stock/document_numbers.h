#pragma once

#include "core/app/message.h"
#include "core/app/text_list.h"

#include <QDate>
#include <QString>

#include <optional>

class ReagentDatabase;

// The three kinds of movement document: receipts, issue notes and write-off notes.
enum class MovementKind { StockIn, StockOut, Scrap };

// The 单号 every movement line is recorded under: "[入]20150105-001" is the first stock-in
// document of 5 January 2015. No counter is stored; the sequence of a date is read from the
// numbers already recorded.
namespace DocumentNumbers {

// "入库", "出库" or "报损": the kind's word in messages, labels and control names.
QString kindWord(MovementKind kind);
// 变动标志 of the kind: "1", "2" or "3".
QString flag(MovementKind kind);
// "[入]", "[出]" or "[报]".
QString prefix(MovementKind kind);
// yyyyMMdd, zero-padded.
QString dateKey(const QDate& date);

// The number a page proposes for a date: the first document recorded for that kind and
// date (lowest 变动ID) when there is one, else the date's "-001". The sequence is the whole
// number after the last "-", written with at least three digits (…-009, …-010).
QString suggest(ReagentDatabase& db, MovementKind kind, const QDate& date);

// The next number after `current`, for the new-number button: the sequence after the last
// "-" plus one, skipping numbers of that kind already in use. A number no line of the kind
// is recorded under is refused with the information the user is given instead.
struct Next {
    std::optional<QString> number;
    Message refusal; // when number is empty
};
Next next(ReagentDatabase& db, MovementKind kind, const QString& current);

// Every number recorded for the kind, the highest first (the latest date's last document),
// at most `limit` of them when it is above zero. Lines recorded without a number give one
// empty entry, the last.
TextList recorded(ReagentDatabase& db, MovementKind kind, int limit = 0);

// The date whose yyyyMMdd are characters 4 to 11 of the number; invalid for a number that
// holds no valid date there.
QDate documentDate(const QString& number);

} // namespace DocumentNumbers
