#pragma once

#include <array>

namespace kyrolane {

// The list of solids, in list order: the one list that the window shows, the generator
// builds and the tests check. Each entry names its model file: the text followed by
// ".txt". UTF-8.
inline constexpr std::array<const char*, 25> SolidNames = {
    "додекаэдр",
    "икосаэдр",
    "усеченный додекаэдр",
    "усеченный икосаэдр",
    "куб",
    "икосододекаэдр",
    "усеченный тетраэдр",
    "усеченный фуллерен",
    "ромбоикосододекаэдр",
    "усеченный икосододекаэдр",
    "усеченный ромбокубооктаэдр",
    "тетраэдр",
    "октаэдр",
    "усеченный октаэдр",
    "кубооктаэдр",
    "усеченный кубооктаэдр",
    "звездчатый додекаэдр",
    "звездчатый икосаэдр",
    "плосконосый куб",
    "звездчатый кубооктаэдр",
    "плосконосый додекаэдр",
    "звездчатый усеченный додекаэдр",
    "звездчатый усеченный икосаэдр",
    "ромбокубооктаэдр",
    "неправильная звезда",
};

} // namespace kyrolane
