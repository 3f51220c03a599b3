#pragma once

// Control ids of frmFrontPage. None is IDOK or IDCANCEL: Esc sends IDCANCEL and
// must press nothing.
namespace front_page {
enum Id {
    cmdUninstal = 101,
    cmdCancel,
    lstFiles,
    lstLinks,
    imgTrash,
    fraTop,
    lblSubHeading,
    fraBottom,
    lblHeading,
    lblFilesToGo,
    lblLinksToGo,
    lblFolderToGo,
    lblStartMenuFolder,
    lblDeskTopLinkToGo,
    lblDeskTopLink,
};
}  // namespace front_page
