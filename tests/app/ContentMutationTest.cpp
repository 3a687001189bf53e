/*
 * Runs a campaign of seeded mutants of the shipped content, reports each fault it tallies as a
 * test failure, and requires that some mutants played and some were refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/MutantCampaign.h"
#include "support/TempFolder.h"

namespace {

using content_testing::MutantCampaign;

// A variable set to an empty string counts as unset. Text that does not start with a number gives
// 0, not the fallback.
int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// A few hundred seeded mutants of the shipped files in the suite; a long campaign is the same
// test with PEGFALL_MUTANTS (and PEGFALL_MUTANT_SEED) set.
TEST(ContentMutation, EveryMutantOfTheShippedFilesRunsOrIsRefusedWithOneErrorNamingFileAndPointer) {
  testing_support::TempFolder work{"pegfall-mutants"};
  MutantCampaign campaign(std::filesystem::path(PEGFALL_SOURCE_DIR) / "assets", work.Path());
  MutantCampaign::Settings settings;
  settings.mutants = FromEnvironment("PEGFALL_MUTANTS", 200);
  settings.seed = static_cast<std::uint64_t>(FromEnvironment("PEGFALL_MUTANT_SEED", 20261225));
  settings.frames = 30;
  // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1,
  // and 16 into 4.
  settings.parallel = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));

  const MutantCampaign::Tally tally = campaign.Run(settings);
  std::cout << tally.Summary() << std::endl;
  for (const std::string& fault : tally.faults) ADD_FAILURE() << fault;
  EXPECT_GT(tally.Of(MutantCampaign::Outcome::Ran), 0) << "some mutants are harmless and play";
  EXPECT_GT(tally.Of(MutantCampaign::Outcome::Refused), 0);
}

}  // namespace
