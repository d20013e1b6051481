/*
 * Fills an empty reagent database with a random but consistent history of receipts, issues, scraps
 * and purchase orders, then offers an integrity check and a hash of the stored rows. A fill runs
 * in one transaction: the days are planned, base lists, users, makers, suppliers and reagents are
 * inserted, and then each day with lines is simulated in turn. The simulation keeps stock in
 * memory, so movement lines go out in batches without reading the database back, while lots and
 * orders are written from memory at the end. Lots refer to their receipts by keys counted in
 * advance, so movement lines must be inserted in exactly the order they are counted, into a table
 * whose keys start at 1. Random choices come from one generator seeded from the options, so
 * adding, removing or moving a draw changes the data that follow.
 */
#include "generator/history_generator.h"

#include "core/app/formats.h"
#include "core/app/movement_keys.h"
#include "core/app/movement_totals.h"
#include "core/app/password_hash.h"
#include "core/app/reagent_database.h"
#include "core/app/schema.h"
#include "core/app/security_settings.h"
#include "core/app/settings_file.h"
#include "core/app/transaction.h"
#include "core/masterdata/pinyin_code.h"
#include "generator/name_tables.h"
#include "generator/random.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace HistoryGenerator {

namespace {

// Less than the smallest step roundLot leaves, which is 1e-6, so a rounded remainder below this
// limit can only be zero or rounding noise.
constexpr double tolerance = 1e-7;

// Lot quantities keep six decimal places, as the program keeps them.
double roundLot(double value) {
    // Rounding after each addition and subtraction keeps binary errors from piling up: 0.3 - 0.1
    // is stored as 0.2, not as 0.19999999999999998.
    return std::round(value * 1e6) / 1e6;
}

// Two decimal places, for prices and amounts; std::round takes halves away from zero.
double roundMoney(double value) {
    return std::round(value * 100) / 100;
}

// Inserts rows of a fixed column list, many rows per statement: one statement prepared once
// for full batches, one for the tail.
class BatchInsert {
public:
    // Table and column names go into the SQL text as they are; only the values are bound. The
    // number of columns times rowsPerStatement is the number of parameters of a full statement,
    // which databases limit: the movement lines use 17 * 50 = 850.
    BatchInsert(ReagentDatabase& db, const QString& table, const QStringList& columns,
                int rowsPerStatement)
        : db_(db), columns_(columns.size()), rowsPerStatement_(rowsPerStatement),
          head_(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ")),
          full_(db.connection()) {
        full_.prepare(statement(rowsPerStatement_));
        pending_.reserve(static_cast<qsizetype>(columns_) * rowsPerStatement_);
    }

    // Values of one row, in column order.
    bool add(std::initializer_list<QVariant> row) {
        // The row must hold exactly one value for each column. The count is not checked here, and
        // a short row would shift the values of the rows after it.
        for (const QVariant& value : row)
            pending_.append(value);
        ++rows_;
        // Most calls only store the row and return true. The row that fills the batch sends it, so
        // a false result may concern any row of that batch, not just the last one.
        return rows_ < rowsPerStatement_ || flush();
    }

    // Must be called once after the last add, because nothing else sends a batch that is not full.
    // Calling it with no rows waiting is harmless and returns true.
    bool flush() {
        if (rows_ == 0)
            return true;
        QSqlQuery tail(db_.connection());
        QSqlQuery* query = &full_;
        // A prepared statement has a fixed number of marks, so a short batch needs its own. With
        // 120 rows at 50 per statement, the full statement runs twice and a tail of 20 rows is
        // prepared once.
        if (rows_ < rowsPerStatement_) {
            tail.prepare(statement(rows_));
            query = &tail;
        }
        for (qsizetype i = 0; i < pending_.size(); ++i)
            query->bindValue(static_cast<int>(i), pending_[i]);
        const bool ok = query->exec();
        if (!ok)
            error_ = query->lastError().text();
        // The batch is dropped even when it failed, so its rows are not sent again. The callers
        // give up on the first false result.
        pending_.clear();
        rows_ = 0;
        return ok;
    }

    // Text of the latest failed statement; empty as long as none has failed.
    QString error() const { return error_; }

private:
    // Builds the marks for the given number of rows. Three columns and two rows give "(?, ?, ?),
    // (?, ?, ?)" after the head.
    QString statement(int rows) const {
        QString marks = QStringLiteral("(") + QStringLiteral("?, ").repeated(columns_ - 1) +
                        QStringLiteral("?)");
        QStringList all(rows, marks);
        return head_ + all.join(QStringLiteral(", "));
    }

    ReagentDatabase& db_;
    int columns_;
    int rowsPerStatement_;
    QString head_;
    // Prepared in the constructor from head_, columns_ and rowsPerStatement_, and executed again
    // for each full batch.
    QSqlQuery full_;
    // Values of the waiting rows, one row after the other, so that the position in this list is
    // also the number of the bound parameter.
    QVariantList pending_;
    int rows_ = 0;
    QString error_;
};

// A reagent as the simulation sees it: the fixed data of its table row, plus the state that
// changes day by day, namely lastPrice, openLots and stock.
struct ReagentInfo {
    qint64 id = 0;
    QString name;
    QString specification;
    QString unit;
    qint64 makerId = 0;
    QString makerName;
    int supplier = 0; // index into suppliers
    QString place;
    double basePrice = 0;
    double lastPrice = 0;
    bool bulk = false;
    int retireDay = INT_MAX; // no receipts or orders from this day on
    // Indexes into lots_ of the lots with something left, in order of receipt. Indexes stay valid
    // when lots_ grows, where pointers would not.
    std::vector<int> openLots;
    // Sum of what remains in the open lots; receipts and draw keep it in step, and orders quote
    // it.
    double stock = 0;
};

struct Partner {
    qint64 id = 0;
    QString name;
    bool retired = false;
};

// One receipt line and what is left of it. Emptied lots stay in the list with a remainder of 0, so
// that the indexes held elsewhere keep their meaning.
struct Lot {
    // Key of the movement line that brought the lot in, known before that line reaches the
    // database.
    qint64 receiptId = 0;
    int reagent = 0;
    QString batch;
    QString expiry;
    int expiryDay = 0; // days from the first day
    double remaining = 0;
    double price = 0;
    QString place;
    qint64 supplierId = 0;
};

// A user who may record movements; the weight is the share of documents relative to the sum of all
// weights.
struct User {
    qint64 id = 0;
    QString name;
    double weight = 1;
};

// The order keeps names and figures as text and numbers of its own, not references, so it shows
// stock and price as they were on the day of the order.
struct OrderLine {
    QString reagent, specification, maker, supplier, unit, note;
    double stock = 0, quantity = 0, price = 0, amount = 0;
};

struct Order {
    QString number, date, time, user;
    std::vector<OrderLine> lines;
};

// The flags are stored as text, and the queries of check compare with the same literals '1', '2'
// and '3'; both places must change together.
const QString receiptFlag = QStringLiteral("1");
const QString issueFlag = QStringLiteral("2");
const QString scrapFlag = QStringLiteral("3");

// Builds a string of 28 zeros with a 1 at each given position. Positions count from 1, so 5 sets
// the character at index 4; values outside 1 to 28 would write past the string.
QString rightsWith(std::initializer_list<int> positions) {
    QString rights(28, QLatin1Char('0'));
    for (int p : positions)
        rights[p - 1] = QLatin1Char('1');
    return rights;
}

// Holds the whole state of one fill and is used for a single run. The database, options and
// summary are kept by reference and must outlive it.
class Generator {
public:
    Generator(ReagentDatabase& db, const Options& options, Summary& summary)
        : db_(db), options_(options), summary_(summary), random_(options.seed) {}

    bool run(const std::function<void(qint64)>& progress);
    QString error() const { return error_; }

private:
    // Records the reason and returns false, so that a caller can write "return fail(...)" in one
    // step.
    bool fail(const QString& what, const QString& detail) {
        error_ = what + QStringLiteral(": ") + detail;
        return false;
    }

    bool insertBaseLists();
    bool insertUsers();
    bool insertPartners(const QString& table, const QString& key, int count, bool makers,
                        std::vector<Partner>& into);
    bool insertReagents();
    void planDays();
    bool simulate(const std::function<void(qint64)>& progress);
    bool insertLots();
    bool insertOrders();

    // One day's documents.
    int receipts(int day, int lines, int& documents);
    int issues(int day, int lines);
    int scraps(int day, int lines);
    void order(int day);

    bool writeMovement(const QString& flag, const QString& number, const QString& invoice, int day,
                       const Lot& lot, double quantity, const QString& department,
                       const QString& person, qint64 operatorId, const QString& place,
                       const QString& reason, bool draw);
    int pickReagentForReceipt(int supplier, int day);
    int pickStockedReagent();
    int lotToIssue(const ReagentInfo& reagent, int day) const;
    void draw(int lotIndex, double quantity);
    void addStocked(int reagent);
    void removeStocked(int reagent);
    qint64 pickOperator();
    QString documentNumber(const char* prefix, int day, int sequence) const;
    double receiptQuantity(const ReagentInfo& reagent);
    double issueQuantity(const ReagentInfo& reagent, double remaining);
    QString batchNumber(int day);

    ReagentDatabase& db_;
    const Options& options_;
    Summary& summary_;
    Random random_;
    QString error_;

    // Day numbers throughout the class count from this date, which is day 0.
    QDate firstDay_;
    int days_ = 0;
    std::vector<QString> dayText_; // ISO dates
    std::vector<QString> dayKey_;  // yyyyMMdd
    // How many movement lines fall on each day; the sum is options_.movements.
    std::vector<int> linesPerDay_;

    QStringList departments_, persons_, places_, reasons_;
    std::vector<User> users_;
    WeightedPick userPick_;
    std::vector<Partner> makers_, suppliers_;
    std::vector<ReagentInfo> reagents_;
    WeightedPick reagentPick_;  // by how much a reagent is used
    WeightedPick supplierPick_; // by how much its reagents are used
    // Indexes into reagents_ for each supplier, in the same order as the weights in
    // supplierReagentPick_, so a pick from the one can index the other.
    std::vector<std::vector<int>> supplierReagents_;
    std::vector<WeightedPick> supplierReagentPick_;
    // stocked_ and stockedSlot_ describe one set: for each reagent r in it,
    // stocked_[stockedSlot_[r]] == r. The pair gives a membership test and a random member without
    // a search; change it only through addStocked and removeStocked.
    std::vector<int> stocked_;     // reagents with at least one open lot
    std::vector<int> stockedSlot_; // position in stocked_, -1 when absent
    std::vector<Lot> lots_;
    // Number of lots with something left over all reagents. It goes up in receipts and down in
    // draw, and decides how much simulate orders in.
    qint64 openLots_ = 0;
    qint64 lotTarget_ = 0;
    // Kept in memory until the movements are done, then written by insertOrders.
    std::vector<Order> orders_;

    std::unique_ptr<BatchInsert> movements_;
    // Movement lines handed over so far, including those still waiting in a batch; also the key
    // expected for the latest of them.
    qint64 written_ = 0;
};

QString Generator::documentNumber(const char* prefix, int day, int sequence) const {
    // The standard form holds one sequence digit: later documents of a day share the ninth.
    return QString::fromUtf8(prefix) + dayKey_[day] + QStringLiteral("-00") +
           QString::number(std::min(sequence, 9));
}

bool Generator::insertBaseLists() {
    departments_ = NameTables::departments();
    places_ = NameTables::storagePlaces();
    reasons_ = NameTables::scrapReasons();
    QSet<QString> seen;
    // Names are drawn until 60 different ones are found, so the name tables must be able to give
    // that many.
    while (persons_.size() < 60) {
        const QString name = NameTables::personName(random_);
        if (!seen.contains(name)) {
            seen.insert(name);
            persons_.append(name);
        }
    }
    // The position decides the stored list number: departments get 1, persons 2, groups 3, units 4
    // and places 5. Changing the order here would file the contents under other numbers.
    const QList<QStringList> lists{departments_, persons_, NameTables::groups(),
                                   NameTables::units(), places_};
    BatchInsert insert(db_, QStringLiteral("试剂基础设置"),
                       {QStringLiteral("FID"), QStringLiteral("内容"), QStringLiteral("序号")}, 50);
    for (int list = 0; list < lists.size(); ++list)
        for (int i = 0; i < lists[list].size(); ++i)
            if (!insert.add({QString::number(list + 1), lists[list][i], i + 1}))
                return fail(QStringLiteral("试剂基础设置"), insert.error());
    if (!insert.flush())
        return fail(QStringLiteral("试剂基础设置"), insert.error());
    return true;
}

bool Generator::insertUsers() {
    // The administrator of the seed rows records some lines too.
    users_.push_back({1, Schema::adminName, 0.5});
    // Position by position the same layout as rightsWith, with all 28 rights given.
    const QString all(28, QLatin1Char('1'));
    const QString stockKeeper = rightsWith({5, 6, 7, 8, 9, 13, 14, 15, 16, 23, 24, 25, 26, 28});
    const QString clerk = rightsWith({5, 6, 7, 8, 13, 14, 15, 16, 23, 24, 25});
    const QString viewer = rightsWith({13, 14, 15, 16, 19, 26, 27});
    const struct {
        const char* name;
        const QString& rights;
        double weight;
    } people[] = {
        {"张敏", all, 3}, {"李强", stockKeeper, 4}, {"王芳", clerk, 3}, {"刘洋", viewer, 0}};
    // One password serves all the users added here: the one from the options, or the initial
    // password of the settings when that is empty.
    const QString password = options_.userPassword.isEmpty()
                                 ? SecuritySettings::initialPassword(SettingsFile(QString()))
                                 : options_.userPassword;
    for (const auto& person : people) {
        const QString name = QString::fromUtf8(person.name);
        // The key is returned by the insert itself, because movement lines must name the operator
        // by it.
        const qint64 id = db_.insertReturningKey(
            QStringLiteral(
                "INSERT INTO 用户名称及权限 (用户, 密码, 权限) VALUES (?, ?, ?) RETURNING ID"),
            {name, PasswordHash::hash(password), person.rights});
        if (id < 0)
            return fail(QStringLiteral("用户名称及权限"), db_.lastError());
        users_.push_back({id, name, person.weight});
    }
    // Built in the order of users_, since pickOperator uses the pick as an index into it. The
    // weights 0.5, 3, 4, 3 and 0 add up to 10.5, so the stock keeper has 4 / 10.5, about 38 % of
    // the documents, and the viewer has no share.
    std::vector<double> weights;
    for (const User& u : users_)
        weights.push_back(u.weight);
    userPick_ = WeightedPick(weights);
    summary_.users = static_cast<int>(users_.size());
    return true;
}

bool Generator::insertPartners(const QString& table, const QString& key, int count, bool makers,
                               std::vector<Partner>& into) {
    // Serves makers and suppliers alike, as both tables have the same columns and differ only in
    // the name of the key.
    QSqlQuery insert(db_.connection());
    insert.prepare(QStringLiteral("INSERT INTO ") + table +
                   QStringLiteral(" (名称, 拼音代码, 地址, 电话, 传真, 联系人, 邮政编码, 电子邮件,"
                                  " 主页, 全称, 停用) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                  " RETURNING ") +
                   key);
    QSet<QString> names;
    for (int i = 0; i < count; ++i) {
        NameTables::CompanyDraft draft;
        // A draft whose short name is taken is drawn again. From the 42nd try on, the row number
        // is added to the name, which ends the search even when the tables have no fresh names
        // left.
        for (int attempt = 0;; ++attempt) {
            draft = makers ? NameTables::maker(random_, i) : NameTables::supplier(random_);
            if (attempt > 40)
                draft.shortName += QString::number(i + 1);
            if (!names.contains(draft.shortName))
                break;
        }
        names.insert(draft.shortName);
        const QString code = PinyinCode::of(draft.shortName);
        const QString area = QString::number(random_.between(10, 999));
        const QString web = code.toLower().remove(QRegularExpression(QStringLiteral("[^a-z]")));
        // The first rows, up to the number of known makers, are never retired. For them the random
        // draw is skipped as well, as && stops at the first false operand.
        const bool retired = i >= NameTables::knownMakerCount() && random_.chance(0.05);
        // The values stand in the order of the columns in the statement. A braced list is
        // evaluated from left to right, so the random draws inside it also happen in this order.
        const QVariantList values{
            draft.shortName,
            code,
            draft.address,
            QStringLiteral("0") + area + QLatin1Char('-') +
                QString::number(random_.between(20000000, 89999999)),
            random_.chance(0.6) ? QStringLiteral("0") + area + QLatin1Char('-') +
                                      QString::number(random_.between(20000000, 89999999))
                                : QString(),
            NameTables::personName(random_),
            QString::number(random_.between(100000, 850000)),
            random_.chance(0.7) ? QStringLiteral("sales%1@%2.com.cn").arg(i + 1).arg(web)
                                : QString(),
            random_.chance(0.5) ? QStringLiteral("www.%1.com.cn").arg(web) : QString(),
            draft.fullName,
            retired ? QStringLiteral("已停用") : QStringLiteral("使用中")};
        for (int v = 0; v < values.size(); ++v)
            insert.bindValue(v, values[v]);
        // next() moves to the row made by RETURNING; without it the key could not be read.
        if (!insert.exec() || !insert.next())
            return fail(table, insert.lastError().text());
        into.push_back({insert.value(0).toLongLong(), draft.shortName, retired});
        // Closes the result so that the prepared statement can be executed again for the next row.
        insert.finish();
    }
    return true;
}

bool Generator::insertReagents() {
    QSqlQuery insert(db_.connection());
    insert.prepare(QStringLiteral(
        "INSERT INTO 试剂信息表 (试剂名称, 拼音代码, 规格, 单位, 组别, 厂商ID, 批准文号, 条形码,"
        " 停用, 下限, 上限) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING 试剂ID"));
    QSet<QString> names, barCodes;
    // A few makers supply most of a laboratory's reagents.
    std::vector<double> makerWeights;
    // The weight falls with the position: the first maker gets 1 / 3^0.8, about 0.42, the tenth 1
    // / 12^0.8, about 0.14. A retired maker keeps a fifth of its weight, so that old reagents may
    // still name it.
    for (std::size_t i = 0; i < makers_.size(); ++i)
        makerWeights.push_back((makers_[i].retired ? 0.2 : 1.0) / std::pow(i + 3.0, 0.8));
    const WeightedPick makerPick(makerWeights);
    std::vector<double> supplierWeights;
    // The same idea with a flatter curve: the first supplier gets 1 / 5^0.6, about 0.38. Retired
    // ones keep a tenth.
    for (std::size_t i = 0; i < suppliers_.size(); ++i)
        supplierWeights.push_back((suppliers_[i].retired ? 0.1 : 1.0) / std::pow(i + 5.0, 0.6));
    const WeightedPick supplierPick(supplierWeights);

    std::vector<double> usage;
    supplierReagents_.assign(suppliers_.size(), {});
    for (int i = 0; i < options_.reagents; ++i) {
        NameTables::ReagentDraft draft;
        for (int attempt = 0;; ++attempt) {
            draft = NameTables::reagent(random_);
            // After 61 vain tries a type number is added to the name, starting with 2 and rising
            // with each further try.
            if (attempt > 60)
                draft.name += QStringLiteral("(%1型)").arg(attempt - 60 + 1);
            if (!names.contains(draft.name))
                break;
        }
        names.insert(draft.name);

        ReagentInfo r;
        r.name = draft.name;
        r.specification = draft.specification;
        r.unit = draft.unit;
        r.bulk = draft.bulk;
        const Partner& maker = makers_[makerPick(random_)];
        r.makerId = maker.id;
        r.makerName = maker.name;
        r.supplier = static_cast<int>(supplierPick(random_));
        r.place = places_[static_cast<int>(random_.below(places_.size()))];
        // Spreads prices evenly on a logarithmic scale from 12 up to 12 * 250 = 3000, so cheap
        // reagents are far more common than dear ones. A unit() of 0.5 gives 12 * sqrt(250), about
        // 189.74.
        r.basePrice = roundMoney(std::exp(std::log(12.0) + random_.unit() * std::log(250.0)));
        r.lastPrice = r.basePrice;

        QString barCode;
        // About three in ten reagents have no bar code. The others get "69" and eleven digits, 13
        // in all, drawn again while the code is already in use.
        if (random_.chance(0.7)) {
            do
                barCode = QStringLiteral("69") +
                          QString::number(10000000000LL +
                                          static_cast<qint64>(random_.below(89999999999ULL)));
            while (barCodes.contains(barCode));
            barCodes.insert(barCode);
        }
        QString approval;
        // Compares the maker's key, not its position, with the number of known makers. This works
        // because makers are inserted first and in order, into a table whose keys start at 1.
        if (random_.chance(0.85))
            approval = (maker.id <= NameTables::knownMakerCount() ? QStringLiteral("国械注进")
                                                                  : QStringLiteral("国械注准")) +
                       QString::number(random_.between(2014, 2024)) +
                       QString::number(random_.between(2, 3)) + QStringLiteral("40") +
                       QStringLiteral("%1").arg(random_.between(1, 9999), 4, 10, QLatin1Char('0'));
        double lower = 0, upper = 0;
        // Four in ten reagents have a lower limit, and three quarters of those an upper one as a
        // multiple of it: lower 4 and factor 5 give 20. A limit that is not set stays 0.
        if (random_.chance(0.4)) {
            lower = random_.between(1, 6);
            if (random_.chance(0.75))
                upper = lower * random_.between(3, 8);
        }
        const bool retired = random_.chance(0.04);
        // The day lies in the last two thirds of the span, so each retired reagent has some
        // history: with 1096 days it falls between 365 and 1095. This needs days_, so planDays
        // must have run.
        if (retired)
            r.retireDay = days_ / 3 + static_cast<int>(random_.below(days_ - days_ / 3));

        // Here the column 停用 holds "0" for a retired reagent and "1" for one in use, while the
        // maker and supplier tables hold words.
        const QVariantList values{r.name,
                                  PinyinCode::of(r.name),
                                  r.specification,
                                  r.unit,
                                  draft.group,
                                  QString::number(r.makerId),
                                  approval,
                                  barCode,
                                  retired ? QStringLiteral("0") : QStringLiteral("1"),
                                  lower,
                                  upper};
        for (int v = 0; v < values.size(); ++v)
            insert.bindValue(v, values[v]);
        if (!insert.exec() || !insert.next())
            return fail(QStringLiteral("试剂信息表"), insert.lastError().text());
        r.id = insert.value(0).toLongLong();
        insert.finish();
        // A long tail: a few reagents are drawn every day, most now and then.
        usage.push_back(1.0 /
                        std::pow(1.0 + static_cast<double>(random_.below(options_.reagents)), 0.9));
        // i is the index the reagent is about to get in reagents_. r.supplier is read here before
        // r is moved away on the next line.
        supplierReagents_[r.supplier].push_back(i);
        reagents_.push_back(std::move(r));
    }
    reagentPick_ = WeightedPick(usage);
    std::vector<double> supplierUsage(suppliers_.size(), 0.0);
    supplierReagentPick_.resize(suppliers_.size());
    // A supplier's weight is the sum of its reagents' usage, so deliveries follow demand. One
    // without reagents gets weight 0 and keeps a default pick, which pickReagentForReceipt does
    // not touch.
    for (std::size_t s = 0; s < suppliers_.size(); ++s) {
        std::vector<double> weights;
        for (int r : supplierReagents_[s]) {
            weights.push_back(usage[r]);
            supplierUsage[s] += usage[r];
        }
        if (!weights.empty())
            supplierReagentPick_[s] = WeightedPick(weights);
    }
    supplierPick_ = WeightedPick(supplierUsage);
    // No lot exists yet, so no reagent is in stocked_.
    stockedSlot_.assign(reagents_.size(), -1);
    summary_.reagents = static_cast<int>(reagents_.size());
    return true;
}

void Generator::planDays() {
    const QDate last = options_.endDate;
    // Both ends count: the span starts on the day after the same date that many years earlier, so
    // one year without a leap day has 365 days.
    firstDay_ = last.addYears(-options_.years).addDays(1);
    days_ = static_cast<int>(firstDay_.daysTo(last)) + 1;
    summary_.firstDay = firstDay_;
    summary_.lastDay = last;
    std::vector<double> weight(days_);
    double total = 0;
    for (int d = 0; d < days_; ++d) {
        const QDate date = firstDay_.addDays(d);
        dayText_.push_back(Format::sqlDate(date));
        dayKey_.push_back(date.toString(QStringLiteral("yyyyMMdd")));
        // Weekends see emergencies only; the laboratory grows a little every year.
        weight[d] = (date.dayOfWeek() >= 6 ? 0.3 : 1.0) * (1.0 + 0.4 * d / days_);
        total += weight[d];
    }
    // Whole lines per day whose sum is exactly the number asked for.
    linesPerDay_.assign(days_, 0);
    double cumulative = 0;
    qint64 assigned = 0;
    for (int d = 0; d < days_; ++d) {
        cumulative += weight[d];
        // Each day gets the difference between two rounded-down running totals, so no fraction is
        // lost: 10 lines over three equal days give totals of 3, 6 and 10, that is 3, 3 and 4
        // lines. The last day takes the exact total, so a rounding error in the sum cannot drop a
        // line.
        const qint64 upTo =
            d == days_ - 1
                ? options_.movements
                : static_cast<qint64>(std::floor(options_.movements * cumulative / total));
        linesPerDay_[d] = static_cast<int>(upTo - assigned);
        assigned = upTo;
    }
}

qint64 Generator::pickOperator() {
    return users_[userPick_(random_)].id;
}

void Generator::addStocked(int reagent) {
    // A reagent already in the set is left alone; a second entry would break the link between the
    // two vectors.
    if (stockedSlot_[reagent] >= 0)
        return;
    stockedSlot_[reagent] = static_cast<int>(stocked_.size());
    stocked_.push_back(reagent);
}

void Generator::removeStocked(int reagent) {
    const int slot = stockedSlot_[reagent];
    if (slot < 0)
        return;
    // Fills the gap with the last entry instead of shifting the rest: removing 4 from {4, 7, 9}
    // leaves {9, 7}.
    const int moved = stocked_.back();
    stocked_[slot] = moved;
    stockedSlot_[moved] = slot;
    stocked_.pop_back();
    // Must come last. When the reagent is itself the last entry, the lines above have just written
    // its old slot back.
    stockedSlot_[reagent] = -1;
}

int Generator::pickReagentForReceipt(int supplier, int day) {
    // A delivery brings what is running low: prefer reagents with at most one open lot.
    int candidate = -1;
    const std::vector<int>& own = supplierReagents_[supplier];
    for (int attempt = 0; attempt < 6; ++attempt) {
        // A supplier without reagents of its own delivers from the whole range.
        const int r = own.empty() ? static_cast<int>(reagentPick_(random_))
                                  : own[supplierReagentPick_[supplier](random_)];
        if (day >= reagents_[r].retireDay)
            continue;
        // Keeps the latest usable pick, so that after six tries a well-stocked reagent is still
        // delivered rather than none.
        candidate = r;
        if (reagents_[r].openLots.size() < 2)
            break;
    }
    if (candidate >= 0)
        return candidate;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int r = static_cast<int>(reagentPick_(random_));
        if (day < reagents_[r].retireDay)
            return r;
    }
    // Last resort when 50 more draws hit only retired reagents: any reagent is taken, because the
    // caller must write the number of lines it was given.
    return static_cast<int>(reagentPick_(random_));
}

// Returns an index into reagents_, or -1 when nothing is in stock.
int Generator::pickStockedReagent() {
    if (stocked_.empty())
        return -1;
    // Draws by usage and accepts a hit that is in stock, so popular reagents are issued more
    // often. After six misses any stocked reagent is taken, which bounds the work when little is
    // in stock.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const int r = static_cast<int>(reagentPick_(random_));
        if (stockedSlot_[r] >= 0)
            return r;
    }
    return stocked_[random_.below(stocked_.size())];
}

int Generator::lotToIssue(const ReagentInfo& reagent, int day) const {
    // First expiry first, among lots still in date when there are such.
    int best = -1, bestExpired = -1;
    for (int l : reagent.openLots) {
        const Lot& lot = lots_[l];
        // slot refers to one of the two candidates, so the same comparison serves both groups. A
        // lot is still in date on its expiry day itself. On equal dates the lot received first
        // stays, as the comparison is strict.
        int& slot = lot.expiryDay >= day ? best : bestExpired;
        if (slot < 0 || lot.expiryDay < lots_[slot].expiryDay)
            slot = l;
    }
    // -1 results only when the reagent has no open lot; the caller passes stocked reagents, which
    // have at least one.
    return best >= 0 ? best : bestExpired;
}

void Generator::draw(int lotIndex, double quantity) {
    // Takes the quantity from the lot and from the reagent's stock together. The quantity must not
    // exceed what remains, and the lot must still be open, as it is looked up in openLots when it
    // runs empty.
    Lot& lot = lots_[lotIndex];
    ReagentInfo& reagent = reagents_[lot.reagent];
    lot.remaining = roundLot(lot.remaining - quantity);
    reagent.stock = roundLot(reagent.stock - quantity);
    if (lot.remaining < tolerance) {
        // Set to exactly 0 and taken out of each record of open stock: the reagent's list, the
        // total count and, if this was its last lot, the stocked set. The three must change
        // together, or a later pick would reach an empty lot.
        lot.remaining = 0;
        auto& open = reagent.openLots;
        open.erase(std::find(open.begin(), open.end(), lotIndex));
        --openLots_;
        if (open.empty())
            removeStocked(lot.reagent);
    }
}

double Generator::receiptQuantity(const ReagentInfo& reagent) {
    if (reagent.bulk)
        return random_.between(40, 400) / 2.0;
    // From 1 to 1 + 4 + 4 * 4 = 21 packs, with small numbers far more frequent because of the
    // product.
    return 1 + random_.below(5) + random_.below(5) * random_.below(5);
}

double Generator::issueQuantity(const ReagentInfo& reagent, double remaining) {
    double quantity;
    if (reagent.bulk)
        quantity = random_.between(250, 12000) / 1000.0;
    else if (random_.chance(0.04))
        quantity = 0.5; // half a pack opened for a small department
    else
        quantity = random_.between(1, 3);
    // Never more than the lot holds: 3 wanted from a lot of 2 gives 2. A remainder below the
    // tolerance is taken along, so that the lot closes cleanly.
    if (quantity > remaining || remaining - quantity < tolerance)
        quantity = remaining;
    return quantity;
}

QString Generator::batchNumber(int day) {
    // The lot was made 20 to 150 days before delivery, so the date may lie before the first day of
    // the history.
    const QDate made = firstDay_.addDays(day - random_.between(20, 150));
    // Two styles in equal shares: the date with two digits, or a letter, year and month, and three
    // digits, as in "K2403-017".
    if (random_.chance(0.5))
        return made.toString(QStringLiteral("yyyyMMdd")) +
               QStringLiteral("%1").arg(random_.between(1, 99), 2, 10, QLatin1Char('0'));
    return QLatin1Char(static_cast<char>('A' + random_.below(26))) +
           made.toString(QStringLiteral("yyMM")) + QLatin1Char('-') +
           QStringLiteral("%1").arg(random_.between(1, 999), 3, 10, QLatin1Char('0'));
}

bool Generator::writeMovement(const QString& flag, const QString& number, const QString& invoice,
                              int day, const Lot& lot, double quantity, const QString& department,
                              const QString& person, qint64 operatorId, const QString& place,
                              const QString& reason, bool drawn) {
    // Price, supplier, batch and expiry come from the lot, also for issues and scraps, so a draw
    // carries the figures of its receipt.
    const ReagentInfo& reagent = reagents_[lot.reagent];
    // Counted before the row is handed over, so written_ is the key this row will get. Receipts
    // read written_ + 1 just before the call.
    ++written_;
    // The values follow the column list in simulate. The last one links a draw to its receipt; a
    // receipt gets a typed null there. A false result means that a batch failed, which may hold
    // earlier lines too.
    return movements_->add(
        {flag, number, invoice, dayText_[day], reagent.id, lot.batch, lot.expiry, quantity,
         lot.price, department, person, lot.supplierId, operatorId, place, reagent.makerId, reason,
         drawn ? QVariant(lot.receiptId) : QVariant(QMetaType(QMetaType::LongLong))});
}

// Writes `lines` receipt lines in documents of one supplier each; returns the lines written.
int Generator::receipts(int day, int lines, int& documents) {
    int written = 0;
    // One to nine documents of roughly four to ten lines. With no lines the loop below does not
    // run and the result is 0.
    int docCount = std::clamp((lines + 5) / random_.between(4, 10), 1, 9);
    for (int doc = 0; doc < docCount && written < lines; ++doc) {
        // Shares the lines still open among the documents still to come: 10 lines in 3 documents
        // give 3, 3 and 4.
        const int docLines = (lines - written) / (docCount - doc);
        int supplier = static_cast<int>(supplierPick_(random_));
        // In the second half of the span a retired supplier is drawn again, up to ten times;
        // before that it delivers like the others.
        for (int attempt = 0; attempt < 10 && suppliers_[supplier].retired && day > days_ / 2;
             ++attempt)
            supplier = static_cast<int>(supplierPick_(random_));
        // The counter belongs to the caller, so a second delivery on the same day continues the
        // numbers of the first.
        const QString number = documentNumber("[入]", day, ++documents);
        const QString invoice =
            random_.chance(0.9) ? QString::number(random_.between(10000000, 99999999)) : QString();
        const qint64 operatorId = pickOperator();
        for (int i = 0; i < std::max(docLines, 1) && written < lines; ++i) {
            const int r = pickReagentForReceipt(supplier, day);
            ReagentInfo& reagent = reagents_[r];
            const double yearly = 1.0 + 0.03 * day / 365.0;
            Lot lot;
            // The key this line will get, as writeMovement counts written_ up by one. No other
            // movement may be written in between.
            lot.receiptId = written_ + 1;
            lot.reagent = r;
            lot.batch = batchNumber(day);
            lot.expiryDay = day + random_.between(150, 730);
            lot.expiry = Format::sqlDate(firstDay_.addDays(lot.expiryDay));
            lot.remaining = roundLot(receiptQuantity(reagent));
            // Prices rise by 3 % of the base a year and vary by up to 3 % either way: a base of
            // 100 after 730 days gives 106, so between 102.82 and 109.18.
            lot.price = roundMoney(reagent.basePrice * yearly * (0.97 + 0.06 * random_.unit()));
            lot.place = reagent.place;
            lot.supplierId = suppliers_[supplier].id;
            reagent.lastPrice = lot.price;
            if (!writeMovement(receiptFlag, number, invoice, day, lot, lot.remaining, QString(),
                               QString(), operatorId, lot.place, QString(), false))
                return -1;
            // Stock is booked only after the line was accepted. The index is taken before lots_
            // grows, so it is the place the new lot is about to get; the lot is moved last because
            // the lines above still read it.
            reagent.stock = roundLot(reagent.stock + lot.remaining);
            reagent.openLots.push_back(static_cast<int>(lots_.size()));
            lots_.push_back(std::move(lot));
            ++openLots_;
            addStocked(r);
            ++summary_.receipts;
            ++written;
        }
    }
    return written;
}

// Writes issue lines; returns how many could not be written for want of stock.
int Generator::issues(int day, int lines) {
    // missing counts the lines that met empty shelves. They count as dealt with when the rest is
    // shared out, and are handed back to the caller in the result.
    int written = 0, missing = 0;
    const int docCount = std::clamp(lines / random_.between(8, 25), 1, 9);
    for (int doc = 0; doc < docCount && written + missing < lines; ++doc) {
        const int docLines = (lines - written - missing) / (docCount - doc);
        const QString number = documentNumber("[出]", day, doc + 1);
        const QString department = departments_[random_.below(departments_.size())];
        const QString person = persons_[random_.below(persons_.size())];
        const qint64 operatorId = pickOperator();
        // The last document takes all lines still open, so each line is tried exactly once.
        for (int i = 0; i < docLines; ++i) {
            const int r = pickStockedReagent();
            if (r < 0) {
                ++missing;
                continue;
            }
            const int l = lotToIssue(reagents_[r], day);
            // Limited to what the chosen lot holds. One line draws on one lot, so a request larger
            // than the lot is cut and not split over several lots.
            const double quantity = issueQuantity(reagents_[r], lots_[l].remaining);
            if (!writeMovement(issueFlag, number, QString(), day, lots_[l], quantity, department,
                               person, operatorId, lots_[l].place, QString(), true))
                return -1;
            draw(l, quantity);
            ++summary_.issues;
            ++written;
        }
    }
    // 0 when all lines were written. A failed insert gives -1 instead, which the caller tells
    // apart by its sign.
    return lines - written;
}

int Generator::scraps(int day, int lines) {
    int written = 0;
    // A day has at most one scrap document. Department, person and operator are drawn even when
    // there are no lines, so such a day uses up random numbers too.
    const QString number = documentNumber("[报]", day, 1);
    const QString department = departments_[random_.below(departments_.size())];
    const QString person = persons_[random_.below(persons_.size())];
    const qint64 operatorId = pickOperator();
    for (int i = 0; i < lines; ++i) {
        // Stock can run out during the loop; the lines left over are reported in the result.
        if (stocked_.empty())
            break;
        // Mostly lots past their date; now and then a broken or spoilt pack.
        int lotIndex = -1;
        // Up to eight random stocked reagents are searched for a lot past its date. The test is
        // the opposite of the one in lotToIssue, so a lot on its last day is not yet scrapped as
        // expired.
        for (int attempt = 0; attempt < 8 && lotIndex < 0; ++attempt) {
            const ReagentInfo& r = reagents_[stocked_[random_.below(stocked_.size())]];
            for (int l : r.openLots)
                if (lots_[l].expiryDay < day) {
                    lotIndex = l;
                    break;
                }
        }
        QString reason = reasons_[0];
        double quantity;
        if (lotIndex >= 0) {
            // An expired lot goes out whole, with the first reason of the list.
            quantity = lots_[lotIndex].remaining;
        } else {
            const ReagentInfo& r = reagents_[stocked_[random_.below(stocked_.size())]];
            lotIndex = r.openLots[random_.below(r.openLots.size())];
            const double roll = random_.unit();
            // Half of these cases get the second reason, three in ten the third, two in ten the
            // fourth, so the list must hold at least four.
            reason = reasons_[roll < 0.5 ? 1 : roll < 0.8 ? 2 : 3];
            quantity = issueQuantity(r, lots_[lotIndex].remaining);
            if (!r.bulk)
                quantity = std::min(quantity, 1.0);
        }
        if (!writeMovement(scrapFlag, number, QString(), day, lots_[lotIndex], quantity, department,
                           person, operatorId, QString(), reason, true))
            return -1;
        draw(lotIndex, quantity);
        ++summary_.scraps;
        ++written;
    }
    return lines - written;
}

void Generator::order(int day) {
    const QDate date = firstDay_.addDays(day);
    const QTime time(random_.between(8, 17), random_.between(0, 59), random_.between(0, 59));
    const QDateTime moment(date, time);
    Order o;
    o.number = moment.toString(QStringLiteral("yyyyMMddHHmmss"));
    o.date = Format::sqlDate(date);
    o.time = Format::dateTimeText(moment);
    // The administrator and the users who buy: the first three.
    o.user = users_[random_.below(std::min<std::size_t>(users_.size(), 4))].name;
    // Keeps a reagent from appearing twice in one order.
    QSet<int> chosen;
    const int lines = random_.between(8, 40);
    // Repeated and retired reagents cost a try without giving a line, so the tries are limited to
    // four per line wanted. An order can therefore be shorter than planned: with 5 reagents it has
    // at most 5 lines.
    for (int attempt = 0; attempt < lines * 4 && static_cast<int>(o.lines.size()) < lines;
         ++attempt) {
        const int r = static_cast<int>(reagentPick_(random_));
        if (chosen.contains(r) || day >= reagents_[r].retireDay)
            continue;
        chosen.insert(r);
        const ReagentInfo& reagent = reagents_[r];
        OrderLine line;
        line.reagent = reagent.name;
        line.specification = reagent.specification;
        line.maker = reagent.makerName;
        line.supplier = suppliers_[reagent.supplier].name;
        line.unit = reagent.unit;
        line.stock = reagent.stock;
        line.quantity = random_.between(1, 20);
        line.price = reagent.lastPrice;
        line.amount = roundMoney(line.quantity * line.price);
        const double roll = random_.unit();
        // One in ten lines is marked urgent, one in twenty is for stock, and the others have no
        // note.
        line.note = roll < 0.1    ? QStringLiteral("加急")
                    : roll < 0.15 ? QStringLiteral("备货")
                                  : QString();
        o.lines.push_back(std::move(line));
    }
    orders_.push_back(std::move(o));
}

bool Generator::simulate(const std::function<void(qint64)>& progress) {
    movements_ = std::make_unique<BatchInsert>(
        db_, QStringLiteral("试剂变动"),
        QStringList{QStringLiteral("变动标志"), QStringLiteral("单号"), QStringLiteral("发票号"),
                    QStringLiteral("登记日期"), QStringLiteral("试剂ID"), QStringLiteral("批号"),
                    QStringLiteral("有效期"), QStringLiteral("数量"), QStringLiteral("单价"),
                    QStringLiteral("认领部门"), QStringLiteral("认领人"),
                    QStringLiteral("供应商ID"), QStringLiteral("操作者ID"),
                    QStringLiteral("存放地点"), QStringLiteral("厂家ID"),
                    QStringLiteral("报损原因"), QStringLiteral("入库ID")},
        50);
    // Open lots hover around this: enough for every reagent in use to have some stock.
    lotTarget_ =
        std::max<qint64>(8, std::min<qint64>(options_.reagents * 4 / 5, options_.movements / 25));
    qint64 reported = 0;
    for (int day = 0; day < days_; ++day) {
        const int lines = linesPerDay_[day];
        if (lines == 0)
            continue;
        int scrapLines = 0;
        // Each line has a chance of 1.2 % to be a scrap, so the number varies from day to day
        // around that share.
        for (int i = 0; i < lines; ++i)
            scrapLines += random_.chance(0.012) ? 1 : 0;
        // Below the target four in ten of the other lines are receipts, above it about one in
        // seven. This steers the open lots back to the target without fixing their number.
        const double receiptShare = openLots_ < lotTarget_ ? 0.40 : 0.14;
        int receiptLines = 0;
        for (int i = 0; i < lines - scrapLines; ++i)
            receiptLines += random_.chance(receiptShare) ? 1 : 0;
        // With empty shelves nothing could be issued, so up to three lines become receipts. If the
        // day consists of scraps only, the next condition turns all of them into receipts.
        if (openLots_ == 0 && receiptLines == 0)
            receiptLines = std::min(lines - scrapLines, 3);
        if (openLots_ == 0 && scrapLines == lines)
            scrapLines = 0, receiptLines = lines;
        const int issueLines = lines - scrapLines - receiptLines;

        int receiptDocuments = 0;
        // Receipts come first, so that the same day's issues and scraps can draw on them and a
        // draw has a higher key than its receipt.
        if (receipts(day, receiptLines, receiptDocuments) != receiptLines)
            return fail(QStringLiteral("试剂变动"), movements_->error());
        const int unissued = issues(day, issueLines);
        if (unissued < 0)
            return fail(QStringLiteral("试剂变动"), movements_->error());
        const int unscrapped = scraps(day, scrapLines);
        if (unscrapped < 0)
            return fail(QStringLiteral("试剂变动"), movements_->error());
        // Lines that found no stock: a late delivery of the same day takes their place.
        const int late = unissued + unscrapped;
        // Keeps the day's total exact: if 2 issues and 1 scrap found no stock, 3 more receipt
        // lines are written.
        if (late > 0 && receipts(day, late, receiptDocuments) != late)
            return fail(QStringLiteral("试剂变动"), movements_->error());

        const QDate date = firstDay_.addDays(day);
        // Days 3, 17, 31 and so on, all on the same weekday as they lie 14 days apart. A day
        // without movement lines is left out above and gets no order.
        if (day % 14 == 3 && date.dayOfWeek() <= 5)
            order(day);
        // Looked at once a day, so reports come at least 100000 lines apart and not at round
        // numbers.
        if (progress && written_ - reported >= 100000) {
            reported = written_;
            progress(written_);
        }
    }
    // Sends the last short batch. It must happen before run compares the highest key with
    // written_.
    if (!movements_->flush())
        return fail(QStringLiteral("试剂变动"), movements_->error());
    if (progress)
        progress(written_);
    return true;
}

bool Generator::insertLots() {
    BatchInsert insert(db_, QStringLiteral("库存表"),
                       {QStringLiteral("试剂ID"), QStringLiteral("批号"), QStringLiteral("有效期"),
                        QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("存放地点"),
                        QStringLiteral("供应商ID"), QStringLiteral("入库ID")},
                       100);
    for (const Lot& lot : lots_) {
        // Lots used up have no row in the stock table; check relies on this when it reports rows
        // with no quantity.
        if (lot.remaining < tolerance)
            continue;
        if (!insert.add({reagents_[lot.reagent].id, lot.batch, lot.expiry, lot.remaining, lot.price,
                         lot.place, lot.supplierId, lot.receiptId}))
            return fail(QStringLiteral("库存表"), insert.error());
        ++summary_.lots;
    }
    if (!insert.flush())
        return fail(QStringLiteral("库存表"), insert.error());
    return true;
}

bool Generator::insertOrders() {
    // Each order is inserted on its own because its lines need the returned key; the lines of all
    // orders then share the batches.
    QSqlQuery head(db_.connection());
    head.prepare(QStringLiteral("INSERT INTO 订单表 (订单号码, 下单日期, 下单时间, 操作人员)"
                                " VALUES (?, ?, ?, ?) RETURNING 订单ID"));
    BatchInsert lines(db_, QStringLiteral("采购订单明细"),
                      {QStringLiteral("订单表ID"), QStringLiteral("试剂名称"),
                       QStringLiteral("规格"), QStringLiteral("生产厂商"), QStringLiteral("供应商"),
                       QStringLiteral("库存数量"), QStringLiteral("拟采购数量"),
                       QStringLiteral("单价"), QStringLiteral("单位"), QStringLiteral("金额"),
                       QStringLiteral("备注")},
                      60);
    for (const Order& o : orders_) {
        head.bindValue(0, o.number);
        head.bindValue(1, o.date);
        head.bindValue(2, o.time);
        head.bindValue(3, o.user);
        if (!head.exec() || !head.next())
            return fail(QStringLiteral("订单表"), head.lastError().text());
        const qint64 id = head.value(0).toLongLong();
        // Closes the result before the statement is executed again and before lines are inserted
        // on the same connection.
        head.finish();
        for (const OrderLine& l : o.lines) {
            if (!lines.add({id, l.reagent, l.specification, l.maker, l.supplier, l.stock,
                            l.quantity, l.price, l.unit, l.amount, l.note}))
                return fail(QStringLiteral("采购订单明细"), lines.error());
            ++summary_.orderLines;
        }
        ++summary_.orders;
    }
    if (!lines.flush())
        return fail(QStringLiteral("采购订单明细"), lines.error());
    return true;
}

// Order matters: planDays gives the days that insertReagents uses, reagents need the makers,
// suppliers and places, and lots and orders are results of the simulation.
bool Generator::run(const std::function<void(qint64)>& progress) {
    if (options_.movements < 0 || options_.reagents < 1 || options_.suppliers < 1 ||
        options_.manufacturers < 1 || options_.years < 1 || !options_.endDate.isValid())
        return fail(QStringLiteral("参数"), QStringLiteral("counts must be positive"));
    // Both tables must be empty, as foreign lines would upset the counted keys and the reagent
    // indexes.
    if (db_.scalar(QStringLiteral("SELECT COUNT(*) FROM 试剂变动")).toLongLong() != 0 ||
        db_.scalar(QStringLiteral("SELECT COUNT(*) FROM 试剂信息表")).toLongLong() != 0)
        return fail(QStringLiteral("数据库"), QStringLiteral("already holds records"));
    planDays();
    if (!insertBaseLists() || !insertUsers() ||
        !insertPartners(QStringLiteral("厂商"), QStringLiteral("厂商ID"), options_.manufacturers,
                        true, makers_) ||
        !insertPartners(QStringLiteral("供应商"), QStringLiteral("供应商ID"), options_.suppliers,
                        false, suppliers_))
        return false;
    summary_.manufacturers = static_cast<int>(makers_.size());
    summary_.suppliers = static_cast<int>(suppliers_.size());
    if (!insertReagents() || !simulate(progress) || !insertLots() || !insertOrders())
        return false;
    // Draws named their lots by the keys a fresh table hands out, 1, 2, 3 … in order.
    const qint64 lastId =
        db_.scalar(QStringLiteral("SELECT MAX(变动ID) FROM 试剂变动")).toLongLong();
    // If the table hands out keys from another start, for instance after deleted rows, each lot
    // would point to a wrong receipt; this stops the fill before the commit. With 0 movements MAX
    // gives null, which reads as 0 and matches.
    if (lastId != written_)
        return fail(QStringLiteral("试剂变动"),
                    QStringLiteral("keys are not 1..%1 (last %2)").arg(written_).arg(lastId));
    return true;
}

} // namespace

QString describe(const Options& o) {
    // Names the options that shape the data in one line of text; the user password is left out.
    // The order of the arg calls must follow the numbers in the text.
    return QStringLiteral("movements=%1 reagents=%2 suppliers=%3 manufacturers=%4 years=%5 "
                          "end-date=%6 seed=%7 generator=1")
        .arg(o.movements)
        .arg(o.reagents)
        .arg(o.suppliers)
        .arg(o.manufacturers)
        .arg(o.years)
        .arg(Format::sqlDate(o.endDate))
        .arg(o.seed);
}

bool fill(ReagentDatabase& db, const Options& options, Summary* summary, QString* error,
          const std::function<void(qint64)>& progress) {
    Summary local;
    // The generator needs a summary to count into, so a local one stands in when the caller passes
    // null. It is reset so that counts of an earlier fill are not added to.
    Summary& s = summary ? *summary : local;
    s = Summary{};
    const bool sqlite = db.isSqlite();
    if (sqlite) {
        // One bulk load: the rollback journal of a fresh file is tiny, whereas a write-ahead
        // log would hold every page twice; the program's own mode is restored afterwards.
        db.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.execute(QStringLiteral("PRAGMA synchronous=OFF"));
        db.execute(QStringLiteral("PRAGMA cache_size=-400000"));
    }
    // The kept totals and keys are made from the lines afterwards, at once, as for a database
    // of an earlier version; keeping them line by line would slow the load as it goes.
    if (!MovementTotals::drop(db) || !MovementKeys::drop(db)) {
        if (error)
            *error = QStringLiteral("dropping the kept totals: ") + db.lastError();
        return false;
    }
    bool ok = false;
    QString reason;
    {
        // The generator is declared after the transaction and so destroyed before it, which
        // releases its prepared statements first. The block ends both before the totals are built
        // and the journal mode is changed.
        Transaction t(db);
        Generator generator(db, options, s);
        if (!t.active())
            reason = QStringLiteral("no transaction: ") + db.lastError();
        else if (!generator.run(progress))
            reason = generator.error();
        else if (!t.commit())
            reason = QStringLiteral("commit: ") + db.lastError();
        else
            ok = true;
    }
    // Runs only after a successful commit. If it fails the history is already stored, though the
    // result is false.
    if (ok && (!MovementTotals::ensure(db) || !MovementKeys::ensure(db))) {
        reason = QStringLiteral("making the kept totals: ") + db.lastError();
        ok = false;
    }
    if (sqlite) {
        db.execute(QStringLiteral("PRAGMA synchronous=FULL"));
        db.execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    // On success this sets the text to empty, so an older message of the caller does not remain.
    if (error)
        *error = reason;
    return ok;
}

// Tests the stored rows by SQL alone, without the generator's memory, and returns one text per
// broken rule; an empty list means that all held.
QStringList check(ReagentDatabase& db, qint64 movements) {
    QStringList failures;
    // Each query counts offending rows. An invalid value means that the query itself failed, which
    // is reported as a failure and not taken for zero.
    const auto expectZero = [&](const QString& what, const QString& sql) {
        const QVariant n = db.scalar(sql);
        if (!n.isValid())
            failures.append(what + QStringLiteral(": query failed: ") + db.lastError());
        else if (n.toLongLong() != 0)
            failures.append(what + QStringLiteral(": ") + n.toString());
    };
    // Total drawn from each receipt by issues and scraps. Receipts never drawn on are not in it,
    // so some queries below use a LEFT JOIN and COALESCE to 0.
    const QString drawn = QStringLiteral(
        "(SELECT 入库ID, SUM(数量) AS 已出 FROM 试剂变动 WHERE 变动标志 IN ('2', '3')"
        " GROUP BY 入库ID)");

    const qint64 count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 试剂变动")).toLongLong();
    if (count != movements)
        failures.append(
            QStringLiteral("movement lines: %1, expected %2").arg(count).arg(movements));
    // For a receipt of 10 with draws of 4 the lot must hold 6. The LEFT JOIN keeps lots without a
    // receipt in the result, where the null key reports them.
    expectZero(QStringLiteral("lots whose quantity is not receipt minus draws"),
               QStringLiteral("SELECT COUNT(*) FROM 库存表 k"
                              " LEFT JOIN 试剂变动 r ON r.变动ID = k.入库ID AND r.变动标志 = '1'"
                              " LEFT JOIN ") +
                   drawn +
                   QStringLiteral(" d ON d.入库ID = k.入库ID"
                                  " WHERE r.变动ID IS NULL OR r.试剂ID <> k.试剂ID"
                                  " OR ABS(r.数量 - COALESCE(d.已出, 0) - k.数量) > 0.000001"
                                  " OR k.数量 <= 0"));
    // The opposite direction: starts from the receipts, to find lots that ought to be in the stock
    // table but are absent, which the query above cannot see.
    expectZero(
        QStringLiteral("receipts with a remainder but no lot"),
        QStringLiteral("SELECT COUNT(*) FROM 试剂变动 r LEFT JOIN ") + drawn +
            QStringLiteral(" d ON d.入库ID = r.变动ID"
                           " WHERE r.变动标志 = '1' AND r.数量 - COALESCE(d.已出, 0) > 0.0000001"
                           " AND NOT EXISTS (SELECT 1 FROM 库存表 k WHERE k.入库ID = r.变动ID)"));
    expectZero(QStringLiteral("overdrawn lots"),
               QStringLiteral("SELECT COUNT(*) FROM 试剂变动 r JOIN ") + drawn +
                   QStringLiteral(" d ON d.入库ID = r.变动ID"
                                  " WHERE r.变动标志 = '1' AND d.已出 > r.数量 + 0.0000001"));
    expectZero(QStringLiteral("lots held twice"),
               QStringLiteral("SELECT COUNT(*) FROM (SELECT 入库ID FROM 库存表 GROUP BY 入库ID"
                              " HAVING COUNT(*) > 1) twice"));
    // Both key and date are compared: a receipt of the same day is allowed, but it must have been
    // written before the draw.
    expectZero(QStringLiteral("draws not on an earlier receipt of the same reagent"),
               QStringLiteral("SELECT COUNT(*) FROM 试剂变动 m"
                              " LEFT JOIN 试剂变动 r ON r.变动ID = m.入库ID AND r.变动标志 = '1'"
                              " WHERE m.变动标志 IN ('2', '3') AND (r.变动ID IS NULL"
                              " OR r.试剂ID <> m.试剂ID OR r.变动ID > m.变动ID"
                              " OR r.登记日期 > m.登记日期 OR m.数量 <= 0)"));
    expectZero(
        QStringLiteral("lines with an unknown flag, reagent or operator"),
        QStringLiteral("SELECT COUNT(*) FROM 试剂变动 m"
                       " WHERE m.变动标志 NOT IN ('1', '2', '3')"
                       " OR NOT EXISTS (SELECT 1 FROM 试剂信息表 r WHERE r.试剂ID = m.试剂ID)"
                       " OR NOT EXISTS (SELECT 1 FROM 用户名称及权限 u WHERE u.ID = m.操作者ID)"));
    return failures;
}

// Hashes the content of nine tables into 64 hex digits, so two databases can be compared by one
// short text. The users are read without the password column, so the result does not depend on it.
QString fingerprint(ReagentDatabase& db) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QStringList queries{
        QStringLiteral("SELECT * FROM 试剂基础设置 ORDER BY 1"),
        QStringLiteral("SELECT ID, 用户, 权限 FROM 用户名称及权限 ORDER BY 1"),
        QStringLiteral("SELECT * FROM 厂商 ORDER BY 1"),
        QStringLiteral("SELECT * FROM 供应商 ORDER BY 1"),
        QStringLiteral("SELECT * FROM 试剂信息表 ORDER BY 1"),
        QStringLiteral("SELECT * FROM 试剂变动 ORDER BY 1"),
        QStringLiteral("SELECT * FROM 库存表 ORDER BY 1"),
        QStringLiteral("SELECT * FROM 订单表 ORDER BY 1"),
        QStringLiteral("SELECT * FROM 采购订单明细 ORDER BY 1"),
    };
    for (const QString& sql : queries) {
        QSqlQuery q = db.run(sql);
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c) {
                // The text form is hashed, so a null and an empty string count as equal.
                hash.addData(q.value(c).toString().toUtf8());
                // Separators after each value, row and table keep different contents apart:
                // without them "ab", "c" and "a", "bc" would give the same bytes.
                hash.addData(QByteArrayView("\x1f", 1));
            }
            hash.addData(QByteArrayView("\x1e", 1));
        }
        hash.addData(QByteArrayView("\x1d", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace HistoryGenerator
