/*
 * Stores the title data and news that are published to the game and reads them back, both from one
 * table told apart by kind.
 */
#include "service/operations/operations.h"

namespace tovake::service {

wire::TitleData GetTitleData(Call& call, const wire::GetTitleData& request) {
  wire::TitleData result;
  for (const Row& row : call.db.Run("SELECT name, value FROM published WHERE kind = 'title'")) {
    if (IsAskedFor(request.keys, row.Text(0))) result.data[row.Text(0)] = row.Text(1);
  }
  return result;
}

wire::News GetNews(Call& call, const wire::GetNews&) {
  const auto news = call.db.First("SELECT value FROM published WHERE kind = 'news'");
  return news ? FromJsonText<wire::News>(news->Text(0)).value() : wire::News();
}

void StorePublication(Call& call, const Publication& publication, bool byOperator) {
  const auto store = [&](const char* kind, const std::string& name, const std::string& value) {
    // An existing row is replaced only by a writer of at least its own rank. What an operator
    // stored (1) stays when another writer (0) publishes the same name, since 1 <= 0 fails, and
    // that write is skipped without an error.
    call.db.Run(
        "INSERT INTO published VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (kind, name) DO UPDATE SET value = $3, by_operator = $4 WHERE published.by_operator <= $4",
        kind, name, value, int64_t{byOperator});
  };
  for (const auto& [key, value] : publication.titleData) store("title", key, value);
  if (publication.news) store("news", "", ToJsonText(*publication.news));
}

}  // namespace tovake::service
