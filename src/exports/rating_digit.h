#pragma once
// The rating digit of the exports: the member's classification letter "A" to "E" as "0" to "4";
// any other letter gives "0".

namespace coopmod::exports {

// The rating digit written for no classification, or for a letter outside "A" to "E".
inline constexpr char kNoRating = '0';

// True for the classification letters "A" to "E".
constexpr bool is_rating_letter(char letter) {
    return letter >= 'A' && letter <= 'E';
}

// The rating digit of a classification letter.
constexpr char rating_digit(char letter) {
    return is_rating_letter(letter) ? static_cast<char>('0' + (letter - 'A')) : kNoRating;
}

}  // namespace coopmod::exports
