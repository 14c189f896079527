// The canonical words. Each is one constant with one address: the word matcher returns these
// pointers and everything after it compares pointers, never text.
#pragma once

namespace cp::word {

// list 5
inline constexpr char Make[] = "Make";
// "Make" and "make" are separate arrays with different addresses, so a pointer comparison never
// takes one for the other. Because each constant is inline, every translation unit that includes
// this header shares that one address.
inline constexpr char make[] = "make";

// list 1 (light, dark, vivid and strong are shared with list 4 where the text is the same)
inline constexpr char non[] = "non";
inline constexpr char all[] = "all";
// No list-4 constant spells "light", "dark", "vivid" or "strong", so code for either list uses
// these same pointers.
inline constexpr char light[] = "light";
inline constexpr char dark[] = "dark";
inline constexpr char vivid[] = "vivid";
inline constexpr char pale[] = "pale";
inline constexpr char brilliant[] = "brilliant";
inline constexpr char medium_dark[] = "medium-dark";
inline constexpr char medium_light[] = "medium-light";
inline constexpr char medium[] = "medium";
inline constexpr char moderate[] = "moderate";
inline constexpr char strong[] = "strong";
inline constexpr char very_dark[] = "very-dark";
inline constexpr char very_light[] = "very-light";
inline constexpr char very_deep[] = "very-deep";
inline constexpr char very_pale[] = "very-pale";

// list 2
inline constexpr char red_colors[] = "red colors";
inline constexpr char green_colors[] = "green colors";
inline constexpr char blue_colors[] = "blue colors";
inline constexpr char cyan_colors[] = "cyan colors";
inline constexpr char magenta_colors[] = "magenta colors";
inline constexpr char yellow_colors[] = "yellow colors";
inline constexpr char white_colors[] = "white colors";
inline constexpr char black_colors[] = "black colors";
inline constexpr char gray_colors[] = "gray colors";
inline constexpr char skintone_colors[] = "skintone colors";
inline constexpr char yellow_green_colors[] = "yellow-green colors";
inline constexpr char orange_colors[] = "orange colors";
inline constexpr char purple_colors[] = "purple colors";
inline constexpr char pink_colors[] = "pink colors";
inline constexpr char brown_colors[] = "brown colors";
inline constexpr char sky_blue_colors[] = "sky-blue colors";
inline constexpr char foliage_green_colors[] = "foliage-green colors";
inline constexpr char colors[] = "colors";

// list 3
inline constexpr char more[] = "more";
inline constexpr char less[] = "less";
inline constexpr char completely[] = "completely";
inline constexpr char a_lot_more[] = "a lot more";
inline constexpr char considerably_more[] = "considerably more";
inline constexpr char a_little_more[] = "a little more";
inline constexpr char slightly_more[] = "slightly more";
inline constexpr char barely_more[] = "barely more";
inline constexpr char barely_less[] = "barely less";
inline constexpr char slightly_less[] = "slightly less";
inline constexpr char a_little_less[] = "a little less";
inline constexpr char considerably_less[] = "considerably less";
inline constexpr char a_lot_less[] = "a lot less";

// list 4
inline constexpr char colorful[] = "colorful";
inline constexpr char vibrant[] = "vibrant";
// "red" through "pink" follow the order of the Target enum from Red to Pink.
inline constexpr char red[] = "red";
inline constexpr char green[] = "green";
inline constexpr char blue[] = "blue";
inline constexpr char cyan[] = "cyan";
inline constexpr char magenta[] = "magenta";
inline constexpr char yellow[] = "yellow";
inline constexpr char white[] = "white";
inline constexpr char black[] = "black";
inline constexpr char gray[] = "gray";
inline constexpr char orange[] = "orange";
inline constexpr char brown[] = "brown";
inline constexpr char purple[] = "purple";
inline constexpr char pink[] = "pink";
inline constexpr char foggy[] = "foggy";
inline constexpr char hazy[] = "hazy";
inline constexpr char sedate[] = "sedate";
inline constexpr char zippy[] = "zippy";
inline constexpr char contrasty[] = "contrasty";
inline constexpr char lively[] = "lively";
inline constexpr char warm[] = "warm";
inline constexpr char cool[] = "cool";
inline constexpr char sunny[] = "sunny";
// "bright" here and "brilliant" in list 1 are different constants with different addresses.
inline constexpr char bright[] = "bright";
inline constexpr char dull[] = "dull";
inline constexpr char cloudy[] = "cloudy";
inline constexpr char flat[] = "flat";

} // namespace cp::word
