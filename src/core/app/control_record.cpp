/*
 * Reads and writes row 1 of KZXX, deciphering each value on the way out and enciphering it on the
 * way in. load takes three values in one query, while backupOnExit and startupWarning go through
 * read and so ask the database at each call.
 */
#include "core/app/control_record.h"

#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/app/text_cipher.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

// A column name cannot be a bound parameter, so these names are put into the SQL text itself and
// must stay fixed literals.
QString column(ControlRecord::Field field) {
    switch (field) {
    case ControlRecord::Field::ReminderDays:
        return QStringLiteral("TXTS");
    case ControlRecord::Field::OrganisationName:
        return QStringLiteral("DWMC");
    case ControlRecord::Field::OrganisationShortName:
        return QStringLiteral("DWJC");
    case ControlRecord::Field::BackupOnExit:
        return QStringLiteral("BFCK");
    case ControlRecord::Field::StartupWarning:
        return QStringLiteral("JSCK");
    }
    return {};
}

} // namespace

namespace ControlRecord {

ControlValues load(ReagentDatabase& db, const TextCipher& cipher) {
    ControlValues values;
    QSqlQuery query = db.run(QStringLiteral("SELECT TXTS, DWMC, DWJC FROM KZXX WHERE ID = 1"));
    // A failed query or a missing row leaves 0 days and empty names.
    if (!query.isActive() || !query.next())
        return values;
    const double days = Format::leadingNumber(cipher.decipher(query.value(0).toString()));
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined: 30.9 becomes 30, 1e12 becomes 100000.
    values.reminderDays = static_cast<int>(std::clamp(std::trunc(days), -100000.0, 100000.0));
    values.organisationName = cipher.decipher(query.value(1).toString());
    values.organisationShortName = cipher.decipher(query.value(2).toString());
    return values;
}

QString read(ReagentDatabase& db, const TextCipher& cipher, Field field) {
    const QVariant stored =
        db.scalar(QStringLiteral("SELECT %1 FROM KZXX WHERE ID = 1").arg(column(field)));
    return cipher.decipher(stored.toString());
}

bool write(ReagentDatabase& db, const TextCipher& cipher, Field field, const QString& plain) {
    return db.execute(QStringLiteral("UPDATE KZXX SET %1 = ? WHERE ID = 1").arg(column(field)),
                      {cipher.encipher(plain)});
}

bool backupOnExit(ReagentDatabase& db, const TextCipher& cipher) {
    // Only this exact text counts as yes; an empty or unreadable field means no.
    return read(db, cipher, Field::BackupOnExit) == QStringLiteral("是");
}

bool startupWarning(ReagentDatabase& db, const TextCipher& cipher) {
    return read(db, cipher, Field::StartupWarning) == QStringLiteral("加载窗口");
}

} // namespace ControlRecord
