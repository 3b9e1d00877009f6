#pragma once

#include <optional>
#include <string_view>

// How a movable asset is written off where the law of its date leaves the
// choice: ordinary depreciation over its useful life, the immediate write-off
// of a low-value asset, or the pool of its year. The words are those the
// register stores and `afaplan` reads for the same choice.
enum class WriteOffChoice { Ordinary, LowValue, Pool };

// "afa", "gwg", "sammelposten".
std::string_view WriteOffChoiceWord(WriteOffChoice choice);

// The choice a word names; nullopt for any other text.
std::optional<WriteOffChoice> WriteOffChoiceOfWord(std::string_view word);

// The German name in hints and in the window: "AfA über die Nutzungsdauer",
// "Sofortabzug als GWG", "Sammelposten".
std::string_view WriteOffChoiceName(WriteOffChoice choice);
