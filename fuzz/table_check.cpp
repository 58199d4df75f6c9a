// The table check on one hostile table among the shipped ones: the first byte picks the table, the rest is its
// text. The check takes any text without harm, and reports each problem located in a table it knows.
#include <set>
#include <string>

#include "game/data/table_check.h"
#include "support/fuzz_support.h"

namespace {

const game::TableSources& Shipped() {
  static const auto* sources = new game::TableSources(game::LoadShippedTables());
  return *sources;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  fuzz::Check(game::CheckTables(Shipped()).empty(), "the shipped tables do not pass the table check");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<std::string>& names = game::ConfigTableNames();
  const std::string& name = names[data[0] % names.size()];
  game::TableSources sources = Shipped();
  sources[name] = std::string(fuzz::AsText(data + 1, size - 1));
  const std::set<std::string> known(names.begin(), names.end());
  for (const game::TableProblem& problem : game::CheckTables(sources)) {
    fuzz::Check(known.count(problem.table) == 1, "a problem in a table that does not exist: " + problem.table);
    fuzz::Check(!problem.message.empty() && !problem.Describe().empty(), "a problem without a message");
  }
  return 0;
}
