#include "calc/write_off_choice.h"

#include <array>

namespace {

struct ChoiceWords {
    WriteOffChoice choice;
    std::string_view word;
    std::string_view name;
};

constexpr std::array<ChoiceWords, 3> kChoices{{
    {WriteOffChoice::Ordinary, "afa", "AfA über die Nutzungsdauer"},
    {WriteOffChoice::LowValue, "gwg", "Sofortabzug als GWG"},
    {WriteOffChoice::Pool, "sammelposten", "Sammelposten"},
}};

const ChoiceWords& wordsOf(WriteOffChoice choice) {
    for (const ChoiceWords& words : kChoices)
        if (words.choice == choice)
            return words;
    return kChoices.front();
}

} // namespace

std::string_view WriteOffChoiceWord(WriteOffChoice choice) {
    return wordsOf(choice).word;
}

std::optional<WriteOffChoice> WriteOffChoiceOfWord(std::string_view word) {
    for (const ChoiceWords& words : kChoices)
        if (words.word == word)
            return words.choice;
    return std::nullopt;
}

std::string_view WriteOffChoiceName(WriteOffChoice choice) {
    return wordsOf(choice).name;
}
