#pragma once
#include "common/kit_text.h"

// The system's ANSI or OEM code page (CP_ACP, CP_OEMCP), through Windows' own
// conversions.
class CodePageWin : public CodePage {
  public:
    explicit CodePageWin(unsigned page) : page_(page) {}
    std::string ToUtf8(std::string_view bytes) const override;
    std::optional<std::string> FromUtf8(std::string_view utf8) const override;

  private:
    unsigned page_;
};

const CodePage& AnsiCodePage();
const CodePage& OemCodePage();
