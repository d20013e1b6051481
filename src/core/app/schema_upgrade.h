#pragma once

#include "core/app/message.h"

#include <optional>

class ReagentDatabase;

// Brings the columns of an older database file up to date. Each step tests its columns
// first, so running it on a current file changes nothing.
namespace SchemaUpgrade {

// Base-list order (序号): the message to show when the column had to be added (success or
// failure), nothing when it was already there.
std::optional<Message> ensureBaseListOrder(ReagentDatabase& db);
// Manufacturer state (厂商.停用).
void ensureManufacturerState(ReagentDatabase& db);
// Supplier state, certificate picture columns and 序号.
void ensureSupplierColumns(ReagentDatabase& db);
// All three, as after a restore; the message of the base-list step, if any.
std::optional<Message> ensureAll(ReagentDatabase& db);

} // namespace SchemaUpgrade
