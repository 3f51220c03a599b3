/*
 * Fakes UninstalSystem for unit tests. Folders and environment come from public fields,
 * upper-casing touches ASCII letters only, and the OEM conversion maps a single character. It
 * writes to an EventLog shared with the scripted boxes, so tests can check the order of topmost
 * switches, box titles and batch starts.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "doubles/scripted_boxes.h"
#include "uninstal_system.h"

class FakeUninstalSystem final : public uninstal::UninstalSystem {
  public:
    explicit FakeUninstalSystem(EventLog& events) : events_(events) {}

    std::string ProgramFolder() override { return programFolder; }
    std::string EnvironmentVariable(const std::string& name) override {
        auto it = environment.find(name);
        return it == environment.end() ? std::string() : it->second;
    }
    std::string SystemTempFolder() override { return systemTemp; }
    std::string UpperCase(const std::string& text) override {
        std::string upper = text;
        for (char& c : upper) {
            // Only ASCII letters are raised, and bytes above 127 pass unchanged.
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        }
        return upper;
    }
    // Code page 1252's e acute becomes code page 850's.
    std::string ToOem(const std::string& text) override {
        std::string oem = text;
        for (char& c : oem) {
            if (c == '\xE9') c = '\x82';
        }
        return oem;
    }
    void SetTopmost(Flag& flag) override {
        // Logs the flag's value as it arrives, then leaves it set.
        events_.push_back(IsTrue(flag) ? "topmost on" : "topmost off");
        flag = kTrue;
    }
    bool StartHidden(const std::string& batchPath) override {
        events_.push_back("start " + batchPath);
        // A test sets startSucceeds to false to make the launch report failure.
        return startSucceeds;
    }

    std::string programFolder = "C:\\Program Files\\Mirvane";
    std::string systemTemp = "C:\\Windows\\Temp";
    std::map<std::string, std::string> environment{{"Temp", "C:\\Temp"}};
    bool startSucceeds = true;

  private:
    EventLog& events_;
};
