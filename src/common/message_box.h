#pragma once
#include <string>

// A message box as the programs describe it; the answers are the Windows button ids.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Error, Warning, Question };

inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

struct MessageBoxSpec {
    std::string text;
    std::string title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    bool secondButtonDefault = false;
    bool systemModal = false;

    bool operator==(const MessageBoxSpec&) const = default;
};

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally and gives the button pressed.
    virtual int Show(const MessageBoxSpec& box) = 0;
};
