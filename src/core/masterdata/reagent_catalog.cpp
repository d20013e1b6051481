/*
 * Builds the statements for 试剂信息表 and turns their rows into a packed ReagentList or a single
 * Reagent. Both reading paths share one column list, and catalogueColumns says where each value
 * sits in it, so the two must change together. A single save opens a transaction, runs the entry
 * through refusal, and only then binds columnValues, whose order matches the column lists of both
 * write statements. Changes to the limits of many reagents go through updateListed instead, and
 * deletion is handed to removeUnlessMoved.
 */
#include "core/masterdata/reagent_catalog.h"

#include "core/app/formats.h"
#include "core/app/like_pattern.h"
#include "core/app/pinyin_order.h"
#include "core/app/reagent_database.h"
#include "core/app/row_reader.h"
#include "core/app/transaction.h"
#include "core/masterdata/base_lists.h"
#include "core/masterdata/unused_row_removal.h"

#include <QSqlQuery>

namespace ReagentCatalog {

namespace {

// The manufacturer is kept as the text of its key; comparing texts works on every engine
// and leaves the name empty when the key names no manufacturer.
const QString reagentColumns = QStringLiteral(
    "SELECT r.试剂ID, r.试剂名称, r.拼音代码, r.规格, r.单位, r.组别, r.厂商ID, r.批准文号,"
    " r.条形码, r.停用, r.下限, r.上限, m.名称 FROM 试剂信息表 r"
    " LEFT JOIN 厂商 m ON CAST(m.厂商ID AS TEXT) = r.厂商ID");

// The pick lists the editor offers, by their heading's key.
constexpr qint64 groupsList = 3;
constexpr qint64 unitsList = 4;

// The statement must select the key first and the name second, because the columns are read by
// position. An inactive query yields no rows, so the result is then an empty list.
QList<Manufacturer> manufacturers(ReagentDatabase& db, const QString& sql) {
    QList<Manufacturer> result;
    QSqlQuery q = db.run(sql);
    while (q.next())
        result.append({q.value(0).toLongLong(), q.value(1).toString()});
    return result;
}

Message notice(const QString& text) {
    return {text, MessageIcon::Information, Titles::friendlyAscii};
}

// White space alone counts as blank. Only the typed name and specification are tested this way;
// the unit, group and manufacturer are choices, for which an empty text means none chosen.
bool blank(const QString& text) {
    return text.trimmed().isEmpty();
}

enum class SaveAction { Modify, Add };

// The first check the entry fails, in the order the user is told about them; nothing when
// it may be saved. `self` is the reagent being modified, whose own bar code is no conflict.
std::optional<Message> refusal(ReagentDatabase& db, const Entry& e, SaveAction saveAction,
                               std::optional<qint64> self) {
    // The messages name the button the user pressed first.
    const QString action =
        saveAction == SaveAction::Modify ? QStringLiteral("修改记录") : QStringLiteral("新增记录");
    // For a new reagent without a name this gives "请输入试剂名称才能进行〖新增记录〗操作!".
    const auto missing = [&action](const QString& what) {
        return notice(QStringLiteral("请输入") + what + QStringLiteral("才能进行〖") + action +
                      QStringLiteral("〗操作!"));
    };
    if (blank(e.name))
        return missing(QStringLiteral("试剂名称"));
    if (blank(e.specification))
        return missing(QStringLiteral("试剂规格"));
    if (e.unit.isEmpty())
        return missing(QStringLiteral("试剂单位"));
    if (e.group.isEmpty())
        return missing(QStringLiteral("试剂组别"));
    if (e.manufacturerId.isEmpty())
        return missing(QStringLiteral("试剂生产厂家"));

    // columnValues parses the limits with the same function, so the numbers checked here are the
    // numbers stored.
    const double lower = Format::leadingNumber(e.lowerLimit);
    const double upper = Format::leadingNumber(e.upperLimit);
    if (lower < 0 || upper < 0)
        return notice(QStringLiteral("试剂上下限值不能小于0,请重新输入!"));
    // Equal limits pass, and nearlyEqual keeps a rounding difference from refusing them. An upper
    // limit of 0 gets no special treatment: lower 5 with upper 0 is refused.
    if (upper < lower && !Format::nearlyEqual(upper, lower))
        return notice(QStringLiteral("试剂上限值不能小于下限值,请重新输入!"));

    // Any number of reagents may have no bar code, so an empty one is not looked up.
    if (!e.barCode.isEmpty()) {
        const QVariant used =
            self ? db.scalar(QStringLiteral("SELECT COUNT(*) FROM 试剂信息表"
                                            " WHERE 条形码 = ? AND 试剂ID <> ?"),
                             {e.barCode, *self})
                 : db.scalar(QStringLiteral("SELECT COUNT(*) FROM 试剂信息表 WHERE 条形码 = ?"),
                             {e.barCode});
        if (used.toLongLong() > 0)
            return notice(QStringLiteral("条码〖") + e.barCode +
                          QStringLiteral("〗已被使用,请重新输入!"));
    }
    return std::nullopt;
}

// The order must match the column lists in update and add, since the placeholders are positional;
// update appends the id as one more value for its WHERE. Any state other than "0" is stored as
// "1", so an empty state becomes in use.
QVariantList columnValues(const Entry& e) {
    return {e.name,
            e.pinyinCode,
            e.specification,
            e.unit,
            e.group,
            e.manufacturerId,
            e.approvalNumber,
            e.barCode,
            e.state == retiredState ? retiredState : inUseState,
            Format::leadingNumber(e.lowerLimit),
            Format::leadingNumber(e.upperLimit)};
}

// Ids bound to one statement at most: far below every engine's limit on bound values.
constexpr qsizetype idsPerStatement = 500;

// Sets columns of the given reagents: one statement per chunk of ids, every chunk inside one
// transaction. `assignments` is fixed in code; its values are bound ahead of the ids.
bool updateListed(ReagentDatabase& db, const QString& assignments, const QVariantList& values,
                  const QList<qint64>& ids) {
    // A failing chunk returns before the commit, so the chunks already executed are not committed
    // either. With no ids the loop is skipped and an empty transaction is committed.
    Transaction t(db);
    for (qsizetype from = 0; from < ids.size(); from += idsPerStatement) {
        // mid() stops at the end of the list: 1200 ids give chunks of 500, 500 and 200.
        const QList<qint64> chunk = ids.mid(from, idsPerStatement);
        // Each statement starts from a fresh copy of the values, followed by its own ids, because
        // the placeholders in SET come before those in IN.
        QVariantList bound = values;
        for (qint64 id : chunk)
            bound.append(id);
        const QStringList marks(chunk.size(), QStringLiteral("?"));
        if (!db.execute(QStringLiteral("UPDATE 试剂信息表 SET ") + assignments +
                            QStringLiteral(" WHERE 试剂ID IN (") + marks.join(QLatin1Char(',')) +
                            QLatin1Char(')'),
                        bound))
            return false;
    }
    return t.commit();
}

} // namespace

// COALESCE folds a missing group into the empty one before DISTINCT, so together they give one
// empty entry. That entry stays in the list, and passing it to reagents as the group finds both
// kinds of row.
QStringList groups(ReagentDatabase& db) {
    QStringList result;
    QSqlQuery q = db.run(QStringLiteral("SELECT DISTINCT COALESCE(组别, '') FROM 试剂信息表"));
    while (q.next())
        result.append(q.value(0).toString());
    PinyinOrder::sort(result);
    return result;
}

// The manufacturer's name is selected last, at 12, after the limits at 10 and 11, yet it is the
// tenth text in the Text order.
const ReagentList::Columns ReagentList::catalogueColumns{
    0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 12}, 10, 11};

ReagentList ReagentList::read(RowReader&& row, const Columns& columns) {
    ReagentList list;
    const auto limit = [&row](int column) {
        return column < 0 ? 0.0 : row.real(column);
    };
    while (row.next()) {
        // Exactly TextCount texts are appended for each row, an empty one where the statement
        // selects none. Skipping one would shift every later text, since a text is found at row *
        // TextCount + field.
        for (const int column : columns.texts)
            list.texts_.append(column < 0 ? QByteArrayView() : row.text(column));
        list.numbers_.append(
            {row.integer(columns.id), limit(columns.lowerLimit), limit(columns.upperLimit)});
    }
    return list;
}

// Compares the stored bytes directly, so testing a row creates no string. As in Reagent::inUse,
// anything but "0" counts as in use, even an empty state.
bool ReagentList::inUse(qsizetype row) const {
    static const QByteArray retired = retiredState.toUtf8();
    return texts_.bytes(row * TextCount + State) != retired;
}

Reagent ReagentList::at(qsizetype row) const {
    Reagent r;
    r.id = id(row);
    r.name = text(row, Name);
    r.pinyinCode = text(row, PinyinCode);
    r.specification = text(row, Specification);
    r.unit = text(row, Unit);
    r.group = text(row, Group);
    r.manufacturerId = text(row, ManufacturerId);
    r.approvalNumber = text(row, ApprovalNumber);
    r.barCode = text(row, BarCode);
    r.state = text(row, State);
    r.lowerLimit = lowerLimit(row);
    r.upperLimit = upperLimit(row);
    r.manufacturerName = text(row, ManufacturerName);
    return r;
}

// The texts must be listed in the order of the Text enum, with one entry in numbers_ for each
// group of them, to keep rows aligned with those that read produces.
void ReagentList::append(const Reagent& reagent) {
    for (const QString* text :
         {&reagent.name, &reagent.pinyinCode, &reagent.specification, &reagent.unit, &reagent.group,
          &reagent.manufacturerId, &reagent.approvalNumber, &reagent.barCode, &reagent.state,
          &reagent.manufacturerName})
        texts_.append(*text);
    numbers_.append({reagent.id, reagent.lowerLimit, reagent.upperLimit});
}

// Conditions and values are added in the same order, as the placeholders are positional. A pinyin
// text "ZDB" with the in-use filter binds the pattern first and "1" second.
ReagentList reagents(ReagentDatabase& db, const Filter& filter) {
    QStringList conditions;
    QVariantList values;
    // No typed text matches every reagent: the test would only be paid for on every row.
    if (!filter.pinyin.isEmpty()) {
        conditions.append(LikePattern::condition(db, QStringLiteral("COALESCE(r.拼音代码, '')")));
        values.append(LikePattern::contains(filter.pinyin));
    }
    if (filter.group) {
        // An empty group is one group, however an older row stored it.
        conditions.append(QStringLiteral("COALESCE(r.组别, '') = ?"));
        // A null string can be bound as SQL NULL, and comparing with NULL matches no row, so an
        // empty string takes its place.
        values.append(filter.group->isNull() ? QStringLiteral("") : *filter.group);
    }
    if (filter.state != StateFilter::All) {
        conditions.append(QStringLiteral("r.停用 = ?"));
        values.append(filter.state == StateFilter::InUse ? inUseState : retiredState);
    }
    QString sql = reagentColumns;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Descending order puts "1", in use, ahead of "0", retired.
    sql += QStringLiteral(" ORDER BY r.停用 DESC, r.拼音代码 ASC");

    return ReagentList::read(RowReader(db, sql, values));
}

std::optional<Reagent> reagent(ReagentDatabase& db, qint64 id) {
    const ReagentList found = ReagentList::read(
        RowReader(db, reagentColumns + QStringLiteral(" WHERE r.试剂ID = ?"), {id}));
    if (found.isEmpty())
        return std::nullopt;
    return found.at(0);
}

QStringList unitChoices(ReagentDatabase& db) {
    return BaseLists::texts(db, unitsList);
}

// These choices come from the base list, while groups reads what the reagents actually hold, so
// the two lists can differ.
QStringList groupChoices(ReagentDatabase& db) {
    return BaseLists::texts(db, groupsList);
}

// The manufacturer table stores its state in words, unlike the "1" and "0" of the reagents.
QList<Manufacturer> manufacturersInUse(ReagentDatabase& db) {
    return manufacturers(db, QStringLiteral("SELECT 厂商ID, 名称 FROM 厂商 WHERE 停用 = '使用中'"
                                            " ORDER BY 拼音代码 ASC"));
}

QList<Manufacturer> allManufacturers(ReagentDatabase& db) {
    return manufacturers(db, QStringLiteral("SELECT 厂商ID, 名称 FROM 厂商"));
}

// The transaction is opened before the checks, so the bar code lookup and the write belong to the
// same one.
SaveOutcome update(ReagentDatabase& db, qint64 id, const Entry& entry) {
    Transaction t(db);
    if (const auto refused = refusal(db, entry, SaveAction::Modify, id))
        return {Outcome::refused(*refused), true};

    QVariantList values = columnValues(entry);
    values.append(id);
    QSqlQuery q =
        db.run(QStringLiteral("UPDATE 试剂信息表 SET 试剂名称 = ?, 拼音代码 = ?, 规格 = ?,"
                              " 单位 = ?, 组别 = ?, 厂商ID = ?, 批准文号 = ?, 条形码 = ?,"
                              " 停用 = ?, 下限 = ?, 上限 = ? WHERE 试剂ID = ?"),
               values);
    // The commit is reached only when the statement ran and touched exactly one row. If the
    // reagent is gone, no row is affected and the save reports failure with failedCheck false,
    // which tells it apart from a refused entry.
    if (q.isActive() && q.numRowsAffected() == 1 && t.commit())
        return {Outcome::success({QStringLiteral("试剂信息修改成功"), MessageIcon::Information,
                                  Titles::success}),
                false};
    return {Outcome::refused(
                {QStringLiteral("试剂信息修改失败"), MessageIcon::Information, Titles::failure}),
            false};
}

SaveOutcome add(ReagentDatabase& db, const Entry& entry, qint64* newId) {
    Transaction t(db);
    if (const auto refused = refusal(db, entry, SaveAction::Add, std::nullopt))
        return {Outcome::refused(*refused), true};

    const qint64 id = db.insertReturningKey(
        QStringLiteral("INSERT INTO 试剂信息表 (试剂名称, 拼音代码, 规格, 单位, 组别, 厂商ID,"
                       " 批准文号, 条形码, 停用, 下限, 上限)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING 试剂ID"),
        columnValues(entry));
    // newId is set only after the commit succeeds, so the caller never receives the key of a row
    // that was not saved; on failure it keeps its old value.
    if (id > 0 && t.commit()) {
        if (newId)
            *newId = id;
        return {Outcome::success({QStringLiteral("试剂信息添加成功"), MessageIcon::Information,
                                  Titles::success}),
                false};
    }
    return {Outcome::refused(
                {QStringLiteral("试剂信息添加失败"), MessageIcon::Information, Titles::failure}),
            false};
}

Outcome remove(ReagentDatabase& db, qint64 id, const QString& name) {
    // 试剂ID is given twice because the reagent's key and the movement column that refers to it
    // share that name.
    return removeUnlessMoved(db, {QStringLiteral("试剂信息表"), QStringLiteral("试剂ID"),
                                  QStringLiteral("试剂ID"), QStringLiteral("试剂"), id, name});
}

bool setLowerLimits(ReagentDatabase& db, const QList<qint64>& ids, double value) {
    return updateListed(db, QStringLiteral("下限 = ?"), {value}, ids);
}

bool setUpperLimits(ReagentDatabase& db, const QList<qint64>& ids, double value) {
    return updateListed(db, QStringLiteral("上限 = ?"), {value}, ids);
}

// Both limits become 0 in one statement, the same number read gives a limit that a statement does
// not select.
bool clearLimits(ReagentDatabase& db, const QList<qint64>& ids) {
    return updateListed(db, QStringLiteral("下限 = ?, 上限 = ?"), {0.0, 0.0}, ids);
}

} // namespace ReagentCatalog
