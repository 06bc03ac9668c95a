// What the death panels share: the character's death artwork and the texts they translate.
#pragma once

#include <string>

#include "runtime/task.h"

namespace ZeltViewGraphics {

// The death artwork of a character, as a sprite path of the content folder.
std::string DeathArtworkPath(const std::string& characterId);

// The translation of `key` in the player's language (empty when the table lacks it).
ZeltUtility::Task<std::string> Translate(std::string key);

// The translation of the law level's title (ViewModel::lawLevelTranslateMap). A level without
// an entry is std::out_of_range.
ZeltUtility::Task<std::string> TranslateLawLevel(int level);

// Whole years of a number of days (729 days are 1 year).
inline int WholeYears(int days) { return days / 365; }

}  // namespace ZeltViewGraphics
