#pragma once

#include <QDate>
#include <QString>

class ReagentDatabase;

// Rows the stock tests build on, written straight into the tables.
namespace StockFixture {

qint64 addManufacturer(ReagentDatabase& db, const QString& name);
qint64 addSupplier(ReagentDatabase& db, const QString& name, const QString& pinyin = {});
qint64 addReagent(ReagentDatabase& db, const QString& name, const QString& pinyin,
                  qint64 manufacturer, const QString& barCode = {},
                  const QString& group = QStringLiteral("生化"), const QString& state = "1");
// An entry of base list 1–5 (5: storage places).
qint64 addBaseEntry(ReagentDatabase& db, int list, const QString& text, int order = 1);

struct Line {
    QString flag = QStringLiteral("1");
    QString number;
    QDate date;
    qint64 reagent = 0;
    double quantity = 1;
    double price = 1;
    qint64 supplier = 0;
    QString invoice;
    QString department;
    QString person;
    QString reason;
    qint64 manufacturer = 1; // the line's own 厂家ID
    QString batch = QStringLiteral("B");
};
// A movement line as a commit would leave it (no lot); returns its 变动ID.
qint64 addLine(ReagentDatabase& db, const Line& line);

struct Lot {
    qint64 reagent = 0;
    QDate expiry;
    double quantity = 1;
    double price = 1;
    qint64 supplier = 0;
    QString place;
    QString batch = QStringLiteral("L");
};
// A stock lot on its own (no receipt line); its 入库ID is the returned 库存ID.
qint64 addLot(ReagentDatabase& db, const Lot& lot);

// A receipt as the stock-in commit leaves it: the stock-in line and the lot it created.
struct Receipt {
    qint64 reagent = 0;
    double quantity = 10;
    double price = 1;
    QDate date;   // received on
    QDate expiry; // invalid: a year after the date
    qint64 supplier = 0;
    QString batch = QStringLiteral("B1");
    QString place = QStringLiteral("冷藏柜");
    QString number = QStringLiteral("[入]20150601-001");
};
// Returns the lot's 入库ID (the receipt's 变动ID).
qint64 addLot(ReagentDatabase& db, const Receipt& receipt);

} // namespace StockFixture
