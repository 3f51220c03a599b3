#pragma once
#include "common/win/base_window.h"

// The main window: the backup cycle drawn as a picture around the backup list.
class FrmKeldor final : public BaseWindow {
public:
    bool Open(int show);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};
