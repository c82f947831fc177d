// A profile file, "players1.ppp", among fourteen whole ones. Whatever the file holds, loading must
// end with every slot loadable again and no profile overwritten without a copy.
#include <filesystem>

#include "core/settings.h"
#include "fuzz_util.h"
#include "player/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    fuzzutil::quietLog();
    userPath = fuzzutil::scratch();
    for (int slot = 1; slot <= MAX_PLAYERS; slot++) {
      resetProfile(slot);
      saveProfile(slot);
    }
    return true;
  }();
  (void)ready;
  const std::string path = profilePath(1);
  fuzzutil::put(path, data, size);
  loadProfiles(0);
  // The slot was written whole again (a damaged file only after its copy was made).
  if (std::filesystem::file_size(path) < size_t(PROFILE_FILE_BYTES)) std::abort();
  if (profiles[1].name.size() > size_t(PROFILE_MAX_NAME)) std::abort();
  if (profiles[1].currentLevel < 0 || profiles[1].nextLevel < 1) std::abort();
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(userPath))
    if (e.path().string().find(".damaged") != std::string::npos) std::filesystem::remove(e.path(), ignored);
  return 0;
}
