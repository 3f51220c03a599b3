#pragma once
// A user whose desktop, Start Menu programs and temporary folders live under a
// folder of the test's choosing, as an account name makes them: the shell's
// registry entries and the Temp variables redirected for the object's life, for
// the programs started from now on, and put back as they were at its end.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "common/win/wide_text.h"
#include "e2e/driver.h"

namespace e2e {

class UserFolders {
  public:
    // Makes ROOT\Desktop, ROOT\Start Menu\Programs and ROOT\Temp and points the
    // user's folders there.
    explicit UserFolders(const std::string& root)
        : desktop(root + "\\Desktop"),
          programs(root + "\\Start Menu\\Programs"),
          temp(root + "\\Temp") {
        for (const std::string& made : {root, desktop, root + "\\Start Menu", programs, temp}) {
            MakeFolderAt(made);
        }
        const char* shell = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
        for (const char* key : {"User Shell Folders", "Shell Folders"}) {
            DWORD type = std::string(key) == "Shell Folders" ? REG_SZ : REG_EXPAND_SZ;
            Set(std::string(shell) + key, "Desktop", desktop, type);
            Set(std::string(shell) + key, "Programs", programs, type);
        }
        for (const char* name : {"TEMP", "TMP"}) {
            Set("Environment", name, temp, REG_SZ);
            wchar_t old[MAX_PATH];
            DWORD length = GetEnvironmentVariableW(Wide(name).c_str(), old, MAX_PATH);
            variables_.push_back({name, length && length < MAX_PATH
                                            ? std::optional<std::wstring>(old)
                                            : std::nullopt});
            SetEnvironmentVariableW(Wide(name).c_str(), Wide(temp).c_str());
        }
    }

    ~UserFolders() {
        for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
            HKEY key = nullptr;
            if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(it->key).c_str(), 0, KEY_SET_VALUE, &key) !=
                ERROR_SUCCESS) {
                continue;
            }
            const std::wstring name = Wide(it->name);
            if (it->old) {
                RegSetValueExW(key, name.c_str(), 0, it->type,
                               reinterpret_cast<const BYTE*>(it->old->data()),
                               static_cast<DWORD>(it->old->size()));
            } else {
                RegDeleteValueW(key, name.c_str());
            }
            RegCloseKey(key);
        }
        for (const auto& variable : variables_) {
            SetEnvironmentVariableW(Wide(variable.name).c_str(),
                                    variable.old ? variable.old->c_str() : nullptr);
        }
    }
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    const std::string desktop;
    const std::string programs;
    const std::string temp;

  private:
    struct OldValue {
        std::string key, name;
        DWORD type;
        std::optional<std::vector<char>> old;  // the raw data; nullopt when absent
    };
    struct OldVariable {
        std::string name;
        std::optional<std::wstring> old;
    };

    void Set(const std::string& subKey, const char* name, const std::string& value, DWORD type) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, Wide(subKey).c_str(), 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot open HKCU\\" << subKey;
            return;
        }
        const std::wstring wideName = Wide(name);
        OldValue old{subKey, name, type, std::nullopt};
        DWORD oldType = 0, size = 0;
        if (RegQueryValueExW(key, wideName.c_str(), nullptr, &oldType, nullptr, &size) ==
            ERROR_SUCCESS) {
            std::vector<char> data(size);
            RegQueryValueExW(key, wideName.c_str(), nullptr, &oldType,
                             reinterpret_cast<BYTE*>(data.data()), &size);
            data.resize(size);
            old.type = oldType;
            old.old = std::move(data);
        }
        values_.push_back(std::move(old));
        const std::wstring data = Wide(value);
        EXPECT_EQ(RegSetValueExW(key, wideName.c_str(), 0, type,
                                 reinterpret_cast<const BYTE*>(data.c_str()),
                                 static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS)
            << subKey << " " << name;
        RegCloseKey(key);
    }

    std::vector<OldValue> values_;
    std::vector<OldVariable> variables_;
};

// One of the shell's folders moved to PATH for the object's life, as the user
// (HKEY_CURRENT_USER) or an administrator for all users (HKEY_LOCAL_MACHINE) may
// move it, and put back as it was at its end. NAME is its value in the registry
// ("Startup", "Common Administrative Tools").
class MovedShellFolder {
  public:
    MovedShellFolder(HKEY root, const std::string& name, const std::string& path)
        : name_(Wide(name)) {
        if (RegOpenKeyExW(root,
                          L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User "
                          L"Shell Folders",
                          0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot open the shell folders' key for " << name;
            key_ = nullptr;
            return;
        }
        DWORD size = 0;
        if (RegQueryValueExW(key_, name_.c_str(), nullptr, &type_, nullptr, &size) ==
            ERROR_SUCCESS) {
            old_.emplace(size);
            RegQueryValueExW(key_, name_.c_str(), nullptr, &type_,
                             reinterpret_cast<BYTE*>(old_->data()), &size);
            old_->resize(size);
        }
        const std::wstring data = Wide(path);
        EXPECT_EQ(RegSetValueExW(key_, name_.c_str(), 0, REG_EXPAND_SZ,
                                 reinterpret_cast<const BYTE*>(data.c_str()),
                                 static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS)
            << name;
    }
    ~MovedShellFolder() {
        if (!key_) return;
        if (old_) {
            RegSetValueExW(key_, name_.c_str(), 0, type_,
                           reinterpret_cast<const BYTE*>(old_->data()),
                           static_cast<DWORD>(old_->size()));
        } else {
            RegDeleteValueW(key_, name_.c_str());
        }
        RegCloseKey(key_);
    }
    MovedShellFolder(const MovedShellFolder&) = delete;
    MovedShellFolder& operator=(const MovedShellFolder&) = delete;

  private:
    std::wstring name_;
    HKEY key_ = nullptr;
    DWORD type_ = REG_EXPAND_SZ;
    std::optional<std::vector<char>> old_;  // the raw data; nullopt when absent
};

}  // namespace e2e
