#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/message_box.h"

// What a program did, in order, as the doubles saw it.
using EventLog = std::vector<std::string>;

// Message boxes that answer from a script (OK when it runs out) and remember
// every box in the order shown.
class ScriptedBoxes final : public MessageBoxes {
  public:
    explicit ScriptedBoxes(EventLog& events) : events_(events) {}
    int Show(const MessageBoxSpec& box) override {
        shown.push_back(box);
        events_.push_back("box " + box.title);
        if (onShow) onShow(box);
        if (answers.empty()) return kAnswerOk;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& box : shown) titles.push_back(box.title);
        return titles;
    }
    std::deque<int> answers;
    std::vector<MessageBoxSpec> shown;
    // Looks at the program's state while the box is up.
    std::function<void(const MessageBoxSpec&)> onShow;

  private:
    EventLog& events_;
};
