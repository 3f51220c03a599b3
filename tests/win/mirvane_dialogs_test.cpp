// Mirvane's two modal windows of its own, answered from a second thread the way
// a user answers them: the input box and the delete confirmation.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <thread>

#include "e2e/driver.h"
#include "mirvane/win/frm_are_you_sure.h"
#include "mirvane/win/input_box.h"
#include "mirvane/win/keldor_ids.h"

using namespace mirvane;

namespace {

// Waits a few seconds at the most for a visible window of a class.
HWND WaitForWindow(const char* className, bool shown = true) {
    HWND found = nullptr;
    e2e::WaitFor(
        [&] {
            found = FindWindowA(className, nullptr);
            if (found && !IsWindowVisible(found)) found = nullptr;
            return (found != nullptr) == shown;
        },
        e2e::kWaitMs);
    return found;
}

// A user on a second thread who answers the modal window of a class once it is
// up. If it never comes, or stays up after the answer, the user takes a picture
// and ends the modal loop waiting on the test's thread, so that the test fails
// in seconds instead of hanging until the run's time-out.
class User {
  public:
    User(const char* className, std::function<void(HWND)> act)
        : thread_([this, className, act, tester = GetCurrentThreadId()] {
              HWND window = WaitForWindow(className);
              if (window) {
                  act(window);
                  if (!WaitForWindow(className, false)) return;
                  failure_ = "stayed up after the answer";
              } else {
                  failure_ = "never came up";
              }
              failure_ += "; screenshot " + e2e::Screenshot(std::string("dialog-") + className);
              PostThreadMessageA(tester, WM_QUIT, 0, 0);
          }) {}
    ~User() { Join(); }
    // Waits for the user to finish; a quit posted to end the modal loop is taken
    // off again. Gives what went wrong, empty when nothing did.
    std::string Join() {
        if (thread_.joinable()) thread_.join();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        return failure_;
    }

  private:
    std::string failure_;
    std::thread thread_;
};

void Key(HWND window, WORD key) {
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

// An owner window that the modal windows must disable while they are up.
class Owner {
  public:
    Owner() {
        hwnd = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
    }
    ~Owner() { DestroyWindow(hwnd); }
    HWND hwnd;
};

TEST(InputBoxTest, GivesTheTextOnOkAndEmptyTextOnCancel) {
    const struct {
        const char* what;
        std::function<void(HWND box)> answer;
        std::string expected;
    } cases[] = {
        {"Enter", [](HWND box) { Key(GetDlgItem(box, keldor_id::inputText), VK_RETURN); },
         " default "},
        {"Esc", [](HWND box) { Key(GetDlgItem(box, keldor_id::inputText), VK_ESCAPE); }, ""},
        {"typed, OK",
         [](HWND box) {
             SendMessageA(GetDlgItem(box, keldor_id::inputText), WM_SETTEXT, 0,
                          reinterpret_cast<LPARAM>("  typed  "));
             PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
         },
         "  typed  "},
        {"Cancel", [](HWND box) { PostMessageA(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0); }, ""},
        {"close box", [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); }, ""},
    };
    for (const auto& c : cases) {
        Owner owner;
        bool ownerDisabled = false;
        std::string prompt, title, shown;
        DWORD selection = 0;
        User user("MirvaneInputBox", [&](HWND box) {
            ownerDisabled = !IsWindowEnabled(owner.hwnd);
            char text[256];
            GetWindowTextA(box, text, sizeof text);
            title = text;
            GetDlgItemTextA(box, keldor_id::inputPrompt, text, sizeof text);
            prompt = text;
            GetDlgItemTextA(box, keldor_id::inputText, text, sizeof text);
            shown = text;
            selection = static_cast<DWORD>(
                SendMessageA(GetDlgItem(box, keldor_id::inputText), EM_GETSEL, 0, 0));
            c.answer(box);
        });
        std::string result = ShowInputBox(owner.hwnd, "The prompt.", "The title", " default ");
        ASSERT_EQ(user.Join(), "") << c.what;
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_EQ(title, "The title");
        EXPECT_EQ(prompt, "The prompt.");
        EXPECT_EQ(shown, " default ");
        EXPECT_EQ(selection, MAKELONG(0, 9)) << "the default text starts selected";
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
        EXPECT_FALSE(FindWindowA("MirvaneInputBox", nullptr)) << "the box is gone";
    }
}

TEST(AreYouSureTest, OnlyItsTwoButtonsAnswerAndItSitsWhereItIsPut) {
    const struct {
        const char* what;
        std::function<void(HWND window)> answer;
        int expected;
    } cases[] = {
        {"Yes", [](HWND w) { PostMessageA(GetDlgItem(w, keldor_id::cmdYes), BM_CLICK, 0, 0); }, 6},
        {"No", [](HWND w) { PostMessageA(GetDlgItem(w, keldor_id::cmdNo), BM_CLICK, 0, 0); }, 7},
        {"access key N", [](HWND w) { Key(GetDlgItem(w, keldor_id::cmdYes), 'N'); }, 7},
        {"close, then Yes",
         [](HWND w) {
             PostMessageA(w, WM_CLOSE, 0, 0);
             EXPECT_TRUE(e2e::Handled(GetDlgItem(w, keldor_id::cmdNo)));
             PostMessageA(GetDlgItem(w, keldor_id::cmdYes), BM_CLICK, 0, 0);
         },
         6},
    };
    for (const auto& c : cases) {
        Owner owner;
        bool ownerDisabled = false;
        RECT window{}, client{};
        LONG style = 0;
        bool hasQuestion = false;
        User user("MirvaneAreYouSure", [&](HWND w) {
            hasQuestion = IsWindowVisible(GetDlgItem(w, keldor_id::imgAreYouSure));
            ownerDisabled = !IsWindowEnabled(owner.hwnd);
            GetWindowRect(w, &window);
            GetClientRect(w, &client);
            style = GetWindowLongA(w, GWL_STYLE);
            c.answer(w);
        });
        int answer = ShowAreYouSure(owner.hwnd, 100, 120);
        ASSERT_EQ(user.Join(), "") << c.what;
        EXPECT_EQ(answer, c.expected) << c.what;
        EXPECT_TRUE(hasQuestion);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
        EXPECT_EQ(window.left, 100);
        EXPECT_EQ(window.top, 120);
        UINT dpi = GetDpiForSystem();
        EXPECT_EQ(client.right, MulDiv(2625, dpi, 1440));
        EXPECT_EQ(client.bottom, MulDiv(1065, dpi, 1440));
        EXPECT_FALSE(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME)) << "borderless";
        EXPECT_FALSE(FindWindowA("MirvaneAreYouSure", nullptr));
    }
}

}  // namespace
