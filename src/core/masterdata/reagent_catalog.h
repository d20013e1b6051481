#pragma once

#include "core/app/message.h"
#include "core/app/text_list.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ReagentDatabase;
class RowReader;

// The reagent catalogue (试剂信息表): what the editor lists, the checks a reagent must pass
// before it is written, and the writes themselves.
namespace ReagentCatalog {

// 停用 as stored: '1' in use, '0' retired.
inline const QString inUseState = QStringLiteral("1");
inline const QString retiredState = QStringLiteral("0");

// One row of 试剂信息表 with its manufacturer's name.
struct Reagent {
    qint64 id = 0;
    QString name;
    QString pinyinCode;
    QString specification;
    QString unit;
    QString group;
    QString manufacturerId; // 厂商.厂商ID as text
    QString approvalNumber;
    QString barCode;
    QString state = inUseState;
    double lowerLimit = 0;
    double upperLimit = 0;
    QString manufacturerName; // empty when the manufacturer no longer exists

    bool inUse() const { return state != retiredState; }
};

// Catalogue rows as the lists show them. Each row's texts are kept one after another in one
// text list: the list of every reagent, five thousand of them, is made and freed in a few
// blocks instead of ten strings a reagent, which took longer than reading them.
class ReagentList {
public:
    // A row's texts, in the order of the record's fields.
    enum Text {
        Name,
        PinyinCode,
        Specification,
        Unit,
        Group,
        ManufacturerId,
        ApprovalNumber,
        BarCode,
        State,
        ManufacturerName,
        TextCount,
    };

    // Where a statement puts a row's values: the id, each text and the two limits; -1 where it
    // selects none (an empty text, no limit).
    struct Columns {
        int id;
        int texts[TextCount];
        int lowerLimit;
        int upperLimit;
    };
    // The columns of the catalogue's own statements.
    static const Columns catalogueColumns;

    static ReagentList read(RowReader&& row, const Columns& columns = catalogueColumns);

    qsizetype size() const { return numbers_.size(); }
    bool isEmpty() const { return numbers_.isEmpty(); }
    qint64 id(qsizetype row) const { return numbers_.value(row).id; }
    double lowerLimit(qsizetype row) const { return numbers_.value(row).lowerLimit; }
    double upperLimit(qsizetype row) const { return numbers_.value(row).upperLimit; }
    QString text(qsizetype row, Text field) const { return texts_.text(row * TextCount + field); }
    bool inUse(qsizetype row) const;
    // The row as a record of its own.
    Reagent at(qsizetype row) const;

    void append(const Reagent& reagent);

private:
    struct Numbers {
        qint64 id = 0;
        double lowerLimit = 0;
        double upperLimit = 0;
    };

    TextList texts_;
    QList<Numbers> numbers_;
};

enum class StateFilter { All, InUse, Retired };

struct Filter {
    QString pinyin;               // part of the pinyin code; empty matches every code
    std::optional<QString> group; // one group, or every group
    StateFilter state = StateFilter::All;
};

// The reagent as the user typed it; the limits are read by their leading numbers.
struct Entry {
    QString name;
    QString pinyinCode;
    QString specification;
    QString unit;           // empty: none chosen
    QString group;          // empty: none chosen
    QString manufacturerId; // empty: none chosen
    QString approvalNumber;
    QString barCode;
    QString lowerLimit;
    QString upperLimit;
    QString state = inUseState;
};

struct Manufacturer {
    qint64 id = 0;
    QString name;
};

// Distinct 组别 of the catalogue, for the group tree.
QStringList groups(ReagentDatabase& db);
// Rows matching the filter, in use first, then by pinyin code.
ReagentList reagents(ReagentDatabase& db, const Filter& filter);
std::optional<Reagent> reagent(ReagentDatabase& db, qint64 id);

// The pick lists of the editor, in their base-list order.
QStringList unitChoices(ReagentDatabase& db);
QStringList groupChoices(ReagentDatabase& db);
// Manufacturers in use, by pinyin code: what the editor offers at first.
QList<Manufacturer> manufacturersInUse(ReagentDatabase& db);
// Every manufacturer: what the editor offers after the manufacturers were changed.
QList<Manufacturer> allManufacturers(ReagentDatabase& db);

// What a save came to. failedCheck: the entry failed one of the checks and nothing was
// tried; the message names the first failed check, in the order the user is told about them.
struct SaveOutcome : Outcome {
    bool failedCheck = false;
};

// Checks and writes the changes of reagent `id`, whose own bar code is no conflict.
SaveOutcome update(ReagentDatabase& db, qint64 id, const Entry& entry);
// Checks and inserts a new reagent; its key in `newId` on success.
SaveOutcome add(ReagentDatabase& db, const Entry& entry, qint64* newId = nullptr);
// Deletes a reagent no movement refers to; lots alone do not keep it.
Outcome remove(ReagentDatabase& db, qint64 id, const QString& name);

// The limits of the given reagents, all or none; any number of reagents.
bool setLowerLimits(ReagentDatabase& db, const QList<qint64>& ids, double value);
bool setUpperLimits(ReagentDatabase& db, const QList<qint64>& ids, double value);
bool clearLimits(ReagentDatabase& db, const QList<qint64>& ids);

} // namespace ReagentCatalog
