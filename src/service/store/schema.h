#pragma once

namespace tovake::service {

class Database;

// Brings an empty or older database up to date. Throws for one that a newer service has migrated.
void MigrateSchema(Database& db);

}  // namespace tovake::service
