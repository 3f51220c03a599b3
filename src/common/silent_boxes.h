#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "message_box.h"
#include "run_report.h"

// A text of several lines (CR LF between them) as one report line each.
inline void ReportText(RunReport& report, std::string_view text) {
    for (;;) {
        const std::size_t end = text.find("\r\n");
        report.Line(text.substr(0, end));
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 2);
    }
}

// The boxes of a silent run: nothing is shown, each box's text goes to the
// report. A question is answered as the command line says, found by its title;
// any other question gets the answer that changes nothing (No, Cancel) and the
// run fails.
class SilentBoxes final : public MessageBoxes {
  public:
    struct Answer {
        std::string title;
        int answer;
    };

    SilentBoxes(RunReport& report, std::vector<Answer> answers)
        : report_(report), answers_(std::move(answers)) {}

    int Show(const MessageBoxSpec& box) override {
        ReportText(report_, box.text);
        if (box.buttons == Buttons::Ok) return kAnswerOk;
        for (const Answer& answer : answers_) {
            if (answer.title == box.title) return answer.answer;
        }
        unanswered_ = true;
        return box.buttons == Buttons::YesNo ? kAnswerNo : kAnswerCancel;
    }

    // A question came that the command line does not answer.
    bool unanswered() const { return unanswered_; }

  private:
    RunReport& report_;
    std::vector<Answer> answers_;
    bool unanswered_ = false;
};
