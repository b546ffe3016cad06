// The credits, the same wherever they appear: splash window, contact window
// and the board window's scrolling caption.
#pragma once

namespace credits {
inline constexpr const char* AuthorName = "Mathis Varennec";
inline constexpr const char* AuthorHandle = "Varko";
inline constexpr const char* AuthorEmail = "varko@example.org";
inline constexpr const char* ContestName = "le Concours des Petits Jeux";
inline constexpr const char* ContestLabel = "Concours des Petits Jeux";
inline constexpr const char* ContestAddress = "http://concours.example.org";
// The contact window's sentence, in two lines.
inline constexpr const char* ContestRulesLine1 = "Ce jeu respecte le règlement du Concours des Petits Jeux,";
inline constexpr const char* ContestRulesLine2 = "tel que publié sur http://concours.example.org";
}  // namespace credits
