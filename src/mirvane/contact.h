#pragma once
// Where the Help menu's Home Page and Contact entries lead.
inline constexpr char kHomePage[] = "https://mirvane.example.org/mirvane/index.html";
inline constexpr char kContactAddress[] = "mailto:Mirvane Support <support@mirvane.example.org>";
