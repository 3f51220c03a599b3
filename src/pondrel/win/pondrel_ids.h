#pragma once

// Control ids of the two pages. None is IDOK or IDCANCEL: Esc sends IDCANCEL and
// must press nothing.
namespace pondrel_ids {
enum FrontPage {
    cmdCreateLink = 101,
    lblWelcome,
};
enum StartMenu {
    cmdExit = 201,
    txtSubFolder,
    chkDesktopLink,
    cmdNO,
    lblHeading,
    lblStartMenuFolderName,
    lblAlreadyExists,
    lblUseDefaultFolderName,
    lblRemoveAdvice,
    fraIJKLGJ,
};
}  // namespace pondrel_ids
