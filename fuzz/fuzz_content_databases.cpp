// A content database's text from outside (the characters, missions and achievements files of
// the content folder), through its parser. The first byte picks the database, the rest is the
// file's text.
//
// Documented outcome for a damaged file: ContentDatabaseError, naming the file and the entry.
#include <string>

#include "fuzz_support.h"
#include "viewmodel/content_databases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text = KeloFuzz::Bytes(data + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0:
        (void)ZeltViewModel::CharactersDB::Parse(text, ZeltViewModel::CharactersDB::kFileName);
        break;
      case 1:
        (void)ZeltViewModel::MissionsDB::Parse(text, ZeltViewModel::MissionsDB::kFileName);
        break;
      default:
        (void)ZeltViewModel::AchievementsDB::Parse(text, ZeltViewModel::AchievementsDB::kFileName);
        break;
    }
  } catch (const ZeltViewModel::ContentDatabaseError&) {
  }
  return 0;
}
